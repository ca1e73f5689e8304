#pragma once

#include <QDate>
#include <QString>

namespace Quilbran {

class BarSeries;
class ScoreSheet;

// What the bilan window reads of the assessment on screen, and the sheets and chart it answers from
// the patient's facts: the identity as typed, the date of birth and the examination date, the sheets
// in notebook order and the page in view, the chart's series. The main window is one.
class AssessmentSource
{
public:
    virtual ~AssessmentSource() = default;

    // The surname and first name as their fields hold them.
    virtual QString surnameText() const = 0;
    virtual QString firstNameText() const = 0;
    // The dates as their masked fields show them: "18/05/1965", "  /  /    " when empty.
    virtual QString birthDateText() const = 0;
    virtual QString examinationDateText() const = 0;
    // The examination date the age is counted at.
    virtual QDate examinationDate() const = 0;

    // The sheet of notebook page `page`, from 0 to kSheetCount - 1, and the page in view.
    virtual ScoreSheet *sheet(int page) const = 0;
    virtual int pageIndex() const = 0;
    // The chart's one series, the two bars of the sheet in view.
    virtual BarSeries *chartSeries() const = 0;
};

} // namespace Quilbran
