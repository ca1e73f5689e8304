#pragma once

#include "scores/scoring.h"

#include <QColor>
#include <QString>

class BarSeries;
class Chart;
class ChartModel;

inline QColor toQColor(Rgb rgb)
{
    return QColor(rgb.r, rgb.g, rgb.b);
}

// Gives the risk chart every fixed setting of its screen look and creates its series `Series1`.
void setupRiskChart(Chart &chart);

// The screen look and the print look: background picture, panel colour, title colours, bottom labels.
void applyScreenLook(ChartModel &chart);
void applyPrintLook(ChartModel &chart);

// Clears `series` and adds the score bar (`label`, `total`) and the risk bar ("RISQUE", the row's
// risk), both in the row's band colour.
void writeBars(BarSeries &series, const QString &label, double total, const BandRow &row);
