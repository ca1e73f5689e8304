/*
 * Creates the program's windows, keeps them in globals and destroys them. createWindows makes one
 * report form for each entry of reportDefinitions(), in that order, so a form's index in the
 * shared list is its page number. Both steps belong within the life of the application object,
 * which widgets need and which owns the translator.
 */
#include "app/globalwindows.h"

#include "base/authors.h"
#include "widgets/application.h"
#include "report/scorereports.h"
#include "ui/info/referencewindow.h"
#include "ui/info/aboutwindow.h"
#include "ui/main/mainwindow.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace Quilbran {

MainWindow *mainWindow = nullptr;
ReferenceWindow *referenceWindow = nullptr;
AboutWindow *aboutWindow = nullptr;

namespace {

QList<ScoreReport *> reports;

void loadQtTranslation()
{
    static QTranslator *translator = nullptr;
    if (translator)
        return;
    translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

} // namespace

void createWindows(Contents hidden)
{
    Application::setTitle(kApplicationTitle);
    loadQtTranslation();
    mainWindow = new MainWindow(nullptr, hidden);
    referenceWindow = new ReferenceWindow(mainWindow, hidden);
    aboutWindow = new AboutWindow(mainWindow, hidden);
    reports.clear();
    for (const ReportDefinition &definition : reportDefinitions())
        reports.append(new ScoreReport(definition));
    mainWindow->setCompanions(referenceWindow, aboutWindow, reportWindows());
    if (hidden == Contents::Deferred) {
        // The lambda reads the globals when it runs, not here; if the main window is deleted
        // first, the work is dropped with it.
        FirstFrame::after(mainWindow, [] {
            referenceWindow->completeContents();
            aboutWindow->completeContents();
        });
    }
}

void destroyWindows()
{
    // takeLast() empties the list as it goes, so reportWindows() returns no deleted form
    // afterwards.
    while (!reports.isEmpty())
        delete reports.takeLast();
    delete mainWindow; // owns the reference and about windows
    aboutWindow = nullptr;
    referenceWindow = nullptr;
    mainWindow = nullptr;
}

QList<ScoreReport *> reportWindows()
{
    return reports;
}

ScoreReport *reportWindow(int page)
{
    // value() gives null for an index outside the list, such as -1.
    return reports.value(page);
}

} // namespace Quilbran
