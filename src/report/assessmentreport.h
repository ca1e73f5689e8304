#pragma once

#include "printing/reportform.h"
#include "scores/assessment.h"

#include <QLocale>
#include <QString>

namespace Quilbran {

// The one-page "Bilan hémorragique": identity and date, the patient's facts, every score line, the
// published REACH grid, the modifiable factors with the guidelines' caution, and a place for the
// physician's signature. The same words, as HTML, fill the bilan window.

// The assessment as rich text, class words in their band's colour.
QString assessmentHtml(const AssessmentReport &report, const QLocale &locale = QLocale());

class AssessmentReportForm : public ReportForm
{
    Q_OBJECT
public:
    explicit AssessmentReportForm(QObject *parent = nullptr);

    // Writes what the page prints; the job's document name follows the patient and the date.
    void fill(const AssessmentReport &report, const QString &documentName);
    const AssessmentReport &report() const { return m_report; }

    static const QString kSignature;

private:
    AssessmentReport m_report;
};

} // namespace Quilbran
