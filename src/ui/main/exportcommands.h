#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace Quilbran {

class ReportForm;
struct ReportPrintResult;

// The ways a filled page leaves the program, the same from every window that has one (the main
// window, the bilan), with the same French failure messages. Boxes open over `parent`. Each command
// gives back what it did in a short sentence for the window to show ("Bilan imprimé sur
// « Bureau-2 »"), empty when it did nothing (cancelled, or failed: a failure is told in a box).
namespace ExportCommands {

// Writes the page once the user has chosen where it goes, and gives it.
using FilledReport = std::function<ReportForm *()>;

// What the page is called in the commands' sentences and dialogs.
struct PageWords
{
    QString printed;     // "Fiche imprimée": then " sur « printer »"
    QString waiting;     // "Fiche en attente": printed, but held in the printer's queue
    QString copied;      // the sentence after a copy
    QString printTitle;  // the print dialog's title
    QString saveTitle;   // the save dialog's title
};
// A sheet's page (the main window) and the bilan's.
extern const PageWords kSheetWords;
extern const PageWords kBilanWords;

// The sentences, as the commands give them.
QString printedText(const PageWords &words, const ReportPrintResult &result);
// "Enregistré dans Documents/….pdf": the path from the user's own folder when the file is in it.
QString savedText(const QString &path);

// The outcome of a print told to the user: nothing when it went, a warning when it went with one,
// the missing printer, or the failure with its reason. Gives the sentence of a print that went.
QString tellPrintOutcome(const ReportPrintResult &result, QWidget *parent, const PageWords &words = kSheetWords);

// A print through the printer dialog: the user chooses the printer and the number of copies, the
// page decides everything else.
QString printThroughDialog(const FilledReport &filled, QWidget *parent, const PageWords &words = kSheetWords);

// A save as PDF, proposing `fileName` in the folder the dialogs propose.
QString saveAsPdf(const QString &fileName, const FilledReport &filled, QWidget *parent,
                  const PageWords &words = kSheetWords);

// The result in words on the clipboard, on the user's command only.
QString copyText(const QString &text, const PageWords &words = kSheetWords);

} // namespace ExportCommands

} // namespace Quilbran
