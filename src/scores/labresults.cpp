/*
 * Turns a laboratory report, given as a file, raw bytes or pasted text, into a LabReport made of
 * values, questions for the user, unread lines and warnings. The text is size-checked, decoded,
 * refused if binary, split into lines, then read by position when its header has the HPRIM shape
 * and line by line as free text otherwise. A Reader gathers candidates while it goes through the
 * lines and judges them in finish(), which has to come last: a "soit" line can then join the
 * result above it, and a sampling date printed lower down still reaches the values. A doubtful
 * value becomes a question and is not guessed. compareIdentity() is a separate step that sets the
 * report's patient against the one on screen.
 */
#include "scores/labresults.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace Quilbran {

namespace {

// Windows-1252's characters from 0x80 to 0x9F; 0 where the code page defines none.
constexpr std::array<char16_t, 32> kCp1252High{
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

// Cannot fail: one byte gives one character, which makes it the last resort of decodeLabBytes.
// Outside 0x80-0x9F the code page equals Latin-1, whose codes are those of Unicode, so the byte is
// used as it stands; 0x80 gives the euro sign and 0x81, which is undefined, gives U+FFFD.
QString decodeCp1252(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char byte : bytes) {
        // Where char is signed, 0xE9 would be -23 and fail the range test below, so the byte is
        // made unsigned first.
        const auto b = static_cast<unsigned char>(byte);
        if (b >= 0x80 && b < 0xA0)
            text += kCp1252High[b - 0x80] ? QChar(kCp1252High[b - 0x80]) : QChar(QChar::ReplacementCharacter);
        else
            text += QChar(b);
    }
    return text;
}

// Lower case, accents removed, blanks of every kind as one space.
QString fold(const QString &text)
{
    // Form D splits "é" into "e" and a combining accent, which the loop drops. The result can be
    // shorter than the input, so a position found in folded text must not be used on the original.
    QString folded;
    folded.reserve(text.size());
    for (QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if (c.isSpace()) {
            // The first blank of a run is written and the others skipped, so patterns can count on
            // a single space between words.
            if (!folded.endsWith(QLatin1Char(' ')))
                folded += QLatin1Char(' ');
            continue;
        }
        folded += c.toLower();
    }
    return folded.trimmed();
}

QString cut(const QString &line)
{
    // The ellipsis comes on top of the limit, so a cut line is one character longer than
    // kMaximumLabLine.
    return line.size() > kMaximumLabLine ? line.left(kMaximumLabLine) + QStringLiteral("…") : line;
}

// What a test name is: a measurement, a test that is not one of them (with the reason it is not
// taken), a line that holds no result, or the "soit" line giving the value above in another unit.
struct NameRule
{
    // Has to be written in lower case without accents, since it is compiled case-sensitive and run
    // on fold()'s output; it matches anywhere in the name unless it carries its own anchor.
    const char *pattern;   // on the folded name
    enum Kind { Take, NotTaken, NoResult, Second } kind;
    // A filler for NoResult and Second: a "soit" line is judged under the rule of the result it is
    // attached to, not under its own.
    Quantity quantity;
    // Shown to the user beside the unread line; null for the other kinds, for which finish() does
    // not read it.
    const char *reason;    // NotTaken
};

// The first match wins, so the order carries meaning: a narrow name must stand before the broad
// one it contains. "Hémoglobine glyquée" has to meet "glyqu" before "hemoglobine", "microalbumine"
// its own row before "albumin", and "clairance de la créatinine" the clearance row before
// "creatinin". Moving a broad row up would file such tests under the wrong quantity. Candidates
// keep pointers to these rows, which live as long as the program.
const std::array kNameRules{
    NameRule{R"(^soit\b)", NameRule::Second, Quantity::Creatinine, nullptr},
    NameRule{R"(cible|zone therapeutique|objectif|valeurs? de reference)", NameRule::NoResult, Quantity::Inr, nullptr},
    NameRule{R"(a1c|glyqu|glycos)", NameRule::NotTaken, Quantity::Haemoglobin,
             "hémoglobine glyquée : ce n'est pas l'hémoglobine"},
    NameRule{R"(\bccmh\b|\btcmh\b|corpusculaire)", NameRule::NotTaken, Quantity::Haemoglobin,
             "constante des globules rouges : ce n'est pas l'hémoglobine"},
    NameRule{R"(\bvpm\b|volume plaquettaire)", NameRule::NotTaken, Quantity::Platelets,
             "volume plaquettaire : ce n'est pas la numération des plaquettes"},
    NameRule{R"(citrat)", NameRule::NotTaken, Quantity::Platelets,
             "contrôle sur tube citraté : la numération retenue est celle du tube habituel"},
    NameRule{R"(urin|urie\b|\b24 ?h\b|mesuree)", NameRule::NotTaken, Quantity::Creatinine,
             "examen urinaire ou clairance mesurée : le bilan prend la créatinine du sang et la clairance calculée"},
    NameRule{R"(\bmdrd\b)", NameRule::NotTaken, Quantity::Egfr,
             "DFG selon MDRD : le bilan prend le DFG selon CKD-EPI"},
    NameRule{R"(prealbumin|microalbumin)", NameRule::NotTaken, Quantity::Albumin, "ce n'est pas l'albumine du sang"},
    NameRule{R"(bili.*(conjug|libre|direct))", NameRule::NotTaken, Quantity::Bilirubin,
             "fraction de la bilirubine : seule la bilirubine totale est prise"},
    NameRule{R"(clairance|cockcroft|\bc-?g\b)", NameRule::Take, Quantity::CreatinineClearance, nullptr},
    NameRule{R"(\bdfge?\b|debit de filtration|ckd.?epi|\be?gfr\b)", NameRule::Take, Quantity::Egfr, nullptr},
    NameRule{R"(creatinin|\bcreat?\b)", NameRule::Take, Quantity::Creatinine, nullptr},
    NameRule{R"(hemoglobine|\bhb\b|\bhgb\b)", NameRule::Take, Quantity::Haemoglobin, nullptr},
    NameRule{R"(hematocrite|\bhte?\b|\bhct\b)", NameRule::Take, Quantity::Haematocrit, nullptr},
    NameRule{R"(plaquett|\bplaq\b|\bplt\b|thrombocyt)", NameRule::Take, Quantity::Platelets, nullptr},
    NameRule{R"(\binr\b)", NameRule::Take, Quantity::Inr, nullptr},
    NameRule{R"(\btp\b|taux de prothrombine|temps de quick|\btq\b)", NameRule::NotTaken, Quantity::Inr,
             "taux de prothrombine (TP) : ce n'est pas l'INR"},
    NameRule{R"(\basat\b|\btgo\b|\bsgot\b|\bast\b)", NameRule::Take, Quantity::Asat, nullptr},
    NameRule{R"(\balat\b|\btgp\b|\bsgpt\b|\balt\b)", NameRule::Take, Quantity::Alat, nullptr},
    NameRule{R"(bilirubine|\bbili\b)", NameRule::Take, Quantity::Bilirubin, nullptr},
    NameRule{R"(phosphatases? alcalines?|\bpal\b)", NameRule::Take, Quantity::AlkalinePhosphatase, nullptr},
    NameRule{R"(albumin)", NameRule::Take, Quantity::Albumin, nullptr},
    NameRule{R"(\bpoids\b)", NameRule::NotTaken, Quantity::Weight,
             "poids donné au laboratoire : à saisir dans le bilan s'il est à jour"},
};

// Returns the first matching row of kNameRules, or null for a name that matches none.
const NameRule *ruleFor(const QString &name)
{
    // Compiled once, at the first call; expression i belongs to row i of kNameRules.
    static const auto expressions = [] {
        std::array<QRegularExpression, kNameRules.size()> compiled;
        for (std::size_t i = 0; i < kNameRules.size(); ++i)
            compiled[i] = QRegularExpression(QString::fromUtf8(kNameRules[i].pattern));
        return compiled;
    }();
    const QString folded = fold(name);
    for (std::size_t i = 0; i < kNameRules.size(); ++i) {
        if (expressions[i].match(folded).hasMatch())
            return &kNameRules[i];
    }
    return nullptr;
}

// Units labs print for tests the bilan does not take: a line carrying one is a result to list.
bool isLabUnit(const QString &unitText)
{
    // Written as foldUnit() returns units, because the comparison is exact. An entry in another
    // spelling would not be found.
    static const QStringList others = QStringLiteral("mmol/l|g/l|mg/l|ui/l|u/l|%|kg|fl|pg|s|sec|mui/l|ng/ml|ug/l|"
                                                     "pmol/l|t/l|g/dl|/mm3|ml/min|mg/dl|umol/l|ueq/l|meq/l")
                                          .split(QLatin1Char('|'));
    const QString folded = foldUnit(unitText);
    if (folded.isEmpty())
        return false;
    if (others.contains(folded))
        return true;
    // The units of the measurements themselves count too, except for a measurement whose first
    // unit has no symbol.
    for (const Measurement &m : measurements()) {
        if (unitByPrinted(m.quantity, unitText) && !QString::fromUtf8(m.units.front().symbol).isEmpty())
            return true;
    }
    return false;
}

// A figure as labs print it, with its comparator: "< 5", "≥ 90", "inf. à 5", "212 000", "10,4".
const QRegularExpression &valuePattern()
{
    // Group 1 is the comparator, 2 the whole part, 3 the decimals. Blanks join digits only in
    // groups of exactly three, so "212 000" is one figure while "10 5" stops at "10". The pattern
    // is anchored: callers must first remove whatever stands before the figure.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^((?:[<>≤≥]=?|(?:inf|sup)(?:\.|érieur|erieur)?\s*[àa])\s*)?)"
                       R"((\d{1,3}(?:[ \x{00A0}\x{202F}]\d{3})+(?!\d)|\d+)([.,]\d+)?)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression &datePattern()
{
    // Groups 1 to 3 are day, month and year, 4 and 5 the hour and minute when printed: "à 08h15"
    // gives "08" and "15". A bare "a" is accepted as well because folded text has lost its
    // accents. A three-digit year does not match.
    static const QRegularExpression pattern(
        QStringLiteral(R"((\d{1,2})/(\d{1,2})/(\d{4}|\d{2})(?!\d)(?:\s*(?:à|a)?\s*(\d{1,2})\s*[h:]\s*(\d{2}))?)"));
    return pattern;
}

// A date as printed; a two-digit year is in the century that keeps it before `notAfter`.
QDate dateFrom(const QRegularExpressionMatch &match, const QDate &notAfter)
{
    // An impossible day such as 31/02 matches the pattern but yields an invalid QDate, which
    // callers test with isValid().
    int year = match.captured(3).toInt();
    if (match.captured(3).size() == 2) {
        // With a limit in 2024, "65" is above 24 and becomes 1965, while "24" becomes 2024.
        // Without a valid limit, today's year serves.
        const int limit = (notAfter.isValid() ? notAfter.year() : QDate::currentDate().year()) % 100;
        year += year > limit ? 1900 : 2000;
    }
    return QDate(year, match.captured(2).toInt(), match.captured(1).toInt());
}

// A date printed without an hour gives a null QTime, not midnight.
QTime timeFrom(const QRegularExpressionMatch &match)
{
    if (match.captured(4).isEmpty())
        return {};
    return QTime(match.captured(4).toInt(), match.captured(5).toInt());
}

// Reads "8,9", "< 35", "212 000" into a number; the comparator as its word or sign.
std::optional<NumberText> labNumber(const QString &text)
{
    // Comparison words are cut away up to the first digit before readNumber() sees the text: "inf.
    // à 5" is passed on as "5" and gets Comparator::Below.
    QString normal = text.trimmed();
    const QString folded = fold(normal);
    Comparator comparator = Comparator::None;
    if (folded.startsWith(QLatin1String("inf"))) {
        comparator = Comparator::Below;
        normal = normal.mid(normal.indexOf(QRegularExpression(QStringLiteral("\\d"))));
    } else if (folded.startsWith(QLatin1String("sup"))) {
        comparator = Comparator::Above;
        normal = normal.mid(normal.indexOf(QRegularExpression(QStringLiteral("\\d"))));
    }
    std::optional<NumberText> number = readNumber(normal);
    // Set only when a word was found; otherwise the comparator that readNumber() returned would be
    // overwritten with None.
    if (number && comparator != Comparator::None)
        number->comparator = comparator;
    return number;
}

// The upper bound of a printed range: "(5,7 - 11,1)", "[50-98]", "50 à 98", "(< 35)", "150 000 - 400 000".
std::optional<double> upperLimitIn(const QString &text)
{
    // Holds no capturing group of its own, because it is pasted twice into the first branch and
    // once into the second: one more group here would shift the numbers read below.
    static const QRegularExpression number(QStringLiteral(R"(\d{1,3}(?:[ \x{00A0}\x{202F}]\d{3})+(?!\d)|\d+(?:[.,]\d+)?)"));
    static const QRegularExpression range(
        QStringLiteral(R"(^[\s(\[]*(?:(%1)\s*(?:-|–|à|a)\s*(%1)|([<≤])\s*(%1)))").arg(number.pattern()));
    // Groups 1 and 2 are the two bounds of a range, 3 and 4 the sign and figure of a lone upper
    // limit. "(5,7 - 11,1)" gives 11.1 through group 2 and "(< 35)" gives 35 through group 4; a
    // lone lower limit such as "> 60" gives nothing.
    const QRegularExpressionMatch match = range.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString high = match.captured(2).isEmpty() ? match.captured(4) : match.captured(2);
    const std::optional<NumberText> value = readNumber(high);
    return value ? std::optional<double>(value->value) : std::nullopt;
}

// One printing of a value: a figure, its unit as printed and the range beside it.
struct Printed
{
    // Kept as printed, since halfStep() counts its decimals to know how far the figure was
    // rounded.
    QString valueText;
    QString unitText;
    // Empty when no range could be read. judge() needs it to turn a liver test into a multiple of
    // normal.
    std::optional<double> upperLimit;
    // Tells a second printing that exists from the empty default in a Candidate.
    bool present = false;
};

// A result line as read, before its value is judged.
struct Candidate
{
    // Points into kNameRules. Both line readers set it before adding the candidate, and the later
    // steps use it without a null test.
    const NameRule *rule = nullptr;
    QString label;
    Printed first;
    Printed second;   // the "soit" line or the HPRIM second unit
    QString flag;
    QString status;
    int line = 0;
    // The full line, quoted if the result ends up in the unread list.
    QString text;
};

// The state of one reading: line readers add candidates and note dates, then finish() turns the
// candidates into values, questions and unread lines. A Reader serves one report, and finish() is
// called once after the last line.
struct Reader
{
    // May be invalid. It then sets no century limit for two-digit years, and the age of the sample
    // is not assessed.
    QDate examination;
    LabReport report;
    QList<Candidate> candidates;
    // Turned off for HPRIM, whose identity comes from the header; names and birth dates in the
    // body must not replace it.
    bool takeIdentity = true;

    void addCandidate(Candidate candidate)
    {
        candidates.append(std::move(candidate));
    }

    // Joins a "soit" value to the last candidate. It is refused, and listed as unread, when there
    // is no candidate, when that one already has a second value, which would otherwise be
    // overwritten, or when its test is not taken.
    void attachSecond(const Printed &second, int line, const QString &text)
    {
        if (candidates.isEmpty() || candidates.last().second.present || candidates.last().rule->kind != NameRule::Take) {
            report.unread.append({line, cut(text), QStringLiteral("« soit » sans résultat au-dessus")});
            return;
        }
        candidates.last().second = second;
    }

    // The reading of one printing in canonical units, or the question it raises.
    struct Judged
    {
        // On return from judge() exactly one of the two is set: every refusal goes through ask(),
        // which fills the question and leaves the value empty.
        std::optional<LabValue> value;
        std::optional<LabQuestion> question;
    };

    // Changes nothing in the report, so resolve() can judge both printings and then choose. The
    // checks run in order: readable figure, known unit, then plausible value.
    Judged judge(const Candidate &c, const Printed &p) const
    {
        const Quantity q = c.rule->quantity;
        const Measurement &m = measurement(q);
        Judged judged;
        // Fills the shared result and returns it, so that "return ask(...)" ends the judgement at
        // the first obstacle.
        auto ask = [&](const QString &message, QList<MeasurementReading::Offer> offers = {}) {
            judged.question = LabQuestion{q, c.label, p.valueText, p.unitText, message, offers, c.line};
            return judged;
        };
        const std::optional<NumberText> number = labNumber(p.valueText);
        if (!number)
            return ask(QStringLiteral("%1 : valeur « %2 » illisible.").arg(QString::fromUtf8(m.name), p.valueText));
        const MeasurementUnit *unit = unitByPrinted(q, p.unitText);
        // No default unit is assumed, as the same figure in another unit would be a different
        // result. A missing unit and an unknown one get separate messages.
        if (!unit) {
            if (p.unitText.trimmed().isEmpty())
                return ask(QStringLiteral("%1 %2 : l'unité n'est pas imprimée ; précisez-la.")
                               .arg(QString::fromUtf8(m.name), p.valueText));
            return ask(QStringLiteral("%1 %2 : l'unité « %3 » n'est pas une unité connue pour cet examen ; précisez-la.")
                           .arg(QString::fromUtf8(m.name), p.valueText, p.unitText.trimmed()));
        }
        LabValue value;
        value.quantity = q;
        value.comparator = number->comparator;
        value.label = c.label;
        value.valueText = p.valueText;
        value.unitText = p.unitText.trimmed();
        // The figure before conversion, which agree() needs to compare two liver values without
        // going through their ranges.
        value.printedValue = number->value;
        value.unit = unit;
        value.upperLimit = p.upperLimit;
        value.flag = c.flag;
        value.status = c.status;
        value.line = c.line;
        // A relative unit has no fixed factor to a multiple of normal: the value depends on the
        // upper limit this laboratory prints.
        if (unit->relative) {
            // The figure is checked in its own unit before the division, where an absurd value
            // could be hidden by an equally absurd range. Written as a negated "within bounds",
            // the test also refuses a NaN.
            if (!(number->value >= unit->low && number->value <= unit->high))
                return ask(QStringLiteral("%1 %2 %3 : valeur hors de ce qu'un patient peut avoir (%4 à %5 %3).")
                               .arg(QString::fromUtf8(m.name), p.valueText, QString::fromUtf8(unit->symbol),
                                    frenchNumber(unit->low, 3), frenchNumber(unit->high, 3)));
            // Without a limit above zero the division below has no meaning, so the user is asked
            // for the multiple instead.
            if (!p.upperLimit || *p.upperLimit <= 0)
                return ask(QStringLiteral("%1 %2 %3 : la limite supérieure de la normale n'est pas imprimée ; "
                                          "donnez la valeur en multiple de la normale.")
                               .arg(QString::fromUtf8(m.name), p.valueText, value.unitText));
            // 70 UI/l with an upper limit of 35 gives 2.0 times normal, which is then checked
            // against the first unit of the measurement. The comparator goes along, so "< 7" stays
            // an upper bound after the division.
            NumberText ratio{number->value / *p.upperLimit, number->comparator};
            const MeasurementReading reading = checkMeasurement(q, m.units.front(), ratio);
            if (!reading.accepted())
                return ask(reading.message, reading.offers);
            value.value = reading.value;
            judged.value = value;
            return judged;
        }
        // Absolute units are checked and converted in a single call, and value.value takes the
        // converted figure while printedValue keeps the original.
        const MeasurementReading reading = checkMeasurement(q, *unit, *number);
        if (!reading.accepted())
            return ask(QStringLiteral("%1 %2 %3 : %4").arg(QString::fromUtf8(m.name), p.valueText, value.unitText, reading.message),
                       reading.offers);
        value.value = reading.value;
        judged.value = value;
        return judged;
    }

    // Which of two printings of a value to take: the canonical unit, or for a liver test the lab's
    // reference unit with its range (more precise than a rounded "soit 2,1 N").
    static int rank(const LabValue &v)
    {
        // A measurement whose second unit is relative is a liver test. There the laboratory's
        // reference unit (factor 1) ranks 3, a ready-made multiple 2 and the remaining units 1.
        // For other measurements the canonical unit ranks 3 and the rest 1.
        const MeasurementUnit &canonical = measurement(v.quantity).units.front();
        if (v.unit->relative)
            return v.unit->factor == 1.0 ? 3 : 1;
        return v.unit == &canonical ? (measurement(v.quantity).units.size() > 1 && measurement(v.quantity).units[1].relative ? 2 : 3) : 1;
    }

    // Half the last printed digit of a figure ("10,4": 0,05).
    static double halfStep(const QString &text)
    {
        // "212 000" has no separator and gives 0.5. The text has to end with the last digit, since
        // whatever follows the separator is counted as decimals.
        const qsizetype separator = std::max(text.lastIndexOf(QLatin1Char(',')), text.lastIndexOf(QLatin1Char('.')));
        const qsizetype decimals = separator < 0 ? 0 : text.size() - separator - 1;
        return 0.5 * std::pow(10.0, -double(decimals));
    }

    // Two printings of one value agree within their rounding and 3 %.
    static bool agree(const LabValue &a, const LabValue &b)
    {
        double x = a.value;
        double y = b.value;
        double slack = 0;
        // Brings the rounding of the printed figure to the scale of value: divided by the upper
        // limit for a relative unit, multiplied by the factor otherwise. With a factor of 10,
        // "10,4" may be off by 0.05 × 10 = 0.5.
        auto step = [](const LabValue &v) {
            const double s = halfStep(v.valueText);
            if (v.unit->relative)
                return v.upperLimit ? s / *v.upperLimit : 0.0;
            return s * v.unit->factor;
        };
        // Two relative units are compared as amounts, printed figure times factor. Their multiples
        // each rest on a separately printed range, and rounding in those ranges would show up as a
        // difference between the values.
        if (a.unit->relative && b.unit->relative) {
            x = a.printedValue * a.unit->factor;
            y = b.printedValue * b.unit->factor;
            slack = halfStep(a.valueText) * a.unit->factor + halfStep(b.valueText) * b.unit->factor;
        } else {
            slack = step(a) + step(b);
        }
        // With whole figures and a factor of 1, 100 and 104 agree (1 + 0.03 × 104 = 4.12, at least
        // 4), while 100 and 106 do not (4.18, less than 6).
        return std::abs(x - y) <= slack + 0.03 * std::max(std::abs(x), std::abs(y));
    }

    // Of a value printed in two units, the better printing is taken; the two must agree.
    void resolve(const Candidate &c)
    {
        // Files one candidate as a value, a question or an unread line. Candidates arrive in the
        // order they were read, so the first accepted value of a quantity is kept. One that only
        // raised a question does not block a later line, because report.value() looks at accepted
        // values.
        const Quantity q = c.rule->quantity;
        if (report.value(q)) {
            report.unread.append({c.line, cut(c.text), QStringLiteral("%1 déjà lue ligne %2 : seule la première est prise")
                                                         .arg(QString::fromUtf8(measurement(q).name))
                                                         .arg(report.value(q)->line)});
            return;
        }
        Judged first = judge(c, c.first);
        if (c.second.present) {
            const Judged second = judge(c, c.second);
            // When both figures are usable but contradict each other, neither is taken, as nothing
            // tells which one is right.
            if (second.value && first.value && !agree(*first.value, *second.value)) {
                report.questions.append({q, c.label, c.first.valueText, c.first.unitText,
                                         QStringLiteral("%1 : les deux valeurs imprimées (%2 %3 et %4 %5) ne concordent pas.")
                                             .arg(QString::fromUtf8(measurement(q).name), c.first.valueText,
                                                  c.first.unitText.trimmed(), c.second.valueText, c.second.unitText.trimmed()),
                                         {}, c.line});
                return;
            }
            // The second printing replaces the first if it ranks strictly higher, or if the first
            // could not be used; the question raised by the first is then dropped. When neither is
            // usable, the first one's question is asked.
            if (second.value && (!first.value || rank(*second.value) > rank(*first.value)))
                first = second;
        }
        if (first.value) {
            // The date is stamped here and not in judge() because it may have been read after the
            // result itself.
            LabValue value = *first.value;
            value.sampleDate = report.sampleDate;
            value.sampleTime = report.sampleTime;
            // Both flags keep their defaults unless the two dates are valid. The limits are
            // strict: for an examination on 15 June, a sample of 15 March is not yet too old and
            // one of 14 March is.
            if (report.sampleDate.isValid() && examination.isValid()) {
                value.olderThanThreeMonths = report.sampleDate < examination.addMonths(-3);
                value.afterExamination = report.sampleDate > examination;
            }
            report.values.append(value);
        } else if (first.question) {
            report.questions.append(*first.question);
        }
    }

    // Has to run after the last line and after the sampling date is settled, since resolve()
    // copies that date into the values. Lines with a NoResult or Second rule do not become
    // candidates, so two kinds are enough here.
    void finish()
    {
        for (const Candidate &c : std::as_const(candidates)) {
            if (c.rule->kind == NameRule::NotTaken)
                report.unread.append({c.line, cut(c.text), QString::fromUtf8(c.rule->reason)});
            else if (c.rule->kind == NameRule::Take)
                resolve(c);
        }
        // Some unread lines were added during reading and others just now, so they are put back in
        // the order of the report.
        std::sort(report.unread.begin(), report.unread.end(),
                  [](const LabLine &a, const LabLine &b) { return a.line < b.line; });
    }

    // The sampling date and the patient from a line of text; true when the line said one of them.
    bool readDatesAndIdentity(const QString &line)
    {
        // The dates are searched in the folded line, the name in the original one, where capitals
        // tell the surname from the first name. A true result makes readTextLine() stop, so that
        // the digits of a date are not taken for a result.
        const QString folded = fold(line);
        static const QRegularExpression sampled(QStringLiteral(R"(\bprel[a-z]*\.?)"));
        const QRegularExpressionMatch sampledAt = sampled.match(folded);
        if (sampledAt.hasMatch()) {
            // The search starts after the sampling word, so another date earlier on the same line
            // is not picked up. The offset belongs to the folded text, which is why the date is
            // matched there too.
            const QRegularExpressionMatch date = datePattern().match(folded, sampledAt.capturedEnd());
            if (date.hasMatch()) {
                // The first valid sampling date stays. An impossible one leaves the place free for
                // a later line, and in both cases the line counts as read.
                if (!report.sampleDate.isValid()) {
                    report.sampleDate = dateFrom(date, examination);
                    report.sampleTime = timeFrom(date);
                }
                return true;
            }
        }
        // Printing, validation or reception dates are recognised only to set the line aside; none
        // of them is kept as the sampling date.
        static const QRegularExpression otherDates(QStringLiteral(R"(\b(edite|valide|recu|imprime|dossier du)\b.*\d{1,2}/\d{1,2}/\d{2,4})"));
        bool said = otherDates.match(folded).hasMatch();
        static const QRegularExpression born(QStringLiteral(R"(\b(?:nee?|ne\(e\)|date de naissance)\s*(?:le)?\s*:?\s*(\d{1,2}/\d{1,2}/\d{2,4}))"));
        const QRegularExpressionMatch birth = born.match(folded);
        if (birth.hasMatch()) {
            // The first birth date stands. The line is marked as read even when the identity comes
            // from elsewhere, since it holds no result.
            if (takeIdentity && report.identity.birthDateText.isEmpty()) {
                report.identity.birthDateText = birth.captured(1);
                report.identity.birthDate = dateFrom(datePattern().match(birth.captured(1)), examination);
            }
            said = true;
        }
        static const QRegularExpression patient(
            QStringLiteral(R"(\b(?:patiente?|nom)\s*:\s*(?:(?:mme|mlle|mr|m\.|monsieur|madame)\s+)?(.+?)(?=\t|\s{2,}|,|\bnée?\b|$))"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
        // The name ends at a tab, two blanks, a comma, "né" or "née", or the end of the line, so
        // that what is printed beside it stays out.
        const QRegularExpressionMatch name = patient.match(line);
        if (name.hasMatch() && takeIdentity && report.identity.surname.isEmpty()) {
            const QStringList words = name.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QStringList surname;
            QStringList first;
            for (const QString &word : words) {
                // Leading words in capitals form the surname, and from the first word in mixed
                // case on the rest is the first name. The comparison with toLower() keeps a word
                // without letters, such as a lone dash, from passing as capitals. A name printed
                // wholly in capitals leaves the first name empty.
                if (first.isEmpty() && word == word.toUpper() && word != word.toLower())
                    surname << word;
                else
                    first << word;
            }
            report.identity.surname = surname.join(QLatin1Char(' '));
            report.identity.firstName = first.join(QLatin1Char(' '));
            said = true;
        }
        return said;
    }

    // Splits a pasted line into its name, value, unit, range and flags.
    void readTextLine(const QString &original, int lineNumber)
    {
        // Measured before any pattern runs, so an overlong line costs no matching and still
        // appears in the unread list.
        if (original.size() > kMaximumLabLine) {
            report.unread.append({lineNumber, cut(original), QStringLiteral("ligne trop longue pour un résultat (%1 caractères)").arg(original.size())});
            return;
        }
        QString line = original;
        // The figure space is not among the thousands separators of valuePattern(), so it is made
        // a plain blank; without this "212 000" printed with it would be read as 212.
        line.replace(QChar(0x2007), QLatin1Char(' '));
        if (readDatesAndIdentity(line))
            return;
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || !trimmed.contains(QRegularExpression(QStringLiteral("\\d"))))
            return;

        QString label;
        QString valuePart;   // from the figure on
        QString unitPart;    // a column of its own, if any
        QString rangePart;
        const QStringList columns = trimmed.split(QLatin1Char('\t'));
        // Tabs count as columns only if the second one begins with a figure. Otherwise they are
        // mere spacing and the line is read as flat text.
        const bool tabbed = columns.size() >= 2 && valuePattern().match(columns.at(1).trimmed()).hasMatch();
        if (tabbed) {
            label = columns.at(0).trimmed();
            valuePart = columns.at(1).trimmed();
            if (columns.size() >= 3)
                unitPart = columns.at(2).trimmed();
            if (columns.size() >= 4)
                rangePart = columns.at(3).trimmed();
        } else {
            // One character replaces another, so the line keeps its length and its words stay
            // apart where the tab stood.
            const QString flat = QString(trimmed).replace(QLatin1Char('\t'), QLatin1Char(' '));
            const qsizetype end = labelEnd(flat);
            label = flat.left(end).trimmed();
            valuePart = flat.mid(end);
            static const QRegularExpression leaders(QStringLiteral(R"(^[\s.:…_]*)"));
            valuePart.remove(leaders);
            // "inf. à 5": the words of a comparison belong to the value.
            static const QRegularExpression comparison(QStringLiteral(R"(\s+((?:inf|sup)(?:\.|érieur|erieur)?\s*[àa])$)"),
                                                       QRegularExpression::CaseInsensitiveOption);
            // labelEnd() stops just before the digit and so leaves the words in the name.
            // "Bilirubine inf. à 5" is first cut into "Bilirubine inf. à" and "5", then mended
            // here into "Bilirubine" and "inf. à 5"; without this the limit would pass for an
            // exact value.
            const QRegularExpressionMatch words = comparison.match(label);
            if (words.hasMatch()) {
                valuePart.prepend(words.captured(1) + QLatin1Char(' '));
                label.truncate(words.capturedStart());
            }
        }
        const NameRule *rule = label.isEmpty() ? nullptr : ruleFor(label);
        // A target or reference line holds figures but no result, so it is dropped before one of
        // them is taken.
        if (rule && rule->kind == NameRule::NoResult)
            return;

        const QRegularExpressionMatch figure = valuePattern().match(valuePart);
        if (!figure.hasMatch()) {
            // Only a test the bilan takes is reported as unreadable; other lines without a figure
            // are ordinary text and are left out quietly.
            if (rule && rule->kind == NameRule::Take)
                report.unread.append({lineNumber, cut(original), QStringLiteral("valeur illisible")});
            return;
        }
        // A method's year is part of its name ("CKD-EPI 2021 62").
        QString after = valuePart.mid(figure.capturedEnd());
        Printed printed;
        printed.present = true;
        printed.valueText = figure.captured(0).trimmed();
        // In "DFG CKD-EPI 2021 62" the name ends before 2021, which would become the result. If
        // another figure follows, the year moves into the label and 62 is the value; if none does,
        // the figure stays as it was read.
        if (rule && rule->quantity == Quantity::Egfr && (printed.valueText == QLatin1String("2009") || printed.valueText == QLatin1String("2021"))) {
            const QRegularExpressionMatch next = valuePattern().match(after.trimmed());
            if (next.hasMatch()) {
                label += QLatin1Char(' ') + printed.valueText;
                after = after.trimmed();
                printed.valueText = next.captured(0).trimmed();
                after = after.mid(next.capturedEnd());
            }
        }
        QString flag;
        // Takes a mark glued to the figure, as in "10,4L" or "8,9*". The lookahead refuses a
        // letter followed by another letter or a slash, so the start of a unit like "L/min" is not
        // mistaken for a flag.
        static const QRegularExpression stuckFlag(QStringLiteral(R"(^(\*{1,3}|[HhLlBb]{1,2})(?![\p{L}/]))"));
        const QRegularExpressionMatch stuck = stuckFlag.match(after);
        if (stuck.hasMatch()) {
            flag = stuck.captured(1);
            after = after.mid(stuck.capturedEnd());
        }
        QString rest;
        // In a table the unit normally has its own column, followed by the range. If the value
        // column already holds text after the figure, the unit is taken from there and the third
        // column is searched for a flag and a range.
        if (tabbed && after.trimmed().isEmpty()) {
            printed.unitText = unitPart;
            rest = rangePart;
        } else if (tabbed) {
            splitUnit(after, &printed.unitText, &rest);
            rest += QLatin1Char(' ') + unitPart;
        } else {
            splitUnit(after, &printed.unitText, &rest);
        }
        // A sign followed by a digit is not a flag, which leaves a signed number or the dash of a
        // range alone.
        static const QRegularExpression flags(QStringLiteral(R"(^\s*(\*{1,3}|[HL]{1,2}|[+↑↓-](?!\s*\d))(?=\s|\(|\[|$))"));
        const QRegularExpressionMatch mark = flags.match(rest);
        if (mark.hasMatch()) {
            if (flag.isEmpty())
                flag = mark.captured(1);
            // The mark has to go before the range is read, because upperLimitIn() expects the
            // range at the very start. A flag glued to the figure has precedence over this one.
            rest = rest.mid(mark.capturedEnd());
        }
        printed.upperLimit = upperLimitIn(rest);

        // Comes after the unit and range are split off, since the second printing needs them as
        // much as the first.
        if (rule && rule->kind == NameRule::Second) {
            attachSecond(printed, lineNumber, original);
            return;
        }
        if (!rule) {
            // The unit decides whether an unknown line is worth showing: page or telephone numbers
            // carry none and disappear, while a test outside the bilan is listed.
            if (isLabUnit(printed.unitText))
                report.unread.append({lineNumber, cut(original), label.isEmpty() ? QStringLiteral("valeur sans nom d'examen")
                                                                                 : QStringLiteral("examen non repris par le bilan")});
            return;
        }
        Candidate c;
        c.rule = rule;
        c.label = label;
        c.first = printed;
        c.flag = flag;
        c.line = lineNumber;
        c.text = original;
        addCandidate(c);
    }

    // Where a test's name ends: at dotted leaders, a colon, a tab, or a blank before a figure, outside
    // parentheses ("ASAT (TGO)", "DFG (CKD-EPI 2021)").
    static qsizetype labelEnd(const QString &line)
    {
        // Inside parentheses nothing ends the name, so the year in "(CKD-EPI 2021)" stays part of
        // it. If a parenthesis is not closed, the whole line becomes the name and no figure is
        // found.
        int depth = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line.at(i);
            if (c == QLatin1Char('(') || c == QLatin1Char('[')) {
                ++depth;
            } else if ((c == QLatin1Char(')') || c == QLatin1Char(']')) && depth > 0) {
                --depth;
            } else if (depth == 0) {
                if (c == QLatin1Char(':') || c == QChar(0x2026))
                    return i;
                // One full stop may belong to an abbreviation in the name; two in a row are the
                // start of dotted leaders.
                if (c == QLatin1Char('.') && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('.'))
                    return i;
                if (c.isSpace() || c == QChar(0x00A0)) {
                    // Looks beyond the whole run of blanks. A digit glued to a letter, as in
                    // "B12", does not end the name, because a blank must come first.
                    qsizetype j = i;
                    while (j < line.size() && (line.at(j).isSpace() || line.at(j) == QChar(0x00A0)))
                        ++j;
                    if (j < line.size() && (line.at(j).isDigit() || QStringLiteral("<>≤≥").contains(line.at(j))))
                        return i;
                }
                // A line that opens with a figure has an empty name, so no rule is looked up for
                // it.
                if (i == 0 && (c.isDigit() || QStringLiteral("<>≤≥").contains(c)))
                    return 0;
            }
        }
        return line.size();
    }

    // The unit runs from after the figure to two blanks, a parenthesis, a bracket, or a blank before
    // another figure or a comparison ("210 x 10^9/L" keeps its power of ten).
    static void splitUnit(const QString &after, QString *unit, QString *rest)
    {
        // In " mg/l 5 - 10" the blank before 5 ends the unit: unit gets "mg/l" and rest gets " 5 -
        // 10", where the caller looks for a flag and a range.
        const QString text = after;
        qsizetype i = 0;
        while (i < text.size() && text.at(i).isSpace())
            ++i;
        const qsizetype start = i;
        qsizetype end = i;
        for (; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('\t'))
                break;
            if (c.isSpace()) {
                // Two blanks in a row separate columns, while a single one may stand inside a
                // unit.
                if (i + 1 < text.size() && text.at(i + 1).isSpace())
                    break;
                const QString sofar = text.mid(start, i - start).trimmed();
                const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
                // After a multiplication sign the next digits belong to the unit: in "x 10^9/L"
                // the text so far is "x", so the blank before 10 does not end it.
                const bool power = sofar.endsWith(QLatin1Char('x')) || sofar.endsWith(QChar(0x00D7)) || sofar.isEmpty();
                if (!power && (next.isDigit() || QStringLiteral("<>≤≥").contains(next)))
                    break;
            }
            end = i + 1;
        }
        QString found = text.mid(start, end - start).trimmed();
        // A flag after a single blank ("UI/L H") is no part of the unit.
        static const QRegularExpression trailingFlag(QStringLiteral(R"(\s+(\*{1,3}|[HL]{1,2}|[+↑↓])$)"));
        // The flag is moved to the front of the rest, where readTextLine() looks for one; left in
        // place, "UI/L H" would not be recognised as a unit.
        const QRegularExpressionMatch flag = trailingFlag.match(found);
        QString restText = text.mid(end);
        if (flag.hasMatch()) {
            restText.prepend(flag.captured(0));
            found.truncate(flag.capturedStart());
        }
        // Text that opens with a star is handed over to the rest, so the star can be read as a
        // flag and does not become a unit.
        if (found.startsWith(QLatin1Char('*'))) {
            restText.prepend(found);
            found.clear();
        }
        *unit = found;
        *rest = restText;
    }

    // An HPRIM `RES|` line: label, code, type, value, unit, low, high, flag, status, then the same value
    // in a second unit with its range.
    void readResLine(const QString &line, int lineNumber)
    {
        if (line.size() > kMaximumLabLine) {
            report.unread.append({lineNumber, cut(line), QStringLiteral("ligne trop longue pour un résultat (%1 caractères)").arg(line.size())});
            return;
        }
        QStringList f = line.split(QLatin1Char('|'));
        for (QString &field : f)
            field = field.trimmed();
        // Short lines are filled up to index 13, the highest one read below, because at() must not
        // be called beyond the end of the list.
        while (f.size() < 14)
            f.append(QString());
        QString label = f.at(1);
        // Leading dashes that indent a sub-result are removed from the label, so that a rule
        // anchored at the start, such as the one for "soit", can still match.
        static const QRegularExpression dash(QStringLiteral(R"(^[-\s]+)"));
        label.remove(dash);
        if (f.at(4).isEmpty()) {
            report.unread.append({lineNumber, cut(line), QStringLiteral("résultat sans valeur")});
            return;
        }
        auto bound = [](const QString &text) -> std::optional<double> {
            const std::optional<NumberText> n = readNumber(text);
            return n ? std::optional<double>(n->value) : std::nullopt;
        };
        // The range may fill fields 6 and 7 or stand whole in field 6. The high bound is tried
        // first, then the combined form "5,7 - 11,1".
        Printed first{f.at(4), f.at(5), bound(f.at(7)), true};
        if (!first.upperLimit)
            first.upperLimit = upperLimitIn(f.at(6)); // "low-high" written in one field
        Printed second;
        // The second printing exists only if its value field is filled; a unit alone does not make
        // one.
        if (!f.at(10).isEmpty())
            second = Printed{f.at(10), f.at(11), bound(f.at(13)), true};
        const NameRule *rule = ruleFor(label);
        if (rule && rule->kind == NameRule::Second) {
            attachSecond(first, lineNumber, line);
            return;
        }
        // Unlike pasted text, a line marked RES is a result by its tag, so it is listed whatever
        // its unit.
        if (!rule || rule->kind == NameRule::NoResult) {
            report.unread.append({lineNumber, cut(line), QStringLiteral("examen non repris par le bilan")});
            return;
        }
        Candidate c;
        c.rule = rule;
        c.label = label;
        c.first = first;
        c.second = second;
        c.flag = f.at(8);
        c.status = f.at(9);
        c.line = lineNumber;
        c.text = line;
        addCandidate(c);
    }
};

// Accepts CR, LF and CR LF as line ends. Empty lines are kept, since the HPRIM header is read by
// position and the user is shown line numbers; a final line end adds no empty line.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            // The LF of a CR LF pair is skipped, otherwise each such pair would produce an extra
            // empty line and shift the header.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

// A line of stars around a word ("****FIN****", "***FINFICHIER***"), any case; empty otherwise.
QString marker(const QString &line)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^\*{2,}\s*([A-Za-z]+)\s*\*{2,}$)"));
    const QRegularExpressionMatch match = pattern.match(line.trimmed());
    return match.hasMatch() ? match.captured(1).toUpper() : QString();
}

// Checks the shape, not the calendar: 31/02/1965 passes here and gives an invalid date in
// hprimDate().
bool isHprimDate(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*(\d{1,2}/\d{1,2}/(\d{4}|\d{2})|\d{4}-\d{2}-\d{2})\s*$)"));
    return pattern.match(text).hasMatch();
}

// Tries year-month-day first, then day/month/year. An invalid date comes back if neither fits, and
// the caller keeps the printed text beside it.
QDate hprimDate(const QString &text, const QDate &notAfter)
{
    const QString trimmed = text.trimmed();
    const QDate iso = QDate::fromString(trimmed.left(10), Qt::ISODate);
    if (iso.isValid())
        return iso;
    const QRegularExpressionMatch match = datePattern().match(trimmed);
    return match.hasMatch() ? dateFrom(match, notAfter) : QDate();
}

// The leading lines mail software adds before an HPRIM file.
qsizetype mailPrefix(const QStringList &lines)
{
    // Returns how many lines to skip, three at most, stopping at the first line that is something
    // else. The header positions are counted from there.
    qsizetype skip = 0;
    while (skip < lines.size() && skip < 3) {
        const QString folded = lines.at(skip).trimmed().toLower();
        if (folded != QLatin1String("[apicrypt]") && folded != QLatin1String("$apicrypt"))
            break;
        ++skip;
    }
    return skip;
}

bool looksLikeHprim(const QStringList &lines)
{
    const qsizetype at = mailPrefix(lines);
    // Twelve header lines are required, which is also what lets readText() use the offsets up to 9
    // without further checks.
    if (lines.size() < at + 12)
        return false;
    const QString surname = lines.at(at + 1).trimmed();
    // A surname has no digit, bar or colon. A labelled line such as "Nom : ..." in pasted text
    // therefore does not pass for an HPRIM header.
    if (surname.isEmpty() || surname.contains(QRegularExpression(QStringLiteral("[\\d|:]"))))
        return false;
    return isHprimDate(lines.at(at + 6));
}

// Returns the message to show, or an empty string when the text can be read.
QString binaryRefusal(const QString &text)
{
    qsizetype controls = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0)
            return QStringLiteral("Ce fichier n'est pas un texte de résultats : il contient des données binaires.");
        // Tabs, line ends, form feeds and the old end-of-file mark 0x1A are normal in text files
        // and are not counted.
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f' && u != 0x1A)
            ++controls;
    }
    // Up to one control character in a hundred is tolerated: 20 in 2000 characters pass, 21 do
    // not.
    if (controls > 0 && controls * 100 > text.size())
        return QStringLiteral("Ce fichier n'est pas un texte de résultats : il contient des données binaires.");
    return {};
}

// Common path of pasted text and files. The binary test comes first, then the header decides
// between the two readings.
LabReport readText(const QString &text, const QDate &examination)
{
    Reader reader;
    reader.examination = examination;
    const QString binary = binaryRefusal(text);
    if (!binary.isEmpty()) {
        reader.report.error = binary;
        return reader.report;
    }
    const QStringList lines = splitLines(text);
    if (!looksLikeHprim(lines)) {
        reader.report.kind = LabReport::Kind::Pasted;
        for (qsizetype i = 0; i < lines.size(); ++i)
            reader.readTextLine(lines.at(i), int(i + 1));
        reader.finish();
        // Nothing at all was found, not even an unread line, so the user is told instead of being
        // shown an empty result.
        if (reader.report.values.isEmpty() && reader.report.questions.isEmpty() && reader.report.unread.isEmpty())
            reader.report.warnings << QStringLiteral("Aucun résultat d'analyse n'a été reconnu dans ce texte.");
        return reader.report;
    }

    LabReport &report = reader.report;
    report.kind = LabReport::Kind::Hprim;
    const qsizetype at = mailPrefix(lines);
    // The positions are fixed and hold because looksLikeHprim() has checked the number of lines,
    // the surname and the shape of the birth date.
    report.identity.surname = lines.at(at + 1).trimmed();
    report.identity.firstName = lines.at(at + 2).trimmed();
    report.identity.birthDateText = lines.at(at + 6).trimmed();
    report.identity.birthDate = hprimDate(lines.at(at + 6), examination);
    const QString headerDate = lines.at(at + 9).trimmed();

    // -1 stands for a marker that is absent. Only the first report counts: the first FIN closes
    // it, and a LAB after that FIN is ignored.
    qsizetype lab = -1;
    qsizetype fin = -1;
    for (qsizetype i = at + 12; i < lines.size(); ++i) {
        const QString word = marker(lines.at(i));
        if (word == QLatin1String("LAB") && lab < 0 && fin < 0)
            lab = i;
        else if (word == QLatin1String("FIN") && fin < 0)
            fin = i;
    }
    // Without FIN the body runs to the end of the file; without LAB the text part covers the whole
    // body.
    const qsizetype bodyEnd = fin >= 0 ? fin : lines.size();
    const qsizetype textEnd = lab >= 0 ? lab : bodyEnd;
    bool anyRes = false;
    // With no LAB marker the loop starts at its own end, so anyRes stays false. When it is true,
    // lab is therefore a real position, which the RES loop below relies on.
    for (qsizetype i = (lab >= 0 ? lab + 1 : bodyEnd); i < bodyEnd; ++i)
        anyRes = anyRes || lines.at(i).trimmed().startsWith(QLatin1String("RES|"));

    // The text gives the sampling date; its results are read only when no RES| line repeats them.
    reader.takeIdentity = false;
    // If RES lines exist, the text part is searched for dates only; reading its results too would
    // give each value twice.
    for (qsizetype i = at + 12; i < textEnd; ++i) {
        if (anyRes)
            reader.readDatesAndIdentity(lines.at(i));
        else
            reader.readTextLine(lines.at(i), int(i + 1));
    }
    // The header date is a fallback for a missing sampling date and is announced by a warning. It
    // has to be set before finish(), which stamps the values and compares their age with the
    // examination.
    if (!report.sampleDate.isValid() && !headerDate.isEmpty()) {
        const QRegularExpressionMatch date = datePattern().match(headerDate);
        if (date.hasMatch()) {
            report.sampleDate = dateFrom(date, examination);
            report.sampleTime = timeFrom(date);
            report.warnings << QStringLiteral("La date de prélèvement n'est pas écrite ; la date de l'en-tête (%1) est retenue.")
                                   .arg(headerDate);
        }
    }
    if (anyRes) {
        for (qsizetype i = lab + 1; i < bodyEnd; ++i) {
            const QString line = lines.at(i).trimmed();
            if (line.startsWith(QLatin1String("RES|")))
                reader.readResLine(line, int(i + 1));
        }
    }
    reader.finish();
    if (fin < 0) {
        report.warnings << QStringLiteral("La ligne de fin du compte rendu (****FIN****) manque : le fichier est peut-être incomplet.");
    } else {
        // Anything but blank lines and the closing FINFICHIER after the first report raises one
        // warning, as those results could belong to somebody else.
        for (qsizetype i = fin + 1; i < lines.size(); ++i) {
            const QString line = lines.at(i).trimmed();
            if (!line.isEmpty() && marker(line) != QLatin1String("FINFICHIER")) {
                report.warnings << QStringLiteral("Le fichier contient d'autres lignes après la fin du premier compte rendu "
                                                  "(peut-être celui d'un autre patient) : elles ne sont pas lues.");
                break;
            }
        }
    }
    return report;
}

// Makes spellings of one name comparable: accents and case go, and hyphens, apostrophes and blanks
// become one space, so "Jean-Pierre" and "JEAN PIERRE" are equal.
QString foldName(const QString &name)
{
    QString folded = fold(name).toUpper();
    folded.replace(QRegularExpression(QStringLiteral("[-'’\\s]+")), QStringLiteral(" "));
    return folded.trimmed();
}

} // namespace

// Null when the quantity was not accepted. The pointer leads into values and holds only until that
// list is changed.
const LabValue *LabReport::value(Quantity quantity) const
{
    for (const LabValue &v : values) {
        if (v.quantity == quantity)
            return &v;
    }
    return nullptr;
}

// The tests go from the most certain to the least: byte order mark, valid UTF-8, UTF-8 cut at its
// end, then Windows-1252, which accepts all bytes and would hide the others if tried earlier.
// encoding may be null.
QString decodeLabBytes(const QByteArray &bytes, QString *encoding)
{
    auto name = [encoding](const char *text) {
        if (encoding)
            *encoding = QString::fromLatin1(text);
    };
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        name("UTF-8");
        QStringDecoder decoder(QStringConverter::Utf8);
        return decoder.decode(bytes.mid(3));
    }
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        name("UTF-16");
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return decoder.decode(bytes.mid(2));
    }
    // Stateless makes an incomplete character at the end count as an error instead of being held
    // back for a further call. An accented Windows-1252 letter followed by plain ASCII is not
    // valid UTF-8, so such a text fails here.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (!decoder.hasError()) {
        name("UTF-8");
        return text;
    }
    // A UTF-8 file cut inside its last character stays UTF-8; the cut character reads as U+FFFD.
    for (qsizetype cut = 1; cut <= 3 && cut < bytes.size(); ++cut) {
        QStringDecoder head(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString start = head.decode(bytes.left(bytes.size() - cut));
        // The first byte removed must be a lead byte (top bits 11), which shows that the part
        // removed is the start of one character. For a text ending in E2 82, two bytes of the euro
        // sign, removing one leaves an error; removing two succeeds and E2 passes the test.
        if (!head.hasError() && (static_cast<unsigned char>(bytes.at(bytes.size() - cut)) & 0xC0) == 0xC0) {
            name("UTF-8");
            return start + QChar(QChar::ReplacementCharacter);
        }
    }
    name("Windows-1252");
    return decodeCp1252(bytes);
}

LabReport readPastedLabText(const QString &text, const QDate &examination)
{
    // The limit counts characters here and bytes in readLabBytes(). Pasted text needs no decoding,
    // so the report names no encoding.
    if (text.size() > kMaximumLabBytes) {
        LabReport report;
        report.error = QStringLiteral("Le texte collé est trop long pour un compte rendu d'analyses (%1 caractères ; au plus %2).")
                           .arg(text.size()).arg(kMaximumLabBytes);
        return report;
    }
    return readText(text, examination);
}

LabReport readLabBytes(const QByteArray &bytes, const QDate &examination)
{
    // Checked before decoding, so an oversized input is not converted first.
    if (bytes.size() > kMaximumLabBytes) {
        LabReport report;
        report.error = QStringLiteral("Ce fichier est trop gros pour un compte rendu d'analyses (plus de %1 Mo).")
                           .arg(kMaximumLabBytes / (1024 * 1024));
        return report;
    }
    QString encoding;
    const QString text = decodeLabBytes(bytes, &encoding);
    LabReport report = readText(text, examination);
    // A refused report is returned without an encoding.
    if (!report.refused())
        report.encoding = encoding;
    return report;
}

LabReport readLabFile(const QString &path, const QDate &examination)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        LabReport report;
        report.error = QStringLiteral("Le fichier « %1 » ne peut être ouvert : %2.").arg(path, file.errorString());
        return report;
    }
    // One byte more than the limit is requested: a file that is too big then fails the size check
    // in readLabBytes() without being loaded whole.
    const QByteArray bytes = file.read(kMaximumLabBytes + 1);
    return readLabBytes(bytes, examination);
}

// The report matches only if surname, first name and birth date all agree. Missing information
// counts as a difference, so an incomplete identity leads to the confirmation message.
IdentityCheck compareIdentity(const LabIdentity &report, const QString &surname, const QString &firstName,
                              const Age::BirthDate &birthDate)
{
    IdentityCheck check;
    // Two empty names would compare equal, hence the separate test for an empty one.
    if (foldName(report.surname) != foldName(surname) || foldName(surname).isEmpty())
        check.differences << QStringLiteral("nom");
    if (foldName(report.firstName) != foldName(firstName) || foldName(firstName).isEmpty())
        check.differences << QStringLiteral("prénom");
    // A birth date with an unknown day or month cannot match. The tests on day and month also
    // protect the dereferences that follow them.
    const bool sameBirth = report.birthDate.isValid() && birthDate.day && birthDate.month
                           && report.birthDate == QDate(birthDate.year, *birthDate.month, *birthDate.day);
    if (!sameBirth)
        check.differences << QStringLiteral("date de naissance");
    check.matches = check.differences.isEmpty();
    if (!check.matches) {
        auto date = [](const Age::BirthDate &b) {
            return QStringLiteral("%1/%2/%3")
                .arg(b.day ? QString::number(*b.day).rightJustified(2, QLatin1Char('0')) : QStringLiteral("??"),
                     b.month ? QString::number(*b.month).rightJustified(2, QLatin1Char('0')) : QStringLiteral("??"),
                     QString::number(b.year));
        };
        // Falls back to the printed text when it could not be read as a date, so the user still
        // sees what the report says.
        const QString reportBirth = report.birthDate.isValid() ? report.birthDate.toString(QStringLiteral("dd/MM/yyyy"))
                                                                : report.birthDateText;
        // The arguments go in through a single arg() call, so a percent sign followed by a digit
        // inside a name is not taken for a placeholder.
        check.message = QStringLiteral("Ces résultats sont ceux de %1 %2, né(e) le %3 ; le patient à l'écran est %4 %5, "
                                       "né(e) le %6. Diffère : %7. Aucune valeur n'est reprise sans votre confirmation.")
                            .arg(report.surname, report.firstName, reportBirth.isEmpty() ? QStringLiteral("?") : reportBirth,
                                 surname, firstName, date(birthDate), check.differences.join(QStringLiteral(", ")));
    }
    return check;
}

} // namespace Quilbran
