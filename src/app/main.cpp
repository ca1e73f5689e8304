#include "app/windows.h"
#include "platform/application.h"
#include "ui/main/programme.h"

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quilbran"));
    createWindows(Contents::Deferred);
    programform->show();
    const int result = Application::exec();
    destroyWindows();
    return result;
}
