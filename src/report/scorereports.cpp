#include "report/scorereports.h"

#include "base/authors.h"
#include "widgets/chartwidget.h"
#include "base/colors.h"
#include "base/picture.h"
#include "report/charttransfer.h"
#include "report/printcommand.h"
#include "scores/scorerange.h"
#include "scores/summary.h"

#include <algorithm>
#include <iterator>

namespace Quilbran {

namespace {

// The band: the full width between the margins, and taller than the page's printable height; the
// lowest element ends 0.5 mm into the bottom margin, which the printers take.
constexpr double kBandWidth = 190.0;
constexpr double kBandHeight = 286.3;

constexpr double kCaptionLeft = 33.9;
constexpr double kValueLeft = 154.5;
constexpr double kValueWidth = 15.1;
constexpr double kValueHeight = 5.3;

constexpr const char *kRiskClassName = "QRLabelClasse";

const QColor kStripOlive = kWindowColor;
const QColor kMaroon(128, 0, 0);

enum class Look { Caption, Value, Identity, Title, Total, Strip, Footer, RiskClass };

struct LabelLayout
{
    const char *name;
    double left, top, width, height;
    Look look;
    const char *caption;  // null: the label's own name (a placeholder the print command overwrites)
};

void style(ReportLabel &label, Look look)
{
    label.fontFamily = QStringLiteral("Arial");
    label.pointSize = 12;
    label.bold = false;
    label.textColor = Qt::black;
    label.fillColor = Qt::white;
    label.alignment = Qt::AlignLeft;
    label.transparent = false;
    label.wordWrap = true;
    label.shrinkToFit = false;
    switch (look) {
    case Look::Caption:
        break;
    case Look::Value:
        label.alignment = Qt::AlignRight;
        break;
    case Look::Identity:
        label.bold = true;
        label.alignment = Qt::AlignRight;
        // A long name is printed whole, smaller, never cut.
        label.shrinkToFit = true;
        break;
    case Look::Title:
        label.bold = true;
        break;
    case Look::Total:
        label.bold = true;
        label.textColor = Qt::white;
        label.fillColor = kMaroon;
        label.alignment = Qt::AlignRight;
        break;
    case Look::Strip:
        label.pointSize = 10;
        break;
    case Look::Footer:
        label.alignment = Qt::AlignHCenter;
        break;
    case Look::RiskClass:
        // The report's own font, Arial 10 pt: the longest class line fits the footer's width.
        label.pointSize = 10;
        label.alignment = Qt::AlignHCenter;
        break;
    }
}

ReportLabel *addLabel(ReportBand &band, const LabelLayout &layout)
{
    const QString name = QString::fromLatin1(layout.name);
    ReportLabel *label = band.addLabel(name, QRectF(layout.left, layout.top, layout.width, layout.height));
    style(*label, layout.look);
    label->setCaption(layout.caption ? QString::fromUtf8(layout.caption) : name);
    return label;
}

// The identification block: captions on the left, values (bold, right-aligned to 169.6 mm) on the
// right, four rows 6.35 mm apart. The values show "Nom" until the first print.
const LabelLayout kIdentification[] = {
    {"QRLabel14", 33.9, 6.1, 53.2, 5.0, Look::Caption, "Nom"},
    {"QRLabel2", 116.4, 6.1, 53.2, 5.3, Look::Identity, "Nom"},
    {"QRLabel15", 33.9, 12.4, 53.2, 5.0, Look::Caption, "Prénom"},
    {"QRLabel3", 116.4, 12.4, 53.2, 5.3, Look::Identity, "Nom"},
    {"QRLabel16", 33.9, 18.8, 53.2, 5.0, Look::Caption, "Date de naissance"},
    {"QRLabel4", 116.4, 18.8, 53.2, 5.3, Look::Identity, "Nom"},
    {"QRLabel17", 33.9, 25.1, 53.2, 5.0, Look::Caption, "Date de l' examen"},
    {"QRLabel5", 116.4, 25.1, 53.2, 5.3, Look::Identity, "Nom"},
};

void colourStrip(ReportBand &band, const char *name, const QRectF &geometry, const QColor &color)
{
    ReportLabel *strip = band.addLabel(QString::fromLatin1(name), geometry);
    style(*strip, Look::Strip);
    strip->textColor = color;
    strip->fillColor = color;
    // No caption: a filled rectangle is all the strip is, and no text of it reaches the page.
}

// The places of the item rows, top to bottom, on two grids: one from 123.3 mm (HAS-BLED, Shireman,
// ORBIT, ATRIA), one from 122.5 mm with a 7.1 mm step between its eighth and ninth rows
// (HEMORR2HAGES, Ducrocq, Beyth); rows are 6.35 mm apart otherwise. A page's rows take the places
// of its grid in order.
constexpr ReportRowPlace kRowsFrom123[] = {
    {123.3, "QRLabel7", 5.3, "QRLabel10"},
    {129.6, "QRLabel21", 5.3, "QRLabel12"},
    {136.0, "QRLabel26", 5.3, "QRLabel18"},
    {142.3, "QRLabel39", 5.3, "QRLabel45"},
    {148.7, "QRLabel40", 5.3, "QRLabel46"},
    {155.0, "QRLabel41", 5.3, "QRLabel47"},
    {161.4, "QRLabel42", 5.3, "QRLabel48"},
    {167.7, "QRLabel44", 5.3, "QRLabel50"},
    {174.1, "QRLabel43", 5.3, "QRLabel49"},
};
constexpr ReportRowPlace kRowsFrom122[] = {
    {122.5, "QRLabel27", 5.0, "QRLabel35"},
    {128.9, "QRLabel22", 5.0, "QRLabel29"},
    {135.2, "QRLabel23", 5.0, "QRLabel30"},
    {141.6, "QRLabel9", 5.0, "QRLabel31"},
    {147.9, "QRLabel32", 5.0, "QRLabel28"},
    {154.3, "QRLabel1", 5.0, "QRLabel36"},
    {160.6, "QRLabel25", 5.0, "QRLabel37"},
    {167.0, "QRLabel34", 5.0, "QRLabel38"},
    {174.1, "QRLabel7", 5.3, "QRLabel10"},
    {180.4, "QRLabel21", 5.3, "QRLabel12"},
    {186.8, "QRLabel26", 5.3, "QRLabel18"},
};

// Each score's item rows, top to bottom as on its sheet: the caption's width and the point field.

// HAS-BLED. The drugs row comes before the alcohol row, as on screen, so row 8 prints the ninth point field.
constexpr ReportItemRow kHasBledRows[] = {{55.3, 1}, {55.3, 2}, {55.3, 3}, {55.3, 4}, {55.3, 5},
                                          {55.3, 6}, {55.3, 7}, {118.8, 9}, {76.5, 8}};
constexpr ReportItemRow kHemorrhagesRows[] = {{65.9, 1}, {74.3, 2}, {55.3, 3}, {55.3, 4}, {65.9, 5}, {76.5, 6},
                                              {65.9, 7}, {65.9, 8}, {55.3, 9}, {55.3, 10}, {76.5, 11}};
// Shireman. The values are weighted points printed as reals; this page has no QRLabel49, the eighth
// item goes to QRLabel50.
constexpr ReportItemRow kShiremanRows[] = {{55.3, 1}, {87.0, 2}, {55.3, 3}, {80.7, 4},
                                           {78.6, 5}, {55.3, 6}, {82.8, 7}, {118.8, 8}};
// Ducrocq. The tenth caption is widened from 55.3 mm: it names every oral anticoagulant.
constexpr ReportItemRow kDucrocqRows[] = {{65.9, 1}, {55.3, 2}, {55.3, 3}, {55.3, 4}, {65.9, 5},
                                          {76.5, 6}, {65.9, 7}, {65.9, 8}, {68.0, 9}, {65.9, 10}};
constexpr ReportItemRow kBeythRows[] = {{65.9, 1}, {87.0, 2}, {93.4, 3}, {74.3, 4}, {65.9, 5}, {82.8, 6}, {65.9, 7}};
constexpr ReportItemRow kOrbitRows[] = {{55.3, 1}, {87.0, 2}, {87.0, 3}, {76.5, 4}, {74.3, 5}};
constexpr ReportItemRow kAtriaRows[] = {{55.3, 1}, {74.3, 2}, {55.3, 3}, {55.3, 4}, {65.9, 5}};

constexpr ReportDefinition kReports[] = {
    {"QuickReportImage", &hasBledDefinition, "Score HAS BLED", "QRLabel8", kRowsFrom123, kHasBledRows},
    {"QuickReportImage1", &hemorrhagesDefinition, "Score HEMORR2HAGES", "QRLabel33", kRowsFrom122, kHemorrhagesRows},
    {"QuickReportImage4", &shiremanDefinition, "Score de SHIREMAN", "QRLabel8", kRowsFrom123, kShiremanRows},
    {"QuickReportImage2", &ducrocqDefinition, "Score de DUCROCQ", "QRLabel33", kRowsFrom122, kDucrocqRows},
    {"QuickReportImage3", &beythDefinition, "Score de BEYTH", "QRLabel33", kRowsFrom122, kBeythRows},
    {"QuickReportImage5", &orbitDefinition, "Score ORBIT", "QRLabel8", kRowsFrom123, kOrbitRows},
    {"QuickReportImage6", &atriaDefinition, "Score ATRIA", "QRLabel8", kRowsFrom123, kAtriaRows},
};
static_assert(std::size(kReports) == kSheetCount);
static_assert(std::all_of(std::begin(kReports), std::end(kReports),
                          [](const ReportDefinition &r) { return r.rows.size() <= r.places.size(); }),
              "a page has a place for each of its rows");

} // namespace

std::span<const ReportDefinition> reportDefinitions()
{
    return kReports;
}

const QString ScoreReport::kTitle = QStringLiteral(" Aperçu avant impression");
const QString ScoreReport::kVersionLine =
    QStringLiteral("Version 1.0 - © 2026 l'équipe QUILBRAN. Tous droits réservés.");

ScoreReport::ScoreReport(const ReportDefinition &definition, QObject *parent)
    : ReportForm(parent)
    , m_definition(definition)
{
    const ScoreDefinition &score = definition.score();
    setObjectName(QString::fromLatin1(definition.objectName));
    ReportPageSettings &settings = page();
    settings.paper = QPageSize::A4;
    settings.orientation = QPageLayout::Portrait;
    settings.margins = QMarginsF(10.0, 10.0, 10.0, 10.0);
    settings.title = kTitle;
    settings.copies = 1;
    settings.duplex = QPrinter::DuplexNone;
    settings.tray = QPrinter::Auto;
    settings.firstPage = 0;
    settings.lastPage = 0;

    ReportBand &band = *createBand(QStringLiteral("DetailBand1"), QSizeF(kBandWidth, kBandHeight));
    band.color = Qt::white;

    colourStrip(band, "QRLabel20", QRectF(0.3, 0.0, 13.2, 231.0), kStripOlive);
    for (const LabelLayout &layout : kIdentification)
        addLabel(band, layout);

    m_chart = band.addChart(QStringLiteral("QRChart1"), QStringLiteral("QRDBChart1"),
                            QRectF(52.9, 29.6, 99.7, 82.8));
    // The settings stored with the form; the first copy of the risk chart replaces them all.
    ChartModel &chart = *m_chart->chart();
    ChartSettings stored;
    stored.panelColor = Qt::white;
    chart.setSettings(stored);
    auto *placeholder = new BarSeries(this);
    placeholder->setObjectName(QStringLiteral("Series1"));
    placeholder->marksVisible = true;
    placeholder->gradient = true;
    chart.addSeries(placeholder);

    addLabel(band, {"QRLabel19", kCaptionLeft, 113.2, 59.5, 6.1, Look::Title, definition.title});
    addLabel(band, {definition.totalName, kValueLeft, 113.2, kValueWidth, 6.1, Look::Total, nullptr});
    for (std::size_t i = 0; i < definition.rows.size(); ++i) {
        const ReportItemRow &row = definition.rows[i];
        const ReportRowPlace &place = definition.places[i];
        const auto item = std::find_if(score.items.begin(), score.items.end(),
                                       [&row](const RiskItem &it) { return it.field == row.field; });
        Q_ASSERT(item != score.items.end());
        addLabel(band, {place.captionName, kCaptionLeft, place.top, row.captionWidth, place.captionHeight,
                        Look::Caption, reportCaption(*item)});
        addLabel(band, {place.valueName, kValueLeft, place.top, kValueWidth, kValueHeight, Look::Value, nullptr});
    }

    // The risk class in words, for a page printed without colour: below the longest sheet's last row
    // (186.8 + 5.3 mm), one row step clear of it, and well above the red strip at 232.8 mm. Empty
    // until the first fill.
    addLabel(band, {kRiskClassName, 14.8, 199.5, 173.8, 5.0, Look::RiskClass, ""});

    colourStrip(band, "QRLabel24", QRectF(0.3, 232.8, 13.2, 44.7), kDarkRed);
    // Pictures at their natural size at 96 pixels per inch; the mark is drawn over the banner's end.
    band.addImage(QStringLiteral("QRImage2"), QRectF(38.6, 241.3, 127.0, 23.5))
        ->setPicture(Picture::image(QStringLiteral("report-banner"), QSize(480, 89)));
    band.addImage(QStringLiteral("QRImage1"), QRectF(156.1, 244.5, 12.7, 9.8))
        ->setPicture(Picture::image(QStringLiteral("report-trademark"), QSize(48, 37)));
    const QString credit = kAuthorCredit;
    const QString version = kVersionLine;
    addLabel(band, {"QRLabel11", 14.8, 264.3, 173.8, 5.0, Look::Footer, nullptr})->setCaption(credit);
    addLabel(band, {"QRLabel13", 14.8, 269.9, 173.8, 5.0, Look::Footer, nullptr})->setCaption(version);

    connect(this, &ReportForm::needData, this, &ScoreReport::copyChart);
}

ReportElement *ScoreReport::element(const QString &name) const
{
    for (ReportElement *e : band()->elements()) {
        if (e->objectName() == name)
            return e;
    }
    return nullptr;
}

ReportLabel *ScoreReport::label(const QString &name) const
{
    return qobject_cast<ReportLabel *>(element(name));
}

ReportLabel *ScoreReport::valueLabel(int field) const
{
    for (std::size_t i = 0; i < m_definition.rows.size(); ++i) {
        if (m_definition.rows[i].field == field)
            return label(QString::fromLatin1(m_definition.places[i].valueName));
    }
    return nullptr;
}

ReportLabel *ScoreReport::totalLabel() const
{
    return label(QString::fromLatin1(m_definition.totalName));
}

ReportLabel *ScoreReport::riskClassLabel() const
{
    return label(QString::fromLatin1(kRiskClassName));
}

void ScoreReport::fill(const ReportData &data)
{
    label(QStringLiteral("QRLabel2"))->setCaption(data.identity.surname);
    label(QStringLiteral("QRLabel3"))->setCaption(data.identity.firstName);
    label(QStringLiteral("QRLabel4"))->setCaption(data.identity.birthDate);
    label(QStringLiteral("QRLabel5"))->setCaption(data.identity.examinationDate);
    const Evaluation &result = data.result;
    const auto text = [&result](std::int32_t value) {
        return result.divisor == 1 ? PrintCommand::integerText(value)
                                   : PrintCommand::realText(double(value) / result.divisor);
    };
    for (int field = 1; field <= int(result.points.size()); ++field)
        valueLabel(field)->setCaption(text(result.pointField(field)));
    totalLabel()->setCaption(text(result.sum));
    riskClassLabel()->setCaption(riskClassLine(m_definition.score(), result));
    m_source = data.chart;
    if (!data.incomplete)
        return;
    // Items the facts leave open score nothing yet: the page says so rather than print a 0.
    const ScoreDefinition &score = m_definition.score();
    for (std::size_t row = 0; row < score.items.size() && row < data.answers.size(); ++row) {
        if (data.answers[row] == Answer::Unanswered)
            valueLabel(score.items[row].field)->setCaption(QStringLiteral("?"));
    }
    const SumRange range = sumRange(score, data.answers);
    if (!range.exact()) {
        totalLabel()->setCaption(QStringLiteral("%1 à %2").arg(text(range.low), text(range.high)));
        riskClassLabel()->setCaption(QStringLiteral("Score ") + rangeText(score, range));
    }
}

void ScoreReport::copyChart()
{
    if (m_source)
        transferChart(*m_source, *m_chart);
}

} // namespace Quilbran
