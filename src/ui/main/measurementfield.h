#pragma once

#include "scores/measurements.h"
#include "scores/patientfacts.h"

#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace Quilbran {

// One measurement of the bilan: the value as typed, the unit chooser beside it (the units French
// laboratories print, the canonical one first) and, under them, what the reading says. The text is
// never changed to fit: a text that is no number, or a value no living patient has in the unit,
// is refused with the reason (the unit and the range) and decides nothing; a value that reads as
// another unit's is told with a button per conversion, and decides nothing until one is chosen (the
// choice sets the unit; the text stays as typed). A censored value ("< 5") is a bound, not a value:
// it decides nothing either.
//
// The unit chooser is not in the Tab chain, so that a run of measurements costs no more keys than
// their digits: the Up and Down arrows in the text field change the unit, and the field's accessible
// name says the unit chosen ("Créatininémie, en mg/l").
//
// Object names, after the field's: the edit `name`, the unit chooser `name`+"Unit", the message
// `name`+"Message", the conversion buttons `name`+"Offer".
class MeasurementField : public QWidget
{
    Q_OBJECT
public:
    MeasurementField(Quantity quantity, const QString &name, QWidget *parent);

    Quantity quantity() const { return m_quantity; }
    // The label the field is named after for assistive technology, with its unit.
    void setLabel(const QString &label);
    QLineEdit *edit() const { return m_edit; }
    // Null when the measurement has a single unit (shown as a label).
    QComboBox *unitChooser() const { return m_unitChooser; }
    QLabel *message() const { return m_message; }

    // The unit chosen.
    const MeasurementUnit &unit() const;
    void setUnit(const MeasurementUnit &unit);
    // The reading of the text in the unit chosen.
    MeasurementReading reading() const { return m_reading; }
    // The value in the canonical unit when accepted, else empty.
    Measure value() const;
    // Whether anything is typed.
    bool holdsText() const;

    // A value in the canonical unit, shown in it (a lab report's).
    void takeValue(double canonicalValue);
    // Back to empty, in the canonical unit.
    void clear();

signals:
    // The value, the unit or the reading changed.
    void changed();
    // The user changed the text or the unit (not a value taken from code).
    void editedByHand();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void read();
    void nameForUnit();

    const Quantity m_quantity;
    QLineEdit *const m_edit;
    QComboBox *m_unitChooser = nullptr;
    QLabel *const m_message;
    QWidget *const m_offers;
    QHBoxLayout *m_offerLayout = nullptr;
    const MeasurementUnit *m_unit = nullptr;
    QString m_label;
    MeasurementReading m_reading;
};

} // namespace Quilbran
