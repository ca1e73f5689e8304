#include "printing/linux/printspooler.h"
#include "printing/reportprint.h"

namespace Quilbran {

// On Linux the page goes to CUPS as a PDF, the program talking to the service itself: Qt's CUPS
// printing would drop the service's verdict and has no bound on its waits.
ReportPrintResult findDefaultPrinter(PrintSpooler::Budget &budget)
{
    const PrintSpooler::Destination destination = PrintSpooler::findDefault(budget);
    switch (destination.status) {
    case PrintSpooler::Destination::Status::NoPrinter: {
        ReportPrintResult result;
        result.status = ReportPrintResult::Status::NoPrinter;
        return result;
    }
    case PrintSpooler::Destination::Status::Failed:
        return reportPrintFailure(destination.name, destination.reason, destination.details);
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
        return reportPrintFailure(name, reason);

    PrintSpooler::JobSettings job;
    job.documentName = m_page.title;
    job.copies = copies;
    job.portrait = m_page.orientation == QPageLayout::Portrait;
    job.twoSided = m_page.duplex != QPrinter::DuplexNone;
    const PrintSpooler::Submission sent = PrintSpooler::submit(name, pdf, job, budget);
    if (!sent.accepted)
        return reportPrintFailure(name, sent.reason, sent.details);
    ReportPrintResult result;
    result.printerName = name;
    result.warning = sent.warning;
    result.details = sent.details;
    return result;
}

} // namespace Quilbran
