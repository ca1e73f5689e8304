#pragma once

#include "scores/age.h"
#include "scores/labresults.h"
#include "scores/measurements.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace Quilbran {

// The patient on screen, as the bilan holds it: the report's patient is compared with it.
struct LabPatient
{
    QString surname;
    QString firstName;
    std::optional<Age::BirthDate> birthDate; // empty when the date field is not filled
};

// One value the physician took, for the caller to write into the patient's facts.
struct TakenLabValue
{
    Quantity quantity = Quantity::Creatinine;
    double value = 0;                         // in the measurement's canonical unit
    Comparator comparator = Comparator::None; // a censored value ("< 5"): `value` is its bound
    QDate sampleDate;                         // invalid when the report does not say
    QString source;                           // the report's text it was read from ("Créatinine 10,4 mg/L")
    QString unit;                             // the symbol of the unit printed; empty for one relative to the normal
};

// "Résultats de laboratoire": what a report gave, field by field, before anything is taken. The
// values read are ticked; each question (no unit, an unknown unit, a figure that reads as another
// unit) offers its conversions and is left out unless one is chosen; the lines not read and the
// warnings are listed. When the report names another patient than the one on screen, that is said
// at the top and nothing can be taken until the physician ticks "Il s'agit bien de ce patient".
//
// Object names, stable for the tests that drive the window: labImportDialog, identityWarning,
// identityConfirm, reportSummary, value_<n> (check boxes), questionText_<n>, question_<n> (a combo
// box, for a question with conversions to offer), unreadLines, warnings, takeButton, cancelButton;
// <n> counts from 0 in the report's order of values and of questions.
class LabImportDialog : public QDialog
{
    Q_OBJECT
public:
    LabImportDialog(const LabReport &report, const LabPatient &patient, QWidget *parent = nullptr);

    // The values ticked and the questions answered by a conversion; empty while the report's patient
    // differs from the one on screen and is not confirmed.
    QList<TakenLabValue> takenValues() const;
    // Whether the report's patient is the one on screen (or the report names none).
    bool identityMatches() const { return m_identityMatches; }

    // "Créatinine 92 µmol/l (lu : 10,4 mg/L) le 14/11/2026" and the like, as the dialog shows them.
    static QString valueText(const LabValue &value);
    static QString questionOfferText(Quantity quantity, const MeasurementReading::Offer &offer);

private:
    void updateTakeButton();

    LabReport m_report;
    bool m_identityMatches = true;
    QCheckBox *m_confirm = nullptr;
    QList<QCheckBox *> m_values;
    QList<QComboBox *> m_questions;
    QPushButton *m_take = nullptr;
};

} // namespace Quilbran
