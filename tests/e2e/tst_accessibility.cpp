#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QProcess>
#include <QStandardPaths>
#include <QScopeGuard>
#include <QTest>
#include <QThread>

#include <signal.h>
#include <unistd.h>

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

namespace {

// The processes whose command line holds `text`, as "PID command line".
QStringList processesNaming(const QString &text)
{
    QStringList found;
    const QByteArray wanted = text.toLocal8Bit();
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isPid = false;
        entry.toInt(&isPid);
        if (!isPid)
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        QByteArray line = cmdline.readAll();
        line.replace('\0', ' ');
        if (line.contains(wanted))
            found << entry + u' ' + QString::fromLocal8Bit(line);
    }
    return found;
}

} // namespace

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
    QTest::newRow("patient: the chart after a fact, the Nouveau and same-patient questions") << "patient";
}

void TestAccessibility::run()
{
    QFETCH(QString, mode);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    env.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    // The run's own runtime folder, where the accessibility bus puts its socket.
    QTemporaryDir runtime(QDir::temp().filePath(QStringLiteral("quilbran-a11y-XXXXXX")));
    QVERIFY(runtime.isValid());
    env.insert(QStringLiteral("QUILBRAN_A11Y_RUNTIME_DIR"), runtime.path());
    QProcess script;
    script.setProcessEnvironment(env);
    script.setProcessChannelMode(QProcess::MergedChannels);
    // The session bus, the script, the program and the accessibility bus run in a process group of
    // their own, which is ended whole however the run ends: nothing of it outlives the test.
    script.setChildProcessModifier([] { ::setpgid(0, 0); });
    script.start(QStringLiteral("dbus-run-session"),
                 {QStringLiteral("--"), kPython, m_script, QStringLiteral(QUILBRAN_EXE), mode});
    QVERIFY2(script.waitForStarted(10000), qPrintable(script.errorString()));
    const pid_t group = pid_t(script.processId());
    auto endGroup = qScopeGuard([group] {
        ::kill(-group, SIGTERM);
        for (int i = 0; i < 50 && ::kill(-group, 0) == 0; ++i)
            QThread::msleep(100);
        ::kill(-group, SIGKILL);
    });
    const bool finished = script.waitForFinished(kRunLimitMs);
    if (!finished) {
        ::kill(-group, SIGKILL);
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
    // Every process the run started has ended with it: the accessibility bus daemon, which the
    // launcher starts and which outlives a launcher killed outright, names the run's folder.
    QTest::qWait(200);
    const QStringList left = processesNaming(runtime.path());
    QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("still running after the run:\n") + left.join(u'\n')));
    QVERIFY2(finished, qPrintable(QStringLiteral("the run did not end:\n") + report));
    if (script.exitCode() == 77)
        QSKIP(qPrintable(QStringLiteral("a tool is missing (scripts/setup installs it):\n") + report));
    QVERIFY2(script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0, qPrintable(report));
    QVERIFY2(report.contains(QLatin1String("all checks passed")), qPrintable(report));
    qInfo("%s", qPrintable(report));
}

QTEST_GUILESS_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
