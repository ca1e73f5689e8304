/*
 * Catches an exception escaping an event handler at the dispatch point and turns it into an error
 * box, so the event loop keeps running; the title is held by MessageBox.
 */
#include "widgets/application.h"

#include "widgets/messagebox.h"
#include "base/systemintegration.h"

#include <exception>

namespace Quilbran {

Application::Application(int &argc, char **argv)
    : QApplication(SystemIntegration::beforeApplication(argc), argv)
{
}

QString Application::title()
{
    return MessageBox::caption();
}

void Application::setTitle(const QString &title)
{
    MessageBox::setCaption(title);
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        reportError(QString::fromUtf8(e.what()));
    } catch (...) {
        reportError(QStringLiteral("Erreur inconnue"));
    }
    // The event counts as unhandled once its handler has thrown.
    return false;
}

void Application::reportError(const QString &text)
{
    MessageBox::error(nullptr, text);
}

} // namespace Quilbran
