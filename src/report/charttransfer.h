#pragma once

class Chart;
class ReportChart;

// The copy of the risk chart that goes on paper: the main chart is switched to its print look,
// copied with its series into `target`, and switched back to its screen look with its own picture,
// whatever happens on the way. The picture waits in memory; the user's clipboard is never touched.
void transferChart(Chart &source, ReportChart &target);

// Frees the series of `Target`'s chart, gives it every setting of `Source`'s chart and one clone
// of each of `Source`'s series (owned by the owner of the source series). `Source` keeps its series.
void CopyChartToReport(Chart *Source, ReportChart *Target);
