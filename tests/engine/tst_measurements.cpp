/*
 * Tests value entry in two steps: readNumber turns text into a number with a comparator, and
 * readMeasurement sets that number against the range of one quantity in one unit. A reading ends
 * as accepted, refused, suspicious or empty, and a suspicious one offers other units in which the
 * number would be plausible. Further tests find units from their printed spellings and ask
 * accepted readings whether they lie below a threshold. Most tests are tables of rows; the one on
 * refusal messages loops over its own cases.
 */
#include "scores/measurements.h"

#include <QTest>

using namespace Quilbran;

// addColumn and QFETCH handle column types through Qt's meta type system, where these declarations
// make the enums known. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Quantity)
Q_DECLARE_METATYPE(MeasurementReading::Status)
Q_DECLARE_METATYPE(Comparator)

// The strict reader of a typed or pasted value and the measurements' units: what a number may look
// like, each measurement's units and factors, the bounds of each plausible range, the values that
// read as another unit's, and that a refused value decides nothing.
class TestMeasurements : public QObject
{
    Q_OBJECT
private slots:
    void readNumber_data();
    void readNumber();
    void readMeasurement_data();
    void readMeasurement();
    // This slot has no _data partner, so it runs once and goes through its cases itself.
    void refusalNamesTheRange();
    void printedUnits_data();
    void printedUnits();
    void censoredValueDecidesOnlyItsSide_data();
    void censoredValueDecidesOnlyItsSide();
};

namespace {

// Built from code points because in source text these characters look the same as an ordinary
// blank.
const QString kNbsp = QString(QChar(0x00A0));
const QString kNarrowNbsp = QString(QChar(0x202F));

} // namespace

// A refused row gives part of the reason expected. A row that is not read and has no reason stands
// for empty input, which is not an error.
void TestMeasurements::readNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    QTest::addColumn<double>("value");
    QTest::addColumn<Comparator>("comparator");
    QTest::addColumn<QString>("why"); // a part of the refusal; empty when read or empty input

    QTest::newRow("comma") << "1,5" << true << 1.5 << Comparator::None << "";
    QTest::newRow("point") << "1.5" << true << 1.5 << Comparator::None << "";
    QTest::newRow("blanks around") << "  92\t" << true << 92.0 << Comparator::None << "";
    QTest::newRow("thousands by space") << "210 000" << true << 210000.0 << Comparator::None << "";
    QTest::newRow("thousands by no-break space") << "212" + kNbsp + "000" << true << 212000.0 << Comparator::None << "";
    QTest::newRow("thousands by narrow no-break space") << "198" + kNarrowNbsp + "000" << true << 198000.0 << Comparator::None << "";
    // Groups of three digits may be followed by decimals, but blanks after the decimal separator
    // are refused, as a later row shows.
    QTest::newRow("grouped with decimals") << "1 234,5" << true << 1234.5 << Comparator::None << "";
    QTest::newRow("zero") << "0" << true << 0.0 << Comparator::None << "";
    // The comparator is kept apart from the number: "< 5" gives 5 and Below, and it is left to
    // later code to decide what that proves.
    QTest::newRow("below") << "< 5" << true << 5.0 << Comparator::Below << "";
    QTest::newRow("below, no blank") << "<5" << true << 5.0 << Comparator::Below << "";
    QTest::newRow("at most") << "≤ 5" << true << 5.0 << Comparator::AtMost << "";
    QTest::newRow("above") << "> 90" << true << 90.0 << Comparator::Above << "";
    QTest::newRow("at least, typed") << ">= 90" << true << 90.0 << Comparator::AtLeast << "";
    QTest::newRow("empty") << "" << false << 0.0 << Comparator::None << "";
    QTest::newRow("blanks only") << "   " << false << 0.0 << Comparator::None << "";

    // The number would fit in a double, but exponent notation is refused as a way of writing, not
    // for its size.
    QTest::newRow("exponent") << "1e308" << false << 0.0 << Comparator::None << "sans exposant";
    QTest::newRow("negative") << "-1" << false << 0.0 << Comparator::None << "valeur négative";
    QTest::newRow("plus sign") << "+5" << false << 0.0 << Comparator::None << "pas de signe";
    QTest::newRow("twenty nines") << QString(20, QLatin1Char('9')) << false << 0.0 << Comparator::None << "trop de chiffres (20)";
    // The length of the text is reported here, not the count of digits as in the row above, and
    // the reason must stay short whatever the input.
    QTest::newRow("ten thousand digits") << QString(10000, QLatin1Char('1')) << false << 0.0 << Comparator::None
                                         << "trop long pour une valeur (10000 caractères)";
    // These characters are digits in Unicode, so a general digit test would let them through. The
    // refusal names the code point, since the character itself may look like an ordinary one or
    // not be shown.
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("\u0661\u0665") << false << 0.0 << Comparator::None << "U+0661";
    QTest::newRow("Eastern Arabic digits") << QString::fromUtf8("\u06F1\u06F5") << false << 0.0 << Comparator::None << "U+06F1";
    QTest::newRow("full-width digits") << QString::fromUtf8("\uFF11\uFF15") << false << 0.0 << Comparator::None << "U+FF11";
    QTest::newRow("superscript digit") << QString::fromUtf8("1\u00B2") << false << 0.0 << Comparator::None << "U+00B2";
    QTest::newRow("two commas") << "1,2,3" << false << 0.0 << Comparator::None << "un seul séparateur";
    // The text could mean 1234,5 with a point for thousands, but two separators are refused
    // instead of being interpreted.
    QTest::newRow("point and comma") << "1.234,5" << false << 0.0 << Comparator::None << "un seul séparateur";
    // After a blank exactly three digits must follow. "21 00" could be a slip for 2 100 or 21 000,
    // so it is not joined together.
    QTest::newRow("bad group") << "21 00" << false << 0.0 << Comparator::None << "groupes de trois";
    QTest::newRow("two blanks inside") << "1  500" << false << 0.0 << Comparator::None << "groupes de trois";
    QTest::newRow("group after decimals") << "1,5 000" << false << 0.0 << Comparator::None << "groupes de trois";
    QTest::newRow("letter") << "12a" << false << 0.0 << Comparator::None << "« a »";
    // A general conversion to double accepts "nan" as a number. Here it is refused at its first
    // letter, like any other word.
    QTest::newRow("not a number") << "nan" << false << 0.0 << Comparator::None << "« n »";
    QTest::newRow("comma first") << ",5" << false << 0.0 << Comparator::None << "avant la virgule";
    QTest::newRow("comma last") << "5," << false << 0.0 << Comparator::None << "après la virgule";
    QTest::newRow("comparator alone") << "<" << false << 0.0 << Comparator::None << "un nombre est attendu";
}

void TestMeasurements::readNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, read);
    QFETCH(double, value);
    QFETCH(Comparator, comparator);
    QFETCH(QString, why);
    // The reason starts with a dummy text, so the test also proves that readNumber clears it when
    // the text is read or empty.
    QString reason = QStringLiteral("unset");
    // The namespace is spelled out because inside this class the plain name means the test slot,
    // which hides the free function.
    const std::optional<NumberText> number = Quilbran::readNumber(text, &reason);
    QCOMPARE(number.has_value(), read);
    if (read) {
        QCOMPARE(number->value, value);
        QCOMPARE(number->comparator, comparator);
        QVERIFY(reason.isEmpty());
    } else if (why.isEmpty()) {
        QVERIFY2(reason.isEmpty(), qPrintable(reason));
    } else {
        QVERIFY2(reason.contains(why), qPrintable(reason));
        // Guards against a reason that repeats its input: the row of ten thousand digits would
        // make an unreadable message.
        QVERIFY2(reason.size() < 300, "the reason quotes the whole of a long text");
    }
}

// For each quantity the rows take values at and beyond the ends of its range. A value outside is
// suspicious if another unit of the same quantity makes it plausible, and refused if none does.
void TestMeasurements::readMeasurement_data()
{
    QTest::addColumn<Quantity>("quantity");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<MeasurementReading::Status>("status");
    QTest::addColumn<double>("value");     // Accepted: canonical value
    QTest::addColumn<QString>("offers");   // Suspicious: "unit=canonical value" joined by "; "

    using S = MeasurementReading::Status;
    // Creatinine: µmol/l, mg/l, mg/dl; 1 mg/dl = 88.42 µmol/l.
    QTest::newRow("creatinine µmol/l") << Quantity::Creatinine << "µmol/l" << "92" << S::Accepted << 92.0 << "";
    // The bounds belong to the range: 18 and 2 500 are accepted while 2501 is not.
    QTest::newRow("creatinine µmol/l low bound") << Quantity::Creatinine << "µmol/l" << "18" << S::Accepted << 18.0 << "";
    QTest::newRow("creatinine µmol/l high bound") << Quantity::Creatinine << "µmol/l" << "2 500" << S::Accepted << 2500.0 << "";
    QTest::newRow("creatinine µmol/l above") << Quantity::Creatinine << "µmol/l" << "2501" << S::Refused << 0.0 << "";
    QTest::newRow("creatinine 5000 µmol/l") << Quantity::Creatinine << "µmol/l" << "5000" << S::Refused << 0.0 << "";
    QTest::newRow("creatinine 0 µmol/l") << Quantity::Creatinine << "µmol/l" << "0" << S::Refused << 0.0 << "";
    // Read as mg/dl, 1,5 gives 1.5 × 88.42 = 132.63. It is not offered as mg/l, where the range
    // starts at 2.
    QTest::newRow("creatinine 1,5 µmol/l reads as mg/dl") << Quantity::Creatinine << "µmol/l" << "1,5" << S::Suspicious << 0.0
                                                          << "mg/dl=132.63";
    // Both other units fit, so both are offered and the choice is left open: 5 × 8.842 = 44.21 and
    // 5 × 88.42 = 442.1.
    QTest::newRow("creatinine 5 µmol/l reads as mg/l or mg/dl") << Quantity::Creatinine << "µmol/l" << "5" << S::Suspicious << 0.0
                                                                << "mg/l=44.21; mg/dl=442.1";
    QTest::newRow("creatinine 15 µmol/l reads as mg/l or mg/dl") << Quantity::Creatinine << "µmol/l" << "15" << S::Suspicious << 0.0
                                                                 << "mg/l=132.63; mg/dl=1326.3";
    QTest::newRow("creatinine mg/l") << Quantity::Creatinine << "mg/l" << "10,4" << S::Accepted << 91.9568 << "";
    // The converted 17.684 lies below the 18 µmol/l bound and is accepted all the same, because
    // each unit has its own rounded range and the number is tested in the unit typed.
    QTest::newRow("creatinine mg/l low bound") << Quantity::Creatinine << "mg/l" << "2" << S::Accepted << 17.684 << "";
    QTest::newRow("creatinine mg/l high bound") << Quantity::Creatinine << "mg/l" << "283" << S::Accepted << 2502.286 << "";
    // The figure looks like one in µmol/l, but it lies within the 2 to 283 of mg/l, and a value
    // inside its range raises no doubt.
    QTest::newRow("creatinine 92 mg/l is a possible mg/l") << Quantity::Creatinine << "mg/l" << "92" << S::Accepted << 813.464 << "";
    // Above 283, so other units are tried: 900 µmol/l is possible, 900 mg/dl is far above 28,3.
    QTest::newRow("creatinine 900 mg/l reads as µmol/l") << Quantity::Creatinine << "mg/l" << "900" << S::Suspicious << 0.0
                                                         << "µmol/l=900";
    QTest::newRow("creatinine mg/dl") << Quantity::Creatinine << "mg/dl" << "1,5" << S::Accepted << 132.63 << "";
    QTest::newRow("creatinine mg/dl low bound") << Quantity::Creatinine << "mg/dl" << "0,2" << S::Accepted << 17.684 << "";
    QTest::newRow("creatinine mg/dl high bound") << Quantity::Creatinine << "mg/dl" << "28,3" << S::Accepted << 2502.286 << "";
    // 104 mg/dl is above 28,3. As µmol/l it stays 104, and as mg/l it is 104 × 8.842 = 919.568, so
    // both are offered.
    QTest::newRow("creatinine 104 mg/dl reads as µmol/l or mg/l") << Quantity::Creatinine << "mg/dl" << "104" << S::Suspicious << 0.0
                                                                  << "µmol/l=104; mg/l=919.568";

    QTest::newRow("eGFR") << Quantity::Egfr << "ml/min/1,73 m²" << "48" << S::Accepted << 48.0 << "";
    QTest::newRow("eGFR low bound") << Quantity::Egfr << "ml/min/1,73 m²" << "1" << S::Accepted << 1.0 << "";
    QTest::newRow("eGFR high bound") << Quantity::Egfr << "ml/min/1,73 m²" << "200" << S::Accepted << 200.0 << "";
    QTest::newRow("eGFR 0") << Quantity::Egfr << "ml/min/1,73 m²" << "0" << S::Refused << 0.0 << "";
    // No other unit makes the number plausible, so it is refused outright and offers nothing.
    QTest::newRow("eGFR 250") << Quantity::Egfr << "ml/min/1,73 m²" << "250" << S::Refused << 0.0 << "";
    QTest::newRow("clearance") << Quantity::CreatinineClearance << "ml/min" << "29" << S::Accepted << 29.0 << "";
    QTest::newRow("clearance high bound") << Quantity::CreatinineClearance << "ml/min" << "400" << S::Accepted << 400.0 << "";
    QTest::newRow("clearance 0,5") << Quantity::CreatinineClearance << "ml/min" << "0,5" << S::Refused << 0.0 << "";
    QTest::newRow("weight") << Quantity::Weight << "kg" << "50" << S::Accepted << 50.0 << "";
    QTest::newRow("weight low bound") << Quantity::Weight << "kg" << "20" << S::Accepted << 20.0 << "";
    QTest::newRow("weight high bound") << Quantity::Weight << "kg" << "350" << S::Accepted << 350.0 << "";
    QTest::newRow("weight 5 kg") << Quantity::Weight << "kg" << "5" << S::Refused << 0.0 << "";

    // Haemoglobin: g/l and g/dl.
    QTest::newRow("Hb g/l") << Quantity::Haemoglobin << "g/l" << "118" << S::Accepted << 118.0 << "";
    QTest::newRow("Hb g/l low bound") << Quantity::Haemoglobin << "g/l" << "20" << S::Accepted << 20.0 << "";
    QTest::newRow("Hb g/l high bound") << Quantity::Haemoglobin << "g/l" << "250" << S::Accepted << 250.0 << "";
    // Below the 20 g/l bound, but 15 g/dl is 150 g/l, an everyday result. It is still not
    // converted without asking.
    QTest::newRow("Hb 15 g/l reads as g/dl") << Quantity::Haemoglobin << "g/l" << "15" << S::Suspicious << 0.0 << "g/dl=150";
    QTest::newRow("Hb 0 g/l") << Quantity::Haemoglobin << "g/l" << "0" << S::Refused << 0.0 << "";
    QTest::newRow("Hb 260 g/l") << Quantity::Haemoglobin << "g/l" << "260" << S::Refused << 0.0 << "";
    QTest::newRow("Hb g/dl") << Quantity::Haemoglobin << "g/dl" << "11,9" << S::Accepted << 119.0 << "";
    QTest::newRow("Hb g/dl low bound") << Quantity::Haemoglobin << "g/dl" << "2" << S::Accepted << 20.0 << "";
    QTest::newRow("Hb g/dl high bound") << Quantity::Haemoglobin << "g/dl" << "25" << S::Accepted << 250.0 << "";
    QTest::newRow("Hb 138 g/dl reads as g/l") << Quantity::Haemoglobin << "g/dl" << "138" << S::Suspicious << 0.0 << "g/l=138";

    QTest::newRow("Hct %") << Quantity::Haematocrit << "%" << "36,2" << S::Accepted << 36.2 << "";
    QTest::newRow("Hct % low bound") << Quantity::Haematocrit << "%" << "8" << S::Accepted << 8.0 << "";
    QTest::newRow("Hct % high bound") << Quantity::Haematocrit << "%" << "75" << S::Accepted << 75.0 << "";
    QTest::newRow("Hct 9999 %") << Quantity::Haematocrit << "%" << "9999" << S::Refused << 0.0 << "";
    // A fraction typed where a percentage is expected: 0,41 l/l is 41 %.
    QTest::newRow("Hct 0,41 % reads as l/l") << Quantity::Haematocrit << "%" << "0,41" << S::Suspicious << 0.0 << "l/l=41";
    QTest::newRow("Hct l/l") << Quantity::Haematocrit << "l/l" << "0,41" << S::Accepted << 41.0 << "";
    QTest::newRow("Hct l/l high bound") << Quantity::Haematocrit << "l/l" << "0,75" << S::Accepted << 75.0 << "";
    QTest::newRow("Hct 41 l/l reads as %") << Quantity::Haematocrit << "l/l" << "41" << S::Suspicious << 0.0 << "%=41";

    // Platelets: 1 G/l = 1 000 /mm³.
    QTest::newRow("platelets G/l") << Quantity::Platelets << "G/l" << "231" << S::Accepted << 231.0 << "";
    QTest::newRow("platelets G/l low bound") << Quantity::Platelets << "G/l" << "1" << S::Accepted << 1.0 << "";
    QTest::newRow("platelets G/l high bound") << Quantity::Platelets << "G/l" << "3000" << S::Accepted << 3000.0 << "";
    QTest::newRow("platelets 0 G/l") << Quantity::Platelets << "G/l" << "0" << S::Refused << 0.0 << "";
    // As G/l the number is far above 3000; as a count per mm³ it is 210 000 / 1000 = 210.
    QTest::newRow("platelets 210 000 G/l reads as /mm³") << Quantity::Platelets << "G/l" << "210 000" << S::Suspicious << 0.0
                                                         << "/mm³=210";
    QTest::newRow("platelets /mm³") << Quantity::Platelets << "/mm³" << "212 000" << S::Accepted << 212.0 << "";
    QTest::newRow("platelets /mm³ low bound") << Quantity::Platelets << "/mm³" << "1 000" << S::Accepted << 1.0 << "";
    QTest::newRow("platelets /mm³ high bound") << Quantity::Platelets << "/mm³" << "3 000 000" << S::Accepted << 3000.0 << "";
    // The reverse slip: 212 per mm³ is under the lower bound of 1 000, while 212 G/l is ordinary.
    QTest::newRow("platelets 212 /mm³ reads as G/l") << Quantity::Platelets << "/mm³" << "212" << S::Suspicious << 0.0 << "G/l=212";

    QTest::newRow("systolic") << Quantity::SystolicPressure << "mmHg" << "130" << S::Accepted << 130.0 << "";
    QTest::newRow("systolic low bound") << Quantity::SystolicPressure << "mmHg" << "40" << S::Accepted << 40.0 << "";
    QTest::newRow("systolic high bound") << Quantity::SystolicPressure << "mmHg" << "300" << S::Accepted << 300.0 << "";
    // 13 is a pressure spoken in cmHg, offered as 130 mmHg. In the next row 1300 fits neither unit
    // and is refused.
    QTest::newRow("systolic 13 reads as cmHg") << Quantity::SystolicPressure << "mmHg" << "13" << S::Suspicious << 0.0 << "cmHg=130";
    QTest::newRow("systolic 1300") << Quantity::SystolicPressure << "mmHg" << "1300" << S::Refused << 0.0 << "";
    QTest::newRow("TTR") << Quantity::TimeInRange << "%" << "52" << S::Accepted << 52.0 << "";
    // Zero is a real result for this percentage, unlike for the other quantities tested with it
    // here, so it must not be treated as missing.
    QTest::newRow("TTR 0") << Quantity::TimeInRange << "%" << "0" << S::Accepted << 0.0 << "";
    QTest::newRow("TTR 100") << Quantity::TimeInRange << "%" << "100" << S::Accepted << 100.0 << "";
    QTest::newRow("TTR 9999") << Quantity::TimeInRange << "%" << "9999" << S::Refused << 0.0 << "";
    QTest::newRow("TTR 100,5") << Quantity::TimeInRange << "%" << "100,5" << S::Refused << 0.0 << "";
    // The INR has no unit, and its single unit is found under the empty symbol.
    QTest::newRow("INR") << Quantity::Inr << "" << "2,6" << S::Accepted << 2.6 << "";
    QTest::newRow("INR 0,3") << Quantity::Inr << "" << "0,3" << S::Refused << 0.0 << "";

    QTest::newRow("bilirubin × N") << Quantity::Bilirubin << "× N" << "0,7" << S::Accepted << 0.7 << "";
    QTest::newRow("bilirubin × N high bound") << Quantity::Bilirubin << "× N" << "60" << S::Accepted << 60.0 << "";
    QTest::newRow("bilirubin 80 × N") << Quantity::Bilirubin << "× N" << "80" << S::Refused << 0.0 << "";
    // The number is plausible, but this quantity is judged as a multiple of the upper limit of
    // normal, and no limit is passed in, so the value cannot be converted.
    QTest::newRow("bilirubin µmol/l needs the upper limit") << Quantity::Bilirubin << "µmol/l" << "15" << S::Refused << 0.0 << "";
    QTest::newRow("transaminases × N") << Quantity::Asat << "× N" << "2,1" << S::Accepted << 2.1 << "";
    QTest::newRow("transaminases 0 × N") << Quantity::Alat << "× N" << "0" << S::Refused << 0.0 << "";
    QTest::newRow("alkaline phosphatase × N") << Quantity::AlkalinePhosphatase << "× N" << "0,85" << S::Accepted << 0.85 << "";
    QTest::newRow("albumin g/l") << Quantity::Albumin << "g/l" << "35" << S::Accepted << 35.0 << "";
    QTest::newRow("albumin g/dl") << Quantity::Albumin << "g/dl" << "3,5" << S::Accepted << 35.0 << "";
    QTest::newRow("albumin 3,5 g/l reads as g/dl") << Quantity::Albumin << "g/l" << "3,5" << S::Suspicious << 0.0 << "g/dl=35";

    // A text the reader refuses is refused whatever the measurement, never changed to fit.
    QTest::newRow("1e308") << Quantity::Creatinine << "µmol/l" << "1e308" << S::Refused << 0.0 << "";
    QTest::newRow("-1") << Quantity::Haemoglobin << "g/l" << "-1" << S::Refused << 0.0 << "";
    QTest::newRow("twenty 9s") << Quantity::Haematocrit << "%" << QString(20, QLatin1Char('9')) << S::Refused << 0.0 << "";
    QTest::newRow("empty") << Quantity::Creatinine << "µmol/l" << "" << S::Empty << 0.0 << "";
}

void TestMeasurements::readMeasurement()
{
    QFETCH(Quantity, quantity);
    QFETCH(QString, unit);
    QFETCH(QString, text);
    QFETCH(MeasurementReading::Status, status);
    QFETCH(double, value);
    QFETCH(QString, offers);
    // The symbol in the row must be exactly one of the quantity's own; a misspelt one stops the
    // row here, before the pointer is used.
    const MeasurementUnit *typed = unitBySymbol(quantity, unit);
    QVERIFY2(typed, qPrintable(unit));
    const MeasurementReading reading = Quilbran::readMeasurement(quantity, *typed, text);
    QCOMPARE(reading.status, status);
    if (status == MeasurementReading::Status::Accepted) {
        // The tolerance grows with the value but never falls below one millionth: 0.000001 for 0.7
        // and about 0.0025 for 2502.286.
        QVERIFY2(qAbs(reading.value - value) < 1e-6 * qMax(1.0, value), qPrintable(QString::number(reading.value, 'f', 6)));
        QVERIFY(reading.message.isEmpty());
        return;
    }
    // A value not accepted decides nothing, whatever the threshold.
    for (double limit : {0.0, 1.0, 30.0, 60.0, 133.0, 1e6})
        QVERIFY(!reading.below(limit).has_value());
    if (status == MeasurementReading::Status::Empty) {
        QVERIFY(reading.message.isEmpty());
        return;
    }
    QVERIFY(!reading.message.isEmpty());
    QStringList got;
    // Eight significant digits hide the rounding noise of the conversion, so 442.1 is printed as
    // it stands in the table.
    for (const MeasurementReading::Offer &offer : reading.offers)
        got << QStringLiteral("%1=%2").arg(QString::fromUtf8(offer.unit->symbol), QString::number(offer.value, 'g', 8));
    // The offers are joined in the order given, so their order counts too. For a refused value the
    // expected string is empty, which proves that nothing was offered.
    QCOMPARE(got.join(QStringLiteral("; ")), offers);
    if (status == MeasurementReading::Status::Suspicious) {
        // The message must itself name each offered unit, since it is what the user sees.
        QVERIFY2(reading.message.contains(QStringLiteral("ressemble à une valeur en ")), qPrintable(reading.message));
        for (const MeasurementReading::Offer &offer : reading.offers)
            QVERIFY2(reading.message.contains(QString::fromUtf8(offer.unit->symbol)), qPrintable(reading.message));
    }
}

void TestMeasurements::refusalNamesTheRange()
{
    // The range is named in the unit typed, in French figures, with the measurement's own agreement.
    const QString sep = QString(QChar(0x202F));
    struct Case { Quantity quantity; const char *unit; const char *text; QString message; };
    // The first five values fit no other unit of their quantity, so their message ends with the
    // range. The last does, and the question follows the range with 132.63 rounded to 133.
    const Case cases[] = {
        {Quantity::Creatinine, "µmol/l", "0", QStringLiteral("La créatinine doit être comprise entre 18 et 2") + sep + QStringLiteral("500 µmol/l.")},
        {Quantity::Creatinine, "mg/dl", "4000", QStringLiteral("La créatinine doit être comprise entre 0,2 et 28,3 mg/dl.")},
        {Quantity::Platelets, "G/l", "0", QStringLiteral("Les plaquettes doivent être comprises entre 1 et 3") + sep + QStringLiteral("000 G/l.")},
        {Quantity::Haematocrit, "%", "9999", QStringLiteral("L'hématocrite doit être compris entre 8 et 75 %.")},
        {Quantity::Inr, "", "40", QStringLiteral("L'INR doit être compris entre 0,5 et 25.")},
        {Quantity::Creatinine, "µmol/l", "1,5", QStringLiteral("La créatinine doit être comprise entre 18 et 2") + sep
                                                  + QStringLiteral("500 µmol/l. « 1,5 » ressemble à une valeur en mg/dl (soit 133 µmol/l) : est-ce le cas ?")},
    };
    for (const Case &c : cases) {
        const MeasurementReading reading = Quilbran::readMeasurement(c.quantity, *unitBySymbol(c.quantity, QString::fromUtf8(c.unit)),
                                                                     QString::fromUtf8(c.text));
        // The whole sentence is compared, so any change of wording, spacing or punctuation in the
        // message must be repeated here.
        QCOMPARE(reading.message, c.message);
    }
}

// Printed spellings are matched within one quantity, so the same text can be a unit for one and
// "none" for another, as the rows for ml/min show.
void TestMeasurements::printedUnits_data()
{
    QTest::addColumn<Quantity>("quantity");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<QString>("unit"); // the symbol found; "none" when the unit is not the measurement's

    // The micro sign U+00B5 and the Greek letter U+03BC look alike but are different characters.
    // Both are written as escapes so that an editor cannot turn one into the other.
    QTest::newRow("µmol/L, micro sign") << Quantity::Creatinine << QString::fromUtf8("\u00B5mol/L") << "µmol/l";
    QTest::newRow("μmol/L, Greek mu") << Quantity::Creatinine << QString::fromUtf8("\u03BCmol/L") << "µmol/l";
    QTest::newRow("umol/l") << Quantity::Creatinine << "umol/l" << "µmol/l";
    QTest::newRow("micromol/l") << Quantity::Creatinine << "micromol/l" << "µmol/l";
    QTest::newRow("mg/L") << Quantity::Creatinine << "mg/L" << "mg/l";
    QTest::newRow("mg/dL") << Quantity::Creatinine << "mg/dL" << "mg/dl";
    // A molar unit a thousand times larger is not converted; it is simply not one of the
    // creatinine units.
    QTest::newRow("creatinine mmol/l is none") << Quantity::Creatinine << "mmol/l" << "none";
    QTest::newRow("creatinine without unit") << Quantity::Creatinine << "" << "none";
    QTest::newRow("eGFR with m²") << Quantity::Egfr << QString::fromUtf8("mL/min/1,73 m\u00B2") << "ml/min/1,73 m²";
    QTest::newRow("eGFR with point and m2") << Quantity::Egfr << "ml/min/1.73m2" << "ml/min/1,73 m²";
    QTest::newRow("eGFR ml/mn") << Quantity::Egfr << "ml/mn/1,73m2" << "ml/min/1,73 m²";
    // The missing body surface matters: a value in plain ml/min is a clearance and not an indexed
    // rate. Two rows below, the same separation holds the other way round.
    QTest::newRow("eGFR in ml/min is not taken") << Quantity::Egfr << "ml/min" << "none";
    QTest::newRow("clearance ml/mn") << Quantity::CreatinineClearance << "ml/mn" << "ml/min";
    QTest::newRow("clearance indexed is none") << Quantity::CreatinineClearance << "ml/min/1,73 m2" << "none";
    // 100 mL is one decilitre, so this older spelling is the same unit as g/dl.
    QTest::newRow("Hb g/100 mL") << Quantity::Haemoglobin << "g/100 mL" << "g/dl";
    QTest::newRow("Hb g/L") << Quantity::Haemoglobin << "g/L" << "g/l";
    QTest::newRow("Hct L/L") << Quantity::Haematocrit << "L/L" << "l/l";
    QTest::newRow("platelets G/L") << Quantity::Platelets << "G/L" << "G/l";
    QTest::newRow("platelets Giga/L") << Quantity::Platelets << "Giga/L" << "G/l";
    QTest::newRow("platelets 10^9/L") << Quantity::Platelets << "10^9/L" << "G/l";
    QTest::newRow("platelets x10⁹/L") << Quantity::Platelets << QString::fromUtf8("x10\u2079/L") << "G/l";
    QTest::newRow("platelets × 10^9/l") << Quantity::Platelets << QString::fromUtf8("\u00D7 10^9/l") << "G/l";
    // A litre holds a million microlitres, so 10^3 per µL equals 10^9 per litre, the same unit as
    // G/l.
    QTest::newRow("platelets 10^3/µL") << Quantity::Platelets << QString::fromUtf8("10^3/\u00B5L") << "G/l";
    QTest::newRow("platelets /mm3") << Quantity::Platelets << "/mm3" << "/mm³";
    QTest::newRow("platelets /mm³") << Quantity::Platelets << QString::fromUtf8("/mm\u00B3") << "/mm³";
    // One microlitre is one cubic millimetre, so both spellings lead to the same unit.
    QTest::newRow("platelets /µL") << Quantity::Platelets << QString::fromUtf8("/\u00B5L") << "/mm³";
    QTest::newRow("platelets éléments/mm3") << Quantity::Platelets << QString::fromUtf8("\u00E9l\u00E9ments/mm3") << "/mm³";
    // An empty symbol is a unit that was found. It must stay distinct from "none", which is why
    // creatinine without a unit, above, expects the word.
    QTest::newRow("INR without unit") << Quantity::Inr << "" << "";
    QTest::newRow("INR in %") << Quantity::Inr << "%" << "none";
    QTest::newRow("ASAT UI/L") << Quantity::Asat << "UI/L" << "UI/l";
    QTest::newRow("ALAT U/l") << Quantity::Alat << "U/l" << "UI/l";
    QTest::newRow("ALAT µkat/l") << Quantity::Alat << QString::fromUtf8("\u00B5kat/l") << "µkat/l";
    QTest::newRow("ratio N") << Quantity::Alat << "N" << "× N";
    QTest::newRow("bilirubin µmol/L") << Quantity::Bilirubin << "µmol/L" << "µmol/l";
}

void TestMeasurements::printedUnits()
{
    QFETCH(Quantity, quantity);
    QFETCH(QString, printed);
    QFETCH(QString, unit);
    const MeasurementUnit *found = unitByPrinted(quantity, printed);
    // unitByPrinted gives a null pointer when the spelling is not a unit of the quantity, and the
    // test shows this as "none".
    QCOMPARE(found ? QString::fromUtf8(found->symbol) : QStringLiteral("none"), unit);
}

// A censored value answers only when every number it allows lies on the same side of the
// threshold. The int column carries three outcomes, since a bool has no room for "undecided".
void TestMeasurements::censoredValueDecidesOnlyItsSide_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("limit");
    QTest::addColumn<int>("below"); // 1 yes, 0 no, -1 undecided

    QTest::newRow("> 90 is not below 60") << "> 90" << 60.0 << 0;
    // Numbers above 60 are never below 60, so the bound itself already decides.
    QTest::newRow("> 60 is not below 60") << "> 60" << 60.0 << 0;
    QTest::newRow("> 30 says nothing of 60") << "> 30" << 60.0 << -1;
    QTest::newRow("< 30 is below 30") << "< 30" << 30.0 << 1;
    // The value could be 29, which is below 30, or exactly 30, which is not. With "< 30" in the
    // row above, that second case is excluded and the answer is yes.
    QTest::newRow("≤ 30 says nothing of 30") << "≤ 30" << 30.0 << -1;
    QTest::newRow("≤ 29 is below 30") << "≤ 29" << 30.0 << 1;
    // Both 50 and 80 are possible, on either side of 60, so no answer may be given.
    QTest::newRow("< 90 says nothing of 60") << "< 90" << 60.0 << -1;
    QTest::newRow("plain 59 is below 60") << "59" << 60.0 << 1;
    QTest::newRow("plain 60 is not below 60") << "60" << 60.0 << 0;
}

void TestMeasurements::censoredValueDecidesOnlyItsSide()
{
    QFETCH(QString, text);
    QFETCH(double, limit);
    QFETCH(int, below);
    // The canonical unit involves no conversion, so the number typed is the one compared with the
    // threshold.
    const MeasurementReading reading = Quilbran::readMeasurement(Quantity::Egfr, canonicalUnit(Quantity::Egfr), text);
    // Acceptance is checked first because a reading that was not accepted is undecided at any
    // threshold, and the rows expecting -1 would then pass for the wrong reason.
    QVERIFY(reading.accepted());
    const std::optional<bool> decided = reading.below(limit);
    QCOMPARE(decided.has_value() ? int(*decided) : -1, below);
}

QTEST_GUILESS_MAIN(TestMeasurements)
#include "tst_measurements.moc"
