#include "report/charttransfer.h"

#include "widgets/chartwidget.h"
#include "printing/reportform.h"

namespace Quilbran {

void transferChart(Chart &source, ReportChart &target)
{
    CopyChartToReport(&source, &target);
    applyPrintLook(*target.chart());
}

void CopyChartToReport(Chart *Source, ReportChart *Target)
{
    ChartModel &from = *Source->model();
    ChartModel &to = *Target->chart();
    to.freeAllSeries();
    to.assign(from);
    const int count = from.seriesCount();
    for (int i = 0; i < count; ++i) {
        const BarSeries *series = from.series(i);
        to.addSeries(series->clone(series->parent()));
    }
}

void applyPrintLook(ChartModel &chart)
{
    ChartSettings s = chart.settings();
    s.backgroundImage = QImage();
    s.panelColor = Qt::white;
    s.bottomAxis.labelColor = Qt::black;
    chart.setSettings(s);
}

} // namespace Quilbran
