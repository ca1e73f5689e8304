#include "printing/linux/cupsapi.h"
#include "printing/linux/printspooler.h"
#include "printing/reportform.h"

namespace Quilbran {

// On Linux the page goes to CUPS as a PDF, the program talking to the service itself: Qt's CUPS
// printing would drop the service's verdict and has no bound on its waits.
ReportPrintResult ReportForm::findDefaultPrinter(PrintSpooler::Budget &budget)
{
    const PrintSpooler::Destination destination = PrintSpooler::findDefault(budget);
    switch (destination.status) {
    case PrintSpooler::Destination::Status::NoPrinter: {
        ReportPrintResult result;
        result.status = ReportPrintResult::Status::NoPrinter;
        return result;
    }
    case PrintSpooler::Destination::Status::Failed:
        return failure(destination.name, destination.reason, destination.details);
    case PrintSpooler::Destination::Status::Found:
        break;
    }
    ReportPrintResult found;
    found.printerName = destination.name;
    return found;
}

ReportPrintResult ReportForm::printOnQueue(const QString &queue, int copies, PrintSpooler::Budget &budget)
{
    const QString name = queue;

    // The page is drawn (without limit of time) before the job is opened: an error there leaves no
    // half-made job on the spooler.
    QString reason;
    const QByteArray pdf = pdfPage(reason);
    if (pdf.isEmpty())
        return failure(name, reason);

    PrintSpooler::JobSettings job;
    job.documentName = m_page.title;
    job.copies = copies;
    job.portrait = m_page.orientation == QPageLayout::Portrait;
    job.twoSided = m_page.duplex != QPrinter::DuplexNone;
    const PrintSpooler::Submission sent = PrintSpooler::submit(name, pdf, job, budget);
    if (!sent.accepted)
        return failure(name, sent.reason, sent.details);
    ReportPrintResult result;
    result.printerName = name;
    result.warning = sent.warning;
    result.details = sent.details;
    return result;
}

// A printer of the system that Qt prints on itself hands its job to CUPS when the painter ends; the
// client library keeps the last status per thread, so it is read back after. Nothing to read (and no
// failure to report) for a file, or where the client library is not there.
bool ReportForm::watchService(const QPrinter &printer)
{
    if (printer.outputFormat() != QPrinter::NativeFormat || !printer.outputFileName().isEmpty())
        return false;
    const CupsApi *cups = cupsApi();
    if (!cups || !cups->cupsSetError)
        return false;
    cups->cupsSetError(IPP_STATUS_OK, nullptr, 0);
    return true;
}

QString ReportForm::serviceError()
{
    const CupsApi *cups = cupsApi();
    constexpr int kFirstError = 0x0400;  // IPP client and server errors start here
    if (!cups || int(cups->cupsLastError()) < kFirstError)
        return QString();
    const char *text = cups->cupsLastErrorString();
    const QString code = QStringLiteral("0x%1").arg(int(cups->cupsLastError()), 4, 16, QLatin1Char('0'));
    return text && *text ? QStringLiteral("%1 (%2)").arg(QString::fromLocal8Bit(text), code) : code;
}

} // namespace Quilbran
