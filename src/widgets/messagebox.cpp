#include "widgets/messagebox.h"

#include "base/windowplacement.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace Quilbran {

namespace {

QString g_caption;

// A message box centred on the screen at the size it is shown at: the box settles its size only as
// it is shown (its text is laid out then), and centring it before would leave it off centre.
class CentredBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            // The frame as a whole, title bar included where the window system tells its size.
            const QRect area = screen->availableGeometry();
            move(WindowPlacement::centred(area, frameGeometry().size(), area));
        }
    }
};

void information(QWidget *parent, QMessageBox::Icon icon, const QString &text, const QString &details)
{
    CentredBox box(icon, g_caption, text, QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    QPushButton *ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    if (!details.isEmpty())
        box.setDetailedText(details);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

} // namespace

namespace MessageBox {

QString caption()
{
    return g_caption;
}

void setCaption(const QString &caption)
{
    g_caption = caption;
}

bool confirm(QWidget *parent, const QString &text)
{
    CentredBox box(QMessageBox::Question, QStringLiteral("Confirmation"), text, QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("ConfirmationBox"));
    QPushButton *yes = box.addButton(QStringLiteral("&Oui"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("&Non"), QMessageBox::NoRole);
    yes->setObjectName(QStringLiteral("ButtonOui"));
    no->setObjectName(QStringLiteral("ButtonNon"));
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void error(QWidget *parent, const QString &text, const QString &details)
{
    information(parent, QMessageBox::Critical, text, details);
}

void warning(QWidget *parent, const QString &text, const QString &details)
{
    information(parent, QMessageBox::Warning, text, details);
}

} // namespace MessageBox

} // namespace Quilbran
