#pragma once

#include "chart/scorefigure.h"
#include "scores/assessment.h"

#include <QList>
#include <QLocale>

namespace Quilbran {

// The bilan's scores as the figure's rows, in page order: each bleeding score's total on its own
// scale in its class, with its risk and where it comes from, its range where incomplete; in the
// Ducrocq sheet's place the published REACH grid, the sheet's own simplified grid beneath it without
// class nor risk; then CHA2DS2-VA's bar, its class the guideline's advice, its risk the published
// annual stroke rate (no bar where the score does not apply to the indication).
QList<ScoreFigureRow> assessmentFigureRows(const AssessmentReport &report, const QLocale &locale = QLocale());

// The stroke advice as a class of the figure: none, to consider, recommended.
Band strokeAdviceBand(StrokeAdvice advice);

} // namespace Quilbran
