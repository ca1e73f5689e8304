#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// The Debian package as a user's machine gets it: its declared dependencies, its files in one folder
// with a launcher on the PATH, its desktop entry and metainfo, and the unpacked program started in a
// real X server with its help opened from it. The package is unpacked into a scratch folder; the
// machine's own installed packages are left alone.

class TestPackage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void declaredDependencies();
    void filesInOneFolder();
    void desktopFilesValidate();
    void unpackedProgramOpensItsHelp();
    void cleanup();

private:
    QProcessEnvironment xEnvironment() const;
    std::optional<QByteArray> run(const QString &program, const QStringList &arguments,
                                  const QString &workingDirectory = QString()) const;
    QStringList windowsNamed(const QString &name) const;

    QString m_deb;
    QString m_display;
    QTemporaryDir m_root;
    QProcess m_program;
};

QProcessEnvironment TestPackage::xEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return env;
}

std::optional<QByteArray> TestPackage::run(const QString &program, const QStringList &arguments,
                                           const QString &workingDirectory) const
{
    QProcess tool;
    tool.setProcessEnvironment(xEnvironment());
    if (!workingDirectory.isEmpty())
        tool.setWorkingDirectory(workingDirectory);
    tool.start(program, arguments);
    if (!tool.waitForFinished(60000)) {
        tool.kill();
        tool.waitForFinished();
        return std::nullopt;
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        qWarning().noquote() << program << arguments.join(QLatin1Char(' ')) << "failed:"
                             << tool.readAllStandardError() << tool.readAllStandardOutput();
        return std::nullopt;
    }
    return tool.readAllStandardOutput();
}

QStringList TestPackage::windowsNamed(const QString &name) const
{
    const auto ids = run(QStringLiteral("xdotool"),
                         {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), name});
    if (!ids)
        return {};
    QStringList list;
    for (const QByteArray &id : ids->split('\n'))
        if (!id.trimmed().isEmpty())
            list << QString::fromLatin1(id.trimmed());
    return list;
}

void TestPackage::initTestCase()
{
    m_deb = qEnvironmentVariable("QUILBRAN_DEB");
    if (m_deb.isEmpty())
        QSKIP("QUILBRAN_DEB is not set; scripts/test builds the package for this test");
    QVERIFY2(QFileInfo::exists(m_deb), qPrintable(m_deb));
    QVERIFY(m_root.isValid());
    QVERIFY(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_deb, m_root.path()}).has_value());
}

void TestPackage::declaredDependencies()
{
    const auto field = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QStringLiteral("Depends")});
    QVERIFY(field.has_value());
    QStringList depends;
    for (const QString &entry : QString::fromUtf8(*field).split(QLatin1Char(','), Qt::SkipEmptyParts))
        depends << entry.trimmed().section(QLatin1Char(' '), 0, 0);
    // What the program links, and what it loads at run time: the platform plugins, the SVG module,
    // Qt's French texts, the fonts its layout is measured in, the help file reader.
    for (const char *package : {"libqt6widgets6", "libqt6gui6", "libqt6core6", "libqt6printsupport6", "libqt6svg6",
                                "qt6-qpa-plugins", "qt6-translations-l10n", "fonts-liberation", "libchm1"})
        QVERIFY2(depends.contains(QLatin1String(package)), qPrintable(depends.join(QLatin1String(", "))));
    const auto name = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QStringLiteral("Package")});
    QVERIFY(name.has_value());
    QCOMPARE(name->trimmed(), QByteArray("quilbran"));
}

void TestPackage::filesInOneFolder()
{
    const QDir usr(m_root.filePath(QStringLiteral("usr")));
    const QFileInfo program(usr.filePath(QStringLiteral("lib/quilbran/quilbran")));
    QVERIFY(program.isFile() && program.isExecutable());
    QVERIFY(QFileInfo(usr.filePath(QStringLiteral("lib/quilbran/quilbran.chm"))).isFile());
    const QFileInfo launcher(usr.filePath(QStringLiteral("bin/quilbran")));
    QVERIFY(launcher.isSymLink());
    QCOMPARE(launcher.canonicalFilePath(), program.canonicalFilePath());
    // Nothing outside the prefix.
    const QStringList top = QDir(m_root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QCOMPARE(top, QStringList{QStringLiteral("usr")});
}

void TestPackage::desktopFilesValidate()
{
    const QDir share(m_root.filePath(QStringLiteral("usr/share")));
    QVERIFY(QFileInfo(share.filePath(QStringLiteral("icons/hicolor/scalable/apps/org.example.quilbran.svg"))).isFile());
    QVERIFY(run(QStringLiteral("desktop-file-validate"),
                {share.filePath(QStringLiteral("applications/org.example.quilbran.desktop"))})
                .has_value());
    QVERIFY(run(QStringLiteral("appstreamcli"),
                {QStringLiteral("validate"), QStringLiteral("--no-net"),
                 share.filePath(QStringLiteral("metainfo/org.example.quilbran.metainfo.xml"))})
                .has_value());
}

void TestPackage::unpackedProgramOpensItsHelp()
{
    m_display = qEnvironmentVariable("QUILBRAN_E2E_DISPLAY");
    if (m_display.isEmpty())
        QSKIP("QUILBRAN_E2E_DISPLAY is not set; scripts/test starts an X server for this test");
    for (const QString &id : windowsNamed(QStringLiteral("Aide de QUILBRAN")))
        QFAIL(qPrintable(QStringLiteral("a help window is already open: %1").arg(id)));

    // Started through the launcher on the PATH, from a folder that holds no help file.
    QTemporaryDir elsewhere;
    QProcessEnvironment env = xEnvironment();
    env.insert(QStringLiteral("LANG"), QStringLiteral("fr_FR.UTF-8"));
    m_program.setProcessEnvironment(env);
    m_program.setWorkingDirectory(elsewhere.path());
    m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_program.start(m_root.filePath(QStringLiteral("usr/bin/quilbran")), {});
    QVERIFY2(m_program.waitForStarted(10000), qPrintable(m_program.errorString()));

    QDeadlineTimer deadline(30000);
    QString window;
    while (!deadline.hasExpired() && window.isEmpty() && m_program.state() == QProcess::Running) {
        const QStringList ids = windowsNamed(QStringLiteral("QUILBRAN 1.0"));
        if (!ids.isEmpty())
            window = ids.first();
        else
            QTest::qWait(100);
    }
    QVERIFY2(!window.isEmpty(), "the main window did not appear");

    // A real click on "Aide" (the picture at 512, 360, 48 x 48 in the window).
    QVERIFY(run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                                            QStringLiteral("536"), QStringLiteral("384")})
                .has_value());
    QVERIFY(run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")}).has_value());
    deadline.setRemainingTime(30000);
    QStringList help;
    while (!deadline.hasExpired() && help.isEmpty() && m_program.state() == QProcess::Running) {
        help = windowsNamed(QStringLiteral("Aide de QUILBRAN"));
        if (help.isEmpty())
            QTest::qWait(100);
    }
    QVERIFY2(!help.isEmpty(), "no help window opened from the unpacked program");
}

void TestPackage::cleanup()
{
    if (m_program.state() != QProcess::NotRunning) {
        m_program.kill();
        m_program.waitForFinished(5000);
    }
}

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
