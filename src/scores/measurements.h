#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <map>
#include <optional>
#include <span>

namespace Quilbran {

// The measurements the bilan takes, each with the unit PatientFacts stores it in (its canonical
// unit), the other units French laboratories print with their exact factors, the range a living
// adult patient can have in each unit, and a strict reader of a typed or pasted value.

enum class Quantity {
    Creatinine,          // µmol/l
    Egfr,                // CKD-EPI, ml/min/1,73 m²
    CreatinineClearance, // Cockcroft-Gault, ml/min
    Weight,              // kg
    Haemoglobin,         // g/l
    Haematocrit,         // %
    Platelets,           // G/l
    SystolicPressure,    // mmHg
    TimeInRange,         // %
    Inr,                 // no unit; read from lab reports (PatientFacts keeps no INR)
    Bilirubin,           // total bilirubin, multiple of the upper limit of normal
    Asat,                // multiple of the upper limit of normal
    Alat,                // multiple of the upper limit of normal (transaminases: the higher of the two)
    AlkalinePhosphatase, // multiple of the upper limit of normal
    Albumin,             // g/l
};

struct MeasurementUnit
{
    const char *symbol;  // as the program shows it ("µmol/l")
    // A value in this unit times `factor` is the value in the measurement's canonical unit. For a
    // unit `relative` to the upper limit of normal, the product is in the lab's reference unit and
    // becomes the canonical multiple of the upper limit only by dividing by that limit.
    double factor;
    double low;          // plausible range in this unit, bounds included
    double high;
    bool typed;          // offered beside the field; otherwise only read from lab reports
    bool relative;       // needs the upper limit of normal printed beside it
    // How labs print it, folded (lower case, no spaces, µ as u, superscripts as digits), '|' between.
    const char *spellings;
};

// How a measurement of the facts was obtained: the unit it was typed or read in, and for a value
// taken from a lab report, the date of the sample and the report's line it was read from.
struct MeasurementOrigin
{
    QString unit;       // the unit's symbol as the program shows it ("mg/l")
    QDate sampleDate;   // invalid when typed, or when the report does not say
    QString source;     // the report's line ("Créatinine 10,4 mg/L"); empty when typed
};
using MeasurementOrigins = std::map<Quantity, MeasurementOrigin>;

struct Measurement
{
    Quantity quantity;
    const char *name;           // lower case, as a sentence names it ("créatinine")
    const char *rangeSentence;  // the start of the refusal ("La créatinine doit être comprise")
    int decimals;               // the decimals worth showing in the canonical unit
    std::span<const MeasurementUnit> units; // the canonical unit first
};

// Every measurement, one entry per Quantity, in the enum's order.
std::span<const Measurement> measurements();
const Measurement &measurement(Quantity quantity);
const MeasurementUnit &canonicalUnit(Quantity quantity);
// The unit of `quantity` whose symbol is `symbol` (as MeasurementUnit::symbol); null if none.
const MeasurementUnit *unitBySymbol(Quantity quantity, const QString &symbol);
// The unit of `quantity` printed as `printed` ("µmol/L", "umol/l", "10^9/L", "/mm3"); null if none.
// An empty text is the unit of a measurement without unit (INR) and nothing else.
const MeasurementUnit *unitByPrinted(Quantity quantity, const QString &printed);
// Folds a unit as printed for comparison with MeasurementUnit::spellings.
QString foldUnit(const QString &printed);

// A figure in French: a decimal comma, digits grouped, at most `decimals` decimals, trailing zeros
// dropped ("2 500", "0,75", "1,5").
QString frenchNumber(double value, int decimals = 2);

// A censored value as labs print it ("< 5", "> 90"): the number is the bound.
enum class Comparator { None, Below, AtMost, Above, AtLeast };

// A number read from text, before any unit: its value as typed and the comparator before it.
struct NumberText
{
    double value = 0;
    Comparator comparator = Comparator::None;
};

// Reads a number as French labs print it and physicians type it: digits 0-9, one decimal comma or
// point ("1,5", "1.5"), thousands grouped by spaces, no-break spaces or narrow no-break spaces
// ("210 000"), optionally after "<", "≤", ">" or "≥". Surrounding blanks are ignored. Anything else
// is refused, with the French reason in `why`: an exponent, a sign, letters, digits of another script
// (Arabic-Indic, full-width…), two separators, too many digits, too long a text. Nothing is dropped
// or changed to make a text fit. Returns empty on refusal or on an empty text (then `why` is empty).
std::optional<NumberText> readNumber(const QString &text, QString *why = nullptr);

// The reading of one value in one unit.
struct MeasurementReading
{
    enum class Status {
        Empty,      // nothing typed: not measured
        Accepted,   // `value` is in the canonical unit
        Suspicious, // outside the unit's range but plausible in another: `message` and `offers`
        Refused,    // `message` says why; the value decides nothing
    };
    struct Offer
    {
        const MeasurementUnit *unit; // the unit the value reads as
        double value;                // converted to the canonical unit
    };
    Status status = Status::Empty;
    double value = 0;                        // Accepted only
    Comparator comparator = Comparator::None; // a censored value: `value` is its bound
    QString message;                         // Suspicious and Refused
    QList<Offer> offers;                     // Suspicious only

    bool accepted() const { return status == Status::Accepted; }
    // Whether the value is below `limit`, for a censored value only when its bound decides it ("< 30"
    // is below 30, "> 90" is not below 60, "< 90" decides nothing about 60); empty unless Accepted.
    std::optional<bool> below(double limit) const;
};

// Reads `text` typed or pasted in `unit` of `quantity` (a unit of measurement(quantity)). A value in
// the unit's plausible range is Accepted and converted to the canonical unit; outside it, a value
// that fits another unit's range is Suspicious with each such conversion offered ("1,5" µmol/l reads as
// mg/dl); otherwise Refused, the message naming the range in the unit typed ("La créatinine doit être
// comprise entre 18 et 2 500 µmol/l."). A unit `relative` to the upper limit cannot be read here.
MeasurementReading readMeasurement(Quantity quantity, const MeasurementUnit &unit, const QString &text);
// The same for a number already read (a censored one keeps its comparator).
MeasurementReading checkMeasurement(Quantity quantity, const MeasurementUnit &unit, NumberText number);

} // namespace Quilbran
