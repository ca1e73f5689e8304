#include "winetools.h"
#include "xtools.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

// How a hospital's IT deploys the Windows program, under Wine, in the prefix scripts/windows-test
// sets up (after tst_wine, which leaves nothing installed): the installers refuse an older Windows;
// the NSIS installer installs for every user into Program Files, with the machine's uninstall entry
// and every user's Start-menu entry; its uninstaller asks to close a running QUILBRAN (silently,
// closes it) and has removed everything when it returns; the MSI installs, starts, replaces an older version and uninstalls
// cleanly; the uninstallers the installer writes are signed as the packages are.

namespace {

const QString kUninstallKey = QStringLiteral("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall");
const QString kUserUninstallKey = QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QUILBRAN");
const QString kMsiKey = QStringLiteral("HKLM\\Software\\QUILBRAN");
const QString kProgramFiles = QStringLiteral("C:\\Program Files\\QUILBRAN");
const QString kTitle = QStringLiteral("^ QUILBRAN 1\\.0$");
const QSize kWindowSize(769, 566);

// The low byte of a Windows exit status, as Wine hands it to Linux.
int lowByte(int status)
{
    return status & 0xff;
}

// Whether the bytes of a shortcut (.lnk) name `path`, in the ANSI or the UTF-16 form Windows stores.
bool shortcutNames(const QByteArray &lnk, const QString &path)
{
    const QByteArray utf16(reinterpret_cast<const char *>(path.utf16()), path.size() * 2);
    return lnk.contains(path.toLatin1()) || lnk.contains(utf16);
}

} // namespace

class TestWineDeploy : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void olderWindowsIsRefused_data();
    void olderWindowsIsRefused();
    void allUsersInstall_data();
    void allUsersInstall();
    void uninstallClosesRunningProgram();
    void msiInstallStartUninstall();
    void msiNewerVersionReplacesOlder();
    void cleanupTestCase();

private:
    int wine(const QStringList &arguments, int milliseconds = 120000, QByteArray *output = nullptr) const
    {
        return WineTools::run(m_display, arguments, milliseconds, output);
    }
    // The Windows version Wine reports ("win7", "win81", "win10").
    void setWindowsVersion(const QString &version) const;
    // The registry key's text as `reg query` prints it; empty when it is absent.
    QByteArray registryKey(const QString &key, bool recursive = false) const;
    // How many uninstall entries of the machine are QUILBRAN's.
    int machineUninstallEntries() const;
    QString commonStartMenuEntry() const;
    QString userStartMenuEntry() const;
    QStringList installedFolders() const;
    // Starts the installed program and waits for its main window.
    bool startAndShowFirstScreen(QProcess &program, const QString &folder) const;
    // Nothing of QUILBRAN is left on the machine: files, Start-menu entries, registry.
    void nothingLeft(const QString &folder) const;
    void checkSignatures(const QString &folder, const QStringList &files) const;

    QString m_display;
};

void TestWineDeploy::setWindowsVersion(const QString &version) const
{
    QCOMPARE(wine({QStringLiteral("winecfg"), QStringLiteral("/v"), version}, 60000), 0);
}

QByteArray TestWineDeploy::registryKey(const QString &key, bool recursive) const
{
    QByteArray out;
    QStringList arguments{QStringLiteral("reg"), QStringLiteral("query"), key};
    if (recursive)
        arguments << QStringLiteral("/s");
    return wine(arguments, 30000, &out) == 0 ? out : QByteArray();
}

int TestWineDeploy::machineUninstallEntries() const
{
    const QByteArray all = registryKey(kUninstallKey, true);
    int count = 0;
    for (const QByteArray &line : all.split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() == 3 && words[0] == "DisplayName" && words[2] == "QUILBRAN")
            ++count;
    }
    return count;
}

QString TestWineDeploy::commonStartMenuEntry() const
{
    return WineTools::linuxPath(WineTools::variable(m_display, QStringLiteral("ProgramData")))
           + QStringLiteral("/Microsoft/Windows/Start Menu/Programs/QUILBRAN.lnk");
}

QString TestWineDeploy::userStartMenuEntry() const
{
    return WineTools::linuxPath(WineTools::variable(m_display, QStringLiteral("APPDATA")))
           + QStringLiteral("/Microsoft/Windows/Start Menu/Programs/QUILBRAN.lnk");
}

QStringList TestWineDeploy::installedFolders() const
{
    return {WineTools::linuxPath(kProgramFiles),
            WineTools::linuxPath(WineTools::variable(m_display, QStringLiteral("LOCALAPPDATA"))) + QStringLiteral("/Programs/QUILBRAN")};
}

bool TestWineDeploy::startAndShowFirstScreen(QProcess &program, const QString &folder) const
{
    program.setProcessEnvironment(WineTools::environment(m_display));
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(qEnvironmentVariable("QUILBRAN_WINE"), {folder + QStringLiteral("/quilbran.exe")});
    if (!program.waitForStarted(10000))
        return false;
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && program.state() == QProcess::Running) {
        for (const QRect &window : XTools::visibleWindows(m_display, {QStringLiteral("--name"), kTitle}))
            if (window.size() == kWindowSize)
                return true;
        QTest::qWait(250);
    }
    return false;
}

void TestWineDeploy::nothingLeft(const QString &folder) const
{
    QVERIFY2(!QFileInfo::exists(folder), qPrintable(folder));
    QVERIFY(!QFileInfo::exists(commonStartMenuEntry()));
    QVERIFY(!QFileInfo::exists(userStartMenuEntry()));
    QCOMPARE(machineUninstallEntries(), 0);
    QVERIFY(registryKey(kUninstallKey + QStringLiteral("\\QUILBRAN")).isEmpty());
    QVERIFY(registryKey(kUserUninstallKey).isEmpty());
    QVERIFY(registryKey(kMsiKey).isEmpty());
}

void TestWineDeploy::checkSignatures(const QString &folder, const QStringList &files) const
{
    // scripts/windows-test signs with a certificate of its own and gives its authority's.
    const QString authority = qEnvironmentVariable("QUILBRAN_SIGN_CAFILE");
    if (authority.isEmpty())
        return;
    for (const QString &file : files) {
        QProcess verify;
        verify.start(QStringLiteral("osslsigncode"), {QStringLiteral("verify"), QStringLiteral("-CAfile"), authority,
                                                      QStringLiteral("-in"), folder + QLatin1Char('/') + file});
        QVERIFY(verify.waitForFinished(60000));
        QVERIFY2(verify.exitCode() == 0, qPrintable(file + QLatin1Char('\n') + QString::fromLocal8Bit(verify.readAll())));
    }
}

void TestWineDeploy::initTestCase()
{
    for (const char *name : {"QUILBRAN_WINDOWS_SETUP", "QUILBRAN_WINDOWS_MSI", "QUILBRAN_WINE", "WINEPREFIX", "DISPLAY"}) {
        if (qEnvironmentVariableIsEmpty(name))
            QSKIP(qPrintable(QStringLiteral("%1 is not set: scripts/windows-test runs this test").arg(QLatin1String(name))));
    }
    m_display = qEnvironmentVariable("DISPLAY");
    setWindowsVersion(QStringLiteral("win10"));
    for (const QString &folder : installedFolders())
        QVERIFY2(!QFileInfo::exists(folder), qPrintable(folder + QStringLiteral(" is there before the test")));
}

void TestWineDeploy::olderWindowsIsRefused_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<int>("status");
    const QString setup = qEnvironmentVariable("QUILBRAN_WINDOWS_SETUP");
    const QString msi = qEnvironmentVariable("QUILBRAN_WINDOWS_MSI");
    // 1150: the program needs a newer Windows; 1603: the package's condition is not met.
    QTest::newRow("setup, Windows 7") << "win7" << QStringList{setup, QStringLiteral("/S")} << 1150;
    QTest::newRow("setup for all users, Windows 8.1") << "win81" << QStringList{setup, QStringLiteral("/S"), QStringLiteral("/AllUsers")} << 1150;
    QTest::newRow("msi, Windows 7") << "win7" << QStringList{QStringLiteral("msiexec"), QStringLiteral("/i"), msi, QStringLiteral("/qn")} << 1603;
    QTest::newRow("msi, Windows 8.1") << "win81" << QStringList{QStringLiteral("msiexec"), QStringLiteral("/i"), msi, QStringLiteral("/qn")} << 1603;
}

void TestWineDeploy::olderWindowsIsRefused()
{
    QFETCH(QString, version);
    QFETCH(QStringList, command);
    QFETCH(int, status);
    setWindowsVersion(version);
    const int exit = wine(command);
    setWindowsVersion(QStringLiteral("win10"));
    QCOMPARE(exit, lowByte(status));
    for (const QString &folder : installedFolders())
        QVERIFY2(!QFileInfo::exists(folder), qPrintable(folder));
    QCOMPARE(machineUninstallEntries(), 0);
}

void TestWineDeploy::allUsersInstall_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("folder");
    QTest::newRow("Program Files") << QStringList{} << kProgramFiles;
    // /D= still chooses the folder: last and unquoted, spaces included (Wine joins its arguments
    // with spaces, quoting those that hold one).
    QTest::newRow("/D=") << QStringList{QStringLiteral("/D=C:\\Logiciels"), QStringLiteral("medicaux\\QUILBRAN")}
                         << QStringLiteral("C:\\Logiciels medicaux\\QUILBRAN");
}

void TestWineDeploy::allUsersInstall()
{
    QFETCH(QStringList, options);
    QFETCH(QString, folder);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(wine(QStringList{qEnvironmentVariable("QUILBRAN_WINDOWS_SETUP"), QStringLiteral("/S"), QStringLiteral("/AllUsers")} + options), 0);
    qInfo("silent install for all users: %lld ms", qint64(clock.elapsed()));

    const QString installed = WineTools::linuxPath(folder);
    for (const char *file : {"quilbran.exe", "quilbran.chm", "uninstall.exe", "uninstall-core.exe", "Qt6Core.dll",
                             "plugins/platforms/qwindows.dll", "deploiement.txt", "licences/LGPL-3.txt", "licences/GPL-3.txt",
                             "licences/LGPL-2.1.txt", "licences/QUILBRAN.txt"})
        QVERIFY2(QFileInfo::exists(installed + QLatin1Char('/') + QLatin1String(file)), file);
    QVERIFY(!QFileInfo::exists(installedFolders().last()));

    // Every user's Start menu, pointing into the machine's folder; nothing in the installing user's.
    QFile shortcut(commonStartMenuEntry());
    QVERIFY2(shortcut.open(QIODevice::ReadOnly), qPrintable(shortcut.fileName()));
    const QByteArray lnk = shortcut.readAll();
    QVERIFY2(shortcutNames(lnk, folder + QStringLiteral("\\quilbran.exe")), lnk.constData());
    QVERIFY(!QFileInfo::exists(userStartMenuEntry()));

    // The machine's uninstall entry, naming the folder; none for the user.
    const QByteArray entry = registryKey(kUninstallKey + QStringLiteral("\\QUILBRAN"));
    QVERIFY2(entry.contains("InstallLocation") && QString::fromLocal8Bit(entry).contains(folder), entry.constData());
    QVERIFY2(QString::fromLocal8Bit(entry).contains(QStringLiteral("\"%1\\uninstall.exe\" /S").arg(folder)), entry.constData());
    QVERIFY(registryKey(kUserUninstallKey).isEmpty());

    checkSignatures(installed, {QStringLiteral("uninstall.exe"), QStringLiteral("uninstall-core.exe")});

    // The silent uninstall has removed everything when it returns.
    clock.restart();
    QCOMPARE(wine({installed + QStringLiteral("/uninstall.exe"), QStringLiteral("/S")}), 0);
    qInfo("silent uninstall for all users: %lld ms", qint64(clock.elapsed()));
    nothingLeft(installed);
}

void TestWineDeploy::uninstallClosesRunningProgram()
{
    QCOMPARE(wine({qEnvironmentVariable("QUILBRAN_WINDOWS_SETUP"), QStringLiteral("/S"), QStringLiteral("/AllUsers")}), 0);
    const QString installed = WineTools::linuxPath(kProgramFiles);
    QProcess program;
    QVERIFY2(startAndShowFirstScreen(program, installed), "the installed program showed no window");

    // Run by a person, it asks to close QUILBRAN; cancelled, it leaves everything as it was.
    QProcess asking;
    asking.setProcessEnvironment(WineTools::environment(m_display));
    asking.start(qEnvironmentVariable("QUILBRAN_WINE"), {installed + QStringLiteral("/uninstall.exe")});
    QVERIFY2(asking.waitForStarted(10000), qPrintable(asking.errorString()));
    QString question;
    const QDeadlineTimer deadline(30000);
    while (question.isEmpty() && !deadline.hasExpired() && asking.state() == QProcess::Running) {
        const auto ids = XTools::run(m_display, QStringLiteral("xdotool"),
                                     {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                      QStringLiteral("^Désinstallation de QUILBRAN$")});
        if (ids && !ids->trimmed().isEmpty())
            question = QString::fromLatin1(ids->trimmed().split('\n').first());
        else
            QTest::qWait(250);
    }
    QVERIFY2(!question.isEmpty(), "the uninstaller did not ask to close QUILBRAN");
    XTools::run(m_display, QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), question});
    XTools::run(m_display, QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    QVERIFY2(asking.waitForFinished(30000), "the uninstaller did not end once cancelled");
    QCOMPARE(asking.exitCode(), 1);
    QVERIFY(program.state() == QProcess::Running);
    QVERIFY(QFileInfo::exists(installed + QStringLiteral("/quilbran.exe")));
    QVERIFY(!registryKey(kUninstallKey + QStringLiteral("\\QUILBRAN")).isEmpty());

    // Silently, it closes QUILBRAN itself.
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(wine({installed + QStringLiteral("/uninstall.exe"), QStringLiteral("/S")}), 0);
    qInfo("silent uninstall closing the program: %lld ms", qint64(clock.elapsed()));
    QVERIFY2(program.waitForFinished(5000), "the program still runs");
    nothingLeft(installed);
}

void TestWineDeploy::msiInstallStartUninstall()
{
    const QString msi = qEnvironmentVariable("QUILBRAN_WINDOWS_MSI");
    // The package installs per machine: Windows then puts the shortcut in every user's Start menu
    // (Wine's msiexec puts it in the installing user's).
    QProcess tables;
    tables.start(QStringLiteral("msiinfo"), {QStringLiteral("export"), msi, QStringLiteral("Property")});
    QVERIFY(tables.waitForFinished(30000));
    QVERIFY2(tables.readAllStandardOutput().contains("\nALLUSERS\t1"), "the package does not install per machine");

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(wine({QStringLiteral("msiexec"), QStringLiteral("/i"), msi, QStringLiteral("/qn")}), 0);
    qInfo("msiexec /i /qn: %lld ms", qint64(clock.elapsed()));
    const QString installed = WineTools::linuxPath(kProgramFiles);
    for (const char *file : {"quilbran.exe", "quilbran.chm", "Qt6Core.dll", "plugins/platforms/qwindows.dll",
                             "plugins/styles/qwindowsvistastyle.dll", "translations/qtbase_fr.qm", "deploiement.txt",
                             "licences/LGPL-3.txt", "licences/QUILBRAN.txt"})
        QVERIFY2(QFileInfo::exists(installed + QLatin1Char('/') + QLatin1String(file)), file);
    QVERIFY(QFileInfo::exists(commonStartMenuEntry()) || QFileInfo::exists(userStartMenuEntry()));
    QCOMPARE(machineUninstallEntries(), 1);

    QProcess program;
    QVERIFY2(startAndShowFirstScreen(program, installed), "the program installed by the package showed no window");
    // Closed as Windows closes it at shutdown.
    QCOMPARE(wine({QStringLiteral("taskkill"), QStringLiteral("/IM"), QStringLiteral("quilbran.exe")}, 30000), 0);
    QVERIFY2(program.waitForFinished(30000), "the program did not close");

    clock.restart();
    QCOMPARE(wine({QStringLiteral("msiexec"), QStringLiteral("/x"), msi, QStringLiteral("/qn")}), 0);
    qInfo("msiexec /x /qn: %lld ms", qint64(clock.elapsed()));
    nothingLeft(installed);
}

void TestWineDeploy::msiNewerVersionReplacesOlder()
{
    const QString older = qEnvironmentVariable("QUILBRAN_WINDOWS_MSI");
    const QString newer = qEnvironmentVariable("QUILBRAN_WINDOWS_MSI_NEXT");
    if (newer.isEmpty())
        QSKIP("QUILBRAN_WINDOWS_MSI_NEXT is not set");
    QCOMPARE(wine({QStringLiteral("msiexec"), QStringLiteral("/i"), older, QStringLiteral("/qn")}), 0);
    QCOMPARE(wine({QStringLiteral("msiexec"), QStringLiteral("/i"), newer, QStringLiteral("/qn")}), 0);
    // One entry left, the newer's.
    QCOMPARE(machineUninstallEntries(), 1);
    const QByteArray all = registryKey(kUninstallKey, true);
    QVERIFY2(all.contains(".99"), all.constData());
    // The older cannot come back over it.
    QVERIFY(wine({QStringLiteral("msiexec"), QStringLiteral("/i"), older, QStringLiteral("/qn")}) != 0);
    QCOMPARE(machineUninstallEntries(), 1);
    QCOMPARE(wine({QStringLiteral("msiexec"), QStringLiteral("/x"), newer, QStringLiteral("/qn")}), 0);
    nothingLeft(WineTools::linuxPath(kProgramFiles));
}

void TestWineDeploy::cleanupTestCase()
{
    if (!m_display.isEmpty())
        setWindowsVersion(QStringLiteral("win10"));
}

QTEST_GUILESS_MAIN(TestWineDeploy)
#include "tst_winedeploy.moc"
