#include "report/printcommand.h"

#include "app/windows.h"
#include "platform/flatedit.h"
#include "platform/maskeddateedit.h"
#include "platform/messagebox.h"
#include "platform/report.h"
#include "report/impression.h"
#include "report/impression1.h"
#include "report/impression2.h"
#include "report/impression3.h"
#include "report/impression4.h"
#include "scores/scoresheet.h"
#include "ui/main/programme.h"

#include <QLocale>

namespace PrintCommand {

ScoreReport *reportOfPage(int page)
{
    ScoreReport *const reports[Tprogramform::kPageCount] = {
        QuickReportImage, QuickReportImage1, QuickReportImage4, QuickReportImage2, QuickReportImage3,
    };
    return page >= 0 && page < Tprogramform::kPageCount ? reports[page] : nullptr;
}

QString integerText(std::int32_t value)
{
    return QString::number(value);
}

QString realText(double value)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 15);
}

QString failureText(const QString &printerName, const QString &reason)
{
    if (printerName.isEmpty())
        return QStringLiteral("La fiche n'a pas été imprimée : %1.").arg(reason);
    return QStringLiteral("La fiche n'a pas été imprimée sur « %1 » : %2.").arg(printerName, reason);
}

} // namespace PrintCommand

void Tprogramform::Image11Click(QObject *)
{
    if (!MessageBox::confirm(this, PrintCommand::kQuestion))
        return;
    const int page = pageIndex();
    ScoreReport *report = PrintCommand::reportOfPage(page);
    if (!report)
        return;

    report->label(QStringLiteral("QRLabel2"))->setCaption(EditNOM->text());
    report->label(QStringLiteral("QRLabel3"))->setCaption(EditPRENOM->text());
    report->label(QStringLiteral("QRLabel4"))->setCaption(EditNAISSANCE->maskedText());
    report->label(QStringLiteral("QRLabel5"))->setCaption(EditEXAMEN->maskedText());

    const ScoreSheet &scores = *sheet(page);
    const int divisor = scores.definition().divisor;
    for (int field = 1; field <= scores.pointFieldCount(); ++field) {
        const std::int32_t points = scores.pointField(field);
        report->valueLabel(field)->setCaption(divisor == 1 ? PrintCommand::integerText(points)
                                                           : PrintCommand::realText(double(points) / divisor));
    }
    report->totalLabel()->setCaption(divisor == 1 ? PrintCommand::integerText(scores.sum())
                                                  : PrintCommand::realText(scores.total()));

    const ReportPrintResult result = report->print();
    switch (result.status) {
    case ReportPrintResult::Status::Printed:
        break;
    case ReportPrintResult::Status::NoPrinter:
        MessageBox::warning(this, PrintCommand::kNoPrinter);
        break;
    case ReportPrintResult::Status::Failed:
        MessageBox::error(this, PrintCommand::failureText(result.printerName, result.reason));
        break;
    }
}
