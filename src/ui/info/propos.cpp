#include "ui/info/propos.h"

#include "app/authors.h"
#include "platform/filledpanel.h"
#include "platform/fonts.h"
#include "platform/linklabel.h"
#include "platform/picture.h"
#include "platform/textfader.h"
#include "ui/palette.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStringList>
#include <QUrl>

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
    QStringLiteral("Cinq scores de risque hémorragique publiés"),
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

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, color);
    widget->setPalette(pal);
}

// A white label without background. An empty size means "sized to its text".
void setUpLabel(QLabel *label, const char *name, const QString &text, QPoint position, QSize size,
                const QFont &font, Qt::Alignment alignment)
{
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    label->setAlignment(alignment);
    setTextColor(label, Qt::white);
    label->move(position);
    if (size.isEmpty())
        label->adjustSize();
    else
        label->resize(size);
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
    link->setHoverLook(hover, clInfoGold);
}

} // namespace

TProposForm::TProposForm(QWidget *parent)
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
    pal.setColor(QPalette::Window, clInfoBack);
    setPalette(pal);
    setAutoFillBackground(true);

    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(148, 11, 105, 105);
    Image2->setPixmap(Picture::pixmap(QStringLiteral("about-disc"), QSize(105, 105)));

    setUpLabel(Label6, "Label6", kCredit, {55, 16}, {289, 22}, Fonts::arial(16, true), Qt::AlignHCenter | Qt::AlignTop);
    setUpLabel(Label5, "Label5", kAuthorName, {56, 44}, {289, 22}, Fonts::arial(21), Qt::AlignHCenter | Qt::AlignTop);
    setUpLabel(Label2, "Label2", kSpecialty, {56, 68}, {289, 22}, Fonts::arial(16), Qt::AlignHCenter | Qt::AlignTop);

    TextFader1->setObjectName(QStringLiteral("TextFader1"));
    TextFader1->setGeometry(26, 88, 349, 25);
    TextFader1->setFont(Fonts::arial(13));
    setTextColor(TextFader1, Qt::white);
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
        connect(own, &QWidget::customContextMenuRequested, this, [this, own] { PopupMenu1Popup(own); });
    }

    setUpLabel(Label4, "Label4", QStringLiteral("Site Web :"), {60, 184}, {}, Fonts::arial(16, true),
               Qt::AlignLeft | Qt::AlignTop);
    setUpLink(AsUrlLabel3, "AsUrlLabel3", webSiteCaption(), kWebSite, QRect(143, 184, 206, 18),
              Qt::AlignLeft | Qt::AlignTop);
    setUpLabel(Label1, "Label1", QStringLiteral("E mail :"), {74, 204}, {}, Fonts::arial(16, true),
               Qt::AlignLeft | Qt::AlignTop);
    setUpLink(AsUrlLabel2, "AsUrlLabel2", kAuthorEmail, QStringLiteral("mailto:") + kAuthorEmail,
              QRect(135, 204, 200, 18), Qt::AlignLeft | Qt::AlignVCenter);
}

void TProposForm::PopupMenu1Popup(QObject *)
{
    reject();
}

void TProposForm::showEvent(QShowEvent *event)
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->geometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

void TProposForm::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    PopupMenu1Popup(this);
}
