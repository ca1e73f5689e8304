#include "report/impression6.h"

namespace Quilbran {

namespace {

constexpr ReportItemRow kRows[] = {
    {123.3, "QRLabel7", 55.3, 5.3, "QRLabel10", 1},
    {129.6, "QRLabel21", 74.3, 5.3, "QRLabel12", 2},
    {136.0, "QRLabel26", 55.3, 5.3, "QRLabel18", 3},
    {142.3, "QRLabel39", 55.3, 5.3, "QRLabel45", 4},
    {148.7, "QRLabel40", 65.9, 5.3, "QRLabel46", 5},
};

constexpr ReportDefinition kDefinition{&atriaDefinition, "QRLabel8", kRows};

} // namespace

TQuickReportImage6::TQuickReportImage6(QObject *parent)
    : ScoreReport(kDefinition, parent)
{
}

} // namespace Quilbran
