#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

// The real program under a screen reader's eyes and a keyboard-only user's hands: a private D-Bus
// session with its accessibility bus, Qt's AT-SPI bridge on, the program on the private X server.
// The checks themselves are in accessibility.py beside this file, which reads the program through
// AT-SPI (pyatspi) and drives it with xdotool; one run per row.

namespace {

constexpr int kRunLimitMs = 240000; // the script ends itself after 180 s

const QString kPython = QStringLiteral("/usr/bin/python3");

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void run_data();
    void run();

private:
    QString m_display;
    QString m_script;
};

void TestAccessibility::initTestCase()
{
    m_display = qEnvironmentVariable("QUILBRAN_E2E_DISPLAY");
    if (m_display.isEmpty())
        QSKIP("QUILBRAN_E2E_DISPLAY is not set; scripts/test starts an X server for this test");
    m_script = qEnvironmentVariable("QUILBRAN_SOURCE_DIR") + QStringLiteral("/tests/e2e/accessibility.py");
    QVERIFY2(QFileInfo::exists(m_script), qPrintable(m_script));
    for (const char *tool : {"dbus-run-session", "xdotool"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is missing; scripts/setup installs it").arg(QLatin1String(tool))));
    }
    if (!QFileInfo(kPython).isExecutable())
        QSKIP("/usr/bin/python3 is missing; scripts/setup installs it");
}

void TestAccessibility::run_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("tree: names, roles, states, the result in words, an answer seen") << "tree";
    QTest::newRow("keyboard: an answer on every sheet, pages, print and quit questions") << "keyboard";
    QTest::newRow("drag: the background moves the window, a control does not") << "drag";
}

void TestAccessibility::run()
{
    QFETCH(QString, mode);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    env.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    QProcess script;
    script.setProcessEnvironment(env);
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral("dbus-run-session"),
                 {QStringLiteral("--"), kPython, m_script, QStringLiteral(QUILBRAN_EXE), mode});
    QVERIFY2(script.waitForStarted(10000), qPrintable(script.errorString()));
    const bool finished = script.waitForFinished(kRunLimitMs);
    if (!finished) {
        script.kill();
        script.waitForFinished(10000);
    }
    const QString output = QString::fromUtf8(script.readAll());
    // The bus daemons' own chatter is left out of the report.
    QStringList lines;
    for (const QString &line : output.split(u'\n')) {
        if (!line.startsWith(QLatin1String("dbus-daemon[")) && !line.startsWith(QLatin1String("SpiRegistry")))
            lines << line;
    }
    const QString report = lines.join(u'\n');
    QVERIFY2(finished, qPrintable(QStringLiteral("the run did not end:\n") + report));
    if (script.exitCode() == 77)
        QSKIP(qPrintable(QStringLiteral("a tool is missing (scripts/setup installs it):\n") + report));
    QVERIFY2(script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0, qPrintable(report));
    QVERIFY2(report.contains(QLatin1String("all checks passed")), qPrintable(report));
    qInfo("%s", qPrintable(report));
}

QTEST_GUILESS_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
