#include "platform/linux/printspooler.h"
#include "platform/reportprint.h"

#include <QPrinterInfo>

// On Linux the page goes to CUPS as a PDF, the program talking to the service itself: Qt's CUPS
// printing would drop the service's verdict and has no bound on its waits.
namespace {

// What finding the default queue said, as a print's result; Printed when a queue was found.
ReportPrintResult lookUpOutcome(const PrintSpooler::Destination &destination)
{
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

} // namespace

std::unique_ptr<QPrinter> ReportForm::dialogPrinter(ReportPrintResult &outcome)
{
    outcome = ReportPrintResult();
    if (reportPrinterSource()) {
        std::unique_ptr<QPrinter> printer = reportPrinterSource()();
        if (!printer)
            outcome.status = ReportPrintResult::Status::NoPrinter;
        return printer;
    }
    // The service is asked first, as print() asks it: off the window's thread, within the same few
    // seconds. Only a service that answered is then asked for its printers by Qt, which would wait
    // on it for minutes on the window's thread.
    PrintSpooler::Budget budget;
    outcome = lookUpOutcome(PrintSpooler::findDefault(budget));
    if (!outcome.printed())
        return nullptr;
    const QPrinterInfo info = QPrinterInfo::printerInfo(outcome.printerName);
    if (info.isNull()) {
        outcome.status = ReportPrintResult::Status::NoPrinter;
        return nullptr;
    }
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

bool ReportForm::printsThroughService(const QPrinter &printer)
{
    return !reportPrinterSource() && printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty()
        && printer.outputFileName().isEmpty();
}

ReportPrintResult ReportForm::printOnDefault()
{
    PrintSpooler::Budget budget;
    const ReportPrintResult found = lookUpOutcome(PrintSpooler::findDefault(budget));
    if (!found.printed())
        return found;
    return printOnQueue(found.printerName, m_page.copies, budget);
}

ReportPrintResult ReportForm::printOnQueue(const QString &queue, int copies)
{
    PrintSpooler::Budget budget;
    return printOnQueue(queue, copies, budget);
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
