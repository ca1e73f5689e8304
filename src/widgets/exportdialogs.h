#pragma once

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace Quilbran {

// The two dialogs the result's export commands ask: where to save the page, and which printer with
// how many copies. Both are Qt's own, non-native, so their texts come from Qt's French translation.
// Tests hand in their own answers.
namespace ExportDialogs {

// Where a saved file is proposed: the user's documents folder when it is a folder one can write in,
// else the user's own folder (found through the system's user accounts when HOME is unset or
// unusable); never the root, never a temporary folder others share. Empty when the user has no
// folder of their own one can write in: the dialog then starts where it would.
QString proposedFolder();

// Asks where to save the PDF, proposing `proposedPath` (folder and file name), in a dialog titled
// `title`. Empty when cancelled.
QString savePdfFileName(QWidget *parent, const QString &proposedPath, const QString &title);
using SaveFileNameProvider = std::function<QString(QWidget *parent, const QString &proposedPath)>;
// An empty provider gives back the dialog.
void setSaveFileNameProvider(SaveFileNameProvider provider);

// Lets the user choose the printer and the number of copies for `printer`, in a dialog titled
// `title`. False when cancelled.
bool choosePrinter(QWidget *parent, QPrinter &printer, const QString &title);
using PrinterChoiceProvider = std::function<bool(QWidget *parent, QPrinter &printer)>;
void setPrinterChoiceProvider(PrinterChoiceProvider provider);

} // namespace ExportDialogs

} // namespace Quilbran
