// Start-up to the first painted frame, and peak memory at rest after start-up.
//
//   bench_startup full   the real start-up: application, the eight windows, the main window shown
//   bench_startup bare   the same application object and a bare window with one label
//
// Prints "painted_us=N maxrss_kb=M" and exits. bench/run starts it many times and compares.
#include "app/globalwindows.h"
#include "widgets/application.h"
#include "base/fontpreload.h"
#include "ui/main/mainwindow.h"
#include "widgets/chartwidget.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <optional>
#include <sys/resource.h>

using namespace Quilbran;

namespace {

QElapsedTimer g_clock;

// Reports once, when the watched widget has finished its first paint, then waits at rest. The
// widget paints inside the filter, so the time is taken right at the end of that paint, before
// anything the program has queued behind its first frame.
class FirstPaint : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            watched->removeEventFilter(this);
            QCoreApplication::sendEvent(watched, event);
            const qint64 painted = g_clock.nsecsElapsed() / 1000;
            QTimer::singleShot(500, [painted] {
                rusage usage{};
                getrusage(RUSAGE_SELF, &usage);
                std::printf("painted_us=%lld maxrss_kb=%ld\n", static_cast<long long>(painted), usage.ru_maxrss);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
            return true;
        }
        return false;
    }

private:
    bool m_done = false;
};

} // namespace

int main(int argc, char *argv[])
{
    g_clock.start();
    const bool full = argc > 1 && std::strcmp(argv[1], "full") == 0;
    std::optional<FontPreload> fonts; // as the program's main() does
    if (full)
        fonts.emplace();
    Application app(argc, argv);
    if (fonts)
        fonts->wait();
    FirstPaint watcher;
    QWidget *bare = nullptr;
    if (full) {
        createWindows(Contents::Deferred);
        mainWindow->chart()->installEventFilter(&watcher);
        mainWindow->show();
    } else {
        bare = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
        bare->setFixedSize(769, 566);
        auto *label = new QLabel(QStringLiteral("QUILBRAN"), bare);
        label->setGeometry(26, 19, 200, 20);
        label->installEventFilter(&watcher);
        bare->show();
    }
    const int rc = Application::exec();
    if (full)
        destroyWindows();
    delete bare;
    return rc;
}
