#pragma once


#include <QList>

#include "base/firstframe.h"

namespace Quilbran {

class MainWindow;
class ReferenceWindow;
class AboutWindow;
class TQuickReportImage;
class TQuickReportImage1;
class TQuickReportImage2;
class TQuickReportImage3;
class TQuickReportImage4;
class TQuickReportImage5;
class TQuickReportImage6;
class ScoreReport;

// The program's windows, each created once at start-up and held here for the whole run.
extern MainWindow *mainWindow;
extern ReferenceWindow *referenceWindow;
extern TQuickReportImage *QuickReportImage;
extern AboutWindow *aboutWindow;
extern TQuickReportImage1 *QuickReportImage1;
extern TQuickReportImage2 *QuickReportImage2;
extern TQuickReportImage3 *QuickReportImage3;
extern TQuickReportImage4 *QuickReportImage4;
extern TQuickReportImage5 *QuickReportImage5;
extern TQuickReportImage6 *QuickReportImage6;

// Sets the application title, loads the French translation of Qt's standard texts and creates the
// ten windows in their order; the main window first. With deferred contents, the reference and
// about windows finish building right after the main window's first frame (or when first shown, if
// that comes sooner), so that start-up does not wait for what it does not show.
void createWindows(Contents hidden = Contents::Built);
// Destroys them in the reverse order.
void destroyWindows();

// The report forms in their order of creation, one per sheet.
QList<ScoreReport *> reportWindows();

} // namespace Quilbran
