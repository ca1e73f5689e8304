#include "ui/main/exportcommands.h"

#include "printing/reportform.h"
#include "report/printcommand.h"
#include "widgets/exportdialogs.h"
#include "widgets/messagebox.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QPrinter>

#include <algorithm>
#include <memory>

namespace Quilbran::ExportCommands {

void tellPrintOutcome(const ReportPrintResult &result, QWidget *parent)
{
    switch (result.status) {
    case ReportPrintResult::Status::Printed:
        if (!result.warning.isEmpty())
            MessageBox::warning(parent, result.warning, result.details);
        break;
    case ReportPrintResult::Status::NoPrinter:
        MessageBox::warning(parent, PrintCommand::kNoPrinter);
        break;
    case ReportPrintResult::Status::Failed:
        MessageBox::error(parent, PrintCommand::failureText(result.printerName, result.reason), result.details);
        break;
    }
}

void saveAsPdf(const QString &fileName, const FilledReport &filled, QWidget *parent)
{
    const QString chosen = ExportDialogs::savePdfFileName(parent, QDir(ExportDialogs::proposedFolder()).filePath(fileName));
    if (chosen.isEmpty())
        return;
    const ReportSaveResult saved = filled()->savePdf(chosen);
    if (!saved.saved)
        MessageBox::error(parent, QStringLiteral("Le compte rendu n'a pas été enregistré : %1.").arg(saved.reason));
}

void printThroughDialog(const FilledReport &filled, QWidget *parent)
{
    // The print service is asked with the wait "Imprimer" has, off the window's thread, and a
    // service that does not answer or a missing printer is told as "Imprimer" tells it.
    ReportPrintResult lookUp;
    std::unique_ptr<QPrinter> printer = ReportForm::dialogPrinter(lookUp);
    if (!printer) {
        tellPrintOutcome(lookUp, parent);
        return;
    }
    if (!ExportDialogs::choosePrinter(parent, *printer))
        return;
    ReportForm &report = *filled();
    // The page decides everything but the printer and the number of copies the user chose.
    const int chosenCopies = std::max(1, printer->copyCount());
    if (ReportForm::printsThroughService(*printer)) {
        // A queue of the print service: the job goes and is checked as the default printer's is.
        tellPrintOutcome(report.printOnQueue(printer->printerName(), chosenCopies), parent);
        return;
    }
    const int copies = report.page().copies;
    report.page().copies = chosenCopies;
    const ReportPrintResult result = report.print(*printer);
    report.page().copies = copies;
    tellPrintOutcome(result, parent);
}

void copyText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

} // namespace Quilbran::ExportCommands
