#include "app/globalwindows.h"
#include "widgets/application.h"
#include "base/fontpreload.h"
#include "ui/main/mainwindow.h"

using namespace Quilbran;

int main(int argc, char *argv[])
{
    FontPreload fonts; // while the application connects to the window system
    Application app(argc, argv);
    fonts.wait();
    QCoreApplication::setApplicationName(QStringLiteral("quilbran"));
    createWindows(Contents::Deferred);
    mainWindow->show();
    const int result = Application::exec();
    destroyWindows();
    return result;
}
