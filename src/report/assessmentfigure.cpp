/*
 * Turns an assessment into the rows of the score figure, with one builder for each kind of score.
 * A row carries a total, the lowest and highest values it can take, the bands at both ends and the
 * words for risk and source. A complete score gets equal ends; an incomplete one gets the range
 * its undecided answers leave open. Rows follow the order of the report's scores, with the stroke
 * row last, and AssessmentReportForm::layoutOn sizes the figure from their number.
 */
#include "report/assessmentfigure.h"

#include "scores/scoredefinition.h"
#include "scores/scorerange.h"
#include "scores/summary.h"

#include <algorithm>

namespace Quilbran {

namespace {

// A unit starting with a percent sign is tied by a no-break space, so number and sign cannot part
// at a line end; other units follow an ordinary space.
QString withUnit(const QString &risk, const char *unit)
{
    const QString u = QString::fromUtf8(unit);
    return risk + (u.startsWith(u'%') ? QStringLiteral("\u00a0") : QStringLiteral(" ")) + u;
}

// The risk of a total, or of both ends of a range ("de 1,88 à 8,70 …").
QString riskOf(double low, double high, bool range, const char *unit, const QLocale &locale)
{
    // Ends that share one risk print it once, so an incomplete total whose two ends fall in the
    // same band does not read "de 3 à 3".
    if (!range || low == high)
        return withUnit(riskText(low, locale), unit);
    // Both numbers go in through one arg call and the unit is added afterwards, so a percent sign
    // in the unit is never taken for a placeholder.
    return withUnit(QStringLiteral("de %1 à %2").arg(riskText(low, locale), riskText(high, locale)), unit);
}

QString inParentheses(const QString &text)
{
    return QStringLiteral("(%1)").arg(text);
}

ScoreFigureRow bleedingRow(const ScoreLine &line, const QLocale &locale)
{
    const ScoreDefinition &def = *line.definition;
    const SumRange range = sumRange(def, line.answers);
    // Held as a double so that dividing whole sums keeps the decimals: a sum of 25 with a divisor
    // of 10 gives 2.5.
    const double divisor = def.divisor;
    ScoreFigureRow row;
    row.label = QString::fromUtf8(def.scoreName);
    row.total = line.result.total();
    row.incomplete = line.incomplete();
    row.minimum = row.incomplete ? range.low / divisor : row.total;
    row.maximum = row.incomplete ? range.high / divisor : row.total;
    row.scaleMaximum = maximumSum(def) / divisor;
    row.band = line.result.band.band;
    // Bands are looked up with the undivided sum, unlike the minimum and maximum above: 25 in that
    // example, not 2.5.
    const BandRow &low = bandFor(def.bands, row.incomplete ? range.low : line.result.sum);
    const BandRow &high = bandFor(def.bands, row.incomplete ? range.high : line.result.sum);
    row.lowestBand = low.band;
    row.highestBand = high.band;
    // An incomplete score can still have an exact range, when both ends coincide; it then prints
    // one risk but stays marked incomplete.
    row.risk = row.incomplete ? riskOf(low.risk, high.risk, !range.exact(), def.riskUnit, locale)
                              : riskOf(line.result.band.risk, line.result.band.risk, false, def.riskUnit, locale);
    row.horizon = inParentheses(QString::fromUtf8(riskSource(def)));
    return row;
}

// The published REACH grid, in the Ducrocq sheet's place.
ScoreFigureRow reachRow(const ReachTotal &total, const QLocale &locale)
{
    const BandRow &low = reachBand(total.minimum);
    const BandRow &high = reachBand(total.maximum);
    ScoreFigureRow row;
    row.label = QString::fromUtf8(ducrocqDefinition().scoreName);
    // The lower end stands in for the total, and its band for the main band, when the range is
    // open.
    row.total = row.minimum = total.minimum;
    row.maximum = total.maximum;
    row.scaleMaximum = kReachMaximum;
    row.band = row.lowestBand = low.band;
    row.highestBand = high.band;
    row.incomplete = !total.exact();
    row.risk = riskOf(low.risk, high.risk, row.incomplete, ducrocqDefinition().riskUnit, locale);
    row.horizon = QStringLiteral("(grille publiée REACH, Ducrocq\u00a02010)");
    return row;
}

// The sheet's own grid: its total on its scale, no class, none being published for it.
ScoreFigureRow simplifiedGridRow(const ScoreLine &line, const QLocale &locale)
{
    // Starting from bleedingRow keeps the total, range and scale; only the words and flags are
    // replaced. The band fields stay filled, and classless marks the row as having no class.
    ScoreFigureRow row = bleedingRow(line, locale);
    row.label = QStringLiteral("grille de la fiche");
    row.grid = true;
    row.classless = true;
    row.classWords = QStringLiteral("grille de la fiche, non publiée");
    row.risk = QStringLiteral("ni classe ni risque publiés");
    row.horizon.clear();
    return row;
}

// The advice in the figure's few words.
const char *adviceShortWords(StrokeAdvice advice)
{
    switch (advice) {
    case StrokeAdvice::NoAnticoagulation: return "pas d'anticoagulation";
    case StrokeAdvice::ConsiderAnticoagulation: return "anticoagulation à envisager";
    case StrokeAdvice::AnticoagulationRecommended: return "anticoagulation recommandée";
    }
    return "";
}

// The highest total a stroke score reaches: its age items exclude each other, the oldest counting.
int strokeScaleMaximum(const StrokeScoreDefinition &definition)
{
    // With age items of 1 and 2 points and other items adding up to 6, the result is 6 + 2 = 8,
    // not 9.
    int points = 0;
    int agePoints = 0;
    for (const StrokeItem &item : definition.items) {
        if (item.isAgeItem())
            agePoints = std::max(agePoints, item.points);
        else
            points += item.points;
    }
    return points + agePoints;
}

QString percent(double value, const QLocale &locale)
{
    return riskText(value, locale) + QStringLiteral("\u00a0%");
}

ScoreFigureRow strokeRow(const StrokeScoreResult &result, const QLocale &locale)
{
    const StrokeScoreDefinition &def = *result.definition;
    ScoreFigureRow row;
    row.label = QString::fromUtf8(def.scoreName);
    row.total = row.minimum = result.minimum;
    row.maximum = result.maximum;
    row.scaleMaximum = strokeScaleMaximum(def);
    row.incomplete = !result.exact();
    row.band = row.lowestBand = strokeAdviceBand(result.weakestAdvice);
    row.highestBand = strokeAdviceBand(result.strongestAdvice);
    row.classWords = QString::fromUtf8(adviceShortWords(result.weakestAdvice));
    if (result.strongestAdvice != result.weakestAdvice)
        row.classWords += QStringLiteral(" ou ") + QString::fromUtf8(adviceShortWords(result.strongestAdvice));
    // A total may have no rate. An exact total then says so in words, while a range shows "?" at
    // the end concerned.
    const std::optional<StrokeRate> low = rateFor(def, result.minimum);
    const std::optional<StrokeRate> high = rateFor(def, result.maximum);
    const QString unit = QStringLiteral("d'AVC ischémiques par an sans anticoagulation");
    if (result.exact())
        row.risk = low ? percent(low->percentPerYear, locale) + u' ' + unit : QStringLiteral("aucun taux publié vérifié");
    else
        row.risk = QStringLiteral("de %1 à %2 %3")
                       .arg(low ? percent(low->percentPerYear, locale) : QStringLiteral("?"),
                            high ? percent(high->percentPerYear, locale) : QStringLiteral("?"), unit);
    // Keeps the source up to its first parenthesis, so the added pair does not nest: "Name
    // (details)" becomes "(Name)".
    row.horizon = def.rateSource ? inParentheses(QString::fromUtf8(def.rateSource).section(u'(', 0, 0).trimmed())
                                 : QString();
    if (result.indication == Indication::Unknown)
        row.horizon += QStringLiteral(" — indication non renseignée");
    return row;
}

} // namespace

Band strokeAdviceBand(StrokeAdvice advice)
{
    switch (advice) {
    case StrokeAdvice::NoAnticoagulation: return Band::Low;
    case StrokeAdvice::ConsiderAnticoagulation: return Band::Mid;
    case StrokeAdvice::AnticoagulationRecommended: return Band::High;
    }
    return Band::Low;
}

QList<ScoreFigureRow> assessmentFigureRows(const AssessmentReport &report, const QLocale &locale)
{
    QList<ScoreFigureRow> rows;
    for (const ScoreLine &line : report.scores) {
        // The definition is recognised by its address: the score line must point to the very
        // object ducrocqDefinition returns, as an equal copy would be drawn as an ordinary
        // bleeding row.
        if (line.definition == &ducrocqDefinition()) {
            rows << reachRow(report.reach, locale) << simplifiedGridRow(line, locale);
            continue;
        }
        rows << bleedingRow(line, locale);
    }
    if (report.stroke.definition && !report.stroke.notApplicable())
        rows << strokeRow(report.stroke, locale);
    return rows;
}

} // namespace Quilbran
