#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace Quilbran {

class ReportForm;
struct ReportPrintResult;

// The ways a filled page leaves the program, the same from every window that has one (the main
// window, the bilan), with the same French failure messages. Boxes open over `parent`.
namespace ExportCommands {

// Writes the page once the user has chosen where it goes, and gives it.
using FilledReport = std::function<ReportForm *()>;

// The outcome of a print told to the user: nothing when it went, a warning when it went with one,
// the missing printer, or the failure with its reason.
void tellPrintOutcome(const ReportPrintResult &result, QWidget *parent);

// A print through the printer dialog: the user chooses the printer and the number of copies, the
// page decides everything else.
void printThroughDialog(const FilledReport &filled, QWidget *parent);

// A save as PDF, proposing `fileName` in the folder the dialogs propose.
void saveAsPdf(const QString &fileName, const FilledReport &filled, QWidget *parent);

// The result in words on the clipboard, on the user's command only.
void copyText(const QString &text);

} // namespace ExportCommands

} // namespace Quilbran
