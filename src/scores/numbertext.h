#pragma once

#include <QLocale>
#include <QString>

namespace Quilbran {

// A figure as the program writes it in the chart's value marks, the summary and the printed pages:
// at most two decimals, trailing zeros dropped, the locale's decimal separator and digit grouping; a
// value that rounds to zero reads "0", never "-0".
QString riskText(double risk, const QLocale &locale = QLocale());

} // namespace Quilbran
