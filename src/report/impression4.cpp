#include "report/impression4.h"

namespace Quilbran {

namespace {

// The values are weighted points printed as reals; this form has no QRLabel49, the eighth item goes to QRLabel50.
constexpr ReportItemRow kRows[] = {
    {123.3, "QRLabel7", 55.3, 5.3, "QRLabel10", 1},
    {129.6, "QRLabel21", 87.0, 5.3, "QRLabel12", 2},
    {136.0, "QRLabel26", 55.3, 5.3, "QRLabel18", 3},
    {142.3, "QRLabel39", 80.7, 5.3, "QRLabel45", 4},
    {148.7, "QRLabel40", 78.6, 5.3, "QRLabel46", 5},
    {155.0, "QRLabel41", 55.3, 5.3, "QRLabel47", 6},
    {161.4, "QRLabel42", 82.8, 5.3, "QRLabel48", 7},
    {167.7, "QRLabel44", 118.8, 5.3, "QRLabel50", 8},
};

constexpr ReportDefinition kDefinition{&shiremanDefinition, "QRLabel8", kRows};

} // namespace

TQuickReportImage4::TQuickReportImage4(QObject *parent)
    : ScoreReport(kDefinition, parent)
{
}

} // namespace Quilbran
