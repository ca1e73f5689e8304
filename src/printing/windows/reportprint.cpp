#include "printing/printbudget.h"
#include "printing/reportform.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace Quilbran {

// On Windows the page goes to the default printer through Qt's Windows print support (the printer's
// own driver, through the Windows spooler). Every call that may wait on the spooler runs on a thread
// of its own, within one budget for the whole print, as on Linux; a spooler that does not answer in
// time leaves that thread to finish alone, with nothing of the form in its hands.
namespace {

const QString kNotAnswering = QStringLiteral("le service d'impression ne répond pas");
const QString kNotTaken = QStringLiteral("le service d'impression n'a pas pris la fiche (service arrêté, "
                                         "imprimante absente ou qui refuse les travaux)");

// Qt's Windows print engine ends the document (EndPage, EndDoc: where the spooler takes the job
// and hands it to the printer's port) and reports success whatever the spooler answered; a refusal
// (a print service stopped, a printer gone or refusing jobs) is only written out, as a critical
// message. That message is caught here, on the thread that ends the job, and passed on to the
// handler that was there before.
struct SpoolerWatch
{
    bool watching = false;
    QString error;
};
thread_local SpoolerWatch t_spoolerWatch;
QtMessageHandler g_previousHandler = nullptr;

void catchSpoolerWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (t_spoolerWatch.watching && (type == QtWarningMsg || type == QtCriticalMsg) && t_spoolerWatch.error.isEmpty()
        && message.startsWith(QLatin1String("QWin32PrintEngine::end:")))
        t_spoolerWatch.error = message;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

void startSpoolerWatch()
{
    static std::once_flag installed;
    std::call_once(installed, [] { g_previousHandler = qInstallMessageHandler(catchSpoolerWarning); });
    t_spoolerWatch = SpoolerWatch{true, QString()};
}

// What the spooler answered the end of the job: empty when it took it.
QString endSpoolerWatch()
{
    t_spoolerWatch.watching = false;
    return std::exchange(t_spoolerWatch.error, QString());
}

// Runs `work` on a thread of its own while this thread goes on painting the windows (user input is
// kept for later), and takes the time it waited from the budget. False when it did not end within
// what the budget had left: it then goes on alone. Off the user-interface thread it simply runs it.
bool runWithin(PrintSpooler::Budget &budget, std::function<void()> work)
{
    QElapsedTimer clock;
    clock.start();
    const int milliseconds = budget.left();
    struct Spend
    {
        PrintSpooler::Budget &budget;
        QElapsedTimer &clock;
        ~Spend() { budget.spend(clock.elapsed()); }
    } spend{budget, clock};
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        work();
        return true;
    }
    auto ended = std::make_shared<std::atomic<bool>>(false);
    QThread *thread = QThread::create([work = std::move(work), ended] {
        work();
        ended->store(true);
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    QEventLoop loop;
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QTimer::singleShot(qMax(1, milliseconds), &loop, &QEventLoop::quit);
    thread->start();
    if (!ended->load())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return ended->load();
}

// A recording of the page laid out at the resolution of the PDF the Linux program prints (and the
// file "Enregistrer en PDF" writes), whatever the printer's: a picture recorded at the screen's
// resolution would lay out its text at screen-sized glyphs and scale it up, narrower than on the PDF.
class PageRecording : public QPicture
{
public:
    static constexpr int kDpi = 1200;

    // Replays the page on `painter`'s device from the paper's corner: the picture replays itself as
    // if recorded at the screen's resolution, which is taken back first.
    void replay(QPainter &painter) const
    {
        painter.save();
        const double screen = QPicture().logicalDpiX();
        painter.scale(screen / kDpi, QPicture().logicalDpiY() / double(kDpi));
        painter.drawPicture(0, 0, *this);
        painter.restore();
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return kDpi;
        default:
            return QPicture::metric(metric);
        }
    }
};

// The default printer as the spooler names it; `anyPrinter` tells "none installed" from "none chosen".
struct DefaultPrinter
{
    QString name;
    bool anyPrinter = false;
};

// One job's outcome, written by the print thread.
struct Job
{
    std::atomic<bool> opened = false;  // the spooler holds a job (read while the thread may run)
    bool printed = false;
    QString reason;
    QString details;  // the spooler's words, through Qt's
};

} // namespace

ReportPrintResult ReportForm::findDefaultPrinter(PrintSpooler::Budget &budget)
{
    auto found = std::make_shared<DefaultPrinter>();
    if (!runWithin(budget, [found] {
            const QPrinterInfo info = QPrinterInfo::defaultPrinter();
            if (!info.isNull())
                found->name = info.printerName();
            else
                found->anyPrinter = !QPrinterInfo::availablePrinterNames().isEmpty();
        }))
        return failure(QString(), kNotAnswering);
    ReportPrintResult result;
    if (found->name.isEmpty()) {
        if (found->anyPrinter)
            return failure(QString(), QStringLiteral("aucune imprimante par défaut n'est choisie dans le système"));
        result.status = ReportPrintResult::Status::NoPrinter;
        return result;
    }
    result.printerName = found->name;
    return result;
}

ReportPrintResult ReportForm::printOnQueue(const QString &queue, int copies, PrintSpooler::Budget &budget)
{
    const QString name = queue;

    // The page is drawn here, after its data event, before any job is opened (an error there leaves
    // nothing on the spooler), and recorded: the print thread replays it at the printer's resolution.
    QString reason;
    if (!raiseDataEvent(reason))
        return failure(name, reason);
    PageRecording page;
    {
        QPainter recorder(&page);
        renderPage(recorder);
    }

    auto job = std::make_shared<Job>();
    ReportPageSettings settings = m_page;
    settings.copies = copies;
    const bool ended = runWithin(budget, [job, name, settings, page] {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull()) {
            job->reason = QStringLiteral("l'imprimante « %1 » n'existe plus").arg(name);
            return;
        }
        QPrinter printer(info, QPrinter::HighResolution);
        applySettings(settings, printer);
        if (!printer.isValid()) {
            job->reason = QStringLiteral("l'imprimante « %1 » n'est pas utilisable").arg(name);
            return;
        }
        QPainter painter;
        if (!painter.begin(&printer)) {
            job->reason = QStringLiteral("le travail d'impression n'a pas pu être ouvert sur « %1 »").arg(name);
            return;
        }
        job->opened = true;
        page.replay(painter);
        startSpoolerWatch();
        const bool ended = painter.end();
        const QString refusal = endSpoolerWatch();
        if (!ended || printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted) {
            job->reason = QStringLiteral("le système d'impression n'a pas pu terminer le travail");
            return;
        }
        if (!refusal.isEmpty()) {
            job->reason = kNotTaken;
            job->details = refusal;
            return;
        }
        job->printed = true;
    });
    if (!ended) {
        // The job may still come out once the spooler wakes up.
        return failure(name, job->opened ? kNotAnswering + QStringLiteral(" ; vérifiez sur l'imprimante si la fiche est sortie malgré tout")
                                         : kNotAnswering);
    }
    if (!job->printed)
        return failure(name, job->reason, job->details);
    ReportPrintResult result;
    result.printerName = name;
    return result;
}

// A printer of the system hands its job to the spooler when the painter ends; what the spooler
// answered is caught on this thread (a file is written by Qt itself, with nothing to watch).
bool ReportForm::watchService(const QPrinter &printer)
{
    if (printer.outputFormat() != QPrinter::NativeFormat || !printer.outputFileName().isEmpty())
        return false;
    startSpoolerWatch();
    return true;
}

QString ReportForm::serviceError()
{
    return endSpoolerWatch();
}

} // namespace Quilbran
