#include "xtools.h"

#include "../../bench/referencepatient.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <optional>

// The real program under an X server, worked from the keyboard alone: the bilan opened with its key,
// the reference patient's facts typed once (bench/referencepatient.h), every sheet answered from
// them, the "Bilan hémorragique" page printed to the private print scheduler and read back from the
// job it kept; then the HAS-BLED sheet's own page, answered from the same facts. And lab results
// brought in as a user brings them: a report copied in another program and pasted with Ctrl+V, an
// HPRIM file dragged from another program and dropped on the window (tests/e2e/xselectionsource
// plays the other program: it owns the clipboard, and drags by the XDND protocol).


class TestBilanWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void keyboardAssessmentPrinted();
    void labResultsPastedAndDropped();
    void cleanup();

private:
    std::optional<QByteArray> runTool(const QString &program, const QStringList &arguments) const
    {
        return XTools::run(m_display, program, arguments);
    }
    // The X window of the program named `name`, once it is visible.
    QString waitForWindow(const QString &name) const;
    bool keys(const QString &window, const QStringList &names) const;
    QString newJob(const QStringList &before) const;
    // Starts the program; its main window.
    QString startProgram();
    // Whether the X window `id` is no longer visible.
    bool waitForWindowGone(const QString &id) const
    {
        const auto visible = runTool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--all"),
                                                                QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                                                QString::number(m_program.processId()), QStringLiteral("--name"),
                                                                QStringLiteral(".")});
        return !visible || !visible->split('\n').contains(id.toLatin1());
    }
    // Prints the bilan's page from the bilan window and gives its text.
    QString printedBilan(const QString &bilan);

    QString m_display;
    QDir m_kept;
    QProcess m_program;
};

void TestBilanWindow::initTestCase()
{
    m_display = qEnvironmentVariable("QUILBRAN_E2E_DISPLAY");
    if (m_display.isEmpty())
        QSKIP("QUILBRAN_E2E_DISPLAY is not set; scripts/test starts an X server for this test");
    const QString kept = qEnvironmentVariable("QUILBRAN_CUPS_KEPT");
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || kept.isEmpty())
        QSKIP("the private print scheduler is not running (scripts/test starts it)");
    m_kept.setPath(kept);
    QVERIFY(runTool(QStringLiteral("xdotool"), {QStringLiteral("version")}).has_value());
}

QString TestBilanWindow::waitForWindow(const QString &name) const
{
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        const auto ids = runTool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--all"),
                                                             QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(m_program.processId()),
                                                             QStringLiteral("--name"), name});
        if (ids) {
            for (const QByteArray &id : ids->split('\n')) {
                if (!id.trimmed().isEmpty())
                    return QString::fromLatin1(id.trimmed());
            }
        }
        QTest::qWait(200);
    }
    return QString();
}

bool TestBilanWindow::keys(const QString &window, const QStringList &names) const
{
    if (!runTool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}))
        return false;
    // The window takes the focus and gives it to its focus widget.
    QTest::qWait(1000);
    for (const QString &name : names) {
        if (!runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), name}))
            return false;
        QTest::qWait(40);
    }
    return true;
}

QString TestBilanWindow::newJob(const QStringList &before) const
{
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        for (const QString &name : m_kept.entryList({QStringLiteral("job-*.pdf")}, QDir::Files)) {
            if (!before.contains(name))
                return m_kept.filePath(name);
        }
        QTest::qWait(200);
    }
    return QString();
}

namespace {

QString textOf(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput()).replace(QChar(0x00a0), u' ');
}

} // namespace

namespace {
QString textOf(const QString &pdf);
}

QString TestBilanWindow::startProgram()
{
    QProcessEnvironment env = XTools::environment(m_display);
    env.insert(QStringLiteral("LANG"), QStringLiteral("fr_FR.UTF-8"));
    m_program.setProcessEnvironment(env);
    m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_program.start(QStringLiteral(QUILBRAN_EXE), {});
    if (!m_program.waitForStarted(10000))
        return QString();
    return waitForWindow(QStringLiteral("QUILBRAN"));
}

QString TestBilanWindow::printedBilan(const QString &bilan)
{
    // Ctrl+P, then Enter says "Oui".
    const QStringList before = m_kept.entryList({QStringLiteral("job-*.pdf")}, QDir::Files);
    if (!keys(bilan, {QStringLiteral("ctrl+p")}))
        return QString();
    // The question "Imprimer le bilan hémorragique ?" takes the Return.
    QTest::qWait(1000);
    if (!runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")}))
        return QString();
    const QString pdf = newJob(before);
    return pdf.isEmpty() ? QString() : textOf(pdf);
}

void TestBilanWindow::keyboardAssessmentPrinted()
{
    const QString main = startProgram();
    QVERIFY2(!main.isEmpty(), "no main window");
    QVERIFY(keys(main, {QStringLiteral("ctrl+b")}));
    const QString bilan = waitForWindow(QStringLiteral("Bilan du patient"));
    QVERIFY2(!bilan.isEmpty(), "Ctrl+B opened no bilan window");
    QVERIFY(keys(bilan, QStringList(ReferencePatient::kFactKeys.begin(), ReferencePatient::kFactKeys.end())));

    // The page, printed from the bilan: Ctrl+P, then Enter says "Oui".
    const QStringList before = m_kept.entryList({QStringLiteral("job-*.pdf")}, QDir::Files);
    QVERIFY(keys(bilan, {QStringLiteral("ctrl+p")}));
    QTest::qWait(500);
    QVERIFY(runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")}));
    const QString pdf = newJob(before);
    QVERIFY2(!pdf.isEmpty(), "no job reached the print scheduler");

    QFile title(pdf.chopped(4) + QStringLiteral(".title"));
    QVERIFY(title.open(QIODevice::ReadOnly));
    const QString jobName = QString::fromUtf8(title.readAll()).trimmed();
    QVERIFY2(jobName.startsWith(QStringLiteral("QUILBRAN Bilan hémorragique HEMORRAGIE Jean Pierre ")), qPrintable(jobName));
    QVERIFY2(jobName.contains(QRegularExpression(QStringLiteral("\\d{4}-\\d\\d-\\d\\d$"))), qPrintable(jobName));

    const QString text = textOf(pdf);
    const QString flat = QString(text).simplified();
    // Every sheet answered from the facts: each line with its total, none left incomplete.
    for (const char *line : {"Bilan hémorragique", "HEMORRAGIE Jean Pierre, né(e) le 18/05/1965", "HAS-BLED 4 / 9",
                             "HEMORR2HAGES 4 / 12", "Shireman 2,08 / 4,17", "Fiche Ducrocq 7 / 17", "Beyth 2 / 4",
                             "ORBIT 6 / 7", "ATRIA 5 / 10",
                             "Grille publiée REACH (Ducrocq 2010) : 10 / 23", "Pression artérielle au-dessus de la cible (PAS 172 mmHg)",
                             "INR mal équilibré sous AVK (TTR 52 %", "poids 65 kg", "Date et signature du médecin"})
        QVERIFY2(flat.contains(QString::fromUtf8(line)), qPrintable(QString::fromUtf8(line) + QStringLiteral("\n") + text));
    // The bleeding scores' lines, between the patient's facts and the stroke score (whose facts the
    // reference patient leaves open).
    const QString scoreLines = flat.section(QStringLiteral("Données du patient"), 1).section(QStringLiteral("Risque d'AVC"), 0, 0);
    QVERIFY2(!scoreLines.isEmpty() && !scoreLines.contains(QStringLiteral("incomplet")), qPrintable(text));
    QVERIFY2(!flat.contains(QStringLiteral("Non renseignés : sexe")), qPrintable(text));

    // The HAS-BLED sheet itself holds the same answers: its own page, from the main window.
    QVERIFY(keys(bilan, {QStringLiteral("Escape")}));
    const QStringList beforeSheet = m_kept.entryList({QStringLiteral("job-*.pdf")}, QDir::Files);
    QVERIFY(keys(main, {QStringLiteral("ctrl+p")}));
    QTest::qWait(500);
    QVERIFY(runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")}));
    const QString sheetPdf = newJob(beforeSheet);
    QVERIFY2(!sheetPdf.isEmpty(), "the sheet's page reached no print scheduler");
    const QString sheetText = textOf(sheetPdf);
    for (const char *row : {"Score HAS BLED\\s+4", "Hypertension artérielle\\s+1", "Antécédents hémorragiques\\s+1",
                            "INR instable\\s+1", "Age supérieur à 65 ans\\s+0", "Prise de boissons alcoolisées\\s+0"})
        QVERIFY2(sheetText.contains(QRegularExpression(QString::fromUtf8(row))), qPrintable(QString::fromUtf8(row) + u'\n' + sheetText));
}

// A report copied in another program, pasted with Ctrl+V into the bilan, taken from the dialog that
// shows it; then an HPRIM file dragged from another program onto the window and taken the same way:
// each value reaches its field (the file's creatinine over the pasted one), and the printed page.
void TestBilanWindow::labResultsPastedAndDropped()
{
    const QString sourceDir = qEnvironmentVariable("QUILBRAN_SOURCE_DIR");
    QVERIFY2(!sourceDir.isEmpty(), "QUILBRAN_SOURCE_DIR is not set (CTest sets it)");
    const QString fixtures = sourceDir + QStringLiteral("/tests/e2e/fixtures/");
    const QString main = startProgram();
    QVERIFY2(!main.isEmpty(), "no main window");
    QVERIFY(keys(main, {QStringLiteral("ctrl+b")}));
    const QString bilan = waitForWindow(QStringLiteral("Bilan du patient"));
    QVERIFY2(!bilan.isEmpty(), "Ctrl+B opened no bilan window");

    QProcess source;
    source.setProcessEnvironment(XTools::environment(m_display));
    source.start(QStringLiteral(QUILBRAN_XSELECTION), {QStringLiteral("clipboard"), fixtures + QStringLiteral("collage-bilan.txt")});
    QVERIFY(source.waitForReadyRead(10000));
    QCOMPARE(source.readLine().trimmed(), QByteArray("owner"));
    QVERIFY(keys(bilan, {QStringLiteral("ctrl+v")}));
    QString shown = waitForWindow(QStringLiteral("sultats de laboratoire")); // xdotool may see the name in Latin-1
    QVERIFY2(!shown.isEmpty(), "Ctrl+V showed no lab results");
    QVERIFY(keys(shown, {QStringLiteral("alt+p")}));
    source.kill();
    source.waitForFinished(10000);
    // The dialog gone before the drop's is looked for.
    const QDeadlineTimer closed(10000);
    while (!waitForWindowGone(shown) && !closed.hasExpired())
        QTest::qWait(100);

    // The drop's dialog opens inside the drop: the drag ends once it is answered.
    QProcess drag;
    drag.setProcessEnvironment(XTools::environment(m_display));
    drag.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    drag.start(QStringLiteral(QUILBRAN_XSELECTION),
               {QStringLiteral("drop"), bilan, fixtures + QStringLiteral("resultats-bilan.hpm")});
    QVERIFY(drag.waitForStarted(10000));
    shown = waitForWindow(QStringLiteral("sultats de laboratoire")); // xdotool may see the name in Latin-1
    QVERIFY2(!shown.isEmpty(), "the drop showed no lab results");
    QVERIFY(keys(shown, {QStringLiteral("alt+p")}));
    QVERIFY(drag.state() == QProcess::NotRunning || drag.waitForFinished(20000));
    QCOMPARE(drag.exitStatus(), QProcess::NormalExit);
    QCOMPARE(drag.exitCode(), 0);

    const QDeadlineTimer dropClosed(10000);
    while (!waitForWindowGone(shown) && !dropClosed.hasExpired())
        QTest::qWait(100);
    const QString text = printedBilan(bilan);
    QVERIFY2(!text.isEmpty(), "no job reached the print scheduler");
    const QString flat = QString(text).simplified();
    for (const char *value : {"créatinine 97 µmol/l", "hémoglobine 115 g/l", "hématocrite 35 %", "plaquettes 210 G/l"})
        QVERIFY2(flat.contains(QString::fromUtf8(value)), qPrintable(QString::fromUtf8(value) + QStringLiteral("\n") + text));
}

void TestBilanWindow::cleanup()
{
    if (m_program.state() != QProcess::NotRunning) {
        m_program.kill();
        m_program.waitForFinished(10000);
    }
}

QTEST_GUILESS_MAIN(TestBilanWindow)
#include "tst_bilanwindow.moc"
