#pragma once

#include "scores/age.h"
#include "scores/measurements.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

#include <optional>

namespace Quilbran {

// Reads lab results as French labs send them: a report copied from a lab's page or a hospital
// result viewer and pasted as text, or an HPRIM Santé result file (a 12-line header naming the
// patient, the report as text, and `RES|` result lines after a `****LAB****` line where the lab
// writes them). Each value comes out in its measurement's canonical unit beside the text it was read
// from; what cannot be read is listed, never guessed; the patient the file names is returned for the
// caller to compare with the one on screen. Nothing here fills a patient's facts.

// The most bytes a file or a paste may hold, and the longest line read (longer ones are listed).
inline constexpr qsizetype kMaximumLabBytes = 4 * 1024 * 1024;
inline constexpr qsizetype kMaximumLabLine = 400;

// One value read.
struct LabValue
{
    Quantity quantity = Quantity::Creatinine;
    double value = 0;                          // in canonical unit (liver tests: × N)
    Comparator comparator = Comparator::None;  // "< 5": `value` is the bound
    QString label;        // the test as printed ("Créatininémie")
    QString valueText;    // the figure as printed ("10,4"); from the line taken, see `unitText`
    QString unitText;     // the unit as printed ("mg/L"); the "soit" line's when that one was taken
    double printedValue = 0;                   // the figure in the printed unit
    const MeasurementUnit *unit = nullptr;     // the printed unit
    std::optional<double> upperLimit;          // the range's upper bound, in the printed unit
    QString flag;         // the lab's abnormality mark ("H", "*", "L"), empty if none
    QString status;       // HPRIM result status (F final, P partial, C corrected), empty if none
    int line = 0;         // 1-based line of the input where the value was printed
    QDate sampleDate;     // invalid when unknown
    QTime sampleTime;     // invalid when unknown
    bool olderThanThreeMonths = false; // sampled more than three months before the examination date
    bool afterExamination = false;     // sampled after the examination date: a date slip somewhere
};

// A value found but not taken: no unit or one the measurement does not know, a figure outside what
// a living patient can have, a value that reads as another unit's. The bilan asks the physician.
struct LabQuestion
{
    Quantity quantity = Quantity::Creatinine;
    QString label;
    QString valueText;
    QString unitText;
    QString message;      // in French, says what is wrong
    QList<MeasurementReading::Offer> offers; // conversions to propose, if any
    int line = 0;
};

// A line that holds what looks like a result but was not taken, with the French reason.
struct LabLine
{
    int line = 0;         // 1-based
    QString text;         // the line, cut to kMaximumLabLine characters
    QString reason;
};

// The patient a report names.
struct LabIdentity
{
    QString surname;
    QString firstName;
    QString birthDateText; // as printed
    QDate birthDate;       // invalid when absent or unreadable
    bool isEmpty() const { return surname.isEmpty() && firstName.isEmpty() && birthDateText.isEmpty(); }
};

struct LabReport
{
    enum class Kind { Refused, Pasted, Hprim };
    Kind kind = Kind::Refused;
    QString error;        // Refused: why, in French; nothing else is filled
    QString encoding;     // how the bytes were read ("UTF-8", "Windows-1252", "UTF-16"), bytes only
    LabIdentity identity;
    QDate sampleDate;     // of the report; invalid when unknown
    QTime sampleTime;
    QList<LabValue> values;        // at most one per quantity: the first the report prints
    QList<LabQuestion> questions;
    QList<LabLine> unread;
    QStringList warnings; // about the whole input (a missing end marker, several reports in a file)

    bool refused() const { return kind == Kind::Refused; }
    // The value read for `quantity`, or null.
    const LabValue *value(Quantity quantity) const;
};

// Reads pasted text: a lab report as labs and result viewers print it, or the text of an HPRIM file
// (recognised by its header, as in a file). `examination` is the date each value's age is counted
// to. Refused beyond kMaximumLabBytes characters and for binary content.
LabReport readPastedLabText(const QString &text, const QDate &examination);
// Reads raw bytes: a byte-order mark is honoured, strict UTF-8 is tried (a file cut inside its last
// character stays UTF-8), otherwise Windows-1252; then as readPastedLabText. Refused beyond
// kMaximumLabBytes.
LabReport readLabBytes(const QByteArray &bytes, const QDate &examination);
// Reads a file, never more than kMaximumLabBytes of it. Refused when it cannot be opened.
LabReport readLabFile(const QString &path, const QDate &examination);

// The bytes as text (BOM, else strict UTF-8, else Windows-1252), line ends left as they are. The
// name of the encoding used goes to `encoding`.
QString decodeLabBytes(const QByteArray &bytes, QString *encoding = nullptr);

// How the report's patient compares with the one on screen: surname, first name and birth date,
// case and accents aside but never letters (a one-letter difference is how a homonym looks). A
// birth date known on screen only in part never matches.
struct IdentityCheck
{
    bool matches = false;
    QStringList differences; // "nom", "prénom", "date de naissance", in that order
    QString message;         // in French, empty when it matches
};
IdentityCheck compareIdentity(const LabIdentity &report, const QString &surname, const QString &firstName,
                              const Age::BirthDate &birthDate);

} // namespace Quilbran
