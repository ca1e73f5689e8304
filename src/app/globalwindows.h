#pragma once


#include <QList>

#include "base/firstframe.h"

namespace Quilbran {

class MainWindow;
class ReferenceWindow;
class AboutWindow;
class ScoreReport;

// The program's windows, each created once at start-up and held here for the whole run.
extern MainWindow *mainWindow;
extern ReferenceWindow *referenceWindow;
extern AboutWindow *aboutWindow;

// Sets the application title, loads the French translation of Qt's standard texts and creates the
// windows: the main window first, then the reference and about windows, then the report forms. With deferred contents, the reference and
// about windows finish building right after the main window's first frame (or when first shown, if
// that comes sooner), so that start-up does not wait for what it does not show.
void createWindows(Contents hidden = Contents::Built);
// Destroys them in the reverse order.
void destroyWindows();

// The report forms, one per sheet, in notebook page order (empty outside createWindows and
// destroyWindows).
QList<ScoreReport *> reportWindows();
// The report form that prints notebook page `page` (from 0), or null.
ScoreReport *reportWindow(int page);

} // namespace Quilbran
