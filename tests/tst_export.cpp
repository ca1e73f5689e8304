#include "testsupport.h"

#include "app/globalwindows.h"
#include "widgets/clickableimage.h"
#include "widgets/chartwidget.h"
#include "widgets/exportdialogs.h"
#include "widgets/flatedit.h"
#include "widgets/maskeddateedit.h"
#include "printing/reportform.h"
#include "report/printcommand.h"
#include "report/scorereports.h"
#include "scores/summary.h"
#include "ui/main/exportcommands.h"
#include "ui/main/mainwindow.h"
#include "ui/main/riskchart.h"
#include "ui/main/scoresheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Quilbran;

// The commands that take the result out of the program, on the real main window: saving the page as
// a PDF, printing through the print dialog, copying the summary; and the date check they share with
// the print command.
using TestSupport::showPage;

class TestExport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void shortcutsRunTheCommands_data();
    void shortcutsRunTheCommands();
    void copiedSummaryMatchesTheScreen_data();
    void copiedSummaryMatchesTheScreen();
    void newPatientCarriesNothingOfTheLast_data();
    void newPatientCarriesNothingOfTheLast();
    void riskFiguresReadAsTheMarks();
    void commandsCheckTheBirthDate_data();
    void commandsCheckTheBirthDate();
    void savedPageLeavesTheScreenAlone();
    void failedSaveLeavesNoFile_data();
    void failedSaveLeavesNoFile();
    void readOnlyDiskIsNamed();
    void cancelledSaveDoesNothing();
    void proposedNameFitsTheFileSystem_data();
    void proposedNameFitsTheFileSystem();
    void printDialogCopiesAndCancel();
    void dialogsSpeakFrench();
    void dialogsAreTitledForThePage_data();
    void dialogsAreTitledForThePage();
    void printedText_data();
    void printedText();
    void commandsTellWhatTheyDid_data();
    void commandsTellWhatTheyDid();
    void savedPdfIsToldAndPrivate_data();
    void savedPdfIsToldAndPrivate();

private:
    void runCommand(const QString &command);

    QTemporaryDir m_dir;
    QTemporaryDir m_home;     // HOME while the tests run, with its Documents folder
    QByteArray m_oldHome;
    int m_printers = 0;
    QStringList m_proposed;   // what the save dialog was offered
    QString m_saveAnswer;     // what it answers
    int m_printerChoices = 0;
};

namespace {

const QString kExamination = QStringLiteral("20/12/2026");

// Answers the program's boxes as they come up: the confirmation with "Oui", any other box with its
// button; keeps the texts shown.
class ModalDriver : public QObject
{
public:
    ModalDriver()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            if (box->objectName() == QLatin1String("ConfirmationBox")) {
                questions << box->text();
                box->findChild<QAbstractButton *>(QStringLiteral("ButtonOui"))->click();
            } else {
                messages << box->text();
                box->buttons().first()->click();
            }
        });
        m_timer.start(0);
    }
    QStringList questions;
    QStringList messages;

private:
    QTimer m_timer;
};

struct ScreenSnapshot
{
    QColor panel;
    QImage background;
    QList<ChartPoint> points;
    QWidget *focus;
    int page;
    bool operator==(const ScreenSnapshot &o) const
    {
        if (points.size() != o.points.size())
            return false;
        for (qsizetype i = 0; i < points.size(); ++i)
            if (points[i].value != o.points[i].value || points[i].color != o.points[i].color)
                return false;
        return panel == o.panel && background == o.background && focus == o.focus && page == o.page;
    }
};

ScreenSnapshot screen()
{
    const ChartModel &chart = *mainWindow->chart()->model();
    return {chart.settings().panelColor, chart.settings().backgroundImage, chart.series(0)->points(),
            mainWindow->focusWidget(), mainWindow->pageIndex()};
}

// The documents folder of the home the tests run in.
QString documentsFolder()
{
    return QDir(qEnvironmentVariable("HOME")).filePath(QStringLiteral("Documents"));
}

// The account's own folder as the system's user accounts give it, and its documents folder.
QString accountFolder(bool documents)
{
    const passwd *entry = ::getpwuid(::geteuid());
    if (!entry || !entry->pw_dir)
        return QString();
    const QString home = QFile::decodeName(entry->pw_dir);
    const QFileInfo docs(QDir(home).filePath(QStringLiteral("Documents")));
    return documents && docs.isDir() && docs.isWritable() ? docs.absoluteFilePath() : home;
}

// A page of one line, for the export commands alone.
struct SmallReport
{
    SmallReport()
    {
        form.page().title = QStringLiteral("Bilan hémorragique MARTIN");
        form.createBand(QStringLiteral("Band"), QSizeF(190, 40));
        form.band()->addLabel(QStringLiteral("Line"), QRectF(0, 0, 190, 10))->setCaption(QStringLiteral("MARTIN Paul"));
    }
    ExportCommands::FilledReport filled()
    {
        return [this] { return &form; };
    }
    ReportForm form;
};

const ExportCommands::PageWords &wordsOf(const QString &page)
{
    return page == QLatin1String("bilan") ? ExportCommands::kBilanWords : ExportCommands::kSheetWords;
}

} // namespace

void TestExport::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QVERIFY(m_dir.isValid());
    QVERIFY(m_home.isValid());
    QVERIFY(QDir(m_home.path()).mkpath(QStringLiteral("Documents")));
    m_oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(m_home.path()));
}

void TestExport::cleanupTestCase()
{
    qputenv("HOME", m_oldHome);
}

void TestExport::init()
{
    createWindows();
    mainWindow->examinationDateEdit()->setMaskedText(kExamination);
    mainWindow->show();
    mainWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mainWindow));
    TestSupport::printToNumberedPdfs(m_dir.path(), m_printers);
    m_proposed.clear();
    m_saveAnswer = m_dir.filePath(QStringLiteral("saved.pdf"));
    QFile::remove(m_saveAnswer);
    ExportDialogs::setSaveFileNameProvider([this](QWidget *, const QString &proposed) {
        m_proposed << proposed;
        return m_saveAnswer;
    });
    m_printerChoices = 0;
    ExportDialogs::setPrinterChoiceProvider([this](QWidget *, QPrinter &) {
        ++m_printerChoices;
        return true;
    });
    QGuiApplication::clipboard()->setText(QStringLiteral("texte de l'utilisateur"));
}

void TestExport::cleanup()
{
    ReportForm::setPrinterSource({});
    ExportDialogs::setSaveFileNameProvider({});
    ExportDialogs::setPrinterChoiceProvider({});
    destroyWindows();
    for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files))
        QFile::remove(m_dir.filePath(name));
}

// Runs a command as the user does: the picture with a click, the others with their keys, to
// whichever widget has the focus.
void TestExport::runCommand(const QString &command)
{
    // The window comes back to the front once a box or dialog of the program has closed.
    if (!mainWindow->isActiveWindow()) {
        mainWindow->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow));
    }
    QWidget *target = mainWindow->focusWidget() ? mainWindow->focusWidget() : mainWindow;
    if (command == QLatin1String("picture"))
        QTest::mouseClick(mainWindow->commandPicture(Command::Print), Qt::LeftButton);
    else if (command == QLatin1String("save"))
        QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
    else if (command == QLatin1String("print dialog"))
        QTest::keyClick(target, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    else if (command == QLatin1String("copy"))
        QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    else
        QFAIL(qPrintable(command));
}

void TestExport::shortcutsRunTheCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("focus");  // object name of the widget holding the focus
    for (const char *command : {"save", "print dialog", "copy"}) {
        for (const char *focus : {"Panel1", "EditNOM", "RadioButton7"})
            QTest::addRow("%s, focus in %s", command, focus) << QString::fromLatin1(command) << QString::fromLatin1(focus);
    }
}

void TestExport::shortcutsRunTheCommands()
{
    QFETCH(QString, command);
    QFETCH(QString, focus);
    auto *holder = mainWindow->findChild<QWidget *>(focus);
    QVERIFY(holder);
    if (holder->focusPolicy() == Qt::NoFocus)
        mainWindow->setFocus();  // the window's first state: the focus on no field
    else
        holder->setFocus();
    ModalDriver driver;
    runCommand(command);
    QCOMPARE(driver.messages, QStringList());
    QCOMPARE(driver.questions, QStringList());  // neither asks the print question
    QCOMPARE(m_proposed.size(), command == QLatin1String("save") ? 1 : 0);
    QCOMPARE(QFileInfo::exists(m_saveAnswer), command == QLatin1String("save"));
    QCOMPARE(m_printerChoices, command == QLatin1String("print dialog") ? 1 : 0);
    QCOMPARE(QFileInfo::exists(m_dir.filePath(QStringLiteral("print-1.pdf"))), command == QLatin1String("print dialog"));
    QCOMPARE(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("HAS-BLED : 2 — ")),
             command == QLatin1String("copy"));
}

void TestExport::copiedSummaryMatchesTheScreen_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("clicks");  // per row in row order: o = oui, n = non, . = as it starts
    QTest::addColumn<QString>("text");

    const QString who = QStringLiteral("HEMORRAGIE Jean Pierre, né(e) le 18/05/1965 — évalué le 20/12/2026 — QUILBRAN 1.0");
    QTest::newRow("HAS-BLED at start")
        << 0 << "........."
        << "HAS-BLED : 2 — risque intermédiaire (1,88 hémorragies majeures pour 100 patients-années, Pisters 2010)\n"
           "Facteurs présents : HTA non contrôlée (PAS > 160 mmHg) ; Consommation excessive d'alcool\n" + who;
    QTest::newRow("HAS-BLED none")
        << 0 << "nnnnnnnnn"
        << "HAS-BLED : 0 — risque faible (1,13 hémorragies majeures pour 100 patients-années, Pisters 2010)\n"
           "Facteurs présents : aucun\n" + who;
    QTest::newRow("HEMORR2HAGES at start, one unanswered")
        << 1 << "..........."
        << "HEMORR2HAGES : 2 — risque intermédiaire (5,3 hémorragies pour 100 patients-années sous warfarine, "
           "Gage 2006)\n"
           "Facteurs présents : Abus d'alcool ; Anémie\n"
           "Sans réponse : Facteurs génétiques\n" + who;
    QTest::newRow("HEMORR2HAGES all")
        << 1 << "ooooooooooo"
        << "HEMORR2HAGES : 12 — risque élevé (12,3 hémorragies pour 100 patients-années sous warfarine, Gage 2006)\n"
           "Facteurs présents : Dysfonction hépatique ou rénale ; Abus d'alcool ; Cancer métastatique récent ; "
           "Age supérieur à 75 ans ; Thrombopénie < 75 G/l ou fonction plaquettaire diminuée (dont aspirine, "
           "antiagrégant ou AINS) ; Antécédents hémorragiques ; "
           "HTA non contrôlée (dernière PAS > 160 mmHg) ; Anémie ; Facteurs génétiques ; Risque excessif de chutes ; "
           "Accident vasculaire cérébral\n" + who;
    QTest::newRow("Shireman at start")
        << 2 << "........"
        << "Shireman : 1,29 — risque intermédiaire (2 % de patients avec hémorragie majeure hospitalisée, Shireman 2006)\n"
           "Facteurs présents : Abus d'alcool ou de drogues ; Antécédents hémorragiques\n" + who;
    QTest::newRow("Shireman two weights")
        << 2 << "oonnnnnn"
        << "Shireman : 1,57 — risque intermédiaire (2 % de patients avec hémorragie majeure hospitalisée, Shireman 2006)\n"
           "Facteurs présents : Anémie ; Abus d'alcool ou de drogues\n" + who;
    QTest::newRow("Shireman high")
        << 2 << "ooonnnno"
        << "Shireman : 2,46 — risque élevé (5,4 % de patients avec hémorragie majeure hospitalisée, Shireman 2006)\n"
           "Facteurs présents : Anémie ; Abus d'alcool ou de drogues ; Hémorragies récentes ; "
           "Diabète sucré\n" + who;
    QTest::newRow("Ducrocq at start")
        << 3 << ".........."
        << "Ducrocq (REACH) : 4 — risque faible (0,46 % d'hémorragies graves à 2 ans, Ducrocq 2010, grille simplifiée)\n"
           "Facteurs présents : Artériopathie périphérique ; Hypertension artérielle ; Acide acétylsalicylique\n" + who;
    QTest::newRow("Beyth at start")
        << 4 << "......."
        << "Beyth : 2 — risque intermédiaire (8 % d'hémorragies majeures à 12 mois, Beyth 1998, d'après Fang 2011)\n"
           "Facteurs présents : Antécédents de saignement gastro intestinal ; "
           "Créatinine sérique supérieure à 133 µmol/l\n" + who;
    // Three linked items at "oui": the first in row order wins, the others go back to "non".
    QTest::newRow("Beyth linked items")
        << 4 << "oonoooo"
        << "Beyth : 3 — risque élevé (30 % d'hémorragies majeures à 12 mois, Beyth 1998, d'après Fang 2011)\n"
           "Facteurs présents : Age de 65 ans ou plus ; Antécédents d' accident vasculaire cérébral ; "
           "Infarctus du myocarde récent\n" + who;
    QTest::newRow("ORBIT at start")
        << 5 << "....."
        << "ORBIT : 0 — risque faible (2,4 hémorragies majeures pour 100 patients-années, O'Brien 2015)\n"
           "Facteurs présents : aucun\n" + who;
    QTest::newRow("ORBIT medium")
        << 5 << "oonnn"
        << "ORBIT : 3 — risque intermédiaire (4,7 hémorragies majeures pour 100 patients-années, O'Brien 2015)\n"
           "Facteurs présents : Âge de 75 ans ou plus ; Hémoglobine ou hématocrite bas, ou anémie\n" + who;
    // The record states what counts where the caption is short.
    QTest::newRow("ORBIT bleeding and kidneys")
        << 5 << "nnoon"
        << "ORBIT : 3 — risque intermédiaire (4,7 hémorragies majeures pour 100 patients-années, O'Brien 2015)\n"
           "Facteurs présents : Antécédent d'hémorragie digestive ou intracrânienne, ou d'AVC hémorragique ; "
           "Insuffisance rénale (DFG < 60 ml/min/1,73 m²)\n" + who;
    QTest::newRow("ATRIA intermediate")
        << 6 << "nnooo"
        << "ATRIA : 4 — risque intermédiaire (2,62 % d'hémorragies majeures par an, Fang 2011)\n"
           "Facteurs présents : Âge de 75 ans ou plus ; Antécédent d'hémorragie ; Hypertension artérielle connue\n" + who;
    QTest::newRow("ATRIA all")
        << 6 << "ooooo"
        << "ATRIA : 10 — risque élevé (5,76 % d'hémorragies majeures par an, Fang 2011)\n"
           "Facteurs présents : Anémie (Hb < 130 g/l chez l'homme, < 120 g/l chez la femme) ; "
           "Insuffisance rénale sévère (DFG < 30 ml/min/1,73 m²) ou dialyse ; Âge de 75 ans ou plus ; "
           "Antécédent d'hémorragie ; Hypertension artérielle connue\n" + who;
}

void TestExport::copiedSummaryMatchesTheScreen()
{
    QFETCH(int, page);
    QFETCH(QString, clicks);
    QFETCH(QString, text);
    showPage(page);
    ScoreSheet *sheet = mainWindow->sheet(page);
    QCOMPARE(clicks.size(), sheet->rowCount());
    for (int row = 0; row < sheet->rowCount(); ++row) {
        if (clicks.at(row) == u'o')
            QTest::mouseClick(sheet->yesButton(row), Qt::LeftButton);
        else if (clicks.at(row) == u'n')
            QTest::mouseClick(sheet->noButton(row), Qt::LeftButton);
    }
    runCommand(QStringLiteral("copy"));
    const QString copied = QGuiApplication::clipboard()->text();
    QCOMPARE(copied, text);

    // The words say what the two bars show.
    const BarSeries &bars = *mainWindow->chartSeries();
    const ScoreDefinition &def = sheet->definition();
    const QString scoreBar = def.divisor == 1 ? QString::number(bars.point(0).value)
                                              : QLocale().toString(bars.point(0).value, 'g', 15);
    const QString riskMark = ChartModel::formatMark(bars.point(1).value, QLocale());
    QString word;
    for (Band band : {Band::Low, Band::Mid, Band::High}) {
        if (toQColor(bandColor(band)) == bars.point(1).color)
            word = QString::fromUtf8(bandWord(band));
    }
    QVERIFY(!word.isEmpty());
    const QString head = QStringLiteral("%1 : %2 — risque %3 (%4 ").arg(QString::fromUtf8(def.scoreName), scoreBar, word, riskMark);
    QVERIFY2(copied.startsWith(head), qPrintable(head + QLatin1Char('\n') + copied));
    // Each present factor is a "oui" on screen, named by what counts for it; each listed unanswered
    // item has neither button checked.
    for (int row = 0; row < sheet->rowCount(); ++row) {
        const RiskItem &item = def.items[std::size_t(row)];
        const QString caption = QString::fromUtf8(item.caption).trimmed();
        const QString present = copied.section(QLatin1Char('\n'), 1, 1);
        QCOMPARE(present.contains(QString::fromUtf8(recordCaption(item)).trimmed()), sheet->yesButton(row)->isChecked());
        const bool unanswered = !sheet->yesButton(row)->isChecked() && !sheet->noButton(row)->isChecked();
        QCOMPARE(copied.contains(QStringLiteral("Sans réponse : ") + caption), unanswered);
    }
}

void TestExport::newPatientCarriesNothingOfTheLast_data()
{
    QTest::addColumn<int>("page");
    for (int page = 0; page < MainWindow::kPageCount; ++page)
        QTest::addRow("Nouveau on %s", sheetDefinitions()[std::size_t(page)]->scoreName) << page;
}

// Two patients in a row, as a physician sees them: the first answered "oui" on every item of every
// sheet, "Nouveau" on one sheet, the second named. Then every sheet, its printed page, its PDF and
// its copied summary hold nothing of the first.
void TestExport::newPatientCarriesNothingOfTheLast()
{
    QFETCH(int, page);
    auto turnTo = [](int target) {
        while (mainWindow->pageIndex() < target)
            QTest::mouseClick(mainWindow->commandPicture(Command::Next), Qt::LeftButton);
        while (mainWindow->pageIndex() > target)
            QTest::mouseClick(mainWindow->commandPicture(Command::Previous), Qt::LeftButton);
    };
    mainWindow->surnameEdit()->clear();
    QTest::keyClicks(mainWindow->surnameEdit(), QStringLiteral("PREMIER"));
    for (int p = 0; p < MainWindow::kPageCount; ++p) {
        turnTo(p);
        ScoreSheet *sheet = mainWindow->sheet(p);
        for (int row = 0; row < sheet->rowCount(); ++row)
            QTest::mouseClick(sheet->yesButton(row), Qt::LeftButton);
        QVERIFY(sheet->sum() > 0);
    }
    turnTo(page);
    QTest::mouseClick(mainWindow->commandPicture(Command::New), Qt::LeftButton);
    QTest::keyClicks(mainWindow->surnameEdit(), QStringLiteral("SECOND"));

    for (int p = 0; p < MainWindow::kPageCount; ++p) {
        turnTo(p);
        const ScoreSheet *sheet = mainWindow->sheet(p);
        const ScoreDefinition &def = sheet->definition();
        const QString name = QString::fromUtf8(def.scoreName);
        for (int row = 0; row < sheet->rowCount(); ++row)
            QVERIFY2(sheet->answer(row) == Answer::No, qPrintable(name + QStringLiteral(" row ") + QString::number(row)));
        QCOMPARE(sheet->sum(), 0);
        QCOMPARE(mainWindow->chartSeries()->point(0).value, 0.0);
        QCOMPARE(mainWindow->chartSeries()->point(1).value, def.bands.front().risk);

        ModalDriver driver;
        runCommand(QStringLiteral("save"));
        QCOMPARE(driver.messages, QStringList());
        // The printed page: the new name, every item and the total at 0.
        ScoreReport *form = mainWindow->reportOfPage(p);
        QCOMPARE(form->label(QStringLiteral("QRLabel2"))->caption(), QStringLiteral("SECOND"));
        QCOMPARE(form->label(QStringLiteral("QRLabel4"))->caption(), QStringLiteral("  /  /    "));
        for (int field = 1; field <= sheet->pointFieldCount(); ++field)
            QCOMPARE(form->valueLabel(field)->caption(), QStringLiteral("0"));
        QCOMPARE(form->totalLabel()->caption(), QStringLiteral("0"));
        QVERIFY2(form->riskClassLabel()->caption().startsWith(QStringLiteral("Risque hémorragique faible : ")),
                 qPrintable(form->riskClassLabel()->caption()));
        // The PDF that page made.
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), m_saveAnswer, QStringLiteral("-")});
        QVERIFY2(pdftotext.waitForFinished(60000) && pdftotext.exitCode() == 0, "pdftotext (poppler-utils)");
        const QString pdf = QString::fromUtf8(pdftotext.readAllStandardOutput());
        QVERIFY2(pdf.contains(QStringLiteral("SECOND")), qPrintable(pdf));
        QVERIFY2(!pdf.contains(QStringLiteral("PREMIER")) && !pdf.contains(QStringLiteral("1965")), qPrintable(pdf));
        QVERIFY2(pdf.contains(QStringLiteral("Risque hémorragique faible")), qPrintable(pdf));
        QFile::remove(m_saveAnswer);
        // The summary for the record.
        runCommand(QStringLiteral("copy"));
        const QString copied = QGuiApplication::clipboard()->text();
        QVERIFY2(copied.section(u'\n', 1, 1) == QStringLiteral("Facteurs présents : aucun"), qPrintable(copied));
        QVERIFY2(copied.contains(QStringLiteral("SECOND")) && !copied.contains(QStringLiteral("PREMIER"))
                     && !copied.contains(QStringLiteral("1965")),
                 qPrintable(copied));
    }
}

void TestExport::riskFiguresReadAsTheMarks()
{
    for (const QLocale &locale : {QLocale(QLocale::French, QLocale::France), QLocale(QLocale::English)}) {
        for (const ScoreDefinition *def : sheetDefinitions()) {
            for (const BandRow &row : def->bands)
                QCOMPARE(riskText(row.risk, locale), ChartModel::formatMark(row.risk, locale));
        }
        for (double value : {1234.5, 0.005, 2.0 / 3})
            QCOMPARE(riskText(value, locale), ChartModel::formatMark(value, locale));
    }
}

void TestExport::commandsCheckTheBirthDate_data()
{
    QTest::addColumn<QString>("command");
    for (const char *command : {"picture", "save", "print dialog", "copy"})
        QTest::newRow(command) << QString::fromLatin1(command);
}

void TestExport::commandsCheckTheBirthDate()
{
    QFETCH(QString, command);
    MaskedDateEdit *birth = mainWindow->birthDateEdit();
    QTest::mouseClick(birth, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), birth);
    birth->selectAll();
    QTest::keyClicks(birth, QStringLiteral("180519"));
    QCOMPARE(birth->maskedText(), QStringLiteral("18/05/19  "));

    {
        ModalDriver driver;
        runCommand(command);
        // "19" for the year: the message asks for its four digits.
        QCOMPARE(driver.messages, QStringList{MaskedDateEdit::kShortYearText});
        QCOMPARE(driver.questions, QStringList());
    }
    // Nothing went out, and the field is still being typed, the caret on the missing digit.
    QCOMPARE(m_printers, 0);
    QCOMPARE(m_printerChoices, 0);
    QCOMPARE(m_proposed, QStringList());
    QVERIFY(!QFileInfo::exists(m_saveAnswer));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("texte de l'utilisateur"));
    QCOMPARE(reportWindow(0)->label(QStringLiteral("QRLabel4"))->caption(), QStringLiteral("Nom"));
    QCOMPARE(mainWindow->focusWidget(), birth);
    QCOMPARE(birth->cursorPosition(), 8);

    // Completed, the date goes out as typed.
    QTest::keyClicks(birth, QStringLiteral("37"));
    {
        ModalDriver driver;
        runCommand(command);
        QCOMPARE(driver.messages, QStringList());
    }
    // The age items follow the date that goes out, as if the field had been left.
    QCOMPARE(mainWindow->sheet(0)->answer(6), Answer::Yes);
    if (command == QLatin1String("copy")) {
        QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("né(e) le 18/05/1937 — ")));
        QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("Age supérieur à 65 ans")));
    } else {
        QCOMPARE(reportWindow(0)->label(QStringLiteral("QRLabel4"))->caption(), QStringLiteral("18/05/1937"));
        QCOMPARE(reportWindow(0)->valueLabel(7)->caption(), QStringLiteral("1"));
        QVERIFY(QFileInfo::exists(command == QLatin1String("save") ? m_saveAnswer
                                                                   : m_dir.filePath(QStringLiteral("print-1.pdf"))));
    }
    QCOMPARE(mainWindow->focusWidget(), birth);
}

void TestExport::savedPageLeavesTheScreenAlone()
{
    showPage(1);
    mainWindow->firstNameEdit()->setFocus();
    const ScreenSnapshot before = screen();
    const QImage look = mainWindow->grab().toImage();
    ModalDriver driver;
    runCommand(QStringLiteral("save"));
    QCOMPARE(driver.messages, QStringList());
    QCOMPARE(m_proposed,
             QStringList{QDir(documentsFolder()).filePath(QStringLiteral("QUILBRAN HEMORR2HAGES HEMORRAGIE Jean Pierre 2026-12-20.pdf"))});

    QFile saved(m_saveAnswer);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.read(5) == "%PDF-");
    // The page the printer gets: the report filled as for a print, the chart copied in print colours.
    ScoreReport *form = mainWindow->reportOfPage(1);
    QCOMPARE(form->totalLabel()->caption(), QStringLiteral("2"));
    QCOMPARE(form->riskClassLabel()->caption(),
             QStringLiteral("Risque hémorragique intermédiaire : 5,3 hémorragies pour 100 patients-années sous "
                            "warfarine (Gage 2006)"));
    QCOMPARE(form->riskChart()->chart()->settings().panelColor, QColor(Qt::white));
    QCOMPARE(form->riskChart()->chart()->series(0)->point(0).label, QStringLiteral("HEMORR2HAGES"));
    QVERIFY(screen() == before);
    QCOMPARE(mainWindow->grab().toImage(), look);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("texte de l'utilisateur"));
}

void TestExport::proposedNameFitsTheFileSystem_data()
{
    QTest::addColumn<QString>("surname");  // typed
    QTest::addColumn<QByteArray>("home");  // HOME while saving; null: unset; "bare": a home without Documents
    QTest::addColumn<QString>("folder");   // proposed: "documents" of HOME, "home" itself, the "account"'s
    QTest::newRow("long name") << QStringLiteral("GIRAUD-VAN DER BERGHE DE LA ROCHEFOUCAULD-MONTMORENCY ").repeated(6)
                               << QByteArray("keep") << "documents";
    QTest::newRow("no Documents folder") << QStringLiteral("MARTIN") << QByteArray("bare") << "home";
    QTest::newRow("HOME unset") << QStringLiteral("MARTIN") << QByteArray() << "account";
    QTest::newRow("HOME the root") << QStringLiteral("MARTIN") << QByteArray("/") << "account";
    QTest::newRow("HOME missing") << QStringLiteral("MARTIN") << QByteArray("/nonexistent/quilbran") << "account";
}

// The proposed file name is one the file system takes (255 bytes), in a folder of the user's own:
// the documents folder, else the home folder (the account's when HOME is unset or unusable); never
// the root, never the temporary folder every account reads.
void TestExport::proposedNameFitsTheFileSystem()
{
    QFETCH(QString, surname);
    QFETCH(QByteArray, home);
    QFETCH(QString, folder);
    const QByteArray oldHome = qgetenv("HOME");
    auto restore = qScopeGuard([oldHome] { qputenv("HOME", oldHome); });
    const QString bare = m_dir.filePath(QStringLiteral("bare-home"));
    if (home.isNull()) {
        qunsetenv("HOME");
    } else if (home == "bare") {
        QVERIFY(QDir().mkpath(bare));
        qputenv("HOME", QFile::encodeName(bare));
    } else if (home != "keep") {
        qputenv("HOME", home);
    }
    mainWindow->surnameEdit()->setFocus(Qt::OtherFocusReason);
    mainWindow->surnameEdit()->selectAll();
    QTest::keyClicks(mainWindow->surnameEdit(), surname);
    QCOMPARE(mainWindow->surnameEdit()->text(), surname.toUpper());
    ModalDriver driver;
    runCommand(QStringLiteral("save"));
    QCOMPARE(m_proposed.size(), 1);
    const QFileInfo proposed(m_proposed.first());
    QVERIFY2(proposed.fileName().toUtf8().size() <= 255, qPrintable(proposed.fileName()));
    QVERIFY(proposed.fileName().endsWith(QStringLiteral(" 2026-12-20.pdf")));
    QVERIFY(proposed.fileName().startsWith(QStringLiteral("QUILBRAN HAS-BLED ") + surname.toUpper().left(20)));
    QVERIFY2(!proposed.dir().isRoot(), qPrintable(proposed.absolutePath()));
    QVERIFY(QFileInfo(proposed.absolutePath()).isWritable());
    QVERIFY(QDir(proposed.absolutePath()) != QDir(QDir::tempPath()));
    const QString expected = folder == QLatin1String("documents") ? documentsFolder()
                             : folder == QLatin1String("home")    ? bare
                                                                  : accountFolder(true);
    QCOMPARE(proposed.absolutePath(), QFileInfo(expected).absoluteFilePath());
}

void TestExport::readOnlyDiskIsNamed()
{
    const QString readOnly = qEnvironmentVariable("QUILBRAN_READ_ONLY_FOLDER");
    if (readOnly.isEmpty()) {
        // A disk mounted read-only for this test alone: in a mount namespace of its own (unshare,
        // as root), a child run of this test sees a read-only file system on a folder of its own.
        if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty() || ::geteuid() != 0)
            QSKIP("a read-only disk is made with unshare, as root");
        QTemporaryDir folder(m_dir.filePath(QStringLiteral("read-only-XXXXXX")));
        QVERIFY(folder.isValid());
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUILBRAN_READ_ONLY_FOLDER"), folder.path());
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QStringLiteral("unshare"),
                    {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                     QStringLiteral("sh"), QStringLiteral("-c"),
                     QStringLiteral("mount -t tmpfs -o ro quilbran-read-only \"$0\" || exit 77; exec \"$1\" readOnlyDiskIsNamed"),
                     folder.path(), QCoreApplication::applicationFilePath()});
        QVERIFY(child.waitForStarted());
        const bool finished = child.waitForFinished(120000);
        if (!finished)
            child.kill();
        const QString output = QString::fromLocal8Bit(child.readAll());
        QVERIFY2(finished, qPrintable(output));
        if (child.exitCode() == 77 || output.contains(QStringLiteral("unshare failed")))
            QSKIP(qPrintable(QStringLiteral("no private read-only mount here: ") + output));
        QVERIFY2(child.exitCode() == 0 && output.contains(QStringLiteral("PASS   : TestExport::readOnlyDiskIsNamed()")),
                 qPrintable(output));
        return;
    }
    m_saveAnswer = QDir(readOnly).filePath(QStringLiteral("page.pdf"));
    ModalDriver driver;
    runCommand(QStringLiteral("save"));
    QCOMPARE(driver.messages.size(), 1);
    QVERIFY2(driver.messages.first().contains(QStringLiteral("est en lecture seule")), qPrintable(driver.messages.first()));
    QVERIFY2(!driver.messages.first().contains(QStringLiteral("droits d'accès")), qPrintable(driver.messages.first()));
    QVERIFY(!QFileInfo::exists(m_saveAnswer));
}

void TestExport::failedSaveLeavesNoFile_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");  // part of the message
    QTest::newRow("folder missing") << "missing" << "n'existe pas";
    QTest::newRow("a folder of that name") << "folder" << "est un dossier";
    QTest::newRow("disk full while writing") << "full" << "a échoué (disque plein ou retiré ?)";
}

void TestExport::failedSaveLeavesNoFile()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    const QString old = QStringLiteral("ancien compte rendu");
    QDir folder(m_dir.path());
    if (fault == QLatin1String("missing")) {
        m_saveAnswer = m_dir.filePath(QStringLiteral("absent/page.pdf"));
    } else if (fault == QLatin1String("folder")) {
        QVERIFY(folder.mkpath(QStringLiteral("page.pdf")));
        m_saveAnswer = m_dir.filePath(QStringLiteral("page.pdf"));
    } else {
        QFile existing(m_saveAnswer);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write(old.toUtf8());
    }
    const QStringList before = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    // A disk that fills up: no file of this process may grow past a few kilobytes.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    auto restore = qScopeGuard([&] {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    });
    if (fault == QLatin1String("full")) {
        rlimit small = saved;
        small.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    ModalDriver driver;
    runCommand(QStringLiteral("save"));
    restore.dismiss();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    QCOMPARE(driver.messages.size(), 1);
    QVERIFY2(driver.messages.first().startsWith(QStringLiteral("Le compte rendu n'a pas été enregistré : ")),
             qPrintable(driver.messages.first()));
    QVERIFY2(driver.messages.first().contains(reason), qPrintable(driver.messages.first()));
    QVERIFY2(driver.messages.first().endsWith(QStringLiteral(".")) && !driver.messages.first().endsWith(QStringLiteral("..")),
             qPrintable(driver.messages.first()));
    // Nothing new in the folder: no partial file, no temporary one; an older file keeps its content.
    QCOMPARE(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    if (fault == QLatin1String("full")) {
        QFile existing(m_saveAnswer);
        QVERIFY(existing.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(existing.readAll()), old);
    } else {
        QVERIFY(!QFileInfo(m_saveAnswer).isFile());
    }

    // The next save works as usual.
    m_saveAnswer = m_dir.filePath(QStringLiteral("again.pdf"));
    ModalDriver again;
    runCommand(QStringLiteral("save"));
    QCOMPARE(again.messages, QStringList());
    QVERIFY(QFileInfo(m_saveAnswer).size() > 4096);
}

void TestExport::cancelledSaveDoesNothing()
{
    m_saveAnswer.clear();
    ModalDriver driver;
    runCommand(QStringLiteral("save"));
    QCOMPARE(m_proposed.size(), 1);
    QCOMPARE(driver.messages, QStringList());
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList());
    QCOMPARE(reportWindow(0)->label(QStringLiteral("QRLabel8"))->caption(), QStringLiteral("QRLabel8"));
}

void TestExport::printDialogCopiesAndCancel()
{
    // The copies the user chooses reach the printer; the page's own setting stays one copy.
    QPrinter *chosen = nullptr;
    ExportDialogs::setPrinterChoiceProvider([&chosen](QWidget *, QPrinter &printer) {
        printer.setCopyCount(2);
        chosen = &printer;
        return true;
    });
    int copiesWhilePrinting = 0;
    const QMetaObject::Connection watch =
        connect(reportWindow(0), &ReportForm::needData, this, [&] {
            if (chosen)
                copiesWhilePrinting = chosen->copyCount();
        });
    {
        ModalDriver driver;
        runCommand(QStringLiteral("print dialog"));
        QCOMPARE(driver.messages, QStringList());
    }
    QCOMPARE(copiesWhilePrinting, 2);
    QCOMPARE(reportWindow(0)->page().copies, 1);
    QVERIFY(QFileInfo::exists(m_dir.filePath(QStringLiteral("print-1.pdf"))));
    disconnect(watch);

    // Cancelled: nothing is written or printed.
    QVERIFY(QFile::remove(m_dir.filePath(QStringLiteral("print-1.pdf"))));
    destroyWindows();
    createWindows();
    mainWindow->show();
    mainWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mainWindow));
    TestSupport::printToNumberedPdfs(m_dir.path(), m_printers);
    ExportDialogs::setPrinterChoiceProvider([](QWidget *, QPrinter &) { return false; });
    {
        ModalDriver driver;
        runCommand(QStringLiteral("print dialog"));
        QCOMPARE(driver.messages, QStringList());
    }
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("print-1.pdf"))));
    QCOMPARE(reportWindow(0)->label(QStringLiteral("QRLabel8"))->caption(), QStringLiteral("QRLabel8"));

    // No printer at all: said, and no dialog.
    int asked = 0;
    ExportDialogs::setPrinterChoiceProvider([&asked](QWidget *, QPrinter &) { return ++asked > 0; });
    ReportForm::setPrinterSource([] { return std::unique_ptr<QPrinter>(); });
    {
        ModalDriver driver;
        runCommand(QStringLiteral("print dialog"));
        QCOMPARE(driver.messages, QStringList{PrintCommand::kNoPrinter});
    }
    QCOMPARE(asked, 0);
}

void TestExport::dialogsSpeakFrench()
{
    ExportDialogs::setSaveFileNameProvider({});
    ExportDialogs::setPrinterChoiceProvider({});
    QStringList seen;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            seen << QStringLiteral("file");
            QCOMPARE(files->testOption(QFileDialog::DontUseNativeDialog), true);
            QCOMPARE(QDir(files->directory()).absolutePath(), QDir(documentsFolder()).absolutePath());
            auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            QCOMPARE(name->text(), QStringLiteral("QUILBRAN HAS-BLED HEMORRAGIE Jean Pierre 2026-12-20.pdf"));
            auto *buttons = files->findChild<QDialogButtonBox *>();
            QVERIFY(buttons);
            QCOMPARE(buttons->button(QDialogButtonBox::Save)->text().remove(QLatin1Char('&')), QStringLiteral("Enregistrer"));
            QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Annuler"));
            files->reject();
        } else if (auto *print = qobject_cast<QPrintDialog *>(modal)) {
            seen << QStringLiteral("print");
            QCOMPARE(print->windowTitle(), QStringLiteral("Imprimer la fiche"));
            auto *buttons = print->findChild<QDialogButtonBox *>();
            QVERIFY(buttons);
            QStringList texts;
            for (QAbstractButton *b : buttons->buttons())
                texts << b->text().remove(QLatin1Char('&'));
            QVERIFY2(texts.contains(QStringLiteral("Imprimer")) && texts.contains(QStringLiteral("Annuler")),
                     qPrintable(texts.join(QLatin1Char('|'))));
            print->reject();
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            seen << box->text();
            box->buttons().first()->click();
        }
    });
    timer.start(10);
    runCommand(QStringLiteral("save"));
    runCommand(QStringLiteral("print dialog"));
    QCOMPARE(seen, (QStringList{QStringLiteral("file"), QStringLiteral("print")}));
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList());
}

void TestExport::dialogsAreTitledForThePage_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("printTitle");
    QTest::addColumn<QString>("saveTitle");
    QTest::newRow("sheet") << "sheet" << "Imprimer la fiche" << "Enregistrer le compte rendu en PDF";
    QTest::newRow("bilan") << "bilan" << "Imprimer le bilan" << "Enregistrer le bilan en PDF";
}

// The dialogs opened from the bilan speak of the bilan, those of a sheet of the sheet.
void TestExport::dialogsAreTitledForThePage()
{
    QFETCH(QString, page);
    QFETCH(QString, printTitle);
    QFETCH(QString, saveTitle);
    ExportDialogs::setSaveFileNameProvider({});
    ExportDialogs::setPrinterChoiceProvider({});
    QStringList titles;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            titles << dialog->windowTitle();
            dialog->reject();
        }
    });
    timer.start(10);
    SmallReport report;
    QCOMPARE(ExportCommands::printThroughDialog(report.filled(), mainWindow, wordsOf(page)), QString());
    QCOMPARE(ExportCommands::saveAsPdf(QStringLiteral("page.pdf"), report.filled(), mainWindow, wordsOf(page)), QString());
    QCOMPARE(titles, (QStringList{printTitle, saveTitle}));
}

void TestExport::printedText_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("text");
    const int printed = int(ReportPrintResult::Status::Printed);
    const QString held = QStringLiteral("L'imprimante « Bureau-2 » est en pause : la fiche attend dans la file d'impression.");
    QTest::newRow("bilan printed") << "bilan" << printed << "Bureau-2" << "" << "Bilan imprimé sur « Bureau-2 »";
    QTest::newRow("sheet printed") << "sheet" << printed << "Bureau-2" << "" << "Fiche imprimée sur « Bureau-2 »";
    QTest::newRow("bilan held") << "bilan" << printed << "Bureau-2" << held << "Bilan en attente sur « Bureau-2 »";
    QTest::newRow("sheet held") << "sheet" << printed << "Bureau-2" << held << "Fiche en attente sur « Bureau-2 »";
    QTest::newRow("a printer without a name") << "bilan" << printed << "" << "" << "Bilan imprimé";
    QTest::newRow("failed") << "bilan" << int(ReportPrintResult::Status::Failed) << "Bureau-2" << "" << "";
    QTest::newRow("no printer") << "sheet" << int(ReportPrintResult::Status::NoPrinter) << "" << "" << "";
}

// What a print tells once done names the printer; a print that did not go tells nothing (its box does).
void TestExport::printedText()
{
    QFETCH(QString, page);
    QFETCH(int, status);
    QFETCH(QString, printer);
    QFETCH(QString, warning);
    QFETCH(QString, text);
    ReportPrintResult result;
    result.status = ReportPrintResult::Status(status);
    result.printerName = printer;
    result.warning = warning;
    QCOMPARE(ExportCommands::printedText(wordsOf(page), result), text);
}

void TestExport::commandsTellWhatTheyDid_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("told");
    // The test printer writes a file and has no name.
    QTest::newRow("bilan, print") << "bilan" << "print" << "Bilan imprimé";
    QTest::newRow("sheet, print") << "sheet" << "print" << "Fiche imprimée";
    QTest::newRow("bilan, print dialog") << "bilan" << "print dialog" << "Bilan imprimé";
    QTest::newRow("bilan, copy") << "bilan" << "copy" << "Bilan copié : collez-le dans le dossier du patient";
    QTest::newRow("sheet, copy") << "sheet" << "copy" << "Résultat copié : collez-le dans le dossier du patient";
    QTest::newRow("bilan, save") << "bilan" << "save" << "Enregistré dans Documents/Bilan MARTIN.pdf";
    QTest::newRow("sheet, cancelled save") << "sheet" << "cancelled save" << "";
    QTest::newRow("bilan, no printer") << "bilan" << "no printer" << "";
}

void TestExport::commandsTellWhatTheyDid()
{
    QFETCH(QString, page);
    QFETCH(QString, command);
    QFETCH(QString, told);
    SmallReport report;
    const ExportCommands::PageWords &words = wordsOf(page);
    m_saveAnswer = command == QLatin1String("cancelled save") ? QString()
                                                              : QDir(documentsFolder()).filePath(QStringLiteral("Bilan MARTIN.pdf"));
    if (command == QLatin1String("no printer"))
        ReportForm::setPrinterSource([] { return std::unique_ptr<QPrinter>(); });
    ModalDriver driver;
    QString text;
    if (command == QLatin1String("print") || command == QLatin1String("no printer"))
        text = ExportCommands::tellPrintOutcome(report.form.print(), mainWindow, words);
    else if (command == QLatin1String("print dialog"))
        text = ExportCommands::printThroughDialog(report.filled(), mainWindow, words);
    else if (command == QLatin1String("copy"))
        text = ExportCommands::copyText(QStringLiteral("MARTIN Paul"), words);
    else
        text = ExportCommands::saveAsPdf(QStringLiteral("Bilan MARTIN.pdf"), report.filled(), mainWindow, words);
    QCOMPARE(text, told);
    QCOMPARE(driver.messages, command == QLatin1String("no printer") ? QStringList{PrintCommand::kNoPrinter} : QStringList());
    // What is told is what happened.
    QCOMPARE(QFileInfo::exists(m_dir.filePath(QStringLiteral("print-1.pdf"))), command.startsWith(QLatin1String("print")));
    QCOMPARE(QGuiApplication::clipboard()->text() == QLatin1String("MARTIN Paul"), command == QLatin1String("copy"));
    if (command.endsWith(QLatin1String("save")))
        QCOMPARE(QFileInfo::exists(QDir(documentsFolder()).filePath(QStringLiteral("Bilan MARTIN.pdf"))), command == QLatin1String("save"));
    QFile::remove(QDir(documentsFolder()).filePath(QStringLiteral("Bilan MARTIN.pdf")));
}

void TestExport::savedPdfIsToldAndPrivate_data()
{
    QTest::addColumn<QString>("where");     // "documents" or "elsewhere" (outside the home)
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("existing");     // a file others could read is replaced
    QTest::addColumn<QString>("failure");   // part of the box's message; empty: saved
    const QString plain = QStringLiteral("QUILBRAN HAS-BLED MARTIN Paul 2026-12-20.pdf");
    QTest::newRow("in Documents") << "documents" << plain << false << "";
    QTest::newRow("replacing a file others read") << "documents" << plain << true << "";
    QTest::newRow("outside the home") << "elsewhere" << plain << false << "";
    QTest::newRow("longest name the disk takes") << "documents" << QString(251, u'a') + QStringLiteral(".pdf") << false << "";
    QTest::newRow("name too long") << "documents" << QString(300, u'a') + QStringLiteral(".pdf") << false
                                   << "le nom du fichier est trop long pour ce disque";
    // 134 characters but 264 bytes: the disk counts bytes.
    QTest::newRow("accented name too long") << "documents" << QString(130, u'É') + QStringLiteral(".pdf") << false
                                            << "le nom du fichier est trop long pour ce disque";
}

// A saved page tells where it went, from the home folder when it is in it; it is its owner's alone,
// whatever the umask or the rights of the file it replaces; a name the disk cannot take is told as
// such, leaving nothing behind.
void TestExport::savedPdfIsToldAndPrivate()
{
    QFETCH(QString, where);
    QFETCH(QString, name);
    QFETCH(bool, existing);
    QFETCH(QString, failure);
    const QString folder = where == QLatin1String("documents") ? documentsFolder() : m_dir.path();
    m_saveAnswer = QDir(folder).filePath(name);
    const mode_t oldMask = ::umask(022);
    auto restore = qScopeGuard([oldMask] { ::umask(oldMask); });
    if (existing) {
        QFile old(m_saveAnswer);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("ancien");
        old.close();
        QVERIFY(old.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                   | QFileDevice::ReadOther));
    }
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    SmallReport report;
    ModalDriver driver;
    const QString told = ExportCommands::saveAsPdf(QStringLiteral("page.pdf"), report.filled(), mainWindow,
                                                   ExportCommands::kBilanWords);
    auto removeSaved = qScopeGuard([this] { QFile::remove(m_saveAnswer); });
    if (!failure.isEmpty()) {
        QCOMPARE(told, QString());
        QCOMPARE(driver.messages.size(), 1);
        QVERIFY2(driver.messages.first().contains(failure), qPrintable(driver.messages.first()));
        QVERIFY2(!driver.messages.first().contains(QStringLiteral("disque plein")), qPrintable(driver.messages.first()));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
        return;
    }
    QCOMPARE(driver.messages, QStringList());
    QCOMPARE(told, where == QLatin1String("documents") ? QStringLiteral("Enregistré dans Documents/") + name
                                                      : QStringLiteral("Enregistré dans ") + m_saveAnswer);
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(m_saveAnswer).constData(), &info), 0);
    QCOMPARE(int(info.st_mode & 0777), 0600);
    QFile saved(m_saveAnswer);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.read(5) == "%PDF-");
}

QTEST_MAIN(TestExport)
#include "tst_export.moc"
