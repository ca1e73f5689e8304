#pragma once

#include "scores/evaluation.h"

#include <QColor>
#include <QString>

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

// The screen look: background picture, panel colour, title colours, bottom labels (the printed copy
// gets its own look from the report).
void applyScreenLook(ChartModel &chart);

// Clears `series` and adds the score bar (`label`, `total`) and the risk bar ("RISQUE", the row's
// risk), both in the row's band colour.
void writeBars(BarSeries &series, const QString &label, double total, const BandRow &row);

// The two bars of `result`, an evaluation of `definition`.
void writeBars(BarSeries &series, const ScoreDefinition &definition, const Evaluation &result);
