#include "platform/messagebox.h"

#include "platform/application.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace {

void centreOnScreen(QMessageBox &box)
{
    box.adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        box.move(area.center() - QPoint(box.width() / 2, box.height() / 2));
    }
}

void information(QWidget *parent, QMessageBox::Icon icon, const QString &text, const QString &details)
{
    QMessageBox box(icon, Application::title(), text, QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    QPushButton *ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    if (!details.isEmpty())
        box.setDetailedText(details);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    centreOnScreen(box);
    box.exec();
}

} // namespace

namespace MessageBox {

bool confirm(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmation"), text, QMessageBox::NoButton,
                    parent);
    box.setObjectName(QStringLiteral("ConfirmationBox"));
    QPushButton *yes = box.addButton(QStringLiteral("&Oui"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("&Non"), QMessageBox::NoRole);
    yes->setObjectName(QStringLiteral("ButtonOui"));
    no->setObjectName(QStringLiteral("ButtonNon"));
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    centreOnScreen(box);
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
