/*
 * Prints, saves or copies a filled page and returns the sentence that tells the user what
 * happened. The two printing routes, a queue of the print service and a direct print, both end in
 * tellPrintOutcome(), which opens the box for a warning or a failure and takes its sentence from
 * printedText(). The FilledReport callback runs only after the user has accepted the dialog, so a
 * cancelled command never fills the page. An empty sentence means that nothing was printed or
 * saved.
 */
#include "ui/main/exportcommands.h"

#include "base/systempath.h"
#include "printing/reportform.h"
#include "report/printcommand.h"
#include "widgets/exportdialogs.h"
#include "widgets/messagebox.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>

#include <algorithm>
#include <memory>

namespace Quilbran::ExportCommands {

const PageWords kSheetWords{
    QStringLiteral("Fiche imprimée"),
    QStringLiteral("Fiche en attente"),
    QStringLiteral("Résultat copié : collez-le dans le dossier du patient"),
    QStringLiteral("Imprimer la fiche"),
    QStringLiteral("Enregistrer le compte rendu en PDF"),
};

const PageWords kBilanWords{
    QStringLiteral("Bilan imprimé"),
    QStringLiteral("Bilan en attente"),
    QStringLiteral("Bilan copié : collez-le dans le dossier du patient"),
    QStringLiteral("Imprimer le bilan"),
    QStringLiteral("Enregistrer le bilan en PDF"),
};

QString printedText(const PageWords &words, const ReportPrintResult &result)
{
    if (!result.printed())
        return QString();
    // A warning on a job that did print selects the waiting words, as in "Fiche en attente sur «
    // Bureau-2 »".
    const QString head = result.warning.isEmpty() ? words.printed : words.waiting;
    if (result.printerName.isEmpty())
        return head;
    return QStringLiteral("%1 sur « %2 »").arg(head, result.printerName);
}

QString savedText(const QString &path)
{
    const QString file = QFileInfo(path).absoluteFilePath();
    const QString home = userHomeFolder();
    QString shown = file;
    // The added slash keeps a sibling folder from matching: with the home /home/u,
    // /home/u/Documents/a.pdf is shown as Documents/a.pdf, while /home/u2/a.pdf keeps its full
    // path.
    if (!home.isEmpty() && file.startsWith(QDir(home).absolutePath() + QLatin1Char('/')))
        shown = QDir(home).relativeFilePath(file);
    return QStringLiteral("Enregistré dans %1").arg(QDir::toNativeSeparators(shown));
}

QString tellPrintOutcome(const ReportPrintResult &result, QWidget *parent, const PageWords &words)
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
    // Reached for every status: a print that went with a warning gives both a box and a sentence,
    // a failed one gives a box and an empty string.
    return printedText(words, result);
}

QString saveAsPdf(const QString &fileName, const FilledReport &filled, QWidget *parent, const PageWords &words)
{
    const QString folder = ExportDialogs::proposedFolder();
    const QString proposed = folder.isEmpty() ? fileName : QDir(folder).filePath(fileName);
    const QString chosen = ExportDialogs::savePdfFileName(parent, proposed, words.saveTitle);
    // An empty name means the user cancelled, so the page is not filled and no box opens.
    if (chosen.isEmpty())
        return QString();
    const ReportSaveResult saved = filled()->savePdf(chosen);
    if (!saved.saved) {
        MessageBox::error(parent, QStringLiteral("Le compte rendu n'a pas été enregistré : %1.").arg(saved.reason));
        return QString();
    }
    return savedText(chosen);
}

QString printThroughDialog(const FilledReport &filled, QWidget *parent, const PageWords &words)
{
    // The print service is asked with the wait "Imprimer" has, off the window's thread, and a
    // service that does not answer or a missing printer is told as "Imprimer" tells it.
    ReportPrintResult lookUp;
    // A null printer means that lookUp holds the reason, which is told like the outcome of a
    // print.
    std::unique_ptr<QPrinter> printer = ReportForm::dialogPrinter(lookUp);
    if (!printer)
        return tellPrintOutcome(lookUp, parent, words);
    if (!ExportDialogs::choosePrinter(parent, *printer, words.printTitle))
        return QString();
    ReportForm &report = *filled();
    // The page decides everything but the printer and the number of copies the user chose.
    const int chosenCopies = std::max(1, printer->copyCount());
    if (ReportForm::printsThroughService(*printer)) {
        // A queue of the print service: the job goes and is checked as the default printer's is.
        return tellPrintOutcome(report.printOnQueue(printer->printerName(), chosenCopies), parent, words);
    }
    // The number of copies belongs to the report's page, so it is changed for this print alone and
    // then put back. Without that, a later use of the same form would start from the number chosen
    // here.
    const int copies = report.page().copies;
    report.page().copies = chosenCopies;
    const ReportPrintResult result = report.print(*printer);
    report.page().copies = copies;
    return tellPrintOutcome(result, parent, words);
}

QString copyText(const QString &text, const PageWords &words)
{
    QGuiApplication::clipboard()->setText(text);
    return words.copied;
}

} // namespace Quilbran::ExportCommands
