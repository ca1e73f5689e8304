#include "app/windows.h"

#include "platform/authors.h"
#include "platform/application.h"
#include "report/impression.h"
#include "report/impression1.h"
#include "report/impression2.h"
#include "report/impression3.h"
#include "report/impression4.h"
#include "report/impression5.h"
#include "report/impression6.h"
#include "ui/info/formules.h"
#include "ui/info/propos.h"
#include "ui/main/programme.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace Quilbran {

Tprogramform *programform = nullptr;
TFormuleForm *FormuleForm = nullptr;
TQuickReportImage *QuickReportImage = nullptr;
TProposForm *ProposForm = nullptr;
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
    programform = new Tprogramform(nullptr, hidden);
    FormuleForm = new TFormuleForm(programform, hidden);
    QuickReportImage = new TQuickReportImage;
    ProposForm = new TProposForm(programform, hidden);
    QuickReportImage1 = new TQuickReportImage1;
    QuickReportImage2 = new TQuickReportImage2;
    QuickReportImage3 = new TQuickReportImage3;
    QuickReportImage4 = new TQuickReportImage4;
    QuickReportImage5 = new TQuickReportImage5;
    QuickReportImage6 = new TQuickReportImage6;
    programform->setCompanions(FormuleForm, ProposForm, reportWindows());
    if (hidden == Contents::Deferred) {
        FirstFrame::after(programform, [] {
            FormuleForm->buildPages();
            ProposForm->fitLabels();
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
    delete programform; // owns the reference and about windows
    QuickReportImage6 = nullptr;
    QuickReportImage5 = nullptr;
    QuickReportImage4 = nullptr;
    QuickReportImage3 = nullptr;
    QuickReportImage2 = nullptr;
    QuickReportImage1 = nullptr;
    QuickReportImage = nullptr;
    ProposForm = nullptr;
    FormuleForm = nullptr;
    programform = nullptr;
}

QList<ScoreReport *> reportWindows()
{
    return {QuickReportImage,  QuickReportImage1, QuickReportImage2, QuickReportImage3,
            QuickReportImage4, QuickReportImage5, QuickReportImage6};
}

} // namespace Quilbran
