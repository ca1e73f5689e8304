#include "xtools.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QProcess>
#include <QTest>

#include <cmath>
#include <optional>

// The real program in a real X server: its main window appears at its size, in the window colour,
// and its first screen shows the two orange HAS-BLED bars.

namespace {

constexpr int kWindowWidth = 769;
constexpr int kWindowHeight = 566;
const QRect kChartArea(400, 64, 348, 297); // inside the window

bool near(QRgb pixel, int r, int g, int b, int tolerance)
{
    return std::abs(qRed(pixel) - r) <= tolerance && std::abs(qGreen(pixel) - g) <= tolerance
           && std::abs(qBlue(pixel) - b) <= tolerance;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void firstScreen();
    void cleanup();

private:
    QProcessEnvironment xEnvironment() const;
    // Runs a helper tool against the X server; nullopt when it fails or hangs.
    std::optional<QByteArray> runTool(const QString &program, const QStringList &arguments) const;
    std::optional<QRect> findWindow() const;
    QImage screenshot() const;

    QString m_display;
    QProcess m_program;
};

QProcessEnvironment TestMainWindow::xEnvironment() const
{
    return XTools::environment(m_display);
}

std::optional<QByteArray> TestMainWindow::runTool(const QString &program, const QStringList &arguments) const
{
    return XTools::run(m_display, program, arguments);
}

std::optional<QRect> TestMainWindow::findWindow() const
{
    const QList<QRect> windows = XTools::visibleWindows(m_display, {QStringLiteral("--name"), QStringLiteral("QUILBRAN")});
    if (windows.isEmpty())
        return std::nullopt;
    return windows.constFirst();
}

QImage TestMainWindow::screenshot() const
{
    const auto png = runTool(QStringLiteral("import"),
                             {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
    if (!png)
        return QImage();
    return QImage::fromData(*png, "PNG").convertToFormat(QImage::Format_RGB32);
}

void TestMainWindow::initTestCase()
{
    m_display = qEnvironmentVariable("QUILBRAN_E2E_DISPLAY");
    if (m_display.isEmpty())
        QSKIP("QUILBRAN_E2E_DISPLAY is not set; scripts/test starts an X server for this test");
    QVERIFY(runTool(QStringLiteral("xdotool"), {QStringLiteral("version")}).has_value());
}

void TestMainWindow::firstScreen()
{
    QProcessEnvironment env = xEnvironment();
    env.insert(QStringLiteral("LANG"), QStringLiteral("fr_FR.UTF-8"));
    m_program.setProcessEnvironment(env);
    m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_program.start(QStringLiteral(QUILBRAN_EXE), {});
    QVERIFY2(m_program.waitForStarted(10000), qPrintable(m_program.errorString()));

    // The window shows up, then paints; poll both until the first screen is complete.
    const QDeadlineTimer deadline(30000);
    std::optional<QRect> window;
    QImage shot;
    bool barsSeen = false;
    QString lastProblem = QStringLiteral("no window");
    while (!deadline.hasExpired() && m_program.state() == QProcess::Running) {
        window = findWindow();
        if (window) {
            shot = screenshot();
            if (!shot.isNull() && QRect(QPoint(0, 0), shot.size()).contains(*window)) {
                const QImage chart = shot.copy(kChartArea.translated(window->topLeft()));
                // Two separate orange bars across one row near the top of the bars.
                const int y = chart.height() * 30 / 100;
                int bars = 0;
                bool inBar = false;
                int run = 0;
                for (int x = 0; x < chart.width(); ++x) {
                    const bool orange = near(chart.pixel(x, y), 255, 132, 9, 40);
                    run = orange ? run + 1 : 0;
                    if (run == 15 && !inBar) {
                        ++bars;
                        inBar = true;
                    }
                    if (!orange)
                        inBar = false;
                }
                barsSeen = bars == 2;
                if (barsSeen)
                    break;
                lastProblem = QStringLiteral("%1 orange bars in the chart").arg(bars);
            } else {
                lastProblem = QStringLiteral("no screenshot");
            }
        }
        QTest::qWait(200);
    }
    QVERIFY2(m_program.state() == QProcess::Running, "the program ended early");
    QVERIFY2(window.has_value(), "no visible QUILBRAN window");
    QVERIFY2(barsSeen, qPrintable(lastProblem));

    QCOMPARE(window->size(), QSize(kWindowWidth, kWindowHeight));
    const QImage image = shot.copy(*window);
    // Mostly the window colour, edge to edge.
    qint64 background = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            background += image.pixel(x, y) == qRgb(77, 77, 57);
    QVERIFY2(background > qint64(image.width()) * image.height() / 4, qPrintable(QString::number(background)));
    int edge = 0;
    for (int x = 0; x < image.width(); x += 8)
        edge += image.pixel(x, image.height() - 2) == qRgb(77, 77, 57);
    QVERIFY2(edge > image.width() / 8 / 2, qPrintable(QString::number(edge)));
    // The chart's panel is the window colour as well, around its disc.
    QCOMPARE(image.pixel(kChartArea.left() + 3, kChartArea.top() + 3), qRgb(77, 77, 57));
}

void TestMainWindow::cleanup()
{
    if (m_program.state() != QProcess::NotRunning) {
        m_program.kill();
        m_program.waitForFinished(10000);
    }
}

QTEST_GUILESS_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
