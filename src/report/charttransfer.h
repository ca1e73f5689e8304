#pragma once

namespace Quilbran {

class Chart;
class ChartModel;
class ReportChart;

// The copy of the risk chart that goes on paper: the chart is copied with its series into `target`,
// and the copy gets the print look. The chart on screen is left as it is; the picture waits in
// memory and the user's clipboard is never touched.
void transferChart(Chart &source, ReportChart &target);

// Frees the series of `Target`'s chart, gives it every setting of `Source`'s chart and one clone
// of each of `Source`'s series (owned by the owner of the source series). `Source` keeps its series.
void CopyChartToReport(Chart *Source, ReportChart *Target);

// The print look: no background picture, white panel and title, black title and bottom labels.
void applyPrintLook(ChartModel &chart);

} // namespace Quilbran
