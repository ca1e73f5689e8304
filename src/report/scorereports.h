#pragma once

#include "printing/reportform.h"
#include "scores/evaluation.h"
#include "scores/identity.h"

#include <QString>

#include <span>
#include <vector>

namespace Quilbran {

class Chart;
class ReportChart;
class ReportLabel;

// Where an item row prints: its top, the object names of its caption and value labels, and the
// caption's height. The caption stands at 33.9 mm, the value at 154.5 mm (15.1 x 5.3 mm).
struct ReportRowPlace
{
    double top;
    const char *captionName;
    double captionHeight;
    const char *valueName;
};

// One item row of a printed score: its caption's width and the number of the point field it prints
// (from 1). The caption is the item's, from the score's definition.
struct ReportItemRow
{
    double captionWidth;
    int field;
};

// What sets one score's page apart from the others; everything else is the shared layout.
struct ReportDefinition
{
    const char *objectName;             // the report form's, "QuickReportImage4", which the tests find it by
    const ScoreDefinition &(*score)();  // the score printed: its captions and its result
    const char *title;                  // the title row's caption, "Score HAS BLED"
    const char *totalName;              // the label of the total, in the title row
    std::span<const ReportRowPlace> places;  // where the rows print, top to bottom
    std::span<const ReportItemRow> rows;     // the item rows, top to bottom: row i takes places[i]
};

// The report definitions, one per sheet, in notebook page order.
std::span<const ReportDefinition> reportDefinitions();

// What one page prints: the patient's identity as typed, the sheet's evaluation, and the risk chart
// to copy onto the page. `answers` (row order) are the sheet's where some are open: with
// `incomplete`, an unanswered item prints "?" rather than a point, and the total and the class line
// give the range the open items allow.
struct ReportData
{
    Identity identity;
    Evaluation result;
    Chart *chart = nullptr;
    bool incomplete = false;
    std::vector<Answer> answers;
};

// A printed score: the one-page layout every report form shares, filled with its own title, total
// label and item rows. Its data event copies the chart it was handed onto the page.
class ScoreReport : public ReportForm
{
    Q_OBJECT
public:
    explicit ScoreReport(const ReportDefinition &definition, QObject *parent = nullptr);

    const ReportDefinition &definition() const { return m_definition; }

    // The element or label of that object name on the band, or null.
    ReportElement *element(const QString &name) const;
    ReportLabel *label(const QString &name) const;

    // The page's copy of the risk chart (object name "QRChart1").
    ReportChart *riskChart() const { return m_chart; }
    // The label that prints point field `field` (from 1), and the total's label.
    ReportLabel *valueLabel(int field) const;
    ReportLabel *totalLabel() const;
    // The line that states the risk class in words, with the risk, its unit and its source.
    ReportLabel *riskClassLabel() const;

    // Writes the identity, the point fields, the total and the risk class line into their labels, and
    // keeps the chart for the data event.
    void fill(const ReportData &data);

    static const QString kTitle;         // the print job's document name
    static const QString kVersionLine;

private:
    // The data event: the chart handed to fill(), in print colours, into the page's risk chart.
    void copyChart();

    const ReportDefinition &m_definition;
    ReportChart *m_chart = nullptr;
    Chart *m_source = nullptr;
};

} // namespace Quilbran
