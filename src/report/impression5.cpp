#include "report/impression5.h"

namespace Quilbran {

namespace {

constexpr ReportItemRow kRows[] = {
    {123.3, "QRLabel7", 55.3, 5.3, "QRLabel10", 1},
    {129.6, "QRLabel21", 87.0, 5.3, "QRLabel12", 2},
    {136.0, "QRLabel26", 87.0, 5.3, "QRLabel18", 3},
    {142.3, "QRLabel39", 76.5, 5.3, "QRLabel45", 4},
    {148.7, "QRLabel40", 74.3, 5.3, "QRLabel46", 5},
};

constexpr ReportDefinition kDefinition{&orbitDefinition, "QRLabel8", kRows};

} // namespace

TQuickReportImage5::TQuickReportImage5(QObject *parent)
    : ScoreReport(kDefinition, parent)
{
}

} // namespace Quilbran
