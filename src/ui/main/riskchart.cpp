#include "ui/main/riskchart.h"

#include "widgets/chartwidget.h"
#include "base/fonts.h"
#include "base/picture.h"
#include "base/colors.h"

#include <QAccessible>

namespace Quilbran {

void setupRiskChart(Chart &chart)
{
    ChartModel &model = *chart.model();
    ChartSettings s;
    s.depthPercent = 12;
    s.bottomAxis.labelFont = Fonts::arial(11);
    model.setSettings(s);
    applyScreenLook(model);

    auto *series = new BarSeries(chart.window());
    series->setObjectName(QStringLiteral("Series1"));
    model.addSeries(series);
    chart.setCursor(Qt::ArrowCursor);
}

void applyScreenLook(ChartModel &chart)
{
    ChartSettings s = chart.settings();
    s.backgroundImage = Picture::image(QStringLiteral("chart-disc"), QSize(280, 280));
    s.panelColor = kWindowColor;
    s.bottomAxis.labelColor = Qt::white;
    chart.setSettings(s);
}

void writeBars(BarSeries &series, const std::array<CurrentAssessment::ChartBar, 2> &bars)
{
    series.clear();
    for (const CurrentAssessment::ChartBar &bar : bars)
        series.add(bar.value, bar.label, toQColor(bar.color));
}

void writeBars(BarSeries &series, const ScoreDefinition &definition, const Evaluation &result)
{
    writeBars(series, CurrentAssessment::chartBars(definition, result));
}

QString resultText(const ScoreDefinition &definition, const Evaluation &result, const QLocale &locale)
{
    return QStringLiteral("Score %1 %2 ; risque hémorragique %3 % : %4")
        .arg(QString::fromUtf8(definition.scoreName), ChartModel::formatMark(result.total(), locale),
             ChartModel::formatMark(result.band.risk, locale), QString::fromUtf8(bandWord(result.band.band)));
}

void writeResult(Chart &chart, const ScoreDefinition &definition, const Evaluation &result)
{
    writeBars(*chart.model()->series(0), definition, result);
    const QString text = resultText(definition, result, chart.locale());
    if (chart.accessibleName() == text)
        return;
    chart.setAccessibleName(text);
    chart.setToolTip(text);
    QAccessibleEvent named(&chart, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleEvent described(&chart, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
}

} // namespace Quilbran
