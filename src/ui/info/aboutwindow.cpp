#include "ui/info/aboutwindow.h"

#include "base/authors.h"
#include "widgets/filledpanel.h"
#include "base/fonts.h"
#include "widgets/labels.h"
#include "widgets/linklabel.h"
#include "base/picture.h"
#include "widgets/textfader.h"
#include "base/colors.h"
#include "base/windowplacement.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStringList>
#include <QUrl>

namespace Quilbran {

namespace {

constexpr int kClientWidth = 401;
constexpr int kClientHeight = 236;

// The object names of the window and its controls, as the tests find them.
namespace ObjectName {
constexpr char kWindow[] = "ProposForm";
constexpr char kDisc[] = "Image2";
constexpr char kCredit[] = "Label6";
constexpr char kAuthorName[] = "Label5";
constexpr char kSpecialty[] = "Label2";
constexpr char kQualifications[] = "TextFader1";
constexpr char kBand[] = "GradPan1";
constexpr char kLogo[] = "Image1";
constexpr char kSiteCaption[] = "Label4";
constexpr char kSiteLink[] = "AsUrlLabel3";
constexpr char kMailCaption[] = "Label1";
constexpr char kMailLink[] = "AsUrlLabel2";
} // namespace ObjectName

const QString kCredit = QStringLiteral("Conçu et réalisé par");
const QString kAuthorName = QStringLiteral("L'équipe QUILBRAN");
const QString kSpecialty = QStringLiteral("Cardiologue");

// The qualifications the fading line cycles through, in order.
const QString kQualifications[] = {
    QStringLiteral("Cardiologie et rythmologie"),
    QStringLiteral("Prévention des accidents hémorragiques"),
    QStringLiteral("Suivi des traitements anticoagulants oraux"),
    QStringLiteral("Évaluation du risque thromboembolique"),
    QStringLiteral("Fibrillation atriale et maladie veineuse"),
    QStringLiteral("Sept scores de risque hémorragique publiés"),
    QStringLiteral("Aide à la décision en pratique clinique"),
    QStringLiteral("Éducation thérapeutique du patient"),
    QStringLiteral("Informatique médicale & outils de calcul"),
};

// The address as a reader writes it: without the scheme, which the 206-pixel label has no room for.
QString webSiteCaption()
{
    const QUrl url(kWebSite.trimmed());
    return url.host() + url.path();
}

// A link is a caption like the others, in the links' look: white, gold and underlined under the pointer.
void setUpLink(LinkLabel *link, const char *name, const QString &text, const QString &url, const QRect &geometry,
               Qt::Alignment alignment)
{
    const QFont normal = Fonts::arial(16);
    Labels::setUp(link, QLatin1String(name), text, geometry, normal, Qt::white, alignment);
    link->setUrl(url);
    QFont hover = normal;
    hover.setUnderline(true);
    link->setNormalLook(normal, Qt::white);
    link->setHoverLook(hover, kInfoGold);
}

} // namespace

AboutWindow::AboutWindow(QWidget *parent, Contents contents)
    : InfoWindow(parent, QLatin1String(ObjectName::kWindow), QStringLiteral(" A propos"),
                 QSize(kClientWidth, kClientHeight))
    , m_disc(new QLabel(this))
    , m_credit(new QLabel(this))
    , m_authorName(new QLabel(this))
    , m_specialty(new QLabel(this))
    , m_qualifications(new TextFader(this))
    , m_band(new FilledPanel(this))
    , m_logo(new QLabel(m_band))
    , m_siteCaption(new QLabel(this))
    , m_siteLink(new LinkLabel(this))
    , m_mailCaption(new QLabel(this))
    , m_mailLink(new LinkLabel(this))
{
    m_disc->setObjectName(QLatin1String(ObjectName::kDisc));
    m_disc->setGeometry(148, 11, 105, 105);
    m_disc->setPixmap(Picture::pixmap(QStringLiteral("about-disc"), QSize(105, 105)));

    Labels::setUp(m_credit, QLatin1String(ObjectName::kCredit), kCredit, QRect(QPoint{55, 16}, QSize{289, 22}), Fonts::arial(16, true), Qt::white, Qt::AlignHCenter | Qt::AlignTop);
    Labels::setUp(m_authorName, QLatin1String(ObjectName::kAuthorName), kAuthorName, QRect(QPoint{56, 44}, QSize{289, 22}), Fonts::arial(21), Qt::white, Qt::AlignHCenter | Qt::AlignTop);
    Labels::setUp(m_specialty, QLatin1String(ObjectName::kSpecialty), kSpecialty, QRect(QPoint{56, 68}, QSize{289, 22}), Fonts::arial(16), Qt::white, Qt::AlignHCenter | Qt::AlignTop);

    m_qualifications->setObjectName(QLatin1String(ObjectName::kQualifications));
    m_qualifications->setGeometry(26, 88, 349, 25);
    m_qualifications->setFont(Fonts::arial(13));
    Labels::setTextColor(m_qualifications, Qt::white);
    m_qualifications->setLines(QStringList(std::begin(kQualifications), std::end(kQualifications)));
    m_qualifications->setLineDelay(1250);
    m_qualifications->setFadeDelay(30);
    m_qualifications->setFadeStep(4);
    m_qualifications->setRepeatCount(0);

    m_band->setObjectName(QLatin1String(ObjectName::kBand));
    m_band->setGeometry(-3, 124, 408, 52);
    m_band->setColor(kDarkRed);
    m_logo->setObjectName(QLatin1String(ObjectName::kLogo));
    m_logo->setGeometry(47, 4, 306, 45);
    m_logo->setPixmap(Picture::pixmap(QStringLiteral("about-logo"), QSize(306, 45)));

    setUpLink(m_siteLink, ObjectName::kSiteLink, webSiteCaption(), kWebSite, QRect(143, 184, 206, 18),
              Qt::AlignLeft | Qt::AlignTop);
    setUpLink(m_mailLink, ObjectName::kMailLink, kAuthorEmail, QStringLiteral("mailto:") + kAuthorEmail,
              QRect(135, 204, 200, 18), Qt::AlignLeft | Qt::AlignVCenter);
    if (contents == Contents::Built)
        completeContents();
}

// Sizing a label to its text loads its font, which nothing on the main window's first frame uses.
void AboutWindow::buildDeferredContents()
{
    Labels::setUp(m_siteCaption, QLatin1String(ObjectName::kSiteCaption), QStringLiteral("Site Web :"),
                  QRect(QPoint{60, 184}, QSize{}), Fonts::arial(16, true), Qt::white, Qt::AlignLeft | Qt::AlignTop);
    Labels::setUp(m_mailCaption, QLatin1String(ObjectName::kMailCaption), QStringLiteral("E mail :"),
                  QRect(QPoint{74, 204}, QSize{}), Fonts::arial(16, true), Qt::white, Qt::AlignLeft | Qt::AlignTop);
}

void AboutWindow::showEvent(QShowEvent *event)
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(WindowPlacement::centred(screen->geometry(), size(), screen->availableGeometry()));
    QDialog::showEvent(event);
}

} // namespace Quilbran
