#include "socketrelay.h"

#include "app/globalwindows.h"
#include "widgets/exportdialogs.h"
#include "widgets/flatedit.h"
#include "widgets/maskeddateedit.h"
#include "report/printcommand.h"
#include "scores/summary.h"
#include "ui/main/mainwindow.h"
#include "ui/main/scoresheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <csignal>

using namespace Quilbran;

// Prints each sheet's report through a real print scheduler (the private one scripts/test
// starts, reached through CUPS_SERVER) and reads back the document the queue kept.
class TestPrint : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void print_data();
    void print();
    void refusedJobSaysWhy();
    void queueDefaultsGiveWay();
    void serviceFaults_data();
    void serviceFaults();

    void savedPdfIsThePrintedPage_data();
    void savedPdfIsThePrintedPage();
    void printDialogPrintsOrNot();
public:
    enum class Service { NoQueue, NotRunning, DefaultGone, NeverAnswers, CutWhileSending, ReplyCutShort, Slow,
                         AsksPassword, Paused, HoldsJobs, NoTemporaryFolder };
    Q_ENUM(Service)

private:
    QStringList printAnswering();
    void waitForNewJob(const QStringList &before, QString &found) { waitForNewJob(m_kept, before, found); }
    static void waitForNewJob(const QDir &kept, const QStringList &before, QString &found);
    static QString run(const QString &program, const QStringList &args);

    QDir m_kept;
    QString m_queue;
    QTemporaryDir m_dir;
    QDir m_otherKept;  // what the test's own queues keep
};

namespace {
// The test's own queues on the private scheduler: one whose defaults are two copies, landscape and
// both sides, one that asks for a password before it takes a job.
const QString kDefaultsQueue = QStringLiteral("quilbran-defaults");
const QString kPasswordQueue = QStringLiteral("quilbran-password");
} // namespace

namespace {

// Answers the confirmation with "Oui" and any other box with its button, keeping their texts.
// Once the question is answered and until the next box, it asks the main window to repaint and
// counts the paints that come, and counts any question box still on screen.
class ModalDriver : public QObject
{
public:
    ModalDriver()
    {
        mainWindow->installEventFilter(this);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (m_answered && !QApplication::activeModalWidget()) {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (w->objectName() == QLatin1String("ConfirmationBox") && w->isVisible())
                        ++staleQuestions;
                mainWindow->update();
            }
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            if (box->objectName() == QLatin1String("ConfirmationBox")) {
                box->findChild<QAbstractButton *>(QStringLiteral("ButtonOui"))->click();
                m_answered = true;
            } else {
                messages << box->text();
                details << box->detailedText();
                icons << box->icon();
                box->buttons().first()->click();
            }
        });
        m_timer.start(0);
    }
    ~ModalDriver() override { mainWindow->removeEventFilter(this); }

    QStringList messages;
    QStringList details;
    QList<QMessageBox::Icon> icons;
    int paintsWhileWaiting = 0;
    int staleQuestions = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == mainWindow && event->type() == QEvent::Paint && m_answered && !QApplication::activeModalWidget())
            ++paintsWhileWaiting;
        return false;
    }

private:
    QTimer m_timer;
    bool m_answered = false;
};

// Sets an environment variable for a while, or unsets it for an empty value.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const QString &value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value.toLocal8Bit());
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};


// Shows `page` and runs its evaluation handler, as the page commands do.
void showSheet(int page)
{
    mainWindow->notebook()->setCurrentIndex(page);
    mainWindow->evaluatePage(page);
}

} // namespace

QString TestPrint::run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

void TestPrint::initTestCase()
{
    const QString kept = qEnvironmentVariable("QUILBRAN_CUPS_KEPT");
    m_queue = qEnvironmentVariable("QUILBRAN_CUPS_QUEUE");
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || kept.isEmpty() || m_queue.isEmpty())
        QSKIP("the private print scheduler is not running (scripts/test starts it)");
    m_kept.setPath(kept);
    QVERIFY(m_kept.exists());
    QCOMPARE(QPrinterInfo::defaultPrinterName(), m_queue);
    run(QStringLiteral("cupsenable"), {m_queue});
    run(QStringLiteral("cupsaccept"), {m_queue});

    QVERIFY(m_dir.isValid());
    m_otherKept.setPath(m_kept.filePath(QStringLiteral("other-queues")));
    QVERIFY(m_kept.mkpath(m_otherKept.path()));
    const QString device = QStringLiteral("keep:") + m_otherKept.path();
    run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), kDefaultsQueue, QStringLiteral("-E"), QStringLiteral("-v"), device,
                                    QStringLiteral("-o"), QStringLiteral("copies=2"), QStringLiteral("-o"),
                                    QStringLiteral("orientation-requested=4"), QStringLiteral("-o"),
                                    QStringLiteral("sides=two-sided-long-edge")});
    run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), kPasswordQueue, QStringLiteral("-E"), QStringLiteral("-v"), device,
                                    QStringLiteral("-o"), QStringLiteral("printer-op-policy=password")});
    QVERIFY(run(QStringLiteral("lpstat"), {QStringLiteral("-p")}).contains(kDefaultsQueue));
    QVERIFY(run(QStringLiteral("lpstat"), {QStringLiteral("-p")}).contains(kPasswordQueue));

    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    createWindows();
    mainWindow->show();
    mainWindow->surnameEdit()->setText(QStringLiteral("DURAND"));
    mainWindow->firstNameEdit()->setText(QStringLiteral("Paul"));
    mainWindow->birthDateEdit()->setMaskedText(QStringLiteral("07/02/1938"));
    mainWindow->examinationDateEdit()->setMaskedText(QStringLiteral("15/06/2026"));
}

void TestPrint::cleanupTestCase()
{
    destroyWindows();
    if (!m_queue.isEmpty()) {
        for (const QString &queue : {kDefaultsQueue, kPasswordQueue})
            run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue});
    }
}

QStringList TestPrint::printAnswering()
{
    ModalDriver driver;
    mainWindow->action(Command::Print)->trigger();
    return driver.messages;
}

void TestPrint::waitForNewJob(const QDir &kept, const QStringList &before, QString &found)
{
    found.clear();
    auto newJob = [&] {
        for (const QString &name : kept.entryList({QStringLiteral("job-*.pdf")}, QDir::Files)) {
            if (!before.contains(name)) {
                found = kept.filePath(name);
                return true;
            }
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(newJob(), 30000);
}

void TestPrint::print_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("rows");  // "caption|value" as the page must show them side by side
    QTest::addColumn<QList<int>>("yesRows"); // rows answered "oui" before printing, beside the start answers

    QTest::newRow("HAS-BLED") << 0
                              << QStringList{"Score HAS BLED|2", "Hypertension artérielle|1",
                                             "Dysfonction rénale|0", "Prise de boissons alcoolisées|1",
                                             "Prise d' antiagrégants ou d' antiinflammatoires|0"}
                              << QList<int>{};
    QTest::newRow("HEMORR2HAGES") << 1
                                  << QStringList{"Score HEMORR2HAGES|2", "Prise de boissons alcoolisées|1",
                                                 "Anémie|1", "Facteurs génétiques|0",
                                                 "Accident vasculaire cérébral|0"}
                                  << QList<int>{};
    QTest::newRow("Shireman") << 2
                              << QStringList{"Score de SHIREMAN|1,29",
                                             "Abus d'alcool ou de drogues|0,71",
                                             "Antécédents hémorragiques|0,58", "Diabète sucré|0"}
                              << QList<int>{};
    QTest::newRow("Ducrocq") << 3
                             << QStringList{"Score de DUCROCQ|4", "Hypertension artérielle|2",
                                            "Acide acétylsalicylique|1", "Anticoagulant oral (AVK ou AOD)|0"}
                             << QList<int>{};
    QTest::newRow("Beyth") << 4
                           << QStringList{"Score de BEYTH|2", "Antécédents de saignement gastro intestinal|1",
                                          "Créatinine sérique supérieure à 133 µmol/l|1", "Diabète sucré|0"}
                           << QList<int>{};
    QTest::newRow("ORBIT") << 5
                           << QStringList{"Score ORBIT|4", "Âge de 75 ans ou plus|0",
                                          "Hémoglobine ou hématocrite bas, ou anémie|2",
                                          "Antécédent hémorragique digestif ou cérébral|2",
                                          "Insuffisance rénale (DFG inférieur à 60)|0",
                                          "Traitement antiagrégant plaquettaire|0"}
                           << QList<int>{1, 2};
    QTest::newRow("ATRIA") << 6
                           << QStringList{"Score ATRIA|4", "Anémie|3", "Insuffisance rénale sévère ou dialyse|0",
                                          "Âge de 75 ans ou plus|0", "Antécédent d'hémorragie|0",
                                          "Hypertension artérielle connue|1"}
                           << QList<int>{0, 4};
}

void TestPrint::print()
{
    QFETCH(int, page);
    QFETCH(QStringList, rows);
    QFETCH(QList<int>, yesRows);

    showSheet(page);
    for (int row : yesRows)
        mainWindow->sheet(page)->yesButton(row)->setChecked(true);
    const QStringList before = m_kept.entryList({QStringLiteral("job-*.pdf")}, QDir::Files);
    QCOMPARE(printAnswering(), QStringList());
    QString pdf;
    waitForNewJob(before, pdf);
    QVERIFY(!pdf.isEmpty());

    // The job's name on the spooler, as the queue's device received it.
    QFile title(pdf.chopped(4) + QStringLiteral(".title"));
    QVERIFY(title.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(title.readAll()).chopped(1), QStringLiteral(" Aperçu avant impression"));

    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("^Pages:\\s+1$"),
                                              QRegularExpression::MultilineOption)), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("^Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)$"),
                                              QRegularExpression::MultilineOption)), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("^Title:\\s+Aperçu avant impression$"),
                                              QRegularExpression::MultilineOption)), qPrintable(info));

    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    auto besideEachOther = [&](const QString &caption, const QString &value) {
        const QRegularExpression line(QStringLiteral("^\\s*%1\\s+%2\\s*$")
                                          .arg(QRegularExpression::escape(caption), QRegularExpression::escape(value)),
                                      QRegularExpression::MultilineOption);
        return text.contains(line);
    };
    QStringList expected = rows;
    expected << QStringLiteral("Nom|DURAND") << QStringLiteral("Prénom|Paul")
             << QStringLiteral("Date de naissance|07/02/1938") << QStringLiteral("Date de l' examen|15/06/2026");
    for (const QString &row : std::as_const(expected)) {
        const QStringList parts = row.split(QLatin1Char('|'));
        QVERIFY2(besideEachOther(parts.at(0), parts.at(1)), qPrintable(row + QStringLiteral("\n") + text));
    }
    QVERIFY2(text.contains(QStringLiteral("RISQUE")), qPrintable(text));
    // The class in words, with the risk, its unit and its source.
    const ScoreSheet &sheet = *mainWindow->sheet(page);
    const QString classLine = riskClassLine(sheet.definition(), sheet.result());
    QVERIFY2(text.simplified().contains(classLine), qPrintable(classLine + QStringLiteral("\n") + text));
    QVERIFY2(text.contains(QStringLiteral("Version 1.0")), qPrintable(text));
    // No placeholder reaches paper.
    QVERIFY2(!text.contains(QStringLiteral("QRLabel")), qPrintable(text));
    QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("\\bNom\\s+Nom\\b"))), qPrintable(text));
}

void TestPrint::refusedJobSaysWhy()
{
    run(QStringLiteral("cupsreject"), {m_queue});
    auto accept = qScopeGuard([this] { run(QStringLiteral("cupsaccept"), {m_queue}); });
    showSheet(0);
    const QStringList before = m_kept.entryList({QStringLiteral("job-*.pdf")}, QDir::Files);
    const QStringList messages = printAnswering();
    accept.dismiss();
    run(QStringLiteral("cupsaccept"), {m_queue});
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().startsWith(QStringLiteral("La fiche n'a pas été imprimée sur « %1 »").arg(m_queue)),
             qPrintable(messages.first()));
    QVERIFY2(messages.first().contains(QStringLiteral("refusé")), qPrintable(messages.first()));

    // Accepting again, the next print goes through.
    QCOMPARE(printAnswering(), QStringList());
    QString pdf;
    waitForNewJob(before, pdf);
    QVERIFY(!pdf.isEmpty());
}

void TestPrint::queueDefaultsGiveWay()
{
    // The queue's defaults say two copies, landscape and both sides; the job says what the page is.
    ScopedEnv printer("PRINTER", kDefaultsQueue);
    showSheet(0);
    const QStringList before = m_otherKept.entryList({QStringLiteral("job-*.pdf")}, QDir::Files);
    QCOMPARE(printAnswering(), QStringList());
    QString pdf;
    waitForNewJob(m_otherKept, before, pdf);
    QVERIFY(!pdf.isEmpty());

    // What the queue's device was handed: the job's copies, then its options.
    QFile options(pdf.chopped(4) + QStringLiteral(".options"));
    QVERIFY(options.open(QIODevice::ReadOnly));
    const QStringList given = QString::fromUtf8(options.readAll()).simplified().split(QLatin1Char(' '));
    for (const char *option : {"copies=1", "orientation-requested=3", "sides=one-sided", "media=iso_a4_210x297mm"})
        QVERIFY2(given.contains(QLatin1String(option)), qPrintable(option + QStringLiteral(" not in: ") + given.join(u' ')));

    // One upright A4 page.
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("^Pages:\\s+1$"), QRegularExpression::MultilineOption)),
             qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("^Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)$"),
                                              QRegularExpression::MultilineOption)), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("^Page rot:\\s+0$"), QRegularExpression::MultilineOption)),
             qPrintable(info));
}

void TestPrint::serviceFaults_data()
{
    QTest::addColumn<Service>("service");
    QTest::addColumn<QString>("expected");  // what the one box says (a part of it); empty: no box at all
    QTest::addColumn<bool>("failure");      // an error box (nothing printed) or a warning

    const QString notPrinted = QStringLiteral("La fiche n'a pas été imprimée sur « quilbran-keep » : ");
    QTest::newRow("service running without any queue") << Service::NoQueue << PrintCommand::kNoPrinter << false;
    QTest::newRow("service not running")
        << Service::NotRunning << QStringLiteral("La fiche n'a pas été imprimée : le service d'impression ne répond pas") << true;
    QTest::newRow("chosen default printer gone")
        << Service::DefaultGone
        << QStringLiteral("La fiche n'a pas été imprimée sur « quilbran-gone » : l'imprimante par défaut « quilbran-gone » n'existe plus")
        << true;
    QTest::newRow("service that never answers")
        << Service::NeverAnswers << QStringLiteral("La fiche n'a pas été imprimée : le service d'impression ne répond pas.") << true;
    QTest::newRow("connection cut while the job is sent")
        << Service::CutWhileSending
        << notPrinted + QStringLiteral("la liaison avec le service d'impression a été coupée pendant l'envoi de la fiche") << true;
    QTest::newRow("reply cut short")
        << Service::ReplyCutShort
        << notPrinted + QStringLiteral("la liaison avec le service d'impression a été coupée pendant l'envoi de la fiche") << true;
    QTest::newRow("slow service") << Service::Slow << QString() << false;
    QTest::newRow("temporary folder unusable") << Service::NoTemporaryFolder << QString() << false;
    QTest::newRow("queue asking for a password")
        << Service::AsksPassword
        << QStringLiteral("La fiche n'a pas été imprimée sur « quilbran-password » : l'imprimante « quilbran-password » demande un mot de passe")
        << true;
    QTest::newRow("paused queue")
        << Service::Paused
        << QStringLiteral("L'imprimante « quilbran-defaults » est en pause : la fiche attend dans la file d'impression.") << false;
    QTest::newRow("queue holding its jobs")
        << Service::HoldsJobs << QStringLiteral("Le travail est retenu : la fiche attend dans la file d'impression de « quilbran-defaults »")
        << false;
}

void TestPrint::serviceFaults()
{
    QFETCH(Service, service);
    QFETCH(QString, expected);
    QFETCH(bool, failure);

    const QString scheduler = qEnvironmentVariable("CUPS_SERVER");
    QString server = scheduler;
    QString chosen;  // the user's chosen printer (PRINTER), if any
    QString temporary = qEnvironmentVariable("TMPDIR");
    QString queue = m_queue;
    std::unique_ptr<SocketRelay> relay;
    auto relayed = [&](SocketRelay::Mode mode, int limit = 0, int delayMs = 0, bool tcp = false) {
        relay = std::make_unique<SocketRelay>(scheduler, m_dir.filePath(QStringLiteral("relay.sock")), mode, limit, delayMs, tcp);
        server = relay->address();
    };
    QStringList undo;  // commands that put the scheduler back as it was, "program|arg|arg"
    qint64 emptyScheduler = 0;
    auto stopEmptyScheduler = qScopeGuard([&emptyScheduler] {
        if (emptyScheduler <= 0)
            return;
        ::kill(pid_t(emptyScheduler), SIGTERM);
        for (int i = 0; i < 100 && ::kill(pid_t(emptyScheduler), 0) == 0; ++i)
            QThread::msleep(50);
    });
    auto restore = qScopeGuard([&undo] {
        for (const QString &command : std::as_const(undo)) {
            QStringList parts = command.split(QLatin1Char('|'));
            const QString program = parts.takeFirst();
            run(program, parts);
        }
    });

    switch (service) {
    case Service::NoQueue: {
        // A second private scheduler, fresh: no queue at all.
        const QString folder = m_dir.filePath(QStringLiteral("empty"));
        QVERIFY(QDir().mkpath(folder));
        QProcess start;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUILBRAN_CUPS_NO_QUEUE"), QStringLiteral("1"));
        start.setProcessEnvironment(env);
        start.start(QStringLiteral("bash"), {qEnvironmentVariable("QUILBRAN_SOURCE_DIR") + QStringLiteral("/scripts/services/cups.sh"), folder});
        QVERIFY(start.waitForFinished(60000));
        QCOMPARE(start.exitCode(), 0);
        QFile pid(folder + QStringLiteral("/cups.pid"));
        QVERIFY(pid.open(QIODevice::ReadOnly));
        emptyScheduler = pid.readAll().trimmed().toLongLong();
        QVERIFY(emptyScheduler > 0);
        server = folder + QStringLiteral("/cups/cups.sock");
        break;
    }
    case Service::NotRunning:
        server = m_dir.filePath(QStringLiteral("nobody-listens.sock"));
        break;
    case Service::DefaultGone:
        chosen = QStringLiteral("quilbran-gone");
        break;
    case Service::NeverAnswers:
        relayed(SocketRelay::Mode::Stall);
        break;
    case Service::CutWhileSending:
        relayed(SocketRelay::Mode::CutRequest, 4096);
        break;
    case Service::ReplyCutShort:
        relayed(SocketRelay::Mode::CutReply, 4096);
        break;
    case Service::Slow:
        relayed(SocketRelay::Mode::Slow, 0, 20);
        break;
    case Service::NoTemporaryFolder:
        // Full, gone or read-only: the page needs no temporary file on its way to the service.
        temporary = m_dir.filePath(QStringLiteral("no-such-folder"));
        break;
    case Service::AsksPassword:
        relayed(SocketRelay::Mode::Forward, 0, 0, true);  // over TCP the scheduler cannot tell who asks
        chosen = queue = kPasswordQueue;
        break;
    case Service::Paused:
        chosen = queue = kDefaultsQueue;
        run(QStringLiteral("cupsdisable"), {queue});
        undo << QStringLiteral("cancel|-a|") + queue << QStringLiteral("cupsenable|") + queue;
        break;
    case Service::HoldsJobs:
        chosen = queue = kDefaultsQueue;
        run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), queue, QStringLiteral("-o"), QStringLiteral("job-hold-until-default=indefinite")});
        undo << QStringLiteral("cancel|-a|") + queue
             << QStringLiteral("lpadmin|-p|%1|-o|job-hold-until-default=no-hold").arg(queue);
        break;
    }
    QVERIFY(!server.isEmpty());

    showSheet(0);
    const QStringList before = m_kept.entryList({QStringLiteral("job-*.pdf")}, QDir::Files);
    auto waitingJobs = [&queue] {
        return run(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    const QStringList waitingBefore = waitingJobs();
    ModalDriver driver;
    {
        ScopedEnv cups("CUPS_SERVER", server);
        ScopedEnv printer("PRINTER", chosen);
        ScopedEnv tmp("TMPDIR", temporary);
        mainWindow->action(Command::Print)->trigger();
    }

    QCOMPARE(driver.staleQuestions, 0);
    if (service == Service::NeverAnswers)
        QVERIFY2(driver.paintsWhileWaiting > 0, "the window did not repaint while the print service kept it waiting");
    if (expected.isEmpty()) {
        QCOMPARE(driver.messages, QStringList());
        QString pdf;
        waitForNewJob(before, pdf);
        QVERIFY(!pdf.isEmpty());
        return;
    }
    QCOMPARE(driver.messages.size(), 1);
    const QString text = driver.messages.first();
    QVERIFY2(text.contains(expected), qPrintable(text));
    QCOMPARE(driver.icons.first(), failure ? QMessageBox::Critical : QMessageBox::Warning);
    // One French sentence: the system's own words only in the details, for a technician.
    QVERIFY2(text.endsWith(QLatin1Char('.')) && !text.contains(QStringLiteral("..")) && !text.contains(QStringLiteral(".)."))
                 && !text.contains(QStringLiteral(":.")),
             qPrintable(text));
    static const QRegularExpression english(
        QStringLiteral("\\b(Bad|Success|Unable|No file|request|Forbidden|Destination|the|not|error|Password)\\b"));
    QVERIFY2(!text.contains(english), qPrintable(text));
    if (failure && service != Service::NotRunning)
        QVERIFY2(!driver.details.first().isEmpty(), qPrintable(text));

    // A failure leaves no job waiting in the queue; a warning is about the job that waits there.
    QStringList waiting = waitingJobs();
    for (const QString &job : waitingBefore)
        waiting.removeAll(job);
    if (failure)
        QVERIFY2(waiting.isEmpty(), qPrintable(waiting.join(u'\n')));
    else if (service != Service::NoQueue)
        QCOMPARE(waiting.size(), 1);
}

void TestPrint::savedPdfIsThePrintedPage_data()
{
    QTest::addColumn<int>("page");
    for (int page = 0; page < MainWindow::kPageCount; ++page)
        QTest::newRow(qPrintable(QString::number(page))) << page;
}

// "Enregistrer en PDF" writes the page the queue receives: the same words in the same places and the
// same picture once drawn.
void TestPrint::savedPdfIsThePrintedPage()
{
    QFETCH(int, page);
    showSheet(page);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString saved = dir.filePath(QStringLiteral("saved.pdf"));
    ExportDialogs::setSaveFileNameProvider([&saved](QWidget *, const QString &) { return saved; });
    auto reset = qScopeGuard([] { ExportDialogs::setSaveFileNameProvider({}); });
    {
        ModalDriver driver;
        mainWindow->action(Command::SaveAsPdf)->trigger();
        QCOMPARE(driver.messages, QStringList());
    }
    const QStringList before = m_kept.entryList({QStringLiteral("job-*.pdf")}, QDir::Files);
    QCOMPARE(printAnswering(), QStringList());
    QString printed;
    waitForNewJob(before, printed);
    QVERIFY(!printed.isEmpty());

    auto text = [](const QString &pdf) {
        return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    };
    const QString savedText = text(saved);
    QVERIFY(savedText.contains(QStringLiteral("Risque hémorragique ")));
    QCOMPARE(savedText, text(printed));
    QVERIFY(savedText.contains(QStringLiteral("Date de l' examen")));

    auto picture = [&dir](const QString &pdf, const QString &stem) {
        const QString out = dir.filePath(stem);
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-singlefile"),
                                         QStringLiteral("-png"), pdf, out});
        return QImage(out + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    };
    const QImage savedImage = picture(saved, QStringLiteral("saved"));
    const QImage printedImage = picture(printed, QStringLiteral("printed"));
    QVERIFY(!savedImage.isNull());
    QCOMPARE(savedImage.size(), printedImage.size());
    QCOMPARE(savedImage, printedImage);
}

// "Imprimer…": the print dialog sends the same page to the printer chosen; cancelled, it sends nothing.
void TestPrint::printDialogPrintsOrNot()
{
    showSheet(0);
    for (const bool accept : {false, true}) {
        const QStringList before = m_kept.entryList({QStringLiteral("job-*.pdf")}, QDir::Files);
        QString printer;
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            timer.stop();
            printer = dialog->printer()->printerName();
            if (!accept) {
                dialog->reject();
                return;
            }
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            QVERIFY(buttons);
            buttons->button(QDialogButtonBox::Ok)->click();
        });
        timer.start(20);
        ModalDriver driver;
        mainWindow->action(Command::PrintWithDialog)->trigger();
        QCOMPARE(driver.messages, QStringList());
        QCOMPARE(printer, m_queue);  // the default printer is proposed
        if (accept) {
            QString pdf;
            waitForNewJob(before, pdf);
            const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            QVERIFY2(text.contains(QStringLiteral("Risque hémorragique intermédiaire : 1,88 hémorragies majeures")),
                     qPrintable(text));
        } else {
            // Whatever reaches the queue does so within a second or two.
            QTest::qWait(2000);
            QCOMPARE(m_kept.entryList({QStringLiteral("job-*.pdf")}, QDir::Files), before);
        }
    }
}

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
