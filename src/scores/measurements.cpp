#include "scores/measurements.h"

#include <QLocale>
#include <QStringList>

#include <array>
#include <cmath>

namespace Quilbran {

namespace {

// The ranges are those of a living adult, wide on purpose: a value outside them is a typing or unit
// slip, never a patient. Each unit's range is the canonical one converted, rounded outwards.

// Creatinine: 1 mg/dl = 88.42 µmol/l (molar mass 113.1 g/mol), so 1 mg/l = 8.842 µmol/l. Below
// 18 µmol/l no adult (the lowest, in cachexia or pregnancy, are about 20-30; "15" is a value in mg/l);
// above 2 500 µmol/l no one untreated (end-stage or acute kidney failure seldom passes 2 000).
constexpr std::array kCreatinine{
    MeasurementUnit{"µmol/l", 1.0, 18, 2500, true, false, "umol/l|micromol/l"},
    MeasurementUnit{"mg/l", 8.842, 2, 283, true, false, "mg/l"},
    MeasurementUnit{"mg/dl", 88.42, 0.2, 28.3, true, false, "mg/dl|mg/100ml"},
};
// CKD-EPI 2021: creatinine at the top of its range gives about 1, at the bottom under 180 even at 18.
constexpr std::array kEgfr{
    MeasurementUnit{"ml/min/1,73 m²", 1.0, 1, 200, true, false,
                    "ml/min/1,73m2|ml/mn/1,73m2|ml/min/1,73m^2|ml/min/1,73|ml/min/1,73m"},
};
// Cockcroft-Gault counts the actual weight: a young patient of 150 kg or more passes 300 ml/min.
constexpr std::array kClearance{
    MeasurementUnit{"ml/min", 1.0, 1, 400, true, false, "ml/min|ml/mn"},
};
// Adults from the lowest weights seen in anorexia nervosa to the heaviest living patients.
constexpr std::array kWeight{
    MeasurementUnit{"kg", 1.0, 20, 350, true, false, "kg"},
};
// Haemoglobin: below 20 g/l or above 250 g/l (polycythaemia stays under 250) is no living patient.
constexpr std::array kHaemoglobin{
    MeasurementUnit{"g/l", 1.0, 20, 250, true, false, "g/l"},
    MeasurementUnit{"g/dl", 10.0, 2, 25, true, false, "g/dl|g/100ml"},
};
// Haematocrit follows haemoglobin (about a third of its g/dl value times ten, in %).
constexpr std::array kHaematocrit{
    MeasurementUnit{"%", 1.0, 8, 75, true, false, "%"},
    MeasurementUnit{"l/l", 100.0, 0.08, 0.75, true, false, "l/l"},
};
// Platelets: 1 G/l = 10⁹/l = 1 000 /mm³ (a mm³ is a µl). Immune thrombocytopenia falls to about
// 1 G/l; essential thrombocythaemia seldom passes 2 000.
constexpr std::array kPlatelets{
    MeasurementUnit{"G/l", 1.0, 1, 3000, true, false,
                    "g/l|giga/l|10^9/l|10*9/l|10e9/l|x10^9/l|x10*9/l|x109/l|109/l|"
                    "10^3/ul|10*3/ul|10e3/ul|x10^3/ul|x103/ul|103/ul"},
    MeasurementUnit{"/mm³", 0.001, 1000, 3000000, true, false, "/mm3|/mm^3|/ul|elements/mm3|el/mm3|mm3"},
};
// Systolic pressure: a patient below 40 mmHg is in arrest, none is measured above 300. French
// patients often give it in cmHg ("13/8"): read only to offer the conversion.
constexpr std::array kSystolic{
    MeasurementUnit{"mmHg", 1.0, 40, 300, true, false, "mmhg"},
    MeasurementUnit{"cmHg", 10.0, 4, 30, false, false, "cmhg"},
};
// A share of the time: 0 to 100 % by definition.
constexpr std::array kTimeInRange{
    MeasurementUnit{"%", 1.0, 0, 100, true, false, "%"},
};
// INR: under 0,5 no plasma clots that fast; labs print "> 10" or "> 20" beyond what they measure.
constexpr std::array kInr{
    MeasurementUnit{"", 1.0, 0.5, 25, true, false, ""},
};
// Liver tests in multiples of the upper limit of normal ("× N"), and as labs print them, in their
// units with their range: the multiple is the value divided by the range's upper bound.
// Bilirubin: 1 mg/l = 1.7104 µmol/l (molar mass 584.7 g/mol); jaundice seldom passes 1 000 µmol/l
// (about 50 × N).
constexpr std::array kBilirubin{
    MeasurementUnit{"× N", 1.0, 0.02, 60, true, false, "xn|n|lsn|xlsn|foisn"},
    MeasurementUnit{"µmol/l", 1.0, 0.5, 1300, false, true, "umol/l|micromol/l"},
    MeasurementUnit{"mg/l", 1.7104, 0.3, 760, false, true, "mg/l"},
    MeasurementUnit{"mg/dl", 17.104, 0.03, 76, false, true, "mg/dl"},
};
// Transaminases: ischaemic or toxic hepatitis reaches 10 000-20 000 UI/l (several hundred × N).
// 1 µkat/l = 60 UI/l.
constexpr std::array kAsat{
    MeasurementUnit{"× N", 1.0, 0.05, 700, true, false, "xn|n|lsn|xlsn|foisn"},
    MeasurementUnit{"UI/l", 1.0, 1, 30000, false, true, "ui/l|u/l|iu/l"},
    MeasurementUnit{"µkat/l", 60.0, 0.02, 500, false, true, "ukat/l"},
};
constexpr std::array kAlat = kAsat;
// Alkaline phosphatase: cholestasis and bone disease seldom pass 3 000 UI/l (about 30 × N).
constexpr std::array kAlkalinePhosphatase{
    MeasurementUnit{"× N", 1.0, 0.05, 60, true, false, "xn|n|lsn|xlsn|foisn"},
    MeasurementUnit{"UI/l", 1.0, 5, 6000, false, true, "ui/l|u/l|iu/l"},
    MeasurementUnit{"µkat/l", 60.0, 0.08, 100, false, true, "ukat/l"},
};
// Albumin: under 8 g/l or over 60 g/l is no living patient's plasma.
constexpr std::array kAlbumin{
    MeasurementUnit{"g/l", 1.0, 8, 60, true, false, "g/l"},
    MeasurementUnit{"g/dl", 10.0, 0.8, 6, true, false, "g/dl|g/100ml"},
};

const std::array<Measurement, 15> kMeasurements{{
    {Quantity::Creatinine, "créatinine", "La créatinine doit être comprise", 0, kCreatinine},
    {Quantity::Egfr, "DFG estimé (CKD-EPI)", "Le DFG estimé (CKD-EPI) doit être compris", 0, kEgfr},
    {Quantity::CreatinineClearance, "clairance de la créatinine (Cockcroft-Gault)",
     "La clairance de la créatinine (Cockcroft-Gault) doit être comprise", 0, kClearance},
    {Quantity::Weight, "poids", "Le poids doit être compris", 1, kWeight},
    {Quantity::Haemoglobin, "hémoglobine", "L'hémoglobine doit être comprise", 0, kHaemoglobin},
    {Quantity::Haematocrit, "hématocrite", "L'hématocrite doit être compris", 1, kHaematocrit},
    {Quantity::Platelets, "plaquettes", "Les plaquettes doivent être comprises", 0, kPlatelets},
    {Quantity::SystolicPressure, "pression artérielle systolique",
     "La pression artérielle systolique doit être comprise", 0, kSystolic},
    {Quantity::TimeInRange, "temps passé dans la zone thérapeutique (TTR)",
     "Le temps passé dans la zone thérapeutique (TTR) doit être compris", 0, kTimeInRange},
    {Quantity::Inr, "INR", "L'INR doit être compris", 1, kInr},
    {Quantity::Bilirubin, "bilirubine totale", "La bilirubine totale doit être comprise", 2, kBilirubin},
    {Quantity::Asat, "ASAT", "L'ASAT doit être comprise", 2, kAsat},
    {Quantity::Alat, "ALAT", "L'ALAT doit être comprise", 2, kAlat},
    {Quantity::AlkalinePhosphatase, "phosphatases alcalines",
     "Les phosphatases alcalines doivent être comprises", 2, kAlkalinePhosphatase},
    {Quantity::Albumin, "albumine", "L'albumine doit être comprise", 0, kAlbumin},
}};

// Typed texts longer than this, or numbers of more digits, are no measurement.
constexpr qsizetype kMaximumLength = 32;
constexpr int kMaximumDigits = 12;

bool isGroupSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2009);
}

QString quoted(const QString &text)
{
    return QStringLiteral("« %1 »").arg(text);
}

QString unitSuffix(const MeasurementUnit &unit)
{
    return QString::fromUtf8(unit.symbol).isEmpty() ? QString() : QStringLiteral(" ") + QString::fromUtf8(unit.symbol);
}

} // namespace

std::span<const Measurement> measurements()
{
    return kMeasurements;
}

const Measurement &measurement(Quantity quantity)
{
    return kMeasurements[static_cast<std::size_t>(quantity)];
}

const MeasurementUnit &canonicalUnit(Quantity quantity)
{
    return measurement(quantity).units.front();
}

const MeasurementUnit *unitBySymbol(Quantity quantity, const QString &symbol)
{
    for (const MeasurementUnit &unit : measurement(quantity).units) {
        if (QString::fromUtf8(unit.symbol) == symbol)
            return &unit;
    }
    return nullptr;
}

QString foldUnit(const QString &printed)
{
    QString folded;
    for (QChar c : printed.normalized(QString::NormalizationForm_D)) {
        if (c.isSpace() || c.category() == QChar::Mark_NonSpacing)
            continue;
        switch (c.unicode()) {
        case 0x00B5: case 0x03BC: folded += QLatin1Char('u'); break; // micro sign, Greek mu
        case 0x00B2: folded += QLatin1Char('2'); break;
        case 0x00B3: folded += QLatin1Char('3'); break;
        case 0x00B9: folded += QLatin1Char('1'); break;
        case 0x2070: folded += QLatin1Char('0'); break;
        case 0x2079: folded += QLatin1Char('9'); break;
        case 0x00D7: folded += QLatin1Char('x'); break; // multiplication sign
        case '.': folded += QLatin1Char(','); break;
        default: folded += c.toLower();
        }
    }
    return folded;
}

const MeasurementUnit *unitByPrinted(Quantity quantity, const QString &printed)
{
    const QString folded = foldUnit(printed);
    for (const MeasurementUnit &unit : measurement(quantity).units) {
        const QStringList spellings = QString::fromUtf8(unit.spellings).split(QLatin1Char('|'));
        if (spellings.contains(folded))
            return &unit;
    }
    return nullptr;
}

QString frenchNumber(double value, int decimals)
{
    QLocale french(QLocale::French, QLocale::France);
    QString text = french.toString(value, 'f', decimals);
    if (decimals > 0) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char(',')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

std::optional<NumberText> readNumber(const QString &text, QString *why)
{
    auto refuse = [why](const QString &reason) -> std::optional<NumberText> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    if (why)
        why->clear();
    if (text.size() > 1000)
        return refuse(QStringLiteral("Le texte est trop long pour une valeur (%1 caractères) : tapez au plus %2 caractères.")
                          .arg(text.size()).arg(kMaximumLength));
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text.at(begin).isSpace() || isGroupSpace(text.at(begin))))
        ++begin;
    while (end > begin && (text.at(end - 1).isSpace() || isGroupSpace(text.at(end - 1))))
        --end;
    const QString body = text.mid(begin, end - begin);
    if (body.isEmpty())
        return std::nullopt;
    if (body.size() > kMaximumLength)
        return refuse(QStringLiteral("Le texte est trop long pour une valeur (%1 caractères) : tapez au plus %2 caractères.")
                          .arg(body.size()).arg(kMaximumLength));

    NumberText number;
    qsizetype at = 0;
    const QChar first = body.at(0);
    if (first == QLatin1Char('<') || first == QChar(0x2264) || first == QLatin1Char('>') || first == QChar(0x2265)) {
        const bool orEqual = first.unicode() >= 0x2264;
        const bool lower = first == QLatin1Char('<') || first == QChar(0x2264);
        ++at;
        if (at < body.size() && body.at(at) == QLatin1Char('=') && !orEqual) {
            ++at;
            number.comparator = lower ? Comparator::AtMost : Comparator::AtLeast;
        } else {
            number.comparator = lower ? (orEqual ? Comparator::AtMost : Comparator::Below)
                                      : (orEqual ? Comparator::AtLeast : Comparator::Above);
        }
        while (at < body.size() && isGroupSpace(body.at(at)))
            ++at;
    }

    QString digits;           // the number in C form
    int digitCount = 0;
    int groupLength = -1;     // digits since the last group space; -1 before any group space
    int leadingGroup = 0;
    bool separatorSeen = false;
    bool lastWasSpace = false;
    for (; at < body.size(); ++at) {
        const QChar c = body.at(at);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += c;
            ++digitCount;
            if (groupLength >= 0)
                ++groupLength;
            else if (!separatorSeen)
                ++leadingGroup;
            lastWasSpace = false;
            continue;
        }
        if (c.isDigit() || c.category() == QChar::Number_Other || c.category() == QChar::Number_Letter)
            return refuse(QStringLiteral("%1 : le caractère « %2 » (U+%3) n'est pas un chiffre de 0 à 9 ; tapez les chiffres du clavier.")
                              .arg(quoted(body), QString(c), QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'))));
        if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
            if (separatorSeen)
                return refuse(QStringLiteral("%1 : un seul séparateur décimal, une virgule ou un point.").arg(quoted(body)));
            if (digitCount == 0)
                return refuse(QStringLiteral("%1 : un chiffre est attendu avant la virgule.").arg(quoted(body)));
            if (groupLength >= 0 && groupLength != 3)
                return refuse(QStringLiteral("%1 : les chiffres se groupent par trois entre les espaces.").arg(quoted(body)));
            separatorSeen = true;
            groupLength = -1;
            digits += QLatin1Char('.');
            lastWasSpace = false;
            continue;
        }
        if (isGroupSpace(c)) {
            if (separatorSeen || lastWasSpace || digitCount == 0 || leadingGroup > 3 || (groupLength >= 0 && groupLength != 3))
                return refuse(QStringLiteral("%1 : une espace ne peut séparer que des groupes de trois chiffres (« 210 000 »).").arg(quoted(body)));
            groupLength = 0;
            lastWasSpace = true;
            continue;
        }
        if (c == QLatin1Char('-') || c == QLatin1Char('+') || c == QChar(0x2212))
            return refuse(at == 0 ? QStringLiteral("%1 : une mesure n'a pas de signe ; une valeur négative n'existe pas.").arg(quoted(body))
                                  : QStringLiteral("%1 : le signe « %2 » n'a pas sa place dans un nombre.").arg(quoted(body), QString(c)));
        if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && digitCount > 0)
            return refuse(QStringLiteral("%1 : écrivez le nombre en chiffres, sans exposant.").arg(quoted(body)));
        return refuse(QStringLiteral("%1 : le caractère « %2 » ne fait pas partie d'un nombre.").arg(quoted(body), QString(c)));
    }
    if (digitCount == 0)
        return refuse(QStringLiteral("%1 : un nombre est attendu.").arg(quoted(body)));
    if (lastWasSpace || (groupLength >= 0 && groupLength != 3))
        return refuse(QStringLiteral("%1 : une espace ne peut séparer que des groupes de trois chiffres (« 210 000 »).").arg(quoted(body)));
    if (digits.endsWith(QLatin1Char('.')))
        return refuse(QStringLiteral("%1 : des chiffres sont attendus après la virgule.").arg(quoted(body)));
    if (digitCount > kMaximumDigits)
        return refuse(QStringLiteral("%1 : trop de chiffres (%2) pour une mesure.").arg(quoted(body)).arg(digitCount));
    bool ok = false;
    number.value = digits.toDouble(&ok);
    if (!ok || !std::isfinite(number.value))
        return refuse(QStringLiteral("%1 : un nombre est attendu.").arg(quoted(body)));
    return number;
}

std::optional<bool> MeasurementReading::below(double limit) const
{
    if (status != Status::Accepted)
        return std::nullopt;
    switch (comparator) {
    case Comparator::None: return value < limit;
    case Comparator::Below: if (value <= limit) return true; break;
    case Comparator::AtMost: if (value < limit) return true; break;
    case Comparator::Above: case Comparator::AtLeast: if (value >= limit) return false; break;
    }
    return std::nullopt;
}

MeasurementReading checkMeasurement(Quantity quantity, const MeasurementUnit &unit, NumberText number)
{
    const Measurement &m = measurement(quantity);
    MeasurementReading reading;
    reading.comparator = number.comparator;
    const QString range = QStringLiteral("%1 entre %2 et %3%4.")
                              .arg(QString::fromUtf8(m.rangeSentence), frenchNumber(unit.low, 3),
                                   frenchNumber(unit.high, 3), unitSuffix(unit));
    if (unit.relative) {
        reading.status = MeasurementReading::Status::Refused;
        reading.message = QStringLiteral("En %1, il faut la limite supérieure de la normale pour exprimer la valeur en multiple de la normale.")
                              .arg(QString::fromUtf8(unit.symbol));
        return reading;
    }
    if (number.value >= unit.low && number.value <= unit.high) {
        reading.status = MeasurementReading::Status::Accepted;
        reading.value = number.value * unit.factor;
        return reading;
    }
    QStringList readings;
    for (const MeasurementUnit &other : m.units) {
        if (&other == &unit || other.relative || !(number.value >= other.low && number.value <= other.high))
            continue;
        const double converted = number.value * other.factor;
        reading.offers.append({&other, converted});
        readings << QStringLiteral("en %1 (soit %2%3)").arg(QString::fromUtf8(other.symbol),
                                                           frenchNumber(converted, m.decimals), unitSuffix(m.units.front()));
    }
    reading.message = range;
    if (reading.offers.isEmpty()) {
        reading.status = MeasurementReading::Status::Refused;
        return reading;
    }
    reading.status = MeasurementReading::Status::Suspicious;
    reading.message += QStringLiteral(" « %1 » ressemble à une valeur %2 : est-ce le cas ?")
                           .arg(frenchNumber(number.value, 6), readings.join(QStringLiteral(" ou ")));
    return reading;
}

MeasurementReading readMeasurement(Quantity quantity, const MeasurementUnit &unit, const QString &text)
{
    QString why;
    const std::optional<NumberText> number = readNumber(text, &why);
    if (!number) {
        MeasurementReading reading;
        if (!why.isEmpty()) {
            reading.status = MeasurementReading::Status::Refused;
            reading.message = why;
        }
        return reading;
    }
    return checkMeasurement(quantity, unit, *number);
}

} // namespace Quilbran
