#include "xtools.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <optional>

// The real program on small screens, each a private X server of its own size: the main window opens
// with its top-left corner in view, and the help window, opened with "Aide", fits the screen.

namespace {

constexpr int kWindowWidth = 769;
constexpr int kWindowHeight = 566;
const QPoint kHelpPicture(512 + 24, 360 + 24); // the middle of "Aide", inside the main window

} // namespace

class TestSmallScreen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void windowsInView_data();
    void windowsInView();
    void cleanup();

private:
    QProcessEnvironment xEnvironment() const;
    std::optional<QByteArray> runTool(const QString &program, const QStringList &arguments) const;
    // The visible windows of the program, by their geometry on the screen.
    QList<QRect> programWindows() const;
    bool startServer(const QSize &size);
    void stopServer();

    QString m_display;
    int m_nextDisplay = 150;
    QProcess m_server;
    QProcess m_program;
};

QProcessEnvironment TestSmallScreen::xEnvironment() const
{
    return XTools::environment(m_display);
}

std::optional<QByteArray> TestSmallScreen::runTool(const QString &program, const QStringList &arguments) const
{
    return XTools::run(m_display, program, arguments);
}

QList<QRect> TestSmallScreen::programWindows() const
{
    QList<QRect> windows = XTools::visibleWindows(m_display, {QStringLiteral("--pid"),
                                                              QString::number(m_program.processId())});
    // Qt's own helper windows are a few pixels wide; the program's windows are not.
    windows.removeIf([](const QRect &w) { return w.width() <= 100 || w.height() <= 100; });
    return windows;
}

bool TestSmallScreen::startServer(const QSize &size)
{
    // A display number of its own for every server: one that is still going away is never reused.
    for (int n = m_nextDisplay; n < 200; ++n) {
        m_nextDisplay = n + 1;
        if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            continue;
        m_display = QStringLiteral(":%1").arg(n);
        m_server.start(QStringLiteral("Xvfb"), {m_display, QStringLiteral("-screen"), QStringLiteral("0"),
                                                QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                                                QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!m_server.waitForStarted(10000))
            return false;
        // Ready once it answers with its own screen size.
        const QByteArray expected = QByteArray::number(size.width()) + ' ' + QByteArray::number(size.height());
        const QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired() && m_server.state() == QProcess::Running) {
            const auto answer = runTool(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")});
            if (answer && answer->trimmed() == expected && m_server.state() == QProcess::Running)
                return true;
            QTest::qWait(100);
        }
        stopServer();
    }
    return false;
}

void TestSmallScreen::initTestCase()
{
    if (qEnvironmentVariable("QUILBRAN_E2E_DISPLAY").isEmpty())
        QSKIP("QUILBRAN_E2E_DISPLAY is not set; scripts/test runs the end-to-end tests");
}

void TestSmallScreen::windowsInView_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QPoint>("mainWindow"); // its top-left corner
    QTest::newRow("1024 × 600") << QSize(1024, 600) << QPoint(127, 16);
    QTest::newRow("640 × 480") << QSize(640, 480) << QPoint(0, 0);
}

void TestSmallScreen::windowsInView()
{
    QFETCH(QSize, screen);
    QFETCH(QPoint, mainWindow);
    QVERIFY(startServer(screen));
    const QRect area(QPoint(0, 0), screen);

    QProcessEnvironment env = xEnvironment();
    env.insert(QStringLiteral("LANG"), QStringLiteral("fr_FR.UTF-8"));
    m_program.setProcessEnvironment(env);
    m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_program.start(QStringLiteral(QUILBRAN_EXE), {});
    QVERIFY2(m_program.waitForStarted(10000), qPrintable(m_program.errorString()));

    QList<QRect> windows;
    QTRY_VERIFY_WITH_TIMEOUT((windows = programWindows()).size() == 1, 30000);
    const QRect main = windows.first();
    QCOMPARE(main, QRect(mainWindow, QSize(kWindowWidth, kWindowHeight)));

    // "Aide" opens the help window, which fits the screen.
    const QPoint aide = main.topLeft() + kHelpPicture;
    QVERIFY(area.contains(aide));
    QVERIFY(runTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(aide.x()),
                                                QString::number(aide.y()), QStringLiteral("click"), QStringLiteral("1")})
                .has_value());
    QTRY_VERIFY_WITH_TIMEOUT((windows = programWindows()).size() == 2, 30000);
    windows.removeAll(main);
    QCOMPARE(windows.size(), 1);
    const QRect help = windows.first();
    QVERIFY2(area.contains(help), qPrintable(QStringLiteral("help window at %1,%2 %3×%4")
                                                 .arg(help.x()).arg(help.y()).arg(help.width()).arg(help.height())));
    QCOMPARE(help.size(), QSize(920, 640).boundedTo(screen));
}

void TestSmallScreen::stopServer()
{
    // Asked to end, the server removes its lock file and socket.
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(10000)) {
            m_server.kill();
            m_server.waitForFinished(10000);
        }
    }
}

void TestSmallScreen::cleanup()
{
    if (m_program.state() != QProcess::NotRunning) {
        m_program.kill();
        m_program.waitForFinished(10000);
    }
    stopServer();
}

QTEST_GUILESS_MAIN(TestSmallScreen)
#include "tst_smallscreen.moc"
