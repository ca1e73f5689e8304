#include "app/globalwindows.h"
#include "widgets/application.h"
#include "helpviewer/helpviewer.h"
#include "widgets/maskeddateedit.h"
#include "widgets/messagebox.h"
#include "base/windowplacement.h"
#include "ui/info/referencewindow.h"
#include "ui/info/helplauncher.h"
#include "ui/info/aboutwindow.h"
#include "ui/main/mainwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMap>
#include <QMessageBox>
#include <QDir>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

using namespace Quilbran;

// Where the windows open: inside the screen's available area, on screens of any size. The windows
// are opened for real on screens of chosen sizes, each in a copy of this program started on the
// offscreen platform with that screen.

namespace {

const char kScreenOption[] = "--screen=";

// The frame of the top modal box, read from inside its own event loop, after which it is closed.
QRect boxFrame(const std::function<void()> &open)
{
    QRect frame;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        timer.stop();
        frame = box->frameGeometry();
        box->escapeButton() ? box->escapeButton()->click() : box->reject();
    });
    timer.start(0);
    open();
    return frame;
}

void printRect(const char *name, const QRect &r)
{
    std::printf("%s %d %d %d %d\n", name, r.x(), r.y(), r.width(), r.height());
}

// What a copy of this program started on a screen of its own prints: the screen's areas and the
// frame of every window as it opens.
int placeWindows()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    printRect("screen", screen->geometry());
    printRect("available", screen->availableGeometry());
    createWindows();
    mainWindow->show();
    QCoreApplication::processEvents();
    printRect("programform", mainWindow->frameGeometry());
    referenceWindow->show();
    QCoreApplication::processEvents();
    printRect("FormuleForm", referenceWindow->frameGeometry());
    referenceWindow->hide();
    aboutWindow->show();
    QCoreApplication::processEvents();
    printRect("ProposForm", aboutWindow->frameGeometry());
    aboutWindow->hide();
    mainWindow->helpLauncher()->showIndex();
    QCoreApplication::processEvents();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<HelpWindow *>(w) && w->isVisible()) {
            printRect("HelpWindow", w->frameGeometry());
            printRect("HelpWindow client", w->geometry());
        }
    printRect("error box", boxFrame([] { MessageBox::error(nullptr, MaskedDateEdit::kInvalidEntryText); }));
    printRect("quit question", boxFrame([] {
                  MessageBox::confirm(nullptr, QStringLiteral("Voulez-vous vraiment quitter le programme ?           "));
              }));
    std::fflush(stdout);
    destroyWindows();
    return 0;
}

} // namespace

class TestPlacement : public QObject
{
    Q_OBJECT
private slots:
    void keepInside_data();
    void keepInside();
    void centred_data();
    void centred();
    void fitted_data();
    void fitted();
    void windowsOnScreen_data();
    void windowsOnScreen();
    void boxesCentred_data();
    void boxesCentred();
};

void TestPlacement::keepInside_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("wanted");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("expected");

    const QRect screen(0, 0, 1280, 1024);
    const QRect panelAbove(0, 30, 1024, 570); // a 1024 × 600 screen with a 30-pixel panel at its top
    const QSize main(769, 566);
    QTest::newRow("fits where wanted") << screen << QPoint(255, 228) << main << QPoint(255, 228);
    QTest::newRow("exactly the area") << QRect(0, 0, 769, 566) << QPoint(0, 0) << main << QPoint(0, 0);
    QTest::newRow("past the right and bottom edges") << screen << QPoint(900, 700) << main << QPoint(511, 458);
    QTest::newRow("past the left and top edges") << screen << QPoint(-20, -5) << main << QPoint(0, 0);
    QTest::newRow("under a panel at the top") << panelAbove << QPoint(127, 16) << main << QPoint(127, 30);
    QTest::newRow("taller than the area") << panelAbove << QPoint(127, 16) << QSize(769, 640) << QPoint(127, 30);
    QTest::newRow("wider and taller than the area") << QRect(0, 0, 640, 480) << QPoint(-65, -44) << main
                                                    << QPoint(0, 0);
    QTest::newRow("wanted far off, too large") << QRect(0, 0, 640, 480) << QPoint(3000, 3000) << main
                                              << QPoint(0, 0);
    QTest::newRow("second screen on the right") << QRect(1280, 0, 800, 600) << QPoint(1500, -100) << QSize(400, 300)
                                                << QPoint(1500, 0);
    QTest::newRow("second screen, too small") << QRect(1280, 100, 640, 480) << QPoint(1000, 50) << main
                                              << QPoint(1280, 100);
}

void TestPlacement::keepInside()
{
    QFETCH(QRect, available);
    QFETCH(QPoint, wanted);
    QFETCH(QSize, size);
    QFETCH(QPoint, expected);
    QCOMPARE(WindowPlacement::keepInside(available, wanted, size), expected);
}

void TestPlacement::centred_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("expected");

    const QRect screen(0, 0, 1280, 1024);
    const QRect small(0, 0, 1024, 600);
    const QRect belowPanel(0, 30, 1024, 570); // `small` less a 30-pixel panel at its top
    QTest::newRow("main window") << screen << screen << QSize(769, 566) << QPoint(255, 228);
    QTest::newRow("reference window") << screen << screen << QSize(722, 505) << QPoint(278, 259);
    QTest::newRow("about window") << screen << screen << QSize(401, 236) << QPoint(439, 393);
    QTest::newRow("on the screen, kept below a panel") << small << belowPanel << QSize(769, 566) << QPoint(127, 30);
    QTest::newRow("on the available area") << belowPanel << belowPanel << QSize(400, 200) << QPoint(311, 214);
    QTest::newRow("larger than the area") << small << belowPanel << QSize(1100, 640) << QPoint(0, 30);
    QTest::newRow("second screen") << QRect(1280, 0, 800, 600) << QRect(1280, 0, 800, 600) << QSize(400, 300)
                                   << QPoint(1479, 149);
}

void TestPlacement::centred()
{
    QFETCH(QRect, area);
    QFETCH(QRect, available);
    QFETCH(QSize, size);
    QFETCH(QPoint, expected);
    QCOMPARE(WindowPlacement::centred(area, size, available), expected);
}

void TestPlacement::fitted_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("room enough") << QRect(0, 0, 1280, 1024) << QSize(920, 640) << QSize(920, 640);
    QTest::newRow("too tall") << QRect(0, 0, 1024, 600) << QSize(920, 640) << QSize(920, 600);
    QTest::newRow("too wide and tall") << QRect(0, 24, 640, 456) << QSize(920, 640) << QSize(640, 456);
}

void TestPlacement::fitted()
{
    QFETCH(QRect, available);
    QFETCH(QSize, wanted);
    QFETCH(QSize, expected);
    QCOMPARE(WindowPlacement::fitted(available, wanted), expected);
}

void TestPlacement::windowsOnScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QPoint>("mainWindow"); // where its top-left corner is
    QTest::newRow("1280 × 1024, centred as ever") << QSize(1280, 1024) << QPoint(255, 228);
    QTest::newRow("1024 × 600") << QSize(1024, 600) << QPoint(127, 16);
    QTest::newRow("800 × 600") << QSize(800, 600) << QPoint(15, 16);
    QTest::newRow("640 × 480") << QSize(640, 480) << QPoint(0, 0);
}

// Every window opens inside the screen: the help window sized down to it; the main window and the
// reference window, of fixed sizes, with their top-left corner in view where they are too large.
void TestPlacement::windowsOnScreen()
{
    QFETCH(QSize, screen);
    QFETCH(QPoint, mainWindow);

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("%1%2x%3").arg(QLatin1String(kScreenOption)).arg(screen.width()).arg(screen.height())});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);

    QMap<QString, QRect> frames;
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    for (const QString &line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QStringList parts = line.split(QLatin1Char(' '));
        if (parts.size() < 5)
            continue;
        const int h = parts.takeLast().toInt(), w = parts.takeLast().toInt(), y = parts.takeLast().toInt(),
                  x = parts.takeLast().toInt();
        frames.insert(parts.join(QLatin1Char(' ')), QRect(x, y, w, h));
    }
    QCOMPARE(frames.value(QStringLiteral("screen")), QRect(QPoint(0, 0), screen));
    const QRect available = frames.value(QStringLiteral("available"));
    QVERIFY(!available.isEmpty());

    QCOMPARE(frames.value(QStringLiteral("programform")), QRect(mainWindow, QSize(769, 566)));
    for (const char *name : {"programform", "FormuleForm", "ProposForm", "HelpWindow", "error box", "quit question"}) {
        const QRect frame = frames.value(QLatin1String(name));
        QVERIFY2(frame.isValid(), name);
        QVERIFY2(available.contains(frame.topLeft()), name);
        const bool fits = frame.width() <= available.width() && frame.height() <= available.height();
        if (fits || qstrcmp(name, "HelpWindow") == 0)
            QVERIFY2(available.contains(frame),
                     qPrintable(QStringLiteral("%1 at %2,%3 %4×%5").arg(QLatin1String(name)).arg(frame.x()).arg(frame.y())
                                    .arg(frame.width()).arg(frame.height())));
    }
    // The help window keeps its size where the screen has room for it, and takes all there is where not.
    const QRect help = frames.value(QStringLiteral("HelpWindow"));
    const QSize client = frames.value(QStringLiteral("HelpWindow client")).size();
    const QSize frame = help.size() - client;
    QCOMPARE(client, QSize(920, 640).boundedTo(available.size() - frame));
}

void TestPlacement::boxesCentred_data()
{
    QTest::addColumn<bool>("question");
    QTest::addColumn<QString>("text");
    QTest::newRow("date error") << false << MaskedDateEdit::kInvalidEntryText;
    QTest::newRow("quit question") << true << QStringLiteral("Voulez-vous vraiment quitter le programme ?           ");
    QTest::newRow("one word") << false << QStringLiteral("Erreur");
}

// A box is centred on the screen at the size it is shown at.
void TestPlacement::boxesCentred()
{
    QFETCH(bool, question);
    QFETCH(QString, text);
    const QRect frame = boxFrame([&] {
        if (question)
            MessageBox::confirm(nullptr, text);
        else
            MessageBox::error(nullptr, text);
    });
    const QPoint offset = frame.center() - QGuiApplication::primaryScreen()->availableGeometry().center();
    QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
             qPrintable(QStringLiteral("off centre by %1, %2").arg(offset.x()).arg(offset.y())));
}

int main(int argc, char *argv[])
{
    // A copy started with --screen=WxH runs on an offscreen screen of that size.
    QTemporaryDir dir;
    bool child = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (!arg.startsWith(kScreenOption))
            continue;
        const QList<QByteArray> size = arg.mid(int(qstrlen(kScreenOption))).split('x');
        if (size.size() != 2 || !dir.isValid())
            return 2;
        const QString config = dir.filePath(QStringLiteral("screen.json"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return 2;
        file.write("{ \"screens\": [ { \"name\": \"screen\", \"x\": 0, \"y\": 0, \"width\": " + size.at(0)
                   + ", \"height\": " + size.at(1) + ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1 } ] }\n");
        file.close();
        // Named inside the current folder, for the time the platform reads it: a Windows path's drive
        // colon would end the platform's argument.
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=screen.json");
        child = true;
    }
    const QString folder = QDir::currentPath();
    if (child)
        QDir::setCurrent(dir.path());
    Application app(argc, argv);
    QDir::setCurrent(folder);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    if (child)
        return placeWindows();
    TestPlacement test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_placement.moc"
