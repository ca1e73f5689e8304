#include "winetools.h"
#include "xtools.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cmath>
#include <optional>

#include <sys/types.h>

// The Windows installer and the installed program under Wine, driven as a person would on the
// private X server, Wine prefix and print scheduler that scripts/windows-test sets up: the silent
// install, the first screen at the same pixels as the Linux program's, every sheet and window as
// Linux shows them, an answer that changes the chart, a print read back from the scheduler and laid
// on the page as the Linux program's job, a print service that fails and says so, the help,
// "Quitter" (timed beside Linux's), the portable copy in a folder with an accented name, and the
// uninstaller leaving nothing behind. The steps run in order, each on what the one before left.

namespace {

constexpr int kWindowWidth = 769;
constexpr int kWindowHeight = 566;
const QRect kChartArea(400, 64, 348, 297);    // inside the window
const QRect kItemCaptions(16, 66, 256, 295);  // the item rows' captions, left of their answers
const QPoint kPrintCommand(353, 384);         // "Imprimer"
const QPoint kQuitCommand(597, 384);          // "Quitter"
const QPoint kSecondItemYes(290, 123);       // "oui" of the sheet's second item
// The titles of the main window, of its questions and of the help window.
const QString kTitle = QStringLiteral("^ QUILBRAN 1\\.0$");
const QString kQuestionTitle = QStringLiteral("^Confirmation$");
const QString kHelpTitle = QStringLiteral("^Aide de QUILBRAN$");

bool near(QRgb pixel, int r, int g, int b, int tolerance)
{
    return std::abs(qRed(pixel) - r) <= tolerance && std::abs(qGreen(pixel) - g) <= tolerance
           && std::abs(qBlue(pixel) - b) <= tolerance;
}

// The orange runs of at least 15 pixels across row `y` of `image`: each bar's left and right edge.
QList<QPair<int, int>> orangeRuns(const QImage &image, int y)
{
    QList<QPair<int, int>> runs;
    int start = -1;
    for (int x = 0; x <= image.width(); ++x) {
        const bool orange = x < image.width() && near(image.pixel(x, y), 255, 132, 9, 40);
        if (orange && start < 0)
            start = x;
        if (!orange && start >= 0) {
            if (x - start >= 15)
                runs.append({start, x - 1});
            start = -1;
        }
    }
    return runs;
}

// Where a printed page's ink lies, in millimetres from the paper's edges, read from its picture at
// kScanDpi: the margins around all of it, and the class line's box (the centred risk class in words
// below the item rows, found between the olive strip and the band's right edge).
constexpr int kScanDpi = 150;
struct PagePlacement
{
    double left = -1, top = -1, right = -1, bottom = -1;  // the margins
    QRectF classLine;                                      // from the paper's top-left corner
};

PagePlacement placementOf(const QImage &page)
{
    const double mmPerDot = 25.4 / kScanDpi;
    auto inkIn = [&](const QRect &area) {
        QRect box;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qGray(page.pixel(x, y)) < 160)
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    PagePlacement placement;
    const QRect all = inkIn(page.rect());
    if (all.isEmpty())
        return placement;
    placement.left = all.left() * mmPerDot;
    placement.top = all.top() * mmPerDot;
    placement.right = (page.width() - 1 - all.right()) * mmPerDot;
    placement.bottom = (page.height() - 1 - all.bottom()) * mmPerDot;
    // The class line's box: 24.8 to 198.6 mm across, 209.5 to 214.5 mm down on a page whose margins
    // are where they belong; looked for 3 mm around it, past the olive strip (which ends at 23.5 mm).
    const auto dots = [&](double mm) { return int(mm / mmPerDot); };
    const QRect around(QPoint(dots(24.0), dots(206.5)), QPoint(dots(201.6), dots(217.5)));
    const QRect line = inkIn(around & page.rect());
    if (!line.isEmpty())
        placement.classLine = QRectF(line.left() * mmPerDot, line.top() * mmPerDot, line.width() * mmPerDot,
                                     line.height() * mmPerDot);
    return placement;
}

// A print job as the scheduler kept it (PDF from Linux, PostScript from Wine's driver), page 1 at kScanDpi.
QImage renderedJob(const QString &job, const QString &png)
{
    QProcess gs;
    gs.start(QStringLiteral("gs"), {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                                    QStringLiteral("-dSAFER"), QStringLiteral("-dFirstPage=1"), QStringLiteral("-dLastPage=1"),
                                    QStringLiteral("-r%1").arg(kScanDpi), QStringLiteral("-sDEVICE=pnggray"),
                                    QStringLiteral("-sOutputFile=%1").arg(png), job});
    if (!gs.waitForFinished(60000) || gs.exitCode() != 0)
        return QImage();
    return QImage(png);
}

// The text tesseract reads in `image` (French), as one line; `scratch` is a file it may write.
QString readText(const QImage &image, const QString &scratch)
{
    if (!image.scaled(image.size() * 3, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(scratch))
        return QString();
    QProcess ocr;
    ocr.start(QStringLiteral("tesseract"), {scratch, QStringLiteral("-"), QStringLiteral("-l"), QStringLiteral("fra")});
    if (!ocr.waitForFinished(120000) || ocr.exitCode() != 0)
        return QString();
    return QString::fromUtf8(ocr.readAllStandardOutput()).simplified();
}

// The share of pixels of `a` and `b` (the same size) that differ by more than `tolerance` in a channel.
double differingShare(const QImage &a, const QImage &b, int tolerance = 24)
{
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            differing += !near(p, qRed(q), qGreen(q), qBlue(q), tolerance);
        }
    return double(differing) / (double(a.width()) * a.height());
}

} // namespace

class TestWine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void silentInstall();
    void firstScreenAsOnLinux();
    void screensAsOnLinux();
    void answerChangesChart();
    void printReachesScheduler();
    void printFailureIsTold_data();
    void printFailureIsTold();
    void helpOpens();
    void quitEnds();
    void portableRunsFromAnyFolder();
    void uninstallLeavesNothing();
    void cleanupTestCase();

private:
    std::optional<QByteArray> runTool(const QString &program, const QStringList &arguments) const
    {
        return XTools::run(m_display, program, arguments);
    }
    // Runs a Windows program under Wine to its end; its exit status, or -1 when it hung.
    int wine(const QStringList &arguments, int milliseconds = 60000, QByteArray *output = nullptr) const;
    // A Windows path of the prefix (C:\...) as a Linux one.
    QString linuxPath(const QString &windowsPath) const;
    QString windowsVariable(const QString &name) const;
    QImage screenshot() const;
    // A visible window whose name matches `pattern`, other than `other`, waited for up to `milliseconds`.
    std::optional<QPair<QString, QRect>> waitForWindow(const QString &pattern, int milliseconds,
                                                       const QString &other = QString()) const;
    // The main window's picture once its chart shows two orange bars, waited for.
    QImage waitForFirstScreen(QProcess &program, QRect &window);
    void click(const QRect &window, QPoint at) const;
    // The window's picture once its chart differs from `before`'s and has stopped changing.
    QImage waitForChartChange(const QRect &window, const QImage &before) const;
    // The picture of `area` of the screen once `part` of it differs from `before`'s (any picture
    // when `before` is null) and the whole has stopped changing; null if it did not within 20 s.
    QImage waitForSettled(const QRect &area, const QImage &before, const QRect &part) const;
    // The windows a person goes through, pictured: every sheet from the first (by "Suivant") and back
    // to it, then the bilan, the reference and the about windows, each closed again.
    QList<QPair<QString, QImage>> screens(const QRect &window);
    void key(const QString &windowId, const QString &keys) const;
    // Closes a window as its user would (Alt+F4, or `keys`) and waits for it to go.
    void closeWindow(const QString &windowId, const QString &pattern, const QString &keys = QStringLiteral("alt+F4")) const;
    QStringList keptJobs() const;
    // "Imprimer", "Oui" to the question: the job the scheduler keeps, waited for (empty if none came).
    QString printThroughCommand(const QRect &window);
    void startInstalled();
    // "Quitter", "Oui" to the question: the program ends normally; the time from "Oui" to its end.
    qint64 quitThroughCommand(QProcess &program, const QRect &window);

    QString m_display;
    QString m_installDir;
    QString m_startMenuEntry;
    QImage m_linuxFirst;     // the Linux program's first screen
    QImage m_linuxAnswered;  // and after the same answer
    QString m_linuxJob;      // the job the Linux program printed from its first screen
    QList<QPair<QString, QImage>> m_linuxScreens;  // its sheets and windows
    qint64 m_linuxQuit = -1; // its time from "Oui" to its end, in milliseconds
    QProcess m_program;      // the installed program under Wine
    QRect m_window;
    QString m_windowId;
    QTemporaryDir m_work;
};

int TestWine::wine(const QStringList &arguments, int milliseconds, QByteArray *output) const
{
    return WineTools::run(m_display, arguments, milliseconds, output);
}

QString TestWine::linuxPath(const QString &windowsPath) const
{
    return WineTools::linuxPath(windowsPath);
}

QString TestWine::windowsVariable(const QString &name) const
{
    return WineTools::variable(m_display, name);
}

QImage TestWine::screenshot() const
{
    const auto png = runTool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
    return png ? QImage::fromData(*png, "PNG").convertToFormat(QImage::Format_RGB32) : QImage();
}

std::optional<QPair<QString, QRect>> TestWine::waitForWindow(const QString &pattern, int milliseconds,
                                                             const QString &other) const
{
    const QDeadlineTimer deadline(milliseconds);
    static const QRegularExpression geometry(QStringLiteral("Position: (-?\\d+),(-?\\d+).*Geometry: (\\d+)x(\\d+)"),
                                             QRegularExpression::DotMatchesEverythingOption);
    do {
        const auto ids = runTool(QStringLiteral("xdotool"),
                                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern});
        if (ids) {
            for (const QByteArray &line : ids->split('\n')) {
                const QString id = QString::fromLatin1(line.trimmed());
                if (id.isEmpty() || id == other)
                    continue;
                const auto text = runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), id});
                const QRegularExpressionMatch m = text ? geometry.match(QString::fromLatin1(*text)) : QRegularExpressionMatch();
                if (m.hasMatch())
                    return QPair<QString, QRect>(id, QRect(m.captured(1).toInt(), m.captured(2).toInt(),
                                                           m.captured(3).toInt(), m.captured(4).toInt()));
            }
        }
        QTest::qWait(250);
    } while (!deadline.hasExpired());
    return std::nullopt;
}

QImage TestWine::waitForFirstScreen(QProcess &program, QRect &window)
{
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && program.state() == QProcess::Running) {
        const auto found = waitForWindow(kTitle, 1000);
        if (found) {
            window = found->second;
            m_windowId = found->first;
            const QImage shot = screenshot();
            if (!shot.isNull() && QRect(QPoint(0, 0), shot.size()).contains(window)) {
                const QImage image = shot.copy(window);
                const QImage chart = image.copy(kChartArea);
                if (orangeRuns(chart, chart.height() * 30 / 100).size() == 2)
                    return image;
            }
        }
        QTest::qWait(250);
    }
    return QImage();
}

void TestWine::click(const QRect &window, QPoint at) const
{
    const QPoint target = window.topLeft() + at;
    runTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(target.x()), QString::number(target.y()),
                                        QStringLiteral("click"), QStringLiteral("1")});
}

QImage TestWine::waitForChartChange(const QRect &window, const QImage &before) const
{
    return waitForSettled(window, before, kChartArea);
}

QImage TestWine::waitForSettled(const QRect &area, const QImage &before, const QRect &part) const
{
    const QDeadlineTimer deadline(20000);
    QImage last;
    while (!deadline.hasExpired()) {
        QTest::qWait(300);
        const QImage shot = screenshot();
        if (shot.isNull())
            continue;
        const QImage image = shot.copy(area);
        if ((before.isNull() || image.copy(part) != before.copy(part)) && image == last)
            return image;
        last = image;
    }
    return QImage();
}

QList<QPair<QString, QImage>> TestWine::screens(const QRect &window)
{
    constexpr int kSheets = 7;
    const QRect whole(QPoint(0, 0), window.size());
    QList<QPair<QString, QImage>> shown;
    QImage sheet = waitForSettled(window, QImage(), whole);
    shown.append({QStringLiteral("sheet 1"), sheet});
    for (int page = 2; page <= kSheets; ++page) {
        key(m_windowId, QStringLiteral("alt+Right"));
        sheet = waitForSettled(window, sheet, whole);
        shown.append({QStringLiteral("sheet %1").arg(page), sheet});
    }
    for (int page = kSheets - 1; page >= 1; --page) {
        key(m_windowId, QStringLiteral("alt+Left"));
        sheet = waitForSettled(window, sheet, whole);
    }
    shown.append({QStringLiteral("sheet 1 again"), sheet});
    const QPoint aboutCommand = kPrintCommand + QPoint(2 * 61, 0);
    const struct
    {
        const char *name;
        QString title;
        QString keys;  // or a click on "A propos"
    } dialogs[] = {
        {"bilan", QStringLiteral("^Bilan du patient$"), QStringLiteral("ctrl+b")},
        {"reference", QStringLiteral("^Résultats$"), QStringLiteral("ctrl+r")},
        {"about", QStringLiteral("^ A propos$"), QString()},
    };
    for (const auto &dialog : dialogs) {
        if (dialog.keys.isEmpty())
            click(window, aboutCommand);
        else
            key(m_windowId, dialog.keys);
        const auto found = waitForWindow(dialog.title, 20000);
        if (!found) {
            shown.append({QLatin1String(dialog.name), QImage()});
            continue;
        }
        shown.append({QLatin1String(dialog.name), waitForSettled(found->second, QImage(), QRect(QPoint(0, 0), found->second.size()))});
        // Escape, as the Linux program's dialogs have no window manager here to close them on Alt+F4.
        closeWindow(found->first, dialog.title, QStringLiteral("Escape"));
    }
    return shown;
}

void TestWine::key(const QString &windowId, const QString &keys) const
{
    runTool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), windowId});
    runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
}

void TestWine::closeWindow(const QString &windowId, const QString &pattern, const QString &keys) const
{
    key(windowId, keys);
    const QDeadlineTimer deadline(10000);
    while (waitForWindow(pattern, 0) && !deadline.hasExpired())
        QTest::qWait(250);
    QVERIFY2(!waitForWindow(pattern, 0), "the window did not close");
}

QStringList TestWine::keptJobs() const
{
    return QDir(qEnvironmentVariable("QUILBRAN_CUPS_KEPT")).entryList({QStringLiteral("job-*.pdf")}, QDir::Files, QDir::Name);
}

QString TestWine::printThroughCommand(const QRect &window)
{
    const QStringList before = keptJobs();
    click(window, kPrintCommand);
    // The confirmation: "Oui" is its default button.
    const auto question = waitForWindow(kQuestionTitle, 10000);
    if (!question)
        return QString();
    QTest::qWait(500);
    key(question->first, QStringLiteral("Return"));
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        for (const QString &name : keptJobs())
            if (!before.contains(name))
                return QDir(qEnvironmentVariable("QUILBRAN_CUPS_KEPT")).filePath(name);
        QTest::qWait(250);
    }
    return QString();
}

void TestWine::initTestCase()
{
    for (const char *name : {"QUILBRAN_WINDOWS_SETUP", "QUILBRAN_WINDOWS_PORTABLE", "QUILBRAN_WINE", "WINEPREFIX", "DISPLAY",
                             "QUILBRAN_CUPS_KEPT"}) {
        if (qEnvironmentVariableIsEmpty(name))
            QSKIP(qPrintable(QStringLiteral("%1 is not set: scripts/windows-test runs this test").arg(QLatin1String(name))));
    }
    m_display = qEnvironmentVariable("DISPLAY");
    QVERIFY(QFileInfo::exists(qEnvironmentVariable("QUILBRAN_WINDOWS_SETUP")));
    QVERIFY(m_work.isValid());

    // The Linux program's first screen, and the chart after the same answer, on the same X server.
    QProcess linux;
    linux.setProcessEnvironment(XTools::environment(m_display));
    linux.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    linux.start(QStringLiteral(QUILBRAN_EXE), {});
    QVERIFY2(linux.waitForStarted(10000), qPrintable(linux.errorString()));
    QRect window;
    m_linuxFirst = waitForFirstScreen(linux, window);
    QVERIFY2(!m_linuxFirst.isNull(), "the Linux program showed no first screen");
    // The page the Windows program's print is compared with, from the same first screen.
    m_linuxJob = printThroughCommand(window);
    QVERIFY2(!m_linuxJob.isEmpty(), "the Linux program's job did not reach the scheduler");
    m_linuxScreens = screens(window);
    click(window, kSecondItemYes);
    m_linuxAnswered = waitForChartChange(window, m_linuxFirst);
    QVERIFY2(!m_linuxAnswered.isNull(), "the Linux program's chart did not change");
    m_linuxQuit = quitThroughCommand(linux, window);
    if (QTest::currentTestFailed()) {
        linux.kill();
        linux.waitForFinished(10000);
    }
}

void TestWine::silentInstall()
{
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(wine({qEnvironmentVariable("QUILBRAN_WINDOWS_SETUP"), QStringLiteral("/S")}, 120000), 0);
    qInfo("silent install: %lld ms", qint64(clock.elapsed()));

    // For the current user, without administrator rights: under the user's own programs folder.
    m_installDir = linuxPath(windowsVariable(QStringLiteral("LOCALAPPDATA"))) + QStringLiteral("/Programs/QUILBRAN");
    for (const char *file : {"quilbran.exe", "quilbran.chm", "uninstall.exe", "Qt6Core.dll", "Qt6PrintSupport.dll",
                             "plugins/platforms/qwindows.dll", "translations/qtbase_fr.qm", "qt.conf"})
        QVERIFY2(QFileInfo::exists(m_installDir + QLatin1Char('/') + QLatin1String(file)), file);
    m_startMenuEntry = linuxPath(windowsVariable(QStringLiteral("APPDATA")))
                       + QStringLiteral("/Microsoft/Windows/Start Menu/Programs/QUILBRAN.lnk");
    QVERIFY2(QFileInfo::exists(m_startMenuEntry), qPrintable(m_startMenuEntry));
    QByteArray entry;
    QCOMPARE(wine({QStringLiteral("reg"), QStringLiteral("query"),
                   QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QUILBRAN")},
                  30000, &entry),
             0);
    QVERIFY2(entry.contains("DisplayVersion") && entry.contains("1.0") && entry.contains("uninstall.exe"), entry.constData());
}

void TestWine::startInstalled()
{
    m_program.setProcessEnvironment(WineTools::environment(m_display));
    m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_program.setWorkingDirectory(m_work.path());
    m_program.start(qEnvironmentVariable("QUILBRAN_WINE"), {m_installDir + QStringLiteral("/quilbran.exe")});
    QVERIFY2(m_program.waitForStarted(10000), qPrintable(m_program.errorString()));
}

void TestWine::firstScreenAsOnLinux()
{
    startInstalled();
    const QImage first = waitForFirstScreen(m_program, m_window);
    QVERIFY2(m_program.state() == QProcess::Running, "the program ended early");
    QVERIFY2(!first.isNull(), "no first screen with two orange bars");
    first.save(m_work.filePath(QStringLiteral("windows-first.png")));
    m_linuxFirst.save(m_work.filePath(QStringLiteral("linux-first.png")));
    QCOMPARE(m_window.size(), QSize(kWindowWidth, kWindowHeight));

    // The bars at the same pixels; the chart (bars, their "2" and "1,88" marks, the disc) and the
    // item rows' captions as on Linux, up to the edges of glyphs. The answers' radio buttons are
    // drawn by each system's own style.
    const QImage chart = first.copy(kChartArea), linuxChart = m_linuxFirst.copy(kChartArea);
    for (int percent : {30, 60, 90})
        QCOMPARE(orangeRuns(chart, chart.height() * percent / 100), orangeRuns(linuxChart, linuxChart.height() * percent / 100));
    const double chartShare = differingShare(chart, linuxChart);
    const double sheetShare = differingShare(first.copy(kItemCaptions), m_linuxFirst.copy(kItemCaptions));
    qInfo("differing from Linux: chart %.4f, items %.4f", chartShare, sheetShare);
    QVERIFY2(chartShare < 0.01, qPrintable(QString::number(chartShare)));
    QVERIFY2(sheetShare < 0.02, qPrintable(QString::number(sheetShare)));
}

void TestWine::screensAsOnLinux()
{
    // Every sheet, the reference and the about windows as on Linux, with the fonts the Wine prefix
    // has as a Windows PC has them: the same faces, no text cut or drawn in another face, within the
    // tolerance of the first screen's captions (the answers' radio buttons are each system's own).
    // The bilan is laid out in each system's own dialog font: it shows every text Linux's shows.
    QVERIFY(m_program.state() == QProcess::Running);
    const QList<QPair<QString, QImage>> shown = screens(m_window);
    QCOMPARE(shown.size(), m_linuxScreens.size());
    QStringList faults;
    for (int i = 0; i < shown.size(); ++i) {
        const auto &[name, framed] = shown.at(i);
        const QImage &linux = m_linuxScreens.at(i).second;
        if (framed.isNull() || linux.isNull()) {
            faults << QStringLiteral("%1: not shown").arg(name);
            continue;
        }
        // Wine draws a dialog's own title bar and borders where no window manager does: the window's
        // inside is what Linux shows.
        const QSize frame = framed.size() - linux.size();
        const int border = frame.width() / 2;
        const QImage image = frame.isValid() && !frame.isNull()
            ? framed.copy(QRect(QPoint(border, frame.height() - border), linux.size()))
            : framed;
        image.save(m_work.filePath(QStringLiteral("windows-%1.png").arg(name)));
        linux.save(m_work.filePath(QStringLiteral("linux-%1.png").arg(name)));
        if (image.size() != linux.size()) {
            faults << QStringLiteral("%1: %2 × %3 pixels, %4 × %5 on Linux")
                          .arg(name).arg(framed.width()).arg(framed.height()).arg(linux.width()).arg(linux.height());
            continue;
        }
        const double share = differingShare(image, linux);
        qInfo("%s differing from Linux: %.4f", qPrintable(name), share);
        if (name != QLatin1String("bilan")) {
            if (share >= 0.02)
                faults << QStringLiteral("%1: %2 of the pixels differ").arg(name).arg(share);
            continue;
        }
        // The words Linux's bilan shows (those of four letters or more that tesseract reads), on Windows.
        // The hatched bars of the scores' figure read as "words" such as "rrkkkk": no French word has a
        // letter three times in a row, so those are the pattern, not text, on either side.
        static const QRegularExpression word(QStringLiteral("\\b\\w{4,}\\b"), QRegularExpression::UseUnicodePropertiesOption);
        static const QRegularExpression pattern(QStringLiteral("(\\w)\\1\\1"), QRegularExpression::UseUnicodePropertiesOption);
        auto words = [&](const QImage &picture, const QString &file) {
            QSet<QString> found;
            for (const QRegularExpressionMatch &m : word.globalMatch(readText(picture, m_work.filePath(file)))) {
                if (!pattern.match(m.captured()).hasMatch())
                    found.insert(m.captured().toLower());
            }
            return found;
        };
        const QSet<QString> onLinux = words(linux, QStringLiteral("read-linux.png"));
        const QSet<QString> onWindows = words(image, QStringLiteral("read-windows.png"));
        const QSet<QString> missing = QSet<QString>(onLinux).subtract(onWindows);
        qInfo("bilan: %lld words read on Linux, %lld of them not on Windows: %s", qint64(onLinux.size()),
              qint64(missing.size()), qPrintable(QStringList(missing.begin(), missing.end()).join(QLatin1Char(' '))));
        // Tesseract misreads a few words of either picture (small dialog text); a text cut off or
        // left out loses whole lines.
        if (onLinux.size() < 50 || missing.size() > onLinux.size() / 10)
            faults << QStringLiteral("bilan: %1 of the %2 words read on Linux not read on Windows").arg(missing.size()).arg(onLinux.size());
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

void TestWine::answerChangesChart()
{
    QVERIFY(m_program.state() == QProcess::Running);
    const QImage before = screenshot().copy(m_window);
    click(m_window, kSecondItemYes);
    const QImage answered = waitForChartChange(m_window, before);
    QVERIFY2(!answered.isNull(), "the chart did not change");
    answered.save(m_work.filePath(QStringLiteral("windows-answered.png")));
    // The same chart as the Linux program's after the same answer.
    const QImage chart = answered.copy(kChartArea), linuxChart = m_linuxAnswered.copy(kChartArea);
    const double share = differingShare(chart, linuxChart);
    qInfo("answered chart differing from Linux: %.4f", share);
    QVERIFY2(share < 0.01, qPrintable(QString::number(share)));
    // Back to the first screen's answer, for the print's "1,88".
    click(m_window, kSecondItemYes + QPoint(48, 0));
    QVERIFY(!waitForChartChange(m_window, answered).isNull());
}

void TestWine::printReachesScheduler()
{
    QVERIFY(m_program.state() == QProcess::Running);
    const QString job = printThroughCommand(m_window);
    QVERIFY2(!job.isEmpty(), "no job reached the scheduler");

    // The page where the Linux program puts it: the page's own 10 mm margins once, the class line
    // at the same place, to within half a millimetre.
    const PagePlacement windows = placementOf(renderedJob(job, m_work.filePath(QStringLiteral("windows-job.png"))));
    const PagePlacement linux = placementOf(renderedJob(m_linuxJob, m_work.filePath(QStringLiteral("linux-job.png"))));
    auto said = [](const PagePlacement &p) {
        return QStringLiteral("margins left %1, top %2, right %3, bottom %4 mm; class line at %5, %6 mm, %7 × %8 mm")
            .arg(p.left, 0, 'f', 2).arg(p.top, 0, 'f', 2).arg(p.right, 0, 'f', 2).arg(p.bottom, 0, 'f', 2)
            .arg(p.classLine.x(), 0, 'f', 2).arg(p.classLine.y(), 0, 'f', 2)
            .arg(p.classLine.width(), 0, 'f', 2).arg(p.classLine.height(), 0, 'f', 2);
    };
    qInfo("Windows page: %s", qPrintable(said(windows)));
    qInfo("Linux page:   %s", qPrintable(said(linux)));
    QVERIFY2(linux.left >= 0 && !linux.classLine.isEmpty(), qPrintable(said(linux)));
    QVERIFY2(windows.left >= 0 && !windows.classLine.isEmpty(), qPrintable(said(windows)));
    const QList<QPair<const char *, QPair<double, double>>> measures = {
        {"left margin", {windows.left, linux.left}},
        {"top margin", {windows.top, linux.top}},
        {"right margin", {windows.right, linux.right}},
        {"bottom margin", {windows.bottom, linux.bottom}},
        {"class line's left", {windows.classLine.left(), linux.classLine.left()}},
        {"class line's top", {windows.classLine.top(), linux.classLine.top()}},
        {"class line's right", {windows.classLine.right(), linux.classLine.right()}},
        {"class line's bottom", {windows.classLine.bottom(), linux.classLine.bottom()}},
    };
    for (const auto &[what, values] : measures)
        QVERIFY2(std::abs(values.first - values.second) <= 0.5,
                 qPrintable(QStringLiteral("%1: %2 mm on Windows, %3 mm on Linux")
                                .arg(QLatin1String(what)).arg(values.first).arg(values.second)));

    // One A4 page (595 × 842 points), with the patient's name and the risk in French.
    QProcess gs;
    gs.start(QStringLiteral("gs"), {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"), QStringLiteral("-dSAFER"),
                                    QStringLiteral("-r72"), QStringLiteral("-sDEVICE=png16m"),
                                    QStringLiteral("-sOutputFile=%1").arg(m_work.filePath(QStringLiteral("page-%d.png"))), job});
    QVERIFY(gs.waitForFinished(60000));
    QCOMPARE(gs.exitCode(), 0);
    const QStringList pages = QDir(m_work.path()).entryList({QStringLiteral("page-*.png")});
    QCOMPARE(pages.size(), 1);
    QCOMPARE(QImage(m_work.filePath(pages.first())).size(), QSize(595, 842));
    // Read as a person would: Qt's FreeType text engine hands the Windows printer its glyphs as
    // outlines, so the page carries no text to extract; it is read from its picture.
    const QString scan = m_work.filePath(QStringLiteral("scan.png"));
    gs.start(QStringLiteral("gs"), {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"), QStringLiteral("-dSAFER"),
                                    QStringLiteral("-r300"), QStringLiteral("-sDEVICE=pnggray"),
                                    QStringLiteral("-sOutputFile=%1").arg(scan), job});
    QVERIFY(gs.waitForFinished(60000));
    QCOMPARE(gs.exitCode(), 0);
    QProcess ocr;
    ocr.start(QStringLiteral("tesseract"), {scan, QStringLiteral("-"), QStringLiteral("-l"), QStringLiteral("fra")});
    QVERIFY(ocr.waitForFinished(120000));
    QCOMPARE(ocr.exitCode(), 0);
    const QString text = QString::fromUtf8(ocr.readAllStandardOutput());
    QVERIFY2(text.contains(QStringLiteral("HEMORRAGIE")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("1,88")), qPrintable(text));
}

void TestWine::printFailureIsTold_data()
{
    // What goes wrong on the print service while the program runs, with what puts it right again
    // (the scheduler, once stopped, stays stopped: it comes last).
    QTest::addColumn<QString>("breaks");
    QTest::addColumn<QString>("mends");
    const QString queue = qEnvironmentVariable("QUILBRAN_CUPS_QUEUE", QStringLiteral("quilbran-keep"));
    const QString add = QStringLiteral("lpadmin -p %1 -E -v keep:%2 && lpadmin -d %1").arg(queue, qEnvironmentVariable("QUILBRAN_CUPS_KEPT"));
    QTest::newRow("printer refuses jobs") << QStringLiteral("cupsreject %1").arg(queue) << QStringLiteral("cupsaccept %1").arg(queue);
    QTest::newRow("printer vanished") << QStringLiteral("lpadmin -x %1").arg(queue) << add;
    QTest::newRow("scheduler stopped") << QStringLiteral("stop") << QString();
}

void TestWine::printFailureIsTold()
{
    QFETCH(QString, breaks);
    QFETCH(QString, mends);
    QVERIFY(m_program.state() == QProcess::Running);
    auto shell = [](const QString &command) {
        QProcess sh;
        sh.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
        return sh.waitForFinished(30000) && sh.exitStatus() == QProcess::NormalExit && sh.exitCode() == 0;
    };
    if (breaks == QLatin1String("stop")) {
        const qint64 scheduler = qEnvironmentVariableIntValue("QUILBRAN_CUPS_PID");
        if (scheduler <= 0)
            QSKIP("QUILBRAN_CUPS_PID is not set: scripts/windows-test runs this row");
        QCOMPARE(::kill(pid_t(scheduler), SIGTERM), 0);
        QTest::qWait(1000);
    } else {
        QVERIFY2(shell(breaks), qPrintable(breaks));
    }
    const QStringList before = keptJobs();
    click(m_window, kPrintCommand);
    const auto question = waitForWindow(kQuestionTitle, 10000);
    QVERIFY(question.has_value());
    QTest::qWait(500);
    key(question->first, QStringLiteral("Return"));
    QElapsedTimer clock;
    clock.start();
    // Told within the bound the Linux program keeps: five seconds of waits on the service, a second
    // and a half to clean up after it; the message box bears the program's title.
    const auto told = waitForWindow(kTitle, 8000, m_windowId);
    const qint64 elapsed = clock.elapsed();
    const bool mended = mends.isEmpty() || shell(mends);
    QVERIFY2(told.has_value(), "no message within 8 s of \"Oui\"");
    qInfo("%s: told after %lld ms", QTest::currentDataTag(), elapsed);
    // Read as a person reads it.
    QTest::qWait(300);
    const QString text = readText(screenshot().copy(told->second), m_work.filePath(QStringLiteral("told.png")));
    key(told->first, QStringLiteral("Return"));
    QVERIFY2(text.contains(QStringLiteral("pas été imprimée")), qPrintable(text));
    QCOMPARE(keptJobs(), before);
    QVERIFY(mended);
    QTest::qWait(500);
}

void TestWine::helpOpens()
{
    QVERIFY(m_program.state() == QProcess::Running);
    key(m_windowId, QStringLiteral("F1"));
    const auto help = waitForWindow(kHelpTitle, 30000);
    QVERIFY2(help.has_value(), "F1 opened no help window");
    closeWindow(help->first, kHelpTitle);
}

void TestWine::quitEnds()
{
    QVERIFY(m_program.state() == QProcess::Running);
    const qint64 windows = quitThroughCommand(m_program, m_window);
    // The figure, for the log (bench/run has no Windows stage).
    qInfo("quit, from \"Oui\" to the end of the process: Windows under Wine %lld ms, Linux %lld ms", windows, m_linuxQuit);
}

qint64 TestWine::quitThroughCommand(QProcess &program, const QRect &window)
{
    click(window, kQuitCommand);
    const auto question = waitForWindow(kQuestionTitle, 10000);
    if (!question) {
        QTest::qFail("no quit question", __FILE__, __LINE__);
        return -1;
    }
    QTest::qWait(500);
    QElapsedTimer clock;
    clock.start();
    key(question->first, QStringLiteral("Return"));
    const bool ended = program.waitForFinished(30000);
    const qint64 elapsed = clock.elapsed();
    if (!ended)
        QTest::qFail("the program did not end", __FILE__, __LINE__);
    else if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0)
        QTest::qFail(qPrintable(QStringLiteral("the program ended with status %1").arg(program.exitCode())), __FILE__, __LINE__);
    return elapsed;
}

void TestWine::portableRunsFromAnyFolder()
{
    // Unpacked into a folder whose name is not in the ANSI code page's plain letters, the program and
    // its help file still open.
    const QString folder = m_work.filePath(QStringLiteral("Clé USB – Médecin"));
    QVERIFY(QDir().mkpath(folder));
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-q"), qEnvironmentVariable("QUILBRAN_WINDOWS_PORTABLE"),
                                          QStringLiteral("-d"), folder});
    QVERIFY(unzip.waitForFinished(60000));
    QCOMPARE(unzip.exitCode(), 0);
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/QUILBRAN/quilbran.exe")));

    QProcess portable;
    portable.setProcessEnvironment(WineTools::environment(m_display));
    portable.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    portable.start(qEnvironmentVariable("QUILBRAN_WINE"), {folder + QStringLiteral("/QUILBRAN/quilbran.exe")});
    QVERIFY2(portable.waitForStarted(10000), qPrintable(portable.errorString()));
    QRect window;
    const QImage first = waitForFirstScreen(portable, window);
    QVERIFY2(!first.isNull(), "the portable program showed no first screen");
    const QString mainWindow = m_windowId;
    key(mainWindow, QStringLiteral("F1"));
    const auto help = waitForWindow(kHelpTitle, 30000);
    QVERIFY2(help.has_value(), "F1 opened no help window in the portable copy");
    closeWindow(help->first, kHelpTitle);
    quitThroughCommand(portable, window);
    QVERIFY(!QTest::currentTestFailed());
}

void TestWine::uninstallLeavesNothing()
{
    QVERIFY(!m_installDir.isEmpty());
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(wine({m_installDir + QStringLiteral("/uninstall.exe"), QStringLiteral("/S")}, 60000), 0);
    qInfo("silent uninstall: %lld ms", qint64(clock.elapsed()));
    // Done when it returns: a deployment script waits for it.
    QVERIFY2(!QFileInfo::exists(m_installDir), qPrintable(m_installDir));
    QVERIFY(!QFileInfo::exists(m_startMenuEntry));
    QVERIFY(wine({QStringLiteral("reg"), QStringLiteral("query"),
                  QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QUILBRAN")},
                 30000) != 0);
}

void TestWine::cleanupTestCase()
{
    if (m_program.state() != QProcess::NotRunning) {
        m_program.kill();
        m_program.waitForFinished(10000);
    }
    if (qEnvironmentVariableIsSet("QUILBRAN_WINE_KEEP_PICTURES"))
        m_work.setAutoRemove(false);
}

QTEST_GUILESS_MAIN(TestWine)
#include "tst_wine.moc"
