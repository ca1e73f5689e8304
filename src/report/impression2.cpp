#include "report/impression2.h"

namespace Quilbran {

namespace {

constexpr ReportItemRow kRows[] = {
    {122.5, "QRLabel27", 65.9, 5.0, "QRLabel35", 1},
    {128.9, "QRLabel22", 55.3, 5.0, "QRLabel29", 2},
    {135.2, "QRLabel23", 55.3, 5.0, "QRLabel30", 3},
    {141.6, "QRLabel9", 55.3, 5.0, "QRLabel31", 4},
    {147.9, "QRLabel32", 65.9, 5.0, "QRLabel28", 5},
    {154.3, "QRLabel1", 76.5, 5.0, "QRLabel36", 6},
    {160.6, "QRLabel25", 65.9, 5.0, "QRLabel37", 7},
    {167.0, "QRLabel34", 65.9, 5.0, "QRLabel38", 8},
    {174.1, "QRLabel7", 68.0, 5.3, "QRLabel10", 9},
    // Widened from 55.3 mm for its caption, which names every oral anticoagulant.
    {180.4, "QRLabel21", 65.9, 5.3, "QRLabel12", 10},
};

constexpr ReportDefinition kDefinition{&ducrocqDefinition, "QRLabel33", kRows};

} // namespace

TQuickReportImage2::TQuickReportImage2(QObject *parent)
    : ScoreReport(kDefinition, parent)
{
}

} // namespace Quilbran
