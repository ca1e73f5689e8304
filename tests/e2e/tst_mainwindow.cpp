#include "xtools.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QProcess>
#include <QTest>

#include <cmath>
#include <optional>

// The real program in a real X server: its main window appears at its size, in the window colour,
// and its first screen shows the two orange HAS-BLED bars; clicks on "Suivant" show every sheet's
// bars in turn.

namespace {

constexpr int kWindowWidth = 769;
constexpr int kWindowHeight = 566;
const QRect kChartArea(400, 64, 348, 297); // inside the window

const QPoint kNextCommand(292, 384); // the middle of the "Suivant" picture, inside the window

bool near(QRgb pixel, QColor colour, int tolerance)
{
    return std::abs(qRed(pixel) - colour.red()) <= tolerance && std::abs(qGreen(pixel) - colour.green()) <= tolerance
           && std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

// How many of the two bars (the score bar in the left half of the chart, the risk bar in the right)
// stand in `colour`: a bar stands when at least 28 rows of its half cross 15 pixels of the colour in
// a row. The shortest bar a sheet starts with (Ducrocq's 0.46 beside 4) gives 32 such rows, the flat
// top a zero total draws 23.
int barsOfColour(const QImage &chart, QColor colour)
{
    int bars = 0;
    for (const int left : {0, chart.width() / 2}) {
        int rows = 0;
        for (int y = 0; y < chart.height(); ++y) {
            int run = 0;
            bool crossed = false;
            for (int x = left; x < left + chart.width() / 2; ++x) {
                run = near(chart.pixel(x, y), colour, 40) ? run + 1 : 0;
                crossed = crossed || run >= 15;
            }
            rows += crossed;
        }
        bars += rows >= 28;
    }
    return bars;
}

const QColor kOrange(255, 132, 9);
const QColor kGreen(0, 145, 0);

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void firstScreen();
    void walkOverSheets();
    void cleanup();

private:
    QProcessEnvironment xEnvironment() const;
    // Runs a helper tool against the X server; nullopt when it fails or hangs.
    std::optional<QByteArray> runTool(const QString &program, const QStringList &arguments) const;
    std::optional<QRect> findWindow() const;
    QImage screenshot() const;
    void startProgram();
    // Polls until the chart shows `count` bars of `colour` (a zero total has no visible score bar);
    // the window's place on the screen, or nullopt.
    std::optional<QRect> waitForBars(QColor colour, int count, QString &problem);
    // A left click at `inWindow`, through the X server.
    void click(const QRect &window, QPoint inWindow);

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

void TestMainWindow::startProgram()
{
    QProcessEnvironment env = xEnvironment();
    env.insert(QStringLiteral("LANG"), QStringLiteral("fr_FR.UTF-8"));
    m_program.setProcessEnvironment(env);
    m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_program.start(QStringLiteral(QUILBRAN_EXE), {});
    QVERIFY2(m_program.waitForStarted(10000), qPrintable(m_program.errorString()));
}

std::optional<QRect> TestMainWindow::waitForBars(QColor colour, int count, QString &problem)
{
    // The window shows up, then paints; poll both until the screen is complete.
    const QDeadlineTimer deadline(30000);
    problem = QStringLiteral("no window");
    while (!deadline.hasExpired() && m_program.state() == QProcess::Running) {
        if (const std::optional<QRect> window = findWindow()) {
            const QImage shot = screenshot();
            if (!shot.isNull() && QRect(QPoint(0, 0), shot.size()).contains(*window)) {
                const int bars = barsOfColour(shot.copy(kChartArea.translated(window->topLeft())), colour);
                if (bars == count)
                    return window;
                problem = QStringLiteral("%1 bars of the colour %2 in the chart").arg(bars).arg(colour.name());
            } else {
                problem = QStringLiteral("no screenshot");
            }
        }
        QTest::qWait(200);
    }
    if (m_program.state() != QProcess::Running)
        problem = QStringLiteral("the program ended early");
    return std::nullopt;
}

void TestMainWindow::firstScreen()
{
    startProgram();
    QString problem;
    const std::optional<QRect> window = waitForBars(kOrange, 2, problem);
    QVERIFY2(window.has_value(), qPrintable(problem));
    const QImage shot = screenshot();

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

void TestMainWindow::click(const QRect &window, QPoint inWindow)
{
    // Apart from the click before by twice Qt's usual double-click interval (400 ms): two quick clicks
    // on a command picture are one command.
    QTest::qWait(800);
    const QPoint at = window.topLeft() + inWindow;
    // Without --sync, which waits for a motion that never comes when the pointer is there already.
    QVERIFY(runTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()),
                                                QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")})
                .has_value());
}

// Real clicks on "Suivant" show each sheet with the bars of its first visit, up to the last, where
// one more click stays. On the two sheets that start at 0 an answer tells them apart.
void TestMainWindow::walkOverSheets()
{
    startProgram();
    QString problem;
    std::optional<QRect> window = waitForBars(kOrange, 2, problem);
    QVERIFY2(window.has_value(), qPrintable(problem));
    const struct
    {
        const char *sheet;
        QColor colour;
        int bars;
    } visits[] = {{"HEMORR2HAGES", kOrange, 2}, {"Shireman", kOrange, 2}, {"Ducrocq", kGreen, 2},
                  {"Beyth", kOrange, 2},        {"ORBIT", kGreen, 1},    {"ATRIA", kGreen, 1}};
    for (const auto &visit : visits) {
        click(*window, kNextCommand);
        window = waitForBars(visit.colour, visit.bars, problem);
        QVERIFY2(window.has_value(), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(visit.sheet), problem)));
        if (visit.bars == 1) {
            // "oui" on the first row: a low total, now with a bar of its own. The next sheet starts
            // at 0 again, with one bar, so a click that did not turn the page shows.
            click(*window, QPoint(16 + 256 + 8 + 10, 66 + 24 + 9));
            window = waitForBars(kGreen, 2, problem);
            QVERIFY2(window.has_value(), qPrintable(QStringLiteral("%1 answered: %2").arg(QLatin1String(visit.sheet), problem)));
        }
    }
    // ATRIA is the last sheet: "Suivant" leaves it in view, with its answer.
    click(*window, kNextCommand);
    QTest::qWait(500);
    window = waitForBars(kGreen, 2, problem);
    QVERIFY2(window.has_value(), qPrintable(problem));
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
