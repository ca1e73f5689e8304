#include "report/charttransfer.h"

#include "platform/chart.h"
#include "platform/report.h"
#include "scores/riskchart.h"

#include <QImage>

namespace {

// Puts the main chart back in its screen look with the picture it had, also when the copy throws.
class ScreenLookRestorer
{
public:
    explicit ScreenLookRestorer(ChartModel &chart)
        : m_chart(chart)
        , m_background(chart.settings().backgroundImage)
    {
    }
    ~ScreenLookRestorer()
    {
        applyScreenLook(m_chart);
        ChartSettings settings = m_chart.settings();
        settings.backgroundImage = m_background;
        m_chart.setSettings(settings);
    }
    ScreenLookRestorer(const ScreenLookRestorer &) = delete;
    ScreenLookRestorer &operator=(const ScreenLookRestorer &) = delete;

private:
    ChartModel &m_chart;
    const QImage m_background;
};

} // namespace

void transferChart(Chart &source, ReportChart &target)
{
    ChartModel &main = *source.model();
    // Only repaints scheduled meanwhile could show the print look, and they run after the restore.
    const ScreenLookRestorer restorer(main);
    applyPrintLook(main);
    CopyChartToReport(&source, &target);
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
