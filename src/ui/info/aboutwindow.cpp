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

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStringList>
#include <QUrl>

namespace Quilbran {

namespace {

constexpr int kClientWidth = 401;
constexpr int kClientHeight = 236;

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

void setUpLink(LinkLabel *link, const char *name, const QString &text, const QString &url, const QRect &geometry,
               Qt::Alignment alignment)
{
    link->setObjectName(QString::fromLatin1(name));
    link->setTextFormat(Qt::PlainText);
    link->setText(text);
    link->setUrl(url);
    link->setGeometry(geometry);
    link->setAlignment(alignment);
    QFont hover = Fonts::arial(16);
    hover.setUnderline(true);
    link->setNormalLook(Fonts::arial(16), Qt::white);
    link->setHoverLook(hover, kInfoGold);
}

} // namespace

AboutWindow::AboutWindow(QWidget *parent, Contents contents)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    // Created in this order, so the disc lies under the labels and the fading line.
    , Image2(new QLabel(this))
    , Label6(new QLabel(this))
    , Label5(new QLabel(this))
    , Label2(new QLabel(this))
    , TextFader1(new TextFader(this))
    , GradPan1(new FilledPanel(this))
    , Image1(new QLabel(GradPan1))
    , Label4(new QLabel(this))
    , AsUrlLabel3(new LinkLabel(this))
    , Label1(new QLabel(this))
    , AsUrlLabel2(new LinkLabel(this))
{
    setObjectName(QStringLiteral("ProposForm"));
    setWindowTitle(QStringLiteral(" A propos"));
    setFixedSize(kClientWidth, kClientHeight);
    setSizeGripEnabled(false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kInfoBack);
    setPalette(pal);
    setAutoFillBackground(true);

    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(148, 11, 105, 105);
    Image2->setPixmap(Picture::pixmap(QStringLiteral("about-disc"), QSize(105, 105)));

    Labels::setUp(Label6, QStringLiteral("Label6"), kCredit, QRect(QPoint{55, 16}, QSize{289, 22}), Fonts::arial(16, true), Qt::white, Qt::AlignHCenter | Qt::AlignTop);
    Labels::setUp(Label5, QStringLiteral("Label5"), kAuthorName, QRect(QPoint{56, 44}, QSize{289, 22}), Fonts::arial(21), Qt::white, Qt::AlignHCenter | Qt::AlignTop);
    Labels::setUp(Label2, QStringLiteral("Label2"), kSpecialty, QRect(QPoint{56, 68}, QSize{289, 22}), Fonts::arial(16), Qt::white, Qt::AlignHCenter | Qt::AlignTop);

    TextFader1->setObjectName(QStringLiteral("TextFader1"));
    TextFader1->setGeometry(26, 88, 349, 25);
    TextFader1->setFont(Fonts::arial(13));
    Labels::setTextColor(TextFader1, Qt::white);
    TextFader1->setLines(QStringList(std::begin(kQualifications), std::end(kQualifications)));
    TextFader1->setLineDelay(1250);
    TextFader1->setFadeDelay(30);
    TextFader1->setFadeStep(4);
    TextFader1->setRepeatCount(0);

    GradPan1->setObjectName(QStringLiteral("GradPan1"));
    GradPan1->setGeometry(-3, 124, 408, 52);
    GradPan1->setColor(kDarkRed);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(47, 4, 306, 45);
    Image1->setPixmap(Picture::pixmap(QStringLiteral("about-logo"), QSize(306, 45)));
    // The band and the logo carry the menu themselves; everything else passes the request up to the window.
    for (QWidget *own : {static_cast<QWidget *>(GradPan1), static_cast<QWidget *>(Image1)}) {
        own->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(own, &QWidget::customContextMenuRequested, this, [this, own] { closeFromMenu(); });
    }

    setUpLink(AsUrlLabel3, "AsUrlLabel3", webSiteCaption(), kWebSite, QRect(143, 184, 206, 18),
              Qt::AlignLeft | Qt::AlignTop);
    setUpLink(AsUrlLabel2, "AsUrlLabel2", kAuthorEmail, QStringLiteral("mailto:") + kAuthorEmail,
              QRect(135, 204, 200, 18), Qt::AlignLeft | Qt::AlignVCenter);
    if (contents == Contents::Built)
        fitLabels();
}

// The two captions sized to their text. Sizing a label to its text loads its font, which nothing on
// the main window's first frame uses.
void AboutWindow::fitLabels()
{
    if (m_fitted)
        return;
    m_fitted = true;
    Labels::setUp(Label4, QStringLiteral("Label4"), QStringLiteral("Site Web :"), QRect(QPoint{60, 184}, QSize{}),
                  Fonts::arial(16, true), Qt::white, Qt::AlignLeft | Qt::AlignTop);
    Labels::setUp(Label1, QStringLiteral("Label1"), QStringLiteral("E mail :"), QRect(QPoint{74, 204}, QSize{}),
                  Fonts::arial(16, true), Qt::white, Qt::AlignLeft | Qt::AlignTop);
}

void AboutWindow::setVisible(bool visible)
{
    if (visible)
        fitLabels();
    QDialog::setVisible(visible);
}

void AboutWindow::closeFromMenu()
{
    reject();
}

void AboutWindow::showEvent(QShowEvent *event)
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(WindowPlacement::centred(screen->geometry(), size(), screen->availableGeometry()));
    QDialog::showEvent(event);
}

void AboutWindow::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    closeFromMenu();
}

} // namespace Quilbran
