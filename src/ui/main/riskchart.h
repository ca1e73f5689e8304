#pragma once

#include "scores/evaluation.h"
#include "ui/main/currentassessment.h"

#include <QColor>
#include <QLocale>
#include <QString>

#include <array>

namespace Quilbran {

class BarSeries;
class Chart;
class ChartModel;

// The colour of a band.
inline QColor toQColor(Rgb rgb)
{
    return QColor(rgb.r, rgb.g, rgb.b);
}

// Gives the risk chart every fixed setting of its screen look and creates its series `Series1`.
void setupRiskChart(Chart &chart);

// The screen look: background picture, panel colour, bottom labels (the printed copy
// gets its own look from the report).
void applyScreenLook(ChartModel &chart);

// Clears `series` and adds the two bars, the score's and the risk's, as the assessment gives them.
void writeBars(BarSeries &series, const std::array<CurrentAssessment::ChartBar, 2> &bars);

// The two bars of `result`, an evaluation of `definition`.
void writeBars(BarSeries &series, const ScoreDefinition &definition, const Evaluation &result);

// The result in words, with its numbers as the bars' marks show them: "Score HAS-BLED 2 ; risque
// hémorragique 1,88 % : intermédiaire". The class is told in words, not by colour alone.
QString resultText(const ScoreDefinition &definition, const Evaluation &result, const QLocale &locale = QLocale());

// Writes the two bars of `result` into the chart's first series and gives the chart the result in
// words as its tooltip and its accessible name; assistive technology is told when that text changes.
void writeResult(Chart &chart, const ScoreDefinition &definition, const Evaluation &result);

} // namespace Quilbran
