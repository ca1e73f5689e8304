#pragma once

#include "chart/scorefigure.h"
#include "printing/reportform.h"
#include "scores/assessment.h"

#include <QList>
#include <QLocale>
#include <QRectF>
#include <QString>

class QPaintDevice;

namespace Quilbran {

// The one-page "Bilan hémorragique": identity and date, the scores figure (the bleeding scores and
// the stroke score's bar), the patient's facts with the questions to check, every score line with the
// published REACH grid and the sheet's own beneath it, the stroke scores, the dose check of a direct
// anticoagulant, the modifiable and non-modifiable factors with the guidelines' caution, and a place
// for the physician's signature. The same words, as HTML, fill the bilan window under the figure.

// The assessment as rich text, class words in their band's colour: the title and identity, then the detail.
QString assessmentHtml(const AssessmentReport &report, const QLocale &locale = QLocale());
QString assessmentHeaderHtml(const AssessmentReport &report);
// The page sets the score lines in two columns; the window, narrower, in one.
enum class DetailColumns { One, Two };
QString assessmentDetailHtml(const AssessmentReport &report, const QLocale &locale = QLocale(),
                             DetailColumns columns = DetailColumns::One);
// The same detail in its parts (the facts, the scores' heading, each score line, the stroke score, the dose
// check, the factors…), each whole paragraphs, joined in order giving assessmentDetailHtml: a view
// rewrites only the parts that changed.
QStringList assessmentDetailSections(const AssessmentReport &report, const QLocale &locale = QLocale(),
                                     DetailColumns columns = DetailColumns::One);

// Where the page puts its parts in its text box, in the device's units from the box's top left, and
// the text size and figure scale that keep it to one sheet.
struct AssessmentPageLayout
{
    double pointSize = 0;
    double figureScale = 1;  // of the figure's natural height
    double detailScale = 1;  // below 1 only past the smallest text and figure: the detail drawn smaller
    QRectF header;
    QRectF figure;
    QRectF detail;
    bool fits = false;       // everything within the box
};

class AssessmentReportForm : public ReportForm
{
    Q_OBJECT
public:
    explicit AssessmentReportForm(QObject *parent = nullptr);

    // Writes what the page prints; the job's document name follows the patient and the date.
    void fill(const AssessmentReport &report, const QString &documentName);
    const AssessmentReport &report() const { return m_report; }
    const QList<ScoreFigureRow> &figureRows() const { return m_figureRows; }

    // The layout of the page's text box, `box` in `device` units: the largest text (from kLargestPoints)
    // with the whole figure; past kSmallestFullFigure points the figure shrinks first, to
    // kSmallestFigureScale, then the text to kSmallestPoints; past that the detail is drawn smaller
    // as a whole, never cut.
    AssessmentPageLayout layoutOn(const QPaintDevice *device, const QSizeF &box) const;

    static const QString kSignature;
    static constexpr double kTextHeightMm = 244.0;
    static constexpr double kLargestPoints = 10.0;
    static constexpr double kSmallestFullFigure = 7.5;
    static constexpr double kSmallestFigureScale = 0.55;
    static constexpr double kSmallestPoints = 6.0;

private:
    AssessmentReport m_report;
    QList<ScoreFigureRow> m_figureRows;
};

} // namespace Quilbran
