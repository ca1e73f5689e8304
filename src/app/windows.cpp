#include "app/windows.h"

#include "base/authors.h"
#include "widgets/application.h"
#include "report/impression.h"
#include "report/impression1.h"
#include "report/impression2.h"
#include "report/impression3.h"
#include "report/impression4.h"
#include "report/impression5.h"
#include "report/impression6.h"
#include "ui/info/referencewindow.h"
#include "ui/info/aboutwindow.h"
#include "ui/main/mainwindow.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace Quilbran {

MainWindow *mainWindow = nullptr;
ReferenceWindow *referenceWindow = nullptr;
TQuickReportImage *QuickReportImage = nullptr;
AboutWindow *aboutWindow = nullptr;
TQuickReportImage1 *QuickReportImage1 = nullptr;
TQuickReportImage2 *QuickReportImage2 = nullptr;
TQuickReportImage3 *QuickReportImage3 = nullptr;
TQuickReportImage4 *QuickReportImage4 = nullptr;
TQuickReportImage5 *QuickReportImage5 = nullptr;
TQuickReportImage6 *QuickReportImage6 = nullptr;

namespace {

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
    QuickReportImage = new TQuickReportImage;
    aboutWindow = new AboutWindow(mainWindow, hidden);
    QuickReportImage1 = new TQuickReportImage1;
    QuickReportImage2 = new TQuickReportImage2;
    QuickReportImage3 = new TQuickReportImage3;
    QuickReportImage4 = new TQuickReportImage4;
    QuickReportImage5 = new TQuickReportImage5;
    QuickReportImage6 = new TQuickReportImage6;
    mainWindow->setCompanions(referenceWindow, aboutWindow, reportWindows());
    if (hidden == Contents::Deferred) {
        FirstFrame::after(mainWindow, [] {
            referenceWindow->completeContents();
            aboutWindow->completeContents();
        });
    }
}

void destroyWindows()
{
    delete QuickReportImage6;
    delete QuickReportImage5;
    delete QuickReportImage4;
    delete QuickReportImage3;
    delete QuickReportImage2;
    delete QuickReportImage1;
    delete QuickReportImage;
    delete mainWindow; // owns the reference and about windows
    QuickReportImage6 = nullptr;
    QuickReportImage5 = nullptr;
    QuickReportImage4 = nullptr;
    QuickReportImage3 = nullptr;
    QuickReportImage2 = nullptr;
    QuickReportImage1 = nullptr;
    QuickReportImage = nullptr;
    aboutWindow = nullptr;
    referenceWindow = nullptr;
    mainWindow = nullptr;
}

QList<ScoreReport *> reportWindows()
{
    return {QuickReportImage,  QuickReportImage1, QuickReportImage2, QuickReportImage3,
            QuickReportImage4, QuickReportImage5, QuickReportImage6};
}

} // namespace Quilbran
