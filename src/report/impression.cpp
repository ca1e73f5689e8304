#include "report/impression.h"

namespace Quilbran {

namespace {

// The drugs row comes before the alcohol row, as on screen, so row 8 prints the ninth point field.
constexpr ReportItemRow kRows[] = {
    {123.3, "QRLabel7", 55.3, 5.3, "QRLabel10", 1},
    {129.6, "QRLabel21", 55.3, 5.3, "QRLabel12", 2},
    {136.0, "QRLabel26", 55.3, 5.3, "QRLabel18", 3},
    {142.3, "QRLabel39", 55.3, 5.3, "QRLabel45", 4},
    {148.7, "QRLabel40", 55.3, 5.3, "QRLabel46", 5},
    {155.0, "QRLabel41", 55.3, 5.3, "QRLabel47", 6},
    {161.4, "QRLabel42", 55.3, 5.3, "QRLabel48", 7},
    {167.7, "QRLabel44", 118.8, 5.3, "QRLabel50", 9},
    {174.1, "QRLabel43", 76.5, 5.3, "QRLabel49", 8},
};

constexpr ReportDefinition kDefinition{&hasBledDefinition, "QRLabel8", kRows};

} // namespace

TQuickReportImage::TQuickReportImage(QObject *parent)
    : ScoreReport(kDefinition, parent)
{
}

} // namespace Quilbran
