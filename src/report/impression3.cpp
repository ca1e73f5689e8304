#include "report/impression3.h"

namespace {

constexpr ReportItemRow kRows[] = {
    {122.5, "QRLabel27", "Age supérieur à 65 ans", 65.9, 5.0, "QRLabel35", 1},
    {128.9, "QRLabel22", "Antécédents d' accident vasculaire cérébral", 87.0, 5.0, "QRLabel29", 2},
    {135.2, "QRLabel23", "Antécédents de saignement gastro intestinal", 93.4, 5.0, "QRLabel30", 3},
    {141.6, "QRLabel9", "Infarctus du myocarde récent", 74.3, 5.0, "QRLabel31", 4},
    {147.9, "QRLabel32", "Hématocrite inférieur à 33 %", 65.9, 5.0, "QRLabel28", 5},
    {154.3, "QRLabel1", "Créatinine sérique supérieure à 133 µmol/l", 82.8, 5.0, "QRLabel36", 6},
    {160.6, "QRLabel25", "Diabète sucré", 65.9, 5.0, "QRLabel37", 7},
};

constexpr ReportDefinition kDefinition{"QuickReportImage3", "Score de BEYTH", "QRLabel33", kRows};

} // namespace

TQuickReportImage3::TQuickReportImage3(QObject *parent)
    : ScoreReport(kDefinition, parent)
{
}
