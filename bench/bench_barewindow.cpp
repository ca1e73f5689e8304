// A bare Qt window with one label: what any Qt Widgets program costs to put its first frame on
// screen. Frameless, of the main window's size and centred like it, in the default palette.
// bench_xstart measures it against the program (bench/run).
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setFixedSize(769, 566);
    auto *label = new QLabel(QStringLiteral("QUILBRAN"), &window);
    label->setGeometry(26, 19, 200, 20);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        window.move(screen->geometry().center() - QPoint(769 / 2, 566 / 2));
    window.show();
    return QApplication::exec();
}
