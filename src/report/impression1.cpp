#include "report/impression1.h"

namespace Quilbran {

namespace {

// Rows 6.35 mm apart, with a 7.1 mm step between rows 8 and 9.
constexpr ReportItemRow kRows[] = {
    {122.5, "QRLabel27", 65.9, 5.0, "QRLabel35", 1},
    {128.9, "QRLabel22", 74.3, 5.0, "QRLabel29", 2},
    {135.2, "QRLabel23", 55.3, 5.0, "QRLabel30", 3},
    {141.6, "QRLabel9", 55.3, 5.0, "QRLabel31", 4},
    {147.9, "QRLabel32", 65.9, 5.0, "QRLabel28", 5},
    {154.3, "QRLabel1", 76.5, 5.0, "QRLabel36", 6},
    {160.6, "QRLabel25", 65.9, 5.0, "QRLabel37", 7},
    {167.0, "QRLabel34", 65.9, 5.0, "QRLabel38", 8},
    {174.1, "QRLabel7", 55.3, 5.3, "QRLabel10", 9},
    {180.4, "QRLabel21", 55.3, 5.3, "QRLabel12", 10},
    {186.8, "QRLabel26", 76.5, 5.3, "QRLabel18", 11},
};

constexpr ReportDefinition kDefinition{&hemorrhagesDefinition, "QRLabel33", kRows};

} // namespace

TQuickReportImage1::TQuickReportImage1(QObject *parent)
    : ScoreReport(kDefinition, parent)
{
}

} // namespace Quilbran
