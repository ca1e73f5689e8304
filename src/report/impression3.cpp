#include "report/impression3.h"

namespace Quilbran {

namespace {

constexpr ReportItemRow kRows[] = {
    {122.5, "QRLabel27", 65.9, 5.0, "QRLabel35", 1},
    {128.9, "QRLabel22", 87.0, 5.0, "QRLabel29", 2},
    {135.2, "QRLabel23", 93.4, 5.0, "QRLabel30", 3},
    {141.6, "QRLabel9", 74.3, 5.0, "QRLabel31", 4},
    {147.9, "QRLabel32", 65.9, 5.0, "QRLabel28", 5},
    {154.3, "QRLabel1", 82.8, 5.0, "QRLabel36", 6},
    {160.6, "QRLabel25", 65.9, 5.0, "QRLabel37", 7},
};

constexpr ReportDefinition kDefinition{&beythDefinition, "QRLabel33", kRows};

} // namespace

TQuickReportImage3::TQuickReportImage3(QObject *parent)
    : ScoreReport(kDefinition, parent)
{
}

} // namespace Quilbran
