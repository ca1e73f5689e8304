#include "ui/info/referencewindow.h"

#include "widgets/clickableimage.h"
#include "base/fonts.h"
#include "widgets/justifiedlabel.h"
#include "widgets/labels.h"
#include "base/picture.h"
#include "base/colors.h"
#include "base/windowplacement.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStackedWidget>

#include <iterator>
#include <span>

namespace Quilbran {

namespace {

constexpr int kClientWidth = 722;
constexpr int kClientHeight = 505;

// The object names of the window and its controls, as the tests find them. The pages and what they
// show are named after their index ("Page3", "Page3Heading", "Page3Factor2"): see pageName().
namespace ObjectName {
constexpr char kWindow[] = "FormuleForm";
constexpr char kPageStack[] = "pageStack";
constexpr char kPreviousButton[] = "Image9";
constexpr char kNextButton[] = "Image10";
} // namespace ObjectName

// One row of a score's factor table. The letter is the score's mnemonic, where it has one.
struct FactorRow
{
    const char *letter;
    const char *text;
    const char *points;
    // Painted on the page colour, hiding the disc beneath it.
    bool opaque = false;
};

struct ReferencePage
{
    const char *heading;
    int headingWidth;
    int headingHeight;
    const char *description;
    int descriptionHeight;
    int discTop;
    int columnTop; // top of the column headings
    std::span<const FactorRow> factors;
    const char *interpretation;
    int interpretationTop;
    int interpretationHeight;
};

// The texts are shown exactly as written here, trailing spaces included; the points are texts too
// ("1 ou 2", "0.86" with its full stop whatever the user's separator): nothing adds them up.
constexpr FactorRow kHasBledFactors[] = {
    {"H", "Hypertension artérielle", "1"},
    {"A", "Dysfonction hépatique ou rénale ", "1 ou 2"},
    {"S", "Accident vasculaire cérébral", "1"},
    {"B", "Antécédents hémorragiques ", "1"},
    {"L", "INR instable", "1"},
    {"E", "Age supérieur à 65 ans", "1"},
    {"D", "Prise d' alcool d' antiagrégants ou d' antiinflammatoires", "1 ou 2"},
};

constexpr FactorRow kHemorrhagesFactors[] = {
    {"H", "Dysfonction hépatique ou rénale", "1"},
    {"E", "Prise de boissons alcoolisées ", "1"},
    {"M", "Cancer métastatique récent", "1"},
    {"O", "Age supérieur à 75 ans", "1"},
    {"R", "Thrombopénie ou thrombopathie", "1"},
    {"R2", "Antécédents hémorragiques", "2"},
    {"H", "Hypertension artérielle", "1"},
    {"A", "Anémie", "1"},
    {"G", "Facteurs génétiques ", "1"},
    {"E", "Risque excessif de chutes", "1", true},
    {"S", "Accident vasculaire cérébral", "1", true},
};

constexpr FactorRow kShiremanFactors[] = {
    {nullptr, "Anémie", "0.86"},
    {nullptr, "Abus d'alcool ou de drogues", "0.71"},
    {nullptr, "Hémorragies récentes", "0.62"},
    {nullptr, "Antécédents hémorragiques ", "0.58"},
    {nullptr, "Age égal ou supérieur à 70 ans", "0.49"},
    {nullptr, "Sexe féminin", "0.32"},
    {nullptr, "Prise d' antiagrégants plaquettaires", "0.32"},
    {nullptr, "Diabète sucré", "0.27"},
};

constexpr FactorRow kDucrocqFactors[] = {
    {nullptr, "Age supérieur à 65 ans", "2"},
    {nullptr, "Artériopathie périphérique", "1"},
    {nullptr, "Insuffisance cardiaque", "2"},
    {nullptr, "Diabète sucré", "1"},
    {nullptr, "Hypercholestérolémie", "1"},
    {nullptr, "Hypertension artérielle", "2"},
    {nullptr, "Tabagisme chronique", "2"},
    {nullptr, "Acide acétylsalicylique ou", "1"},
    {nullptr, "Autres antiagrégants plaquettaires", "1"},
    {nullptr, "Anticoagulant oral (AVK ou AOD)", "4"},
};

constexpr FactorRow kBeythFactors[] = {
    {nullptr, "Age de 65 ans ou plus", "1"},
    {nullptr, "Antécédents d' accident vasculaire cérébral", "1"},
    {nullptr, "Antécédents de saignement gastro intestinal", "1"},
    {nullptr, "Infarctus du myocarde récent ou", "1"},
    {nullptr, "Hématocrite inférieur à 30 % ou", "1"},
    {nullptr, "Créatinine sérique supérieure à 133 µmol/l ou", "1"},
    {nullptr, "Diabète sucré", "1"},
};

// The ORBIT letters spell the score's name.
constexpr FactorRow kOrbitFactors[] = {
    {"O", "Âge de 75 ans ou plus", "1"},
    {"R", "Hémoglobine ou hématocrite bas, ou anémie", "2"},
    {"B", "Antécédent hémorragique digestif ou cérébral", "2"},
    {"I", "Insuffisance rénale (DFG < 60 ml/min/1,73 m²)", "1"},
    {"T", "Traitement antiagrégant plaquettaire", "1"},
};

constexpr FactorRow kAtriaFactors[] = {
    {nullptr, "Anémie", "3"},
    {nullptr, "Insuffisance rénale sévère (DFG < 30 ml/min/1,73 m²) ou dialyse", "3"},
    {nullptr, "Âge de 75 ans ou plus", "2"},
    {nullptr, "Antécédent d'hémorragie", "1"},
    {nullptr, "Hypertension artérielle connue", "1"},
};

// In the order of the main window's sheets.
constexpr ReferencePage kPages[] = {
    {"Calcul du score HAS BLED", 279, 29,
     "Le score HAS BLED composé de 7 items avec un score total de 9 points apprécie le risque hémorragique à "
     "un an chez un patient sous anticoagulants oraux en cas de fibrillation auriculaire ",
     57, 49, 100, kHasBledFactors,
     "Le risque hémorragique est considéré comme faible pour un score inférieur à 3 et elevé si le score est "
     "égal ou spérieur à 3 ",
     312, 57},
    {"Score HEMORR2HAGES", 271, 29,
     "Le score HEMORR2HAGES est un score de risque hémorragique propre à la fibrillation auriculaire qui se "
     "calcule à partir de 11 items avec un total de 12 points",
     57, 49, 84, kHemorrhagesFactors,
     "Le risque est considéré comme élevé si le score est égal ou supérieur à 4 ", 384, 25},
    {"Score de SHIREMAN", 225, 29,
     "Le score de SHIREMAN est proposé chez les personnes âgées en fibrillation auriculaire avec un score "
     "total de 4.17 établi à partir de 8 items",
     57, 49, 84, kShiremanFactors,
     "Le risque hémorragique est considéré comme faible pour un score inférieur à 1.08 intermédiaire entre "
     "1.08 et 2.18 et élevé s' il est supérieur à 2.18",
     320, 57},
    {"Score de DUCROCQ", 217, 25,
     "Le score de DUCROCQ permet d' évaluer le risque global de saignement à 2 ans à partir de 9 items y "
     "compris chez les patients non anticoagulés ",
     57, 49, 84, kDucrocqFactors,
     "Le risque hémorragique global est important pour un score supérieur à 10  ", 364, 41},
    {"Score de BEYTH", 177, 25,
     "Il s' agit du score OBRI modifié par BEYTH qui permet d' évaluer à partir de 4 items le risque "
     "hémorragique dans la fibrillation auriculaire ",
     49, 48, 84, kBeythFactors,
     "Le risque de saignement est faible pour un score de 0 modéré pour un score de 1 à 2 et élevé pour un "
     "score de 3 ou 4 ",
     296, 41},
    {"Score ORBIT", 135, 25,
     "Le score ORBIT, établi chez des patients en fibrillation auriculaire déjà traités par anticoagulant "
     "oral, évalue le risque d'hémorragie majeure à partir de 5 items avec un total de 7 points",
     57, 49, 100, kOrbitFactors,
     "Le risque hémorragique est faible pour un score de 0 à 2, intermédiaire pour un score de 3 et élevé "
     "pour un score de 4 ou plus",
     264, 41},
    {"Score ATRIA", 135, 25,
     "Le score ATRIA, établi chez des patients en fibrillation auriculaire traités par warfarine, évalue le "
     "risque annuel d'hémorragie majeure à partir de 5 items avec un total de 10 points",
     57, 49, 100, kAtriaFactors,
     "Le risque hémorragique est faible pour un score de 0 à 3, intermédiaire pour un score de 4 et élevé "
     "pour un score de 5 à 10",
     264, 41},
};
static_assert(std::size(kPages) == ReferenceWindow::kPageCount, "one reference page per sheet");

// Geometry shared by every page.
constexpr int kPageWidth = 680;
constexpr int kDiscLeft = 180;
constexpr int kDiscSize = 320;
constexpr int kLetterLeft = 16;
constexpr int kLetterWidth = 23;
constexpr int kFactorLeft = 48;
constexpr int kFactorHeight = 20;
constexpr int kOpaqueFactorWidth = 231;
constexpr int kPointsRight = 633;
constexpr int kPointsWidth = 64;
constexpr int kPointsHeight = 22;
// Transparent factor texts stop well short of the points column.
constexpr int kFactorWidth = kPointsRight - kPointsWidth - kFactorLeft - 21;
constexpr int kFactorsHeadingWidth = 160;
constexpr int kFirstRowOffset = 28; // from the column headings to the first factor row
constexpr int kRowPitch = 24;

QString pageName(int page, const char *element, int row = 0)
{
    QString name = QStringLiteral("Page%1%2").arg(page).arg(QLatin1String(element));
    if (row > 0)
        name += QString::number(row);
    return name;
}

JustifiedLabel *addParagraph(QWidget *page, const QString &name, const char *text, const QRect &geometry)
{
    auto *paragraph = new JustifiedLabel(page);
    paragraph->setObjectName(name);
    paragraph->setGeometry(geometry);
    paragraph->setFont(Fonts::arial(16, true));
    paragraph->setColor(Qt::black);
    paragraph->setText(QString::fromUtf8(text));
    return paragraph;
}

// Children are created in drawing order: the disc first, so every text lies over it.
QWidget *buildPage(int index, const ReferencePage &def, QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setObjectName(pageName(index, ""));

    auto *disc = new QLabel(page);
    disc->setObjectName(pageName(index, "Disc"));
    disc->setGeometry(kDiscLeft, def.discTop, kDiscSize, kDiscSize);
    disc->setPixmap(Picture::pixmap(QStringLiteral("ref-disc"), QSize(kDiscSize, kDiscSize)));

    Labels::make(page, pageName(index, "Heading"), QString::fromUtf8(def.heading), QRect(0, 0, def.headingWidth, def.headingHeight),
             Fonts::arial(21), kInfoTitle, Qt::AlignLeft | Qt::AlignTop);
    addParagraph(page, pageName(index, "Description"), def.description,
                 QRect(0, 32, kPageWidth, def.descriptionHeight));

    const int pointsLeft = kPointsRight - kPointsWidth;
    Labels::make(page, pageName(index, "FactorsHeading"), QString::fromUtf8("Facteurs de risque"),
             QRect(kFactorLeft, def.columnTop, kFactorsHeadingWidth, kFactorHeight), Fonts::arial(15, true),
             kInfoTitle, Qt::AlignLeft | Qt::AlignVCenter);
    Labels::make(page, pageName(index, "PointsHeading"), QString::fromUtf8("Points"),
             QRect(pointsLeft, def.columnTop, kPointsWidth, kPointsHeight), Fonts::arial(16, true), kInfoGold,
             Qt::AlignRight | Qt::AlignTop);

    int top = def.columnTop + kFirstRowOffset;
    int row = 1;
    for (const FactorRow &factor : def.factors) {
        if (factor.letter)
            Labels::make(page, pageName(index, "Letter", row), QString::fromUtf8(factor.letter),
                     QRect(kLetterLeft, top, kLetterWidth, kFactorHeight), Fonts::arial(15, true), kInfoTitle,
                     Qt::AlignLeft | Qt::AlignVCenter);
        QLabel *text = Labels::make(page, pageName(index, "Factor", row), QString::fromUtf8(factor.text),
                                QRect(kFactorLeft, top, factor.opaque ? kOpaqueFactorWidth : kFactorWidth,
                                      kFactorHeight),
                                Fonts::arial(15, true), Qt::white, Qt::AlignLeft | Qt::AlignVCenter);
        if (factor.opaque) {
            QPalette pal = text->palette();
            pal.setColor(QPalette::Window, kInfoBack);
            text->setPalette(pal);
            text->setAutoFillBackground(true);
        }
        Labels::make(page, pageName(index, "Points", row), QString::fromUtf8(factor.points),
                 QRect(pointsLeft, top, kPointsWidth, kPointsHeight), Fonts::arial(15, true), kInfoGold,
                 Qt::AlignRight | Qt::AlignTop);
        top += kRowPitch;
        ++row;
    }

    addParagraph(page, pageName(index, "Interpretation"), def.interpretation,
                 QRect(0, def.interpretationTop, kPageWidth, def.interpretationHeight));
    return page;
}

ClickableImage *addArrow(QWidget *parent, const char *name, int left, const char *artwork)
{
    auto *arrow = new ClickableImage(parent);
    arrow->setObjectName(QString::fromLatin1(name));
    arrow->setGeometry(left, 440, 48, 48);
    arrow->setPixmap(Picture::pixmap(QString::fromLatin1(artwork), QSize(48, 48)));
    return arrow;
}

} // namespace

ReferenceWindow::ReferenceWindow(QWidget *parent, Contents contents)
    // The window has no title bar; its title names it in the task list and to a screen reader.
    : InfoWindow(parent, QLatin1String(ObjectName::kWindow), QStringLiteral("Résultats"),
                 QSize(kClientWidth, kClientHeight))
    , m_pageStack(new QStackedWidget(this))
    , m_previousButton(addArrow(this, ObjectName::kPreviousButton, 305, "cmd-prev"))
    , m_nextButton(addArrow(this, ObjectName::kNextButton, 368, "cmd-next"))
{
    m_pageStack->setObjectName(QLatin1String(ObjectName::kPageStack));
    m_pageStack->setGeometry(21, 16, 680, 417);
    m_pageStack->setAutoFillBackground(true);
    if (contents == Contents::Built)
        completeContents();

    // The arrows carry no caption: a screen reader says what each does.
    m_previousButton->setAccessibleName(QStringLiteral("Page précédente"));
    m_nextButton->setAccessibleName(QStringLiteral("Page suivante"));

    connect(m_previousButton, &ClickableImage::clicked, this, [this] { previousPage(); });
    connect(m_nextButton, &ClickableImage::clicked, this, [this] { nextPage(); });

    // Placed explicitly, so showing the dialog does not centre it on the main window instead.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(WindowPlacement::centred(screen->geometry(), size(), screen->availableGeometry()));
}

// The pages, in the order of the main window's sheets; the first is in view.
void ReferenceWindow::buildDeferredContents()
{
    for (int page = 0; page < kPageCount; ++page)
        m_pageStack->addWidget(buildPage(page, kPages[page], m_pageStack));
    m_pageStack->setCurrentIndex(0);
}

void ReferenceWindow::showPage(int target)
{
    if (target < 0 || target >= m_pageStack->count() || target == m_pageStack->currentIndex())
        return;
    m_pageStack->setCurrentIndex(target);
}

void ReferenceWindow::previousPage()
{
    showPage(m_pageStack->currentIndex() - 1);
}

void ReferenceWindow::nextPage()
{
    showPage(m_pageStack->currentIndex() + 1);
}

} // namespace Quilbran
