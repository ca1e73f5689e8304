#include "testsupport.h"

#include "app/globalwindows.h"
#include "widgets/application.h"
#include "widgets/chartwidget.h"
#include "widgets/clickableimage.h"
#include "widgets/exportdialogs.h"
#include "widgets/flatedit.h"
#include "helpviewer/helpviewer.h"
#include "base/clock.h"
#include "widgets/maskeddateedit.h"
#include "printing/reportform.h"
#include "report/printcommand.h"
#include "report/scorereports.h"
#include "ui/main/scoresheet.h"
#include "ui/info/helplauncher.h"
#include "ui/main/mainwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <functional>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Quilbran;

// Faults and bad input, one table row per case. Every row starts from fresh windows and ends with
// the program still running, no box left open, the invariants holding and the patient's data
// (answers, point fields, totals, identification) as they were, except where the row itself changes
// them on purpose. Cases that need another executable folder, another current directory or another
// print scheduler run a copy of this program as a child process (TestFaultsChild below).

namespace {

class UrlSink : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

// Answers the program's modal boxes as they come up: "Oui" (or "Non") to the print question, "Non"
// to the quit question, the one button of any other box; keeps what each box said.
class BoxAnswerer : public QObject
{
public:
    struct Box
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
    };

    explicit BoxAnswerer(bool printYes = true)
        : m_printYes(printYes)
    {
        connect(&m_timer, &QTimer::timeout, this, &BoxAnswerer::poll);
        m_timer.start(0);
    }

    QList<Box> boxes;        // every box but the two questions
    int printQuestions = 0;
    int quitQuestions = 0;
    int otherWindows = 0;

    QStringList texts() const
    {
        QStringList list;
        for (const Box &b : boxes)
            list << b.text;
        return list;
    }

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            ++otherWindows;
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            return;
        }
        if (box->objectName() == QLatin1String("ConfirmationBox")) {
            const bool quit = box->text().startsWith(QStringLiteral("Voulez-vous vraiment quitter"));
            (quit ? quitQuestions : printQuestions)++;
            const bool yes = !quit && m_printYes;
            box->findChild<QAbstractButton *>(yes ? QStringLiteral("ButtonOui") : QStringLiteral("ButtonNon"))->click();
            return;
        }
        boxes << Box{box->windowTitle(), box->text(), box->icon()};
        box->buttons().first()->click();
    }

    bool m_printYes;
    QTimer m_timer;
};


// Lets the event loop run until nothing is left to do (posted boxes shown and answered).
void settle()
{
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

using TestSupport::pressKey;

void clickOn(QWidget *widget)
{
    QWidget *top = widget->window();
    const QPoint pos = widget->mapTo(top, widget->rect().center());
    QCursor::setPos(top->mapToGlobal(pos));
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, pos);
}

void paste(QWidget *field, const QString &text)
{
    clickOn(field);
    QGuiApplication::clipboard()->setText(text);
    pressKey(Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
}

QWidget *command(Command command)
{
    return mainWindow->commandPicture(command);
}

// Prints the sheet in view through "Imprimer", answering "Oui"; returns the boxes that followed.
QStringList printNow()
{
    BoxAnswerer answerer;
    clickOn(command(Command::Print));
    settle();
    QStringList texts = answerer.texts();
    if (answerer.printQuestions != 1)
        texts.prepend(QStringLiteral("(the print question came %1 times)").arg(answerer.printQuestions));
    return texts;
}

QList<HelpWindow *> helpWindows()
{
    QList<HelpWindow *> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *help = qobject_cast<HelpWindow *>(w); help && help->isVisible())
            windows << help;
    return windows;
}

// The PDF's first page as the paper shows it, rendered by poppler at `dpi`.
QImage renderPdf(const QString &pdf, int dpi)
{
    const QString prefix = pdf + QStringLiteral("-page");
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                              QStringLiteral("-singlefile"), pdf, prefix});
    if (!render.waitForFinished(60000) || render.exitCode() != 0)
        return QImage();
    QImage image(prefix + QStringLiteral(".png"));
    QFile::remove(prefix + QStringLiteral(".png"));
    return image.convertToFormat(QImage::Format_RGB32);
}

QString pdfText(const QString &pdf)
{
    QProcess extract;
    extract.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!extract.waitForFinished(60000) || extract.exitCode() != 0)
        return QString();
    return QString::fromUtf8(extract.readAllStandardOutput());
}

bool havePoppler()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// A label's box on a page rendered at `dpi`, in pixels.
QRect boxOnPage(const ScoreReport &report, const QString &label, int dpi)
{
    const QRectF mm = report.label(label)->geometry().translated(report.page().margins.left(), report.page().margins.top());
    const double scale = dpi / 25.4;
    return QRectF(mm.left() * scale, mm.top() * scale, mm.width() * scale, mm.height() * scale).toAlignedRect();
}

// A Unix socket nobody listens on: a print scheduler that has stopped.
bool makeDeadSocket(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    qstrcpy(address.sun_path, name.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound;
}

// A Unix socket that takes connections and never answers: a print scheduler that hangs. The
// descriptor stays open until the caller closes it.
int makeSilentSocket(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof(address.sun_path))
        return -1;
    qstrcpy(address.sun_path, name.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

const QString kHelpName = QStringLiteral("quilbran.chm");

QString builtHelpFile()
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(kHelpName);
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// The fault table.

class TestFaults : public QObject
{
    Q_OBJECT
public:
    enum class Fault {
        LongNames,
        LongNamesOfWords,
        ControlCharacters,
        RightToLeft,
        Emoji,
        PastedDate,
        PastedExaminationDate,
        OtherButtonOnAnswer,
        HelpMissing,
        HelpEmpty,
        HelpTruncated,
        HelpNotCompiled,
        HelpFromOtherFolder,
        CurrentDirectoryElsewhere,
        PrinterGoneAfterQuestion,
        PrinterRemovedAfterQuestion,
        SchedulerStopped,
        DialogSchedulerStopped,
        DialogSchedulerSilent,
        PrintedTwice,
        AcrossMidnight,
        Locale,
    };
    Q_ENUM(Fault)

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void faults_data();
    void faults();
    void pressOnAnswerAndFocus_data();
    void pressOnAnswerAndFocus();
    void wholeNamesPrinted_data();
    void wholeNamesPrinted();

private:
    // Each case may change the expected data, for what it changes on purpose.
    // `storedSurname`/`storedFirstName`: what the fields keep when it differs from what was pasted.
    void longNames(const QString &surname, const QString &firstName, TestSupport::Snapshot &expected,
                   const QString &storedSurname = QString(), const QString &storedFirstName = QString());
    void pastedDate(const QString &text, TestSupport::Snapshot &expected);
    void pastedExaminationDate(const QString &text);
    void otherButtonOnAnswer();
    void runChild(const QString &function, const QString &mode, const QByteArray &helpContent, bool helpPresent,
                  const QProcessEnvironment &extra = QProcessEnvironment());
    void currentDirectoryElsewhere();
    void printerFails(bool noPrinterAtAll);
    void printedTwice(TestSupport::Snapshot &expected);
    void acrossMidnight(TestSupport::Snapshot &expected);
    void locale(const QLocale &locale, TestSupport::Snapshot &expected);

    QString pdf() const { return m_dir.filePath(QStringLiteral("page.pdf")); }

    QTemporaryDir m_dir;
    UrlSink m_urls;
    int m_printers = 0;
    bool m_skipped = false;
};

// A helper skipping its row: the table test must not go on to its final checks.
#define SKIP_ROW(message) \
    do { \
        m_skipped = true; \
        QSKIP(message); \
    } while (false)

void TestFaults::initTestCase()
{
    TestSupport::quietenPlatform();
    QVERIFY(m_dir.isValid());
    for (const char *scheme : {"mailto", "http", "https"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_urls, "open");
}

void TestFaults::cleanupTestCase()
{
    for (const char *scheme : {"mailto", "http", "https"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    TestSupport::restoreMessages();
}

void TestFaults::init()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    createWindows();
    mainWindow->show();
    mainWindow->activateWindow();
    settle();
    m_printers = 0;
    m_skipped = false;
    TestSupport::printToPdf(pdf(), &m_printers);
}

void TestFaults::cleanup()
{
    ReportForm::setPrinterSource({});
    TestSupport::tearDownWindows();
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void TestFaults::faults_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("text");     // the input of the row, if it has one
    QTest::addColumn<QLocale>("locale");

    const QLocale fr(QLocale::French, QLocale::France);
    auto row = [&fr](const char *name, Fault fault, const QString &text = QString(), const QLocale &locale = QLocale()) {
        QTest::newRow(name) << fault << text << (fault == Fault::Locale ? locale : fr);
    };
    row("names of 10,000 characters", Fault::LongNames);
    row("names of 2,000 words", Fault::LongNamesOfWords);
    row("control characters in the names", Fault::ControlCharacters);
    row("right-to-left text in the names", Fault::RightToLeft);
    row("emoji in the names", Fault::Emoji);
    row("pasted date 1965-05-18", Fault::PastedDate, QStringLiteral("1965-05-18"));
    row("pasted date 18.05.1965", Fault::PastedDate, QStringLiteral("18.05.1965"));
    row("pasted date of letters", Fault::PastedDate, QStringLiteral("dix-huit mai"));
    row("pasted date in Arabic digits", Fault::PastedDate, QStringLiteral("١٨/٠٥/١٩٦٥"));
    row("pasted date with a five-digit year", Fault::PastedDate, QStringLiteral("18/05/19655"));
    row("pasted date 99/99/9999", Fault::PastedDate, QStringLiteral("99/99/9999"));
    row("pasted date without a year", Fault::PastedDate, QStringLiteral("18/05/"));
    row("pasted date of 300 digits", Fault::PastedDate, QString(300, u'7'));
    row("pasted date with a line break", Fault::PastedDate, QStringLiteral("18/05\n/1965"));
    row("pasted into the examination date", Fault::PastedExaminationDate, QStringLiteral("01/01/2000"));
    row("right and middle click on an answer not given", Fault::OtherButtonOnAnswer);
    row("help file missing", Fault::HelpMissing);
    row("help file empty", Fault::HelpEmpty);
    row("help file truncated", Fault::HelpTruncated);
    row("help file not a compiled help file", Fault::HelpNotCompiled);
    row("help file beside the program, started from elsewhere", Fault::HelpFromOtherFolder);
    row("current directory changed while running", Fault::CurrentDirectoryElsewhere);
    row("no printer left after the question", Fault::PrinterGoneAfterQuestion);
    row("default printer removed after the question", Fault::PrinterRemovedAfterQuestion);
    row("print scheduler stopped", Fault::SchedulerStopped);
    row("print dialog, print scheduler stopped", Fault::DialogSchedulerStopped);
    row("print dialog, print scheduler that never answers", Fault::DialogSchedulerSilent);
    row("report printed twice", Fault::PrintedTwice);
    row("examination date across midnight", Fault::AcrossMidnight);
    row("French locale", Fault::Locale, QStringLiteral(","), QLocale(QLocale::French, QLocale::France));
    row("English locale", Fault::Locale, QStringLiteral("."), QLocale(QLocale::English, QLocale::UnitedStates));
    row("German locale", Fault::Locale, QStringLiteral(","), QLocale(QLocale::German, QLocale::Germany));
    row("C locale", Fault::Locale, QStringLiteral("."), QLocale::c());
}

void TestFaults::faults()
{
    QFETCH(Fault, fault);
    QFETCH(QString, text);
    QFETCH(QLocale, locale);

    TestSupport::InvariantMemory memory;
    QCOMPARE(TestSupport::checkInvariants(memory), QString());
    TestSupport::Snapshot expected = TestSupport::takeSnapshot();

    switch (fault) {
    case Fault::LongNames: {
        QString surname;
        for (int i = 0; i < 10000; ++i)
            surname += QChar(u'a' + i % 26);
        longNames(surname, QString(10000, u'é'), expected);
        break;
    }
    case Fault::LongNamesOfWords:
        longNames(QStringLiteral("mot ").repeated(2500), QStringLiteral("Jean Pierre ").repeated(834).left(10000), expected);
        break;
    case Fault::ControlCharacters:
        // A name stays on one line: breaks and tabs become spaces, other control characters go.
        longNames(QStringLiteral("DU\tPONT\nMARTIN\r\x01\x1b\x7f"), QStringLiteral("Jean\u0000Pierre\x08\u200B\u2028fin"),
                  expected, QStringLiteral("DU PONT MARTIN "), QStringLiteral("JeanPierre fin"));
        break;
    case Fault::RightToLeft:
        // The reversing override and the marks go: the name prints as the letters stand.
        longNames(QStringLiteral("\u200Fשלום\u2067 DUPONT\u2069 عبد الله\uFEFF"),
                  QStringLiteral("\u202Eerreip naej\u202C محمد\u2060"), expected,
                  QStringLiteral("שלום DUPONT عبد الله"), QStringLiteral("erreip naej محمد"));
        break;
    case Fault::Emoji:
        longNames(QStringLiteral("😀DUPONT👍🏽"), QStringLiteral("👨‍👩‍👧 Jean 🇫🇷"), expected);
        break;
    case Fault::PastedDate:
        pastedDate(text, expected);
        break;
    case Fault::PastedExaminationDate:
        pastedExaminationDate(text);
        break;
    case Fault::OtherButtonOnAnswer:
        otherButtonOnAnswer();
        break;
    case Fault::HelpMissing:
        runChild(QStringLiteral("helpFile"), QStringLiteral("missing"), QByteArray(), false);
        break;
    case Fault::HelpEmpty:
        runChild(QStringLiteral("helpFile"), QStringLiteral("unreadable"), QByteArray(), true);
        break;
    case Fault::HelpTruncated: {
        QFile built(builtHelpFile());
        if (!built.open(QIODevice::ReadOnly))
            QSKIP("the compiled help file is not beside the test program (is the help component built?)");
        const QByteArray content = built.readAll();
        runChild(QStringLiteral("helpFile"), QStringLiteral("truncated"), content.left(content.size() / 3), true);
        break;
    }
    case Fault::HelpNotCompiled:
        runChild(QStringLiteral("helpFile"), QStringLiteral("unreadable"),
                 QByteArrayLiteral("<html><body>Aide de QUILBRAN</body></html>\n").repeated(40), true);
        break;
    case Fault::HelpFromOtherFolder: {
        QFile built(builtHelpFile());
        if (!built.open(QIODevice::ReadOnly))
            QSKIP("the compiled help file is not beside the test program (is the help component built?)");
        runChild(QStringLiteral("helpFile"), QStringLiteral("good"), built.readAll(), true);
        break;
    }
    case Fault::CurrentDirectoryElsewhere:
        currentDirectoryElsewhere();
        break;
    case Fault::PrinterGoneAfterQuestion:
        printerFails(true);
        break;
    case Fault::PrinterRemovedAfterQuestion:
        printerFails(false);
        break;
    case Fault::SchedulerStopped: {
        const QString socket = m_dir.filePath(QStringLiteral("cups.sock"));
        QFile::remove(socket);
        QVERIFY(makeDeadSocket(socket));
        QProcessEnvironment env;
        env.insert(QStringLiteral("CUPS_SERVER"), socket);
        runChild(QStringLiteral("deadScheduler"), QString(), QByteArray(), false, env);
        break;
    }
    case Fault::DialogSchedulerStopped:
    case Fault::DialogSchedulerSilent: {
        const bool silent = fault == Fault::DialogSchedulerSilent;
        const QString socket = m_dir.filePath(QStringLiteral("cups-dialog.sock"));
        QFile::remove(socket);
        int listening = -1;
        if (silent) {
            listening = makeSilentSocket(socket);
            QVERIFY(listening >= 0);
        } else {
            QVERIFY(makeDeadSocket(socket));
        }
        auto closeSocket = qScopeGuard([listening] {
            if (listening >= 0)
                ::close(listening);
        });
        QProcessEnvironment env;
        env.insert(QStringLiteral("CUPS_SERVER"), socket);
        runChild(QStringLiteral("printDialogScheduler"), silent ? QStringLiteral("silent") : QStringLiteral("stopped"),
                 QByteArray(), false, env);
        break;
    }
    case Fault::PrintedTwice:
        printedTwice(expected);
        break;
    case Fault::AcrossMidnight:
        acrossMidnight(expected);
        break;
    case Fault::Locale:
        QCOMPARE(QString(locale.decimalPoint()), text);
        this->locale(locale, expected);
        break;
    }
    if (QTest::currentTestFailed() || m_skipped)
        return;

    // The program still runs, no box is left open, the data is what it should be.
    settle();
    QVERIFY(mainWindow);
    QVERIFY(mainWindow->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(!TestSupport::quitRequested());
    // Afresh: a row may have set the examination date on purpose.
    TestSupport::InvariantMemory after;
    QCOMPARE(TestSupport::checkInvariants(after), QString());
    const TestSupport::Snapshot now = TestSupport::takeSnapshot();
    QVERIFY2(now == expected, qPrintable(QStringLiteral("\n   now:      %1\n   expected: %2").arg(now.describe(), expected.describe())));
    QVERIFY(m_urls.opened.isEmpty());
}

void TestFaults::longNames(const QString &surname, const QString &firstName, TestSupport::Snapshot &expected,
                           const QString &storedSurname, const QString &storedFirstName)
{
    const QString keptSurname = (storedSurname.isNull() ? surname : storedSurname).toUpper();
    const QString keptFirstName = storedFirstName.isNull() ? firstName : storedFirstName;
    if (!havePoppler())
        SKIP_ROW("pdftoppm and pdftotext (poppler-utils) are needed to look at the printed page");
    // The page with empty names first: everything the names add must fall inside their boxes.
    mainWindow->surnameEdit()->clear();
    mainWindow->firstNameEdit()->clear();
    QCOMPARE(printNow(), QStringList());
    constexpr int kDpi = 150;
    const QImage blank = renderPdf(pdf(), kDpi);
    QVERIFY(!blank.isNull());

    {
        BoxAnswerer answerer;
        paste(mainWindow->surnameEdit(), surname);
        paste(mainWindow->firstNameEdit(), firstName);
        settle();
        QCOMPARE(answerer.texts(), QStringList());
    }
    // Nothing is cut off on the way in; the surname is in capitals.
    QCOMPARE(mainWindow->surnameEdit()->text(), keptSurname);
    QCOMPARE(mainWindow->firstNameEdit()->text(), keptFirstName);
    expected.identification[0] = keptSurname;
    expected.identification[1] = keptFirstName;
    // The window paints them.
    QVERIFY(!mainWindow->grab().isNull());

    QCOMPARE(printNow(), QStringList());
    const ScoreReport &report = *reportWindow(0);
    QCOMPARE(report.label(QStringLiteral("QRLabel2"))->caption(), keptSurname);
    QCOMPARE(report.label(QStringLiteral("QRLabel3"))->caption(), keptFirstName);
    const QImage page = renderPdf(pdf(), kDpi);
    QCOMPARE(page.size(), blank.size());
    // QUILBRAN_FAULTS_PAGES=<folder> keeps the printed pages, to look at them.
    if (const QString keep = qEnvironmentVariable("QUILBRAN_FAULTS_PAGES"); !keep.isEmpty())
        page.save(QDir(keep).filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_') + QStringLiteral(".png")));

    // Anti-aliasing may touch the pixel next to a box's edge; nothing may reach further.
    const QRect surnameBox = boxOnPage(report, QStringLiteral("QRLabel2"), kDpi).adjusted(-1, -1, 1, 1);
    const QRect firstNameBox = boxOnPage(report, QStringLiteral("QRLabel3"), kDpi).adjusted(-1, -1, 1, 1);
    int inside = 0;
    QList<QPoint> outside;
    for (int y = 0; y < page.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(page.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(blank.constScanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            if (a[x] == b[x])
                continue;
            if (surnameBox.contains(x, y) || firstNameBox.contains(x, y))
                ++inside;
            else if (outside.size() < 5)
                outside << QPoint(x, y);
        }
    }
    QVERIFY2(outside.isEmpty(), qPrintable(QStringLiteral("drawn outside the boxes %1 and %2, e.g. at (%3,%4)")
                                               .arg(QStringLiteral("%1,%2 %3x%4").arg(surnameBox.x()).arg(surnameBox.y()).arg(surnameBox.width()).arg(surnameBox.height()),
                                                    QStringLiteral("%1,%2 %3x%4").arg(firstNameBox.x()).arg(firstNameBox.y()).arg(firstNameBox.width()).arg(firstNameBox.height()))
                                               .arg(outside.value(0).x())
                                               .arg(outside.value(0).y())));
    QVERIFY2(inside > 20, "the names did not reach the page");
}

void TestFaults::pastedDate(const QString &text, TestSupport::Snapshot &expected)
{
    MaskedDateEdit *field = mainWindow->birthDateEdit();
    const QString before = field->maskedText();
    BoxAnswerer answerer;
    // The usual gesture: into the field, select everything, paste over it.
    clickOn(field);
    pressKey(Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier);
    QGuiApplication::clipboard()->setText(text);
    pressKey(Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    QVERIFY2(TestSupport::wellFormedDate(field->maskedText()), qPrintable(field->maskedText()));
    // Leaving the field: an incomplete year keeps the focus there and says so; Escape gives back
    // the date it had.
    pressKey(Qt::Key_Tab, QStringLiteral("\t"));
    settle();
    if (!answerer.boxes.isEmpty() && field->isYearComplete() && answerer.boxes.first().icon == QMessageBox::Warning) {
        // A complete date no patient's age comes from (over 120): it stays as pasted, a warning
        // says so and no answer changes.
        QCOMPARE(answerer.boxes.size(), 1);
        QCOMPARE(answerer.boxes.first().icon, QMessageBox::Warning);
        QVERIFY2(answerer.texts().first().contains(QStringLiteral("corrigez la date de naissance")),
                 qPrintable(answerer.texts().first()));
        expected.identification[2] = field->maskedText();
    } else if (!answerer.boxes.isEmpty()) {
        // An incomplete year, a day the calendar lacks or a birth after the examination: refused
        // on leaving the field.
        const QString expectedText = !field->isYearComplete() ? MaskedDateEdit::kInvalidEntryText
                                                              : field->contentProblem();
        QVERIFY(!expectedText.isEmpty());
        QCOMPARE(answerer.texts(), QStringList{expectedText});
        QCOMPARE(answerer.boxes.first().title, Application::title());
        QCOMPARE(answerer.boxes.first().icon, QMessageBox::Critical);
        QCOMPARE(mainWindow->focusWidget(), field);
        pressKey(Qt::Key_Escape, QStringLiteral("\x1b"));
        QCOMPARE(field->maskedText(), before);
        pressKey(Qt::Key_Tab, QStringLiteral("\t"));
        settle();
        QCOMPARE(answerer.boxes.size(), 1);
    } else if (field->maskedText() != before) {
        // Taken: whatever fitted the mask, with a complete year.
        QVERIFY2(field->isYearComplete(), qPrintable(field->maskedText()));
        expected.identification[2] = field->maskedText();
    }
    QVERIFY(mainWindow->focusWidget() != field);
}

void TestFaults::pastedExaminationDate(const QString &text)
{
    MaskedDateEdit *field = mainWindow->examinationDateEdit();
    const QString before = field->maskedText();
    BoxAnswerer answerer;
    // Reached with Tab (a click only starts a drag), then pasted into, typed into, cut from.
    clickOn(mainWindow->birthDateEdit());
    pressKey(Qt::Key_Tab, QStringLiteral("\t"));
    QCOMPARE(mainWindow->focusWidget(), field);
    QGuiApplication::clipboard()->setText(text);
    pressKey(Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    pressKey(Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier);
    pressKey(Qt::Key_X, QStringLiteral("\x18"), Qt::ControlModifier);
    pressKey(Qt::Key_Delete, QStringLiteral("\x7f"));
    pressKey(Qt::Key_1, QStringLiteral("1"));
    clickOn(field);
    settle();
    QCOMPARE(field->maskedText(), before);
    QCOMPARE(answerer.texts(), QStringList());
}

void TestFaults::otherButtonOnAnswer()
{
    // Only a left click answers. The right button asks the quit question (answered "Non"), the
    // middle one does nothing; neither may move the item's tab stop off its checked button.
    ScoreSheet *sheet = mainWindow->sheet(0);
    QRadioButton *yes = sheet->yesButton(1);
    QVERIFY(sheet->noButton(1)->isChecked());
    BoxAnswerer answerer;
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        const QPoint pos = yes->mapTo(mainWindow, yes->rect().center());
        QCursor::setPos(mainWindow->mapToGlobal(pos));
        QTest::mouseClick(mainWindow->windowHandle(), button, Qt::NoModifier, pos);
        settle();
    }
    QCOMPARE(answerer.quitQuestions, 1);
    QVERIFY(!yes->isChecked());
    QVERIFY(sheet->noButton(1)->isChecked());
    TestSupport::InvariantMemory memory;
    QCOMPARE(TestSupport::checkInvariants(memory), QString());
}

void TestFaults::wholeNamesPrinted_data()
{
    QTest::addColumn<QString>("surname");   // typed
    QTest::addColumn<QString>("firstName"); // typed
    QTest::addColumn<bool>("smaller");      // printed below the label's size
    QTest::newRow("short names, full size") << "DUPONT" << "Marie" << false;
    QTest::newRow("double-barrelled surname") << "GIRAUD-VAN DER BERGHE" << "Jean-Baptiste" << true;
    QTest::newRow("long noble surname") << "DE LA ROCHEFOUCAULD-MONTMORENCY" << "Anne" << true;
    QTest::newRow("long first names") << "MARTIN" << "Marie-Christine Anne-Sophie" << true;
}

// A realistic long name is printed whole, in a smaller size of the same face inside its box.
void TestFaults::wholeNamesPrinted()
{
    QFETCH(QString, surname);
    QFETCH(QString, firstName);
    QFETCH(bool, smaller);
    if (!havePoppler())
        QSKIP("pdftotext (poppler-utils) is needed to read the printed page");
    for (FlatEdit *edit : {mainWindow->surnameEdit(), mainWindow->firstNameEdit()}) {
        clickOn(edit);
        pressKey(Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier);
        pressKey(Qt::Key_Delete, QStringLiteral("\x7f"));
        QTest::keyClicks(edit, edit == mainWindow->surnameEdit() ? surname : firstName);
    }
    QCOMPARE(mainWindow->surnameEdit()->text(), surname);
    QCOMPARE(printNow(), QStringList());
    const QString text = pdfText(pdf());
    QVERIFY2(text.contains(surname), qPrintable(text));
    QVERIFY2(text.contains(firstName), qPrintable(text));
    // The size each name box prints at, on a page of 600 dpi.
    const ScoreReport &report = *reportWindow(0);
    QImage device(10, 10, QImage::Format_RGB32);
    device.setDotsPerMeterX(int(600 / 0.0254));
    device.setDotsPerMeterY(int(600 / 0.0254));
    bool shrunk = false;
    for (const char *name : {"QRLabel2", "QRLabel3"}) {
        const ReportLabel *label = report.label(QString::fromLatin1(name));
        const double size = label->fittedPointSize(QRectF(QPointF(0, 0), label->geometry().size() * (600 / 25.4)), &device);
        QVERIFY(size <= label->pointSize && size >= label->pointSize / 2);
        shrunk = shrunk || size < label->pointSize;
    }
    QCOMPARE(shrunk, smaller);
}

void TestFaults::pressOnAnswerAndFocus_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QString>("field");      // where the caret is before the press
    QTest::addColumn<bool>("unfinishedYear"); // the date of birth was edited and lacks a year digit
    QTest::addColumn<int>("quitQuestions");
    QTest::addColumn<QStringList>("boxes");  // every other box, in order
    QTest::addColumn<bool>("focusOnAnswer");
    QTest::addColumn<bool>("answered");

    const QStringList none;
    const QStringList dateError{MaskedDateEdit::kInvalidEntryText};
    QTest::newRow("right, caret in the surname") << Qt::RightButton << "EditNOM" << false << 1 << none << false << false;
    QTest::newRow("middle, caret in the surname") << Qt::MiddleButton << "EditNOM" << false << 0 << none << false << false;
    QTest::newRow("right, unfinished year") << Qt::RightButton << "EditNAISSANCE" << true << 1 << none << false << false;
    QTest::newRow("middle, unfinished year") << Qt::MiddleButton << "EditNAISSANCE" << true << 0 << none << false << false;
    QTest::newRow("left, caret in the surname") << Qt::LeftButton << "EditNOM" << false << 0 << none << true << true;
    QTest::newRow("left, unfinished year") << Qt::LeftButton << "EditNAISSANCE" << true << 0 << dateError << false << false;
}

// Only a left press takes the focus to an answer button. A right press asks the quit question and a
// middle one does nothing, and neither moves the caret out of the field being typed in: a Space typed
// next goes to that field, not to the answer, and an unfinished date of birth is not checked.
void TestFaults::pressOnAnswerAndFocus()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QString, field);
    QFETCH(bool, unfinishedYear);
    QFETCH(int, quitQuestions);
    QFETCH(QStringList, boxes);
    QFETCH(bool, focusOnAnswer);
    QFETCH(bool, answered);

    auto *edit = mainWindow->findChild<FlatEdit *>(field);
    QVERIFY(edit);
    clickOn(edit);
    if (unfinishedYear) {
        pressKey(Qt::Key_End);
        pressKey(Qt::Key_Backspace, QStringLiteral("\b"));
        QCOMPARE(mainWindow->birthDateEdit()->maskedText(), QStringLiteral("18/05/196 "));
    }
    QCOMPARE(QApplication::focusWidget(), edit);
    const QString typed = edit->text();

    ScoreSheet *sheet = mainWindow->sheet(0);
    QRadioButton *yes = sheet->yesButton(1);
    QVERIFY(sheet->noButton(1)->isChecked());
    BoxAnswerer answerer;
    const QPoint pos = yes->mapTo(mainWindow, yes->rect().center());
    QCursor::setPos(mainWindow->mapToGlobal(pos));
    QTest::mouseClick(mainWindow->windowHandle(), button, Qt::NoModifier, pos);
    settle();
    // The window manager gives the window back its activation once a box has closed.
    mainWindow->activateWindow();
    settle();
    QCOMPARE(answerer.quitQuestions, quitQuestions);
    QCOMPARE(answerer.texts(), boxes);
    QCOMPARE(mainWindow->focusWidget(), focusOnAnswer ? static_cast<QWidget *>(yes) : edit);
    QCOMPARE(yes->isChecked(), answered);

    // A Space next: into the field that kept the caret (refused by a date field), or on the answer.
    pressKey(Qt::Key_Space, QStringLiteral(" "));
    settle();
    QCOMPARE(yes->isChecked(), answered);
    QCOMPARE(sheet->noButton(1)->isChecked(), !answered);
    if (!focusOnAnswer && !unfinishedYear)
        QCOMPARE(edit->text().size(), typed.size() + 1);
    if (unfinishedYear)
        QCOMPARE(edit->text(), typed);
    if (unfinishedYear) {
        // The year is still to finish; Escape gives the date back.
        pressKey(Qt::Key_Escape, QStringLiteral("\x1b"));
        QCOMPARE(mainWindow->birthDateEdit()->maskedText(), QStringLiteral("18/05/1965"));
    }
    TestSupport::InvariantMemory memory;
    QCOMPARE(TestSupport::checkInvariants(memory), QString());
}

// Runs a copy of this program from a folder of its own, with `helpContent` beside it as the help
// file (or none), from yet another current directory.
void TestFaults::runChild(const QString &function, const QString &mode, const QByteArray &helpContent,
                          bool helpPresent, const QProcessEnvironment &extra)
{
    QTemporaryDir folder(m_dir.filePath(QStringLiteral("child-XXXXXX")));
    QTemporaryDir elsewhere(m_dir.filePath(QStringLiteral("cwd-XXXXXX")));
    QVERIFY(folder.isValid() && elsewhere.isValid());
    const QString exe = folder.filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), exe));
    QVERIFY(QFile::setPermissions(exe, QFile::permissions(QCoreApplication::applicationFilePath())));
    if (helpPresent) {
        QFile help(folder.filePath(kHelpName));
        QVERIFY(help.open(QIODevice::WriteOnly));
        QCOMPARE(help.write(helpContent), qint64(helpContent.size()));
    }

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUILBRAN_FAULTS_CHILD"), mode.isEmpty() ? QStringLiteral("1") : mode);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const QString &key : extra.keys())
        env.insert(key, extra.value(key));
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(elsewhere.path());
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(exe, {function});
    QVERIFY(child.waitForStarted());
    const bool finished = child.waitForFinished(120000);
    const QString output = QString::fromLocal8Bit(child.readAll());
    if (!finished)
        child.kill();
    QVERIFY2(finished, qPrintable(QStringLiteral("the child did not end:\n") + output));
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             qPrintable(QStringLiteral("the child failed (exit %1):\n%2").arg(child.exitCode()).arg(output)));
    QVERIFY2(output.contains(QStringLiteral("PASS   : TestFaultsChild::%1()").arg(function)), qPrintable(output));
}

void TestFaults::currentDirectoryElsewhere()
{
    // F1 and "Aide" both look beside the executable only: a help file of the same name in the
    // current directory is never opened, and neither command says anything about it.
    if (!QFileInfo::exists(builtHelpFile()))
        SKIP_ROW("the compiled help file is not beside the test program (is the help component built?)");
    QTemporaryDir elsewhere(m_dir.filePath(QStringLiteral("cwd-XXXXXX")));
    QVERIFY(elsewhere.isValid());
    {
        QFile bad(elsewhere.filePath(kHelpName));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("ceci n'est pas un fichier d'aide compilé\n");
    }
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    auto restore = qScopeGuard([&previous] { QDir::setCurrent(previous); });

    BoxAnswerer answerer;
    pressKey(Qt::Key_F1);
    settle();
    QCOMPARE(answerer.texts(), QStringList());
    QCOMPARE(helpWindows().size(), 1);
    QCOMPARE(QFileInfo(helpWindows().first()->filePath()).canonicalFilePath(),
             QFileInfo(builtHelpFile()).canonicalFilePath());

    clickOn(command(Command::Help));
    settle();
    QCOMPARE(answerer.texts(), QStringList());
    QCOMPARE(helpWindows().size(), 1);
    QCOMPARE(QFileInfo(helpWindows().first()->filePath()).canonicalFilePath(),
             QFileInfo(builtHelpFile()).canonicalFilePath());
    for (HelpWindow *w : helpWindows())
        w->close();
}

void TestFaults::printerFails(bool noPrinterAtAll)
{
    // The printer is looked for after the question has been answered: it may be gone by then.
    if (!noPrinterAtAll)
        QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    ReportForm::setPrinterSource([this, noPrinterAtAll]() -> std::unique_ptr<QPrinter> {
        ++m_printers;
        if (noPrinterAtAll)
            return nullptr;
        // A printer that is gone by the time the job starts. (A made-up queue name would not do: with a
        // print scheduler running, Qt quietly sends a job for an unknown queue to the default one.)
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QStringLiteral("/nonexistent-quilbran-printer/page.pdf"));
        return printer;
    });
    const QStringList messages = printNow();
    QCOMPARE(m_printers, 1);
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(QStringLiteral("n'a pas été imprimée")), qPrintable(messages.first()));
    // The report was filled in all the same, and the next print, on a printer that works, prints.
    QCOMPARE(reportWindow(0)->label(QStringLiteral("QRLabel2"))->caption(), mainWindow->surnameEdit()->text());
    QFile::remove(pdf());
    TestSupport::printToPdf(pdf(), &m_printers);
    QCOMPARE(printNow(), QStringList());
    QVERIFY(QFileInfo(pdf()).size() > 0);
}

void TestFaults::printedTwice(TestSupport::Snapshot &expected)
{
    if (!havePoppler())
        SKIP_ROW("pdftoppm (poppler-utils) is needed to look at the printed page");
    mainWindow->action(Command::Next)->trigger();
    mainWindow->action(Command::Next)->trigger();  // Shireman: real numbers on the page
    const QString first = m_dir.filePath(QStringLiteral("first.pdf"));
    const QString second = m_dir.filePath(QStringLiteral("second.pdf"));
    expected = TestSupport::takeSnapshot();
    TestSupport::printToPdf(first);
    QCOMPARE(printNow(), QStringList());
    TestSupport::printToPdf(second);
    QCOMPARE(printNow(), QStringList());
    const QImage a = renderPdf(first, 100);
    const QImage b = renderPdf(second, 100);
    QVERIFY(!a.isNull());
    QVERIFY(a == b);
    QCOMPARE(pdfText(first), pdfText(second));
}

void TestFaults::acrossMidnight(TestSupport::Snapshot &expected)
{
    // The examination date is today's: past midnight the first command takes the new day, and so
    // does "Nouveau". The clock is the test's, so the day passes without waiting.
    QDate today = QDate::currentDate();
    Clock::setTodaySource([&today] { return today; });
    auto restoreClock = qScopeGuard([] { Clock::setTodaySource({}); });
    const QString started = mainWindow->examinationDateEdit()->maskedText();
    QCOMPARE(started, today.toString(QStringLiteral("dd/MM/yyyy")));

    // Midnight passes: nothing changes until a command runs.
    today = today.addDays(1);
    settle();
    QCOMPARE(mainWindow->examinationDateEdit()->maskedText(), started);
    mainWindow->action(Command::Next)->trigger();
    const QString nextDay = today.toString(QStringLiteral("dd/MM/yyyy"));
    QCOMPARE(mainWindow->examinationDateEdit()->maskedText(), nextDay);
    QCOMPARE(mainWindow->examinationDate(), today);
    QCOMPARE(printNow(), QStringList());
    QCOMPARE(mainWindow->reportOfPage(1)->label(QStringLiteral("QRLabel5"))->caption(), nextDay);
    mainWindow->action(Command::Previous)->trigger();

    // Another midnight: "Nouveau" dates the new assessment that day.
    today = today.addDays(1);
    mainWindow->action(Command::New)->trigger();
    QCOMPARE(mainWindow->examinationDateEdit()->maskedText(), today.toString(QStringLiteral("dd/MM/yyyy")));
    expected = TestSupport::takeSnapshot();
}

void TestFaults::locale(const QLocale &locale, TestSupport::Snapshot &expected)
{
    const QChar separator = locale.decimalPoint().at(0);
    auto number = [separator](const char *whole, const char *fraction) {
        return QString::fromLatin1(whole) + separator + QString::fromLatin1(fraction);
    };
    // The program reads the user's settings at start: start it again under this locale.
    TestSupport::tearDownWindows();
    QLocale::setDefault(locale);
    const QDate before = QDate::currentDate();
    createWindows();
    const QDate after = QDate::currentDate();
    mainWindow->show();
    settle();
    TestSupport::printToPdf(pdf(), &m_printers);

    // The examination date fills the day/month/year mask whatever the locale's own short format.
    const QString examination = mainWindow->examinationDateEdit()->maskedText();
    QVERIFY2(examination == before.toString(QStringLiteral("dd/MM/yyyy"))
                 || examination == after.toString(QStringLiteral("dd/MM/yyyy")),
             qPrintable(examination));

    // Chart marks: at most two decimals, the locale's separator.
    const BarSeries &series = *mainWindow->chartSeries();
    QCOMPARE(series.point(1).value, 1.88);
    QCOMPARE(ChartModel::formatMark(series.point(1).value), number("1", "88"));
    QCOMPARE(ChartModel::formatMark(series.point(0).value), QStringLiteral("2"));

    // The Shireman report prints reals with the locale's separator, on the label and on the page.
    mainWindow->action(Command::Next)->trigger();
    mainWindow->action(Command::Next)->trigger();
    expected = TestSupport::takeSnapshot();
    QCOMPARE(printNow(), QStringList());
    const ScoreReport &report = *reportWindow(2);
    QCOMPARE(report.label(QStringLiteral("QRLabel12"))->caption(), number("0", "71"));
    QCOMPARE(report.label(QStringLiteral("QRLabel45"))->caption(), number("0", "58"));
    QCOMPARE(report.label(QStringLiteral("QRLabel8"))->caption(), number("1", "29"));
    QCOMPARE(report.label(QStringLiteral("QRLabel5"))->caption(), examination);
    if (havePoppler()) {
        const QString page = pdfText(pdf());
        for (const QString &value : {number("0", "71"), number("1", "29")})
            QVERIFY2(page.contains(value), qPrintable(value + QStringLiteral(" not on the page:\n") + page));
        QVERIFY2(page.contains(examination), qPrintable(page));
    }
    // The chart paints its marks in this locale too.
    QVERIFY(!mainWindow->chart()->grab().isNull());
}

// ---------------------------------------------------------------------------------------------------
// What a child process does: one case in a folder of its own.

class TestFaultsChild : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void helpFile();
    void deadScheduler();
    void printDialogScheduler();
};

void TestFaultsChild::init()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    createWindows();
    mainWindow->show();
    mainWindow->activateWindow();
    settle();
}

void TestFaultsChild::cleanup()
{
    ReportForm::setPrinterSource({});
    TestSupport::tearDownWindows();
}

void TestFaultsChild::helpFile()
{
    const QString mode = qEnvironmentVariable("QUILBRAN_FAULTS_CHILD");
    QVERIFY(mainWindow->helpLauncher());
    const QString besideMe = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(kHelpName);
    QCOMPARE(QFileInfo(mainWindow->helpLauncher()->installedPath()).absoluteFilePath(), besideMe);
    QVERIFY(QDir::currentPath() != QCoreApplication::applicationDirPath());

    TestSupport::InvariantMemory memory;
    QCOMPARE(TestSupport::checkInvariants(memory), QString());
    const TestSupport::Snapshot before = TestSupport::takeSnapshot();
    BoxAnswerer answerer;

    // F1 asks for the file beside the executable; "Aide" for the bare name, which is not in the
    // current directory and so is found (or not) beside the executable too.
    pressKey(Qt::Key_F1);
    settle();
    const int afterF1 = int(answerer.boxes.size());
    clickOn(mainWindow->commandPicture(Command::Help));
    settle();

    if (mode == QLatin1String("truncated") && !helpWindows().isEmpty()) {
        // A viewer that opens a damaged file must say so in its topic pane, in French; it must not
        // show what chmlib makes of the missing bytes.
        QCOMPARE(answerer.texts(), QStringList());
        const QString shown = helpWindows().first()->browser()->toPlainText();
        QVERIFY2(!shown.contains(QChar(0)) && !shown.contains(QChar::ReplacementCharacter),
                 qPrintable(QStringLiteral("the topic pane shows the file's missing bytes: %1 characters, %2 of them NUL")
                                .arg(shown.size())
                                .arg(shown.count(QChar(0)))));
        QVERIFY2(shown.contains(QStringLiteral("rubrique"), Qt::CaseInsensitive)
                     || shown.contains(QStringLiteral("fichier d'aide"), Qt::CaseInsensitive),
                 qPrintable(shown.left(200)));
    } else if (mode == QLatin1String("good")) {
        QCOMPARE(answerer.texts(), QStringList());
        QCOMPARE(helpWindows().size(), 1);
        QCOMPARE(QFileInfo(helpWindows().first()->filePath()).canonicalFilePath(), QFileInfo(besideMe).canonicalFilePath());
        QCOMPARE(helpWindows().first()->currentTab(), int(HelpWindow::IndexTab));
    } else {
        QCOMPARE(helpWindows().size(), 0);
        QCOMPARE(afterF1, 1);
        QCOMPARE(answerer.boxes.size(), 2);
        for (const BoxAnswerer::Box &box : std::as_const(answerer.boxes)) {
            QCOMPARE(box.title, Application::title());
            QVERIFY2(box.text.startsWith(QStringLiteral("Le fichier d'aide")), qPrintable(box.text));
            const QString why = mode == QLatin1String("missing") ? QStringLiteral("introuvable")
                                                                 : QStringLiteral("ne peut pas être ouvert");
            // "truncated" ends here when the viewer refuses the file as it refuses an empty one.
            QVERIFY2(box.text.contains(why), qPrintable(box.text));
        }
    }
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(TestSupport::checkInvariants(memory), QString());
    QVERIFY(TestSupport::takeSnapshot() == before);
    // The program goes on: the next command works.
    mainWindow->action(Command::Next)->trigger();
    QCOMPARE(mainWindow->pageIndex(), 1);
    QVERIFY(!TestSupport::quitRequested());
}

void TestFaultsChild::deadScheduler()
{
    QVERIFY(!qEnvironmentVariable("CUPS_SERVER").isEmpty());
    TestSupport::InvariantMemory memory;
    const TestSupport::Snapshot before = TestSupport::takeSnapshot();
    // The real printer lookup, through a scheduler that does not answer.
    ReportForm::setPrinterSource({});
    const QStringList messages = printNow();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(QStringLiteral("n'a pas été imprimée")), qPrintable(messages.first()));
    // It says what is wrong: the print service, not a missing printer.
    QVERIFY2(messages.first().contains(QStringLiteral("le service d'impression ne répond pas")), qPrintable(messages.first()));
    QCOMPARE(reportWindow(0)->label(QStringLiteral("QRLabel8"))->caption(), QStringLiteral("2"));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(TestSupport::checkInvariants(memory), QString());
    QVERIFY(TestSupport::takeSnapshot() == before);
    QVERIFY(!TestSupport::quitRequested());
}

// "Imprimer…" (Ctrl+Maj+P) through a scheduler that has stopped or never answers: the same bounded
// wait as "Imprimer", off the window's thread, and the same words; the dialog never comes up.
void TestFaultsChild::printDialogScheduler()
{
    const bool silent = qEnvironmentVariable("QUILBRAN_FAULTS_CHILD") == QLatin1String("silent");
    ReportForm::setPrinterSource({});
    int dialogs = 0;
    ExportDialogs::setPrinterChoiceProvider([&dialogs](QWidget *, QPrinter &) {
        ++dialogs;
        return false;
    });
    // The window keeps painting while the service is waited on.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(50);
    BoxAnswerer answerer;
    QElapsedTimer clock;
    clock.start();
    mainWindow->action(Command::PrintWithDialog)->trigger();
    settle();
    const qint64 elapsed = clock.elapsed();
    ExportDialogs::setPrinterChoiceProvider({});
    QCOMPARE(dialogs, 0);
    const QStringList texts = answerer.texts();
    QCOMPARE(texts.size(), 1);
    QVERIFY2(texts.first().contains(QStringLiteral("n'a pas été imprimée")), qPrintable(texts.first()));
    QVERIFY2(texts.first().contains(QStringLiteral("le service d'impression ne répond pas")), qPrintable(texts.first()));
    QCOMPARE(texts.first().contains(QStringLiteral("n'est pas en marche")), !silent);
    // A few seconds, not the minutes the print system's own look-up takes.
    QVERIFY2(elapsed < 30000, qPrintable(QString::number(elapsed)));
    if (silent)
        QVERIFY2(ticks > 10, qPrintable(QString::number(ticks)));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(!TestSupport::quitRequested());
}

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QTEST_SET_MAIN_SOURCE_PATH
    if (qEnvironmentVariableIsSet("QUILBRAN_FAULTS_CHILD")) {
        TestFaultsChild child;
        return QTest::qExec(&child, argc, argv);
    }
    TestFaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_faults.moc"
