#pragma once

#include "printing/printbudget.h"
#include "printing/reportform.h"

namespace Quilbran {

// Shared by the report's print paths, the system's own (printing/<system>/reportprint.cpp) and
// the one on a given printer.

// Where print() finds its printer when a test hands one in (ReportForm::setPrinterSource); empty
// for the system's own.
ReportForm::PrinterSource &reportPrinterSource();

// A print that failed on `printerName` (empty when none was found) for `reason`.
ReportPrintResult reportPrintFailure(const QString &printerName, const QString &reason,
                                     const QString &details = QString());

// The system's default printer, found within `budget` off the window's thread: Printed with its name,
// NoPrinter, or Failed with why (a print service that does not answer). Each system has its own.
ReportPrintResult findDefaultPrinter(PrintSpooler::Budget &budget);

} // namespace Quilbran
