/*
 * Feeds reports to the lab-result reader as files, raw bytes and pasted text, and compares what
 * comes back with expectations written in a compact string notation. Table rows pass through
 * checkReport, which splits the notation and demands equal counts as well as matching entries, so
 * a surplus value or question fails like a missing one. The identity, encoding and sample-age
 * tests check report fields directly instead. A failing QVERIFY or QCOMPARE returns from the
 * function it stands in, so after a failure inside checkReport the calling test still runs on.
 */
#include "scores/labresults.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Quilbran;

// The lab-result reader over invented reports (tests/fixtures/labs: pasted layouts, HPRIM files with
// and without RES| lines, in UTF-8 and Windows-1252, a wrong patient, a damaged file) and over
// hostile input made here. Every field taken is checked with its value, printed text and flag, and
// every question and refused line with its line number and reason, so that nothing more is taken.
class TestLabResults : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs slots by name: fixtures_data() fills a table once, then fixtures() runs once
    // for each row. Renaming one of a pair without the other leaves the test without its rows.
    void fixtures_data();
    void fixtures();
    void pastedLines_data();
    void pastedLines();
    void identity_data();
    void identity();
    void encodings_data();
    void encodings();
    void hostile_data();
    void hostile();
    void sampleAge_data();
    void sampleAge();
};

namespace {

// Sample ages are counted from this day. Three months earlier is 20/10/2026, the border that the
// rows of sampleAge_data() sit on, so moving this date changes the expected ages there and in
// fixtures().
const QDate kExamination(2027, 1, 20);

// QFINDTESTDATA looks for the path relative to this source file, among other places, and gives an
// empty string when nothing is found.
QString fixture(const QString &name)
{
    return QFINDTESTDATA(QStringLiteral("../fixtures/labs/") + name);
}

QByteArray fixtureBytes(const QString &name)
{
    QFile file(fixture(name));
    // Stops the whole run instead of failing one row, because this helper is also called while a
    // table is being filled. The message prints the bare name, as the resolved path is empty when
    // the file was not found.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", qPrintable(name));
    return file.readAll();
}

// Maps the short keys of the expectation strings to quantities. A new quantity in a table needs
// its key here first.
Quantity quantityNamed(const QString &key)
{
    static const QHash<QString, Quantity> names{
        {"creatinine", Quantity::Creatinine}, {"egfr", Quantity::Egfr}, {"clearance", Quantity::CreatinineClearance},
        {"weight", Quantity::Weight}, {"hb", Quantity::Haemoglobin}, {"hct", Quantity::Haematocrit},
        {"platelets", Quantity::Platelets}, {"inr", Quantity::Inr}, {"bilirubin", Quantity::Bilirubin},
        {"asat", Quantity::Asat}, {"alat", Quantity::Alat}, {"pal", Quantity::AlkalinePhosphatase},
        {"albumin", Quantity::Albumin},
    };
    // QHash::value() would answer a mistyped key with a zero-valued Quantity, which could pass for
    // a real one, so an unknown key ends the run.
    if (!names.contains(key))
        qFatal("no quantity %s", qPrintable(key));
    return names.value(key);
}

// Reports may group thousands with a no-break or narrow no-break space. Both become plain blanks
// here so that the tables can be typed with ordinary ones. The text is taken by value because
// replace() changes it in place.
QString blanks(QString text)
{
    return text.replace(QChar(0x00A0), QLatin1Char(' ')).replace(QChar(0x202F), QLatin1Char(' '));
}

// Splits an expectation at its semicolons and drops blank pieces, so an empty string means that
// nothing is expected. A final semicolon is harmless, but no entry can contain a semicolon of its
// own.
QStringList entries(const QString &joined)
{
    QStringList list;
    for (const QString &entry : joined.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!entry.trimmed().isEmpty())
            list << entry.trimmed();
    }
    return list;
}

// values:    "key=value[printed value and unit]{flag}", '<' or '>' for a censored value
// questions: "key@line:part of the message"
// unread:    "line:part of the reason"
// warnings:  "part of the warning"; "*" leaves them unchecked
void checkReport(const LabReport &report, const QString &values, const QString &questions, const QString &unread,
                 const QString &warnings)
{
    static const QRegularExpression valueEntry(QStringLiteral(R"(^(\w+)([=<>])([\d.]+)(?:\[(.*?)\])?(?:\{(.*?)\})?$)"));
    const QStringList expectedValues = entries(values);
    for (const QString &entry : expectedValues) {
        const QRegularExpressionMatch m = valueEntry.match(entry);
        QVERIFY2(m.hasMatch(), qPrintable(entry));
        // The pointer is null for a quantity the reader did not take, so it is checked before
        // anything is read through it.
        const LabValue *v = report.value(quantityNamed(m.captured(1)));
        QVERIFY2(v, qPrintable(QStringLiteral("not read: ") + entry));
        const double expected = m.captured(3).toDouble();
        // Expected values are rounded to three decimals, which the tolerance has to cover: 5 UI/L
        // against a limit of 35 is 0.142857, written 0.143 in the table, a gap of about 0.00014.
        QVERIFY2(qAbs(v->value - expected) <= 0.0006, qPrintable(QStringLiteral("%1 read as %2").arg(entry).arg(v->value)));
        // The notation has three signs, so a value read as AtMost or AtLeast agrees with no entry
        // and fails here.
        const Comparator comparator = m.captured(2) == QLatin1String("<") ? Comparator::Below
                                      : m.captured(2) == QLatin1String(">") ? Comparator::Above : Comparator::None;
        QVERIFY2(v->comparator == comparator, qPrintable(entry));
        // Value and unit are joined by a blank and then trimmed, since an INR has no unit and
        // would otherwise end in that blank. Without brackets the printed text is left unchecked.
        if (!m.captured(4).isEmpty())
            QCOMPARE(blanks(v->valueText + QLatin1Char(' ') + v->unitText).trimmed(), m.captured(4));
        // An empty "{}" and a missing pair of braces both give a captured length of zero. Looking
        // for the brace itself tells them apart: "{}" demands an empty flag, no braces leave the
        // flag unchecked.
        if (m.capturedLength(5) || entry.contains(QLatin1Char('{')))
            QCOMPARE(v->flag, m.captured(5));
    }
    // Collected before the size check so that a failure shows what was really read. With every
    // expected quantity found above, equal sizes leave no room for a surplus one, provided a row
    // names each quantity once.
    QStringList taken;
    for (const LabValue &v : report.values)
        taken << QString::fromUtf8(measurement(v.quantity).name) + QLatin1Char('=') + QString::number(v.value);
    QVERIFY2(report.values.size() == expectedValues.size(), qPrintable(QStringLiteral("taken: ") + taken.join(QStringLiteral(", "))));

    static const QRegularExpression questionEntry(QStringLiteral(R"(^(\w+)@(\d+):(.*)$)"));
    const QStringList expectedQuestions = entries(questions);
    QStringList asked;
    for (const LabQuestion &q : report.questions)
        asked << QStringLiteral("%1@%2: %3").arg(QString::fromUtf8(measurement(q.quantity).name)).arg(q.line).arg(q.message);
    // The sizes must agree before the loop, which uses the same index in both lists. Questions are
    // compared by position, so a row lists them in the order in which the reader asks them.
    QVERIFY2(report.questions.size() == expectedQuestions.size(), qPrintable(QStringLiteral("asked: ") + asked.join(QStringLiteral(" | "))));
    for (int i = 0; i < expectedQuestions.size(); ++i) {
        const QRegularExpressionMatch m = questionEntry.match(expectedQuestions.at(i));
        QVERIFY2(m.hasMatch(), qPrintable(expectedQuestions.at(i)));
        const LabQuestion &q = report.questions.at(i);
        // The message needs to contain the quoted part, not equal it, so the wording around it may
        // change without breaking the row.
        QVERIFY2(q.quantity == quantityNamed(m.captured(1)) && q.line == m.captured(2).toInt() && q.message.contains(m.captured(3)),
                 qPrintable(asked.at(i) + QStringLiteral(" is not ") + expectedQuestions.at(i)));
    }

    // The line number ends at the first colon and the rest is kept whole, so a reason may contain
    // colons itself, as in "11:taux de prothrombine (TP) : ce n'est pas l'INR".
    static const QRegularExpression lineEntry(QStringLiteral(R"(^(\d+):(.*)$)"));
    const QStringList expectedUnread = entries(unread);
    QStringList listed;
    for (const LabLine &l : report.unread)
        listed << QStringLiteral("%1: %2").arg(l.line).arg(l.reason);
    // As with the questions, equal sizes protect the indexing below and the order counts.
    QVERIFY2(report.unread.size() == expectedUnread.size(), qPrintable(QStringLiteral("listed: ") + listed.join(QStringLiteral(" | "))));
    for (int i = 0; i < expectedUnread.size(); ++i) {
        const QRegularExpressionMatch m = lineEntry.match(expectedUnread.at(i));
        QVERIFY2(m.hasMatch(), qPrintable(expectedUnread.at(i)));
        QVERIFY2(report.unread.at(i).line == m.captured(1).toInt() && report.unread.at(i).reason.contains(m.captured(2)),
                 qPrintable(listed.at(i) + QStringLiteral(" is not ") + expectedUnread.at(i)));
    }

    // This must come before the split, where "*" would become one expected warning with that text.
    // An empty string is the opposite case: it demands that there be no warning.
    if (warnings == QLatin1String("*"))
        return;
    const QStringList expectedWarnings = entries(warnings);
    QVERIFY2(report.warnings.size() == expectedWarnings.size(), qPrintable(report.warnings.join(QStringLiteral(" | "))));
    for (int i = 0; i < expectedWarnings.size(); ++i)
        QVERIFY2(report.warnings.at(i).contains(expectedWarnings.at(i)), qPrintable(report.warnings.at(i)));
}

} // namespace

// Values are written in the unit the reader converts to, whatever was printed: 11,9 g/dL is 119,
// 0,41 L/L is 41 and 1,2 mg/dL is 106.104. Enzymes and bilirubin become multiples of the upper
// limit of normal.
void TestLabResults::fixtures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("hprim");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("sampled"); // dd/MM/yyyy, then hh:mm when printed
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("questions");
    QTest::addColumn<QString>("unread");
    QTest::addColumn<QString>("warnings");

    QTest::newRow("paste, dotted leaders, mg/L and soit µmol/L")
        << "paste-01-points-conducteurs.txt" << false << "UTF-8" << "14/11/2026 08:12"
        << "creatinine=92[92 µmol/L]; egfr=50[50 mL/min/1,73m²]; clearance=40[40 mL/min]; hb=119[11,9 g/dL]{*};"
           "hct=36.2{*}; platelets=231; inr=2.6[2,6]; asat=0.8[28 UI/L]; alat=2.114[74 UI/L]{H}; bilirubin=0.714[15 µmol/L];"
           "pal=0.846[88 UI/L]"
        << "" << "13:poids" << "";
    // Platelets printed per mm3 are divided by 1000, so 212 000 becomes 212, and the brackets
    // check that the grouped figure was kept as the printed text.
    QTest::newRow("paste, tab columns, previous results, /mm3 with a no-break space")
        << "paste-02-colonnes-tab.txt" << false << "UTF-8" << "02/12/2026 07:45"
        << "creatinine=118[118 µmol/L]; egfr=52; hb=138[138 g/L]; hct=41[0,41 L/L]; platelets=212[212 000 /mm3];"
           "inr=2.3[2,3]; asat=0.775[31 UI/L]; alat=0.659[27 UI/L]"
        << "" << "11:taux de prothrombine (TP) : ce n'est pas l'INR" << "";
    // The sample of 02/10/2026 lies before the border of 20/10/2026, which makes this the row
    // where fixtures() expects values marked as older than three months.
    QTest::newRow("paste, result viewer with colons, missing unit and limit")
        << "paste-03-visionneuse.txt" << false << "UTF-8" << "02/10/2026 06:30"
        << "hb=98[9,8 g/dl]; platelets=45[45 x 10^9/L]; creatinine=106.104[1,2 mg/dL]; egfr=43[43 mL/min/1,73 m²];"
           "inr=3.4; albumin=28; alat=3[120 UI/L]; pal=3.1[3,1 N]"
        << "hct@5:l'unité n'est pas imprimée; bilirubin@13:limite supérieure de la normale n'est pas imprimée"
        << "9:non repris; 10:hémoglobine glyquée; 16:non repris; 17:déjà lue ligne 7" << "";
    // The six quantities asked about are absent from the values: a question holds its value back,
    // even where the message already offers a conversion.
    QTest::newRow("paste, values in another unit than printed")
        << "paste-04-unites-a-verifier.txt" << false << "UTF-8" << "18/01/2027"
        << "egfr>90[> 90 mL/min/1,73 m²]; asat<0.143[< 5 UI/L]"
        << "creatinine@2:en mg/dl (soit 133 µmol/l); hb@3:en g/dl (soit 150 g/l); platelets@4:en /mm³ (soit 210 G/l);"
           "hct@5:en l/l (soit 38 %); inr@6:« UI/l » n'est pas une unité connue; clearance@9:« mL/min/1,73 m² »"
        << "" << "";
    // The encoding, identity and hostile tests reuse this file. A change to it also touches the
    // eight values counted in encodings() and the line numbers and cutting points used in
    // hostile().
    QTest::newRow("HPRIM with text and RES lines")
        << "hprim-05-res.hpm" << true << "UTF-8" << "08/01/2027 07:50"
        << "creatinine=79[79 µmol/l]{N}; egfr=62{L}; hb=128[12.8 g/dl]; hct=38.9; platelets=287[287 G/l]; inr=2.4[2.4]{N};"
           "asat=1.171[41 UI/l]{H}; alat=0.943[33 UI/l]{N}"
        << "" << "" << "";
    // The report is read in full although it belongs to someone else. Comparing the patient is a
    // separate step, compareIdentity(), tested below with this same file.
    QTest::newRow("HPRIM of another patient")
        << "hprim-07-autre-patient.hpm" << true << "UTF-8" << "12/01/2027 07:30"
        << "inr=4.1{H}; creatinine=71; hb=121; platelets=198" << "" << "" << "";
    QTest::newRow("HPRIM in Windows-1252 with CR LF and a soit line")
        << "hprim-08-cp1252-crlf.hpm" << true << "Windows-1252" << "15/01/2027 07:05"
        << "creatinine=96[96 µmol/l]{N}; egfr=56{L}; bilirubin=0.571[12 µmol/l]; pal=0.683[71 UI/l]; hb=131[131 g/l];"
           "hct=40.2[40,2 %]; platelets=176[176 G/L]; inr=3.1[3,1]{H}"
        << "" << "" << "";
    // The encoding is reported as Windows-1252 for Latin-1 text too; the two agree on accented
    // letters and µ. The two warnings must come in this order.
    QTest::newRow("HPRIM in Latin-1, text only, no end marker")
        << "hprim-10-latin1-sans-lab.hpm" << true << "Windows-1252" << "11/01/2027"
        << "creatinine=150[150 µmol/l]; hb=102[10,2 g/dl]; platelets=98[98 000 /mm3]; egfr=27; inr=1.1"
        << "" << "" << "la date de l'en-tête (11/01/2027) est retenue; (****FIN****) manque";
    // One value survives. The two creatinine printings clash because 10,4 mg/l is about 92 µmol/l,
    // far from the 120 printed beside it, and neither is then taken.
    QTest::newRow("HPRIM damaged")
        << "hprim-11-abime.hpm" << true << "UTF-8" << "19/01/2027 08:00"
        << "hb=87[8.7 g/dl]{L}"
        << "platelets@18:« Agrégats, numération impossible » illisible; hct@21:compris entre 8 et 75 %;"
           "creatinine@22:(10,4 mg/l et 120 µmol/l) ne concordent pas"
        << "16:« soit » sans résultat; 17:sans valeur; 19:non repris" << "autres lignes après la fin du premier compte rendu";
}

// Holds the reader to one row by two routes, first by file path and then by pasting the decoded
// text, so the routes cannot drift apart unnoticed.
void TestLabResults::fixtures()
{
    QFETCH(QString, file);
    QFETCH(bool, hprim);
    QFETCH(QString, encoding);
    QFETCH(QString, sampled);
    QFETCH(QString, values);
    QFETCH(QString, questions);
    QFETCH(QString, unread);
    QFETCH(QString, warnings);
    const LabReport report = readLabFile(fixture(file), kExamination);
    QVERIFY2(!report.refused(), qPrintable(report.error));
    QCOMPARE(report.kind, hprim ? LabReport::Kind::Hprim : LabReport::Kind::Pasted);
    QCOMPARE(report.encoding, encoding);
    // The time is added only when the report gave one: "14/11/2026 08:12" with it, "18/01/2027"
    // without. The blank between the two belongs to the time format.
    const QString when = report.sampleDate.toString(QStringLiteral("dd/MM/yyyy"))
                         + (report.sampleTime.isValid() ? report.sampleTime.toString(QStringLiteral(" hh:mm")) : QString());
    QCOMPARE(when, sampled);
    checkReport(report, values, questions, unread, warnings);
    for (const LabValue &v : report.values) {
        QCOMPARE(v.sampleDate, report.sampleDate);
        // The comparison is strict, so a sample taken exactly three months before the examination
        // does not count as old.
        QCOMPARE(v.olderThanThreeMonths, report.sampleDate < kExamination.addMonths(-3));
    }
    // Pasting the text of a file reads it as the file is read.
    const LabReport pasted = readPastedLabText(decodeLabBytes(fixtureBytes(file)), kExamination);
    QCOMPARE(pasted.kind, report.kind);
    QCOMPARE(pasted.identity.surname, report.identity.surname);
    checkReport(pasted, values, questions, unread, warnings);
}

// Short texts that isolate one reading rule each. A row with three empty expectations says that
// the line is passed over without even being listed as unread.
void TestLabResults::pastedLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("questions");
    QTest::addColumn<QString>("unread");

    QTest::newRow("name with its kind, colon") << "Créatinine sérique : 1,2 mg/dL" << "creatinine=106.104" << "" << "";
    QTest::newRow("abbreviation, ASCII micro") << "CREAT 92 umol/l" << "creatinine=92[92 umol/l]" << "" << "";
    QTest::newRow("flag stuck to the value") << "Hb 131H g/l (130-170)" << "hb=131[131 g/l]{H}" << "" << "";
    // The line carries two results. The one before the normal range is taken; 97, followed by its
    // earlier date, is neither taken nor asked about.
    QTest::newRow("previous result after the range") << "Créatinine 92 µmol/l (50 - 98)   97 le 12/09/2026"
                                                     << "creatinine=92" << "" << "";
    QTest::newRow("method and year inside parentheses")
        << "Débit de filtration glomérulaire estimé (CKD-EPI 2021) : 74 mL/min/1,73 m²" << "egfr=74" << "" << "";
    // The year of the method is a number standing before the result. Taking the first number of
    // the line would read 2009 instead of 81.
    QTest::newRow("method's year outside parentheses") << "DFGe CKD-EPI 2009 81 ml/min/1.73m2" << "egfr=81" << "" << "";
    QTest::newRow("Cockcroft and Gault") << "Clairance de la créatinine (Cockcroft et Gault) 35 ml/min" << "clearance=35" << "" << "";
    QTest::newRow("power of ten with blanks") << "Plaquettes 210 x 10^9/L" << "platelets=210" << "" << "";
    QTest::newRow("platelets per mm3 after a colon") << "Plaquettes : 212 000 /mm3" << "platelets=212" << "" << "";
    QTest::newRow("albumin in g/dL") << "Albumine 3,9 g/dL" << "albumin=39" << "" << "";
    // The limit in parentheses turns the value into a multiple of normal, 5 / 35 = 0.143, and the
    // comparator written in words has to survive that division.
    QTest::newRow("censored in words") << "ASAT inf. à 5 UI/L (< 35)" << "asat<0.143" << "" << "";
    // The upper end of a bracketed range serves as the limit: 80 / 40 = 2.
    QTest::newRow("range in brackets") << "ALAT (TGP) 80 UI/l [10-40]" << "alat=2" << "" << "";
    // Without an upper limit the multiple of normal cannot be worked out, so the value becomes a
    // question instead of being taken in µmol/l.
    QTest::newRow("limit in the lab's other unit only") << "Bilirubine totale 20 µmol/l" << ""
                                                        << "bilirubin@1:limite supérieure" << "";
    QTest::newRow("no unit") << "Créatinine 92" << "" << "creatinine@1:l'unité n'est pas imprimée" << "";
    // The unit is not among those known for platelets. It is quoted back as a question; no
    // conversion is guessed from the power of ten.
    QTest::newRow("scientific platelets") << "Plaquettes 2,10 x10^5/mm3" << "" << "platelets@1:« x10^5/mm3 »" << "";
    // This row and the four after it have names close to a wanted test, but measure something else
    // or use another formula. They are listed with the reason, so the user can see why no value
    // was taken.
    QTest::newRow("glycated haemoglobin") << "Hémoglobine glyquée 6,5 %" << "" << "" << "1:hémoglobine glyquée";
    QTest::newRow("mean platelet volume") << "VPM 9,8 fl" << "" << "" << "1:volume plaquettaire";
    QTest::newRow("MDRD") << "DFG MDRD 60 ml/min/1,73m2" << "" << "" << "1:MDRD";
    QTest::newRow("urinary creatinine") << "Créatinine urinaire 8,2 mmol/l" << "" << "" << "1:urinaire";
    QTest::newRow("conjugated bilirubin") << "Bilirubine conjuguée 3 µmol/l (< 5)" << "" << "" << "1:totale";
    QTest::newRow("unknown test with a lab unit") << "CRP 12 mg/l" << "" << "" << "1:non repris";
    // This row and the next two contain numbers but no result, and they must not fill the list of
    // unread lines with noise.
    QTest::newRow("target zone") << "INR cible 2 - 3" << "" << "" << "";
    QTest::newRow("address") << "12 rue des Lilas 75011 Paris" << "" << "" << "";
    QTest::newRow("file number") << "Dossier n° 2611-04417" << "" << "" << "";
    QTest::newRow("soit alone") << "   soit 92 µmol/l" << "" << "" << "1:« soit »";
    // The first value stays and the second is reported with the line that won, although the two
    // differ: 121 against 140 g/l.
    QTest::newRow("second value of a test") << "Hb 12,1 g/dl\nHémoglobine 140 g/l" << "hb=121" << "" << "2:déjà lue ligne 1";
    QTest::newRow("value unreadable") << "Plaquettes : agrégats" << "" << "" << "";
    // The "soit" line repeats the result above it in another unit. 10,4 mg/l is about 92 µmol/l,
    // not 120, so the pair raises a question on the first of the two lines.
    QTest::newRow("two printings that disagree") << "Créatinine 10,4 mg/l\n soit 120 µmol/l" << ""
                                                 << "creatinine@1:ne concordent pas" << "";
    QTest::newRow("CR line ends") << "Hb 12 g/dl\rPlaquettes 150 G/l\r" << "hb=120; platelets=150" << "" << "";
}

// The expected warning is derived from the row: when no value, question or unread line is
// expected, the reader must say that it found nothing, and otherwise it must not warn at all.
void TestLabResults::pastedLines()
{
    QFETCH(QString, text);
    QFETCH(QString, values);
    QFETCH(QString, questions);
    QFETCH(QString, unread);
    checkReport(readPastedLabText(text, kExamination), values, questions, unread,
                values.isEmpty() && questions.isEmpty() && unread.isEmpty() ? QStringLiteral("Aucun résultat") : QString());
}

void TestLabResults::identity_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("mojibake"); // the UTF-8 of the file's text read as Latin-1 and written as UTF-8
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("birth"); // dd/MM/yyyy, "--" for a part unknown on screen
    QTest::addColumn<QString>("differences");

    QTest::newRow("same patient") << "hprim-05-res.hpm" << false << "DELAHOUSSE" << "Bernadette" << "23/08/1947" << "";
    QTest::newRow("near miss: one letter and the birth year")
        << "hprim-07-autre-patient.hpm" << false << "MARTINEL" << "Odile" << "03/02/1948" << "nom, date de naissance";
    QTest::newRow("case differs only") << "hprim-07-autre-patient.hpm" << false << "Martinet" << "odile" << "03/02/1946" << "";
    QTest::newRow("first name differs") << "hprim-07-autre-patient.hpm" << false << "MARTINET" << "Odette" << "03/02/1946" << "prénom";
    QTest::newRow("birth day differs") << "hprim-07-autre-patient.hpm" << false << "MARTINET" << "Odile" << "04/02/1946"
                                       << "date de naissance";
    // A day and month left unknown on screen do not count as agreement with a full date in the
    // report, even when the year is the same.
    QTest::newRow("birthday unknown on screen") << "hprim-07-autre-patient.hpm" << false << "MARTINET" << "Odile" << "--/--/1946"
                                                << "date de naissance";
    QTest::newRow("Windows-1252 accents") << "hprim-08-cp1252-crlf.hpm" << false << "LE GOUËFF" << "Maïwenn" << "19/04/1958" << "";
    // Accents, letter case and a hyphen in place of a blank are overlooked in names, while a
    // missing letter, two rows below, is a difference.
    QTest::newRow("accents left out on screen") << "hprim-08-cp1252-crlf.hpm" << false << "Le Goueff" << "Maiwenn" << "19/04/1958" << "";
    QTest::newRow("hyphen for a blank") << "hprim-08-cp1252-crlf.hpm" << false << "LE-GOUËFF" << "Maïwenn" << "19/04/1958" << "";
    QTest::newRow("another letter") << "hprim-08-cp1252-crlf.hpm" << false << "LE GOUFF" << "Maïwenn" << "19/04/1958" << "nom";
    // The names here are plain ASCII, which double encoding leaves unchanged, so a match is still
    // expected. The next row has an é, which does change, and its first name then differs.
    QTest::newRow("wrongly decoded file never passes") << "hprim-05-res.hpm" << true << "DELAHOUSSE" << "Bernadette" << "23/08/1947"
                                                       << "";
    QTest::newRow("wrongly decoded accents never pass") << "hprim-10-latin1-sans-lab.hpm" << true << "VASSEUR" << "André"
                                                        << "05/03/1941" << "prénom";
    QTest::newRow("two-digit birth year") << "hprim-10-latin1-sans-lab.hpm" << false << "VASSEUR" << "André" << "05/03/1941" << "";
    QTest::newRow("pasted report's patient") << "paste-01-points-conducteurs.txt" << false << "BRASSAC" << "Hélène" << "12/06/1944" << "";
    QTest::newRow("pasted table's patient") << "paste-02-colonnes-tab.txt" << false << "TOURNADRE" << "Gilles" << "30/09/1951" << "";
    QTest::newRow("pasted, other patient") << "paste-02-colonnes-tab.txt" << false << "TOURNADRE" << "Gilbert" << "30/09/1951"
                                           << "prénom";
}

void TestLabResults::identity()
{
    QFETCH(QString, file);
    QFETCH(bool, mojibake);
    QFETCH(QString, surname);
    QFETCH(QString, firstName);
    QFETCH(QString, birth);
    QFETCH(QString, differences);
    QByteArray bytes = fixtureBytes(file);
    if (mojibake) {
        QString encoding;
        // Encodes the text twice: the two UTF-8 bytes of é are taken for the two characters "Ã©"
        // and written out as four bytes. The result is valid UTF-8 again, so decoding alone cannot
        // reveal the damage.
        bytes = QString::fromLatin1(decodeLabBytes(bytes, &encoding).toUtf8()).toUtf8();
    }
    const LabReport report = readLabBytes(bytes, kExamination);
    const QStringList parts = birth.split(QLatin1Char('/'));
    // BirthDate takes the year first, then an optional month and day, the reverse of the table's
    // order. A part given as "--" stays empty instead of becoming zero.
    Age::BirthDate date{parts.at(2).toInt(), std::nullopt, std::nullopt};
    if (parts.at(1) != QLatin1String("--"))
        date.month = parts.at(1).toInt();
    if (parts.at(0) != QLatin1String("--"))
        date.day = parts.at(0).toInt();
    const IdentityCheck check = compareIdentity(report.identity, surname, firstName, date);
    QCOMPARE(check.differences.join(QStringLiteral(", ")), differences);
    QCOMPARE(check.matches, differences.isEmpty());
    if (!check.matches) {
        // On a mismatch the message must show both surnames and list the differences, so that the
        // user can judge them. On a match it must be empty.
        QVERIFY2(check.message.contains(report.identity.surname) && check.message.contains(surname)
                     && check.message.contains(QStringLiteral("Diffère : ") + differences),
                 qPrintable(check.message));
    } else {
        QVERIFY(check.message.isEmpty());
    }
}

// One HPRIM report is written out in several encodings and line endings, and encodings() expects
// the same content from each of them.
void TestLabResults::encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");

    const QByteArray utf8 = fixtureBytes(QStringLiteral("hprim-05-res.hpm"));
    const QString text = QString::fromUtf8(utf8);
    // The length is given with the byte order mark so that exactly two bytes are stored, whatever
    // the encoding of this source file.
    QByteArray utf16le("\xFF\xFE", 2);
    QByteArray utf16be("\xFE\xFF", 2);
    // Each 16-bit unit is written low byte first for one array and high byte first for the other:
    // é, U+00E9, becomes E9 00 and 00 E9.
    for (QChar c : text) {
        utf16le += char(c.unicode() & 0xFF);
        utf16le += char(c.unicode() >> 8);
        utf16be += char(c.unicode() >> 8);
        utf16be += char(c.unicode() & 0xFF);
    }
    QTest::newRow("UTF-8") << utf8 << "UTF-8";
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + utf8 << "UTF-8";
    QTest::newRow("UTF-16 LE with BOM") << utf16le << "UTF-16";
    QTest::newRow("UTF-16 BE with BOM") << utf16be << "UTF-16";
    // In Latin-1 an accented letter or µ is a single byte that does not form valid UTF-8 next to
    // ASCII text, which is what makes the reader fall back to Windows-1252.
    QTest::newRow("Latin-1") << text.toLatin1() << "Windows-1252";
    // replace() works in place, so it is given a copy. The original is still needed for the rows
    // that follow.
    QTest::newRow("CR LF") << QByteArray(utf8).replace("\n", "\r\n") << "UTF-8";
    QTest::newRow("CR alone") << QByteArray(utf8).replace("\n", "\r") << "UTF-8";
    QTest::newRow("apicrypt line first") << QByteArray("[apicrypt]\n") + utf8 << "UTF-8";
}

void TestLabResults::encodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    const LabReport report = readLabBytes(bytes, kExamination);
    QCOMPARE(report.encoding, encoding);
    QCOMPARE(report.kind, LabReport::Kind::Hprim);
    QCOMPARE(report.identity.surname, QStringLiteral("DELAHOUSSE"));
    QCOMPARE(report.identity.firstName, QStringLiteral("Bernadette"));
    QCOMPARE(report.identity.birthDate, QDate(1947, 8, 23));
    QCOMPARE(report.sampleDate, QDate(2027, 1, 8));
    QCOMPARE(report.values.size(), 8);
    QCOMPARE(report.value(Quantity::Creatinine)->value, 79.0);
    // The µ is the character most easily lost in decoding, so the printed unit is compared as well
    // as the number.
    QCOMPARE(report.value(Quantity::Creatinine)->unitText, QStringLiteral("µmol/l"));
    QVERIFY(report.questions.isEmpty() && report.unread.isEmpty() && report.warnings.isEmpty());
}

// The input column is a keyword that hostile() turns into bytes, a file or a pasted text. A new
// row needs a branch with the same keyword there.
void TestLabResults::hostile_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("error");  // part of the refusal; empty when read
    QTest::addColumn<QString>("values"); // as in the fixtures, when read
    QTest::addColumn<QString>("unread");

    QTest::newRow("binary") << "binary" << "données binaires" << "" << "";
    QTest::newRow("one NUL byte in a report") << "nul" << "données binaires" << "" << "";
    QTest::newRow("100 MB line") << "huge" << "trop gros" << "" << "";
    QTest::newRow("file over the limit") << "huge file" << "trop gros" << "" << "";
    QTest::newRow("missing file") << "missing file" << "ne peut être ouvert" << "" << "";
    QTest::newRow("paste over the limit") << "huge paste" << "trop long" << "" << "";
    // A line that is too long costs only itself: its creatinine is listed as unread, and the
    // haemoglobin on the next line is still taken.
    QTest::newRow("1 MB line under the limit") << "long line" << "" << "hb=120" << "1:ligne trop longue";
    // The number 16 follows from how hostile() builds the text: thirteen copied lines, the
    // heading, the LAB marker, then the long RES line.
    QTest::newRow("RES line of a thousand fields") << "many fields" << "" << "" << "16:ligne trop longue";
    QTest::newRow("truncated header") << "truncated header" << "" << "" << "";
    QTest::newRow("cut inside a UTF-8 character") << "cut character" << "" << "creatinine=79; egfr=62" << "36:sans valeur";
    QTest::newRow("undefined Windows-1252 bytes") << "undefined bytes" << "" << "creatinine=79" << "";
}

void TestLabResults::hostile()
{
    QFETCH(QString, input);
    QFETCH(QString, error);
    QFETCH(QString, values);
    QFETCH(QString, unread);
    const QByteArray report05 = fixtureBytes(QStringLiteral("hprim-05-res.hpm"));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    LabReport report;
    if (input == QLatin1String("binary")) {
        QByteArray bytes;
        // As 131 is odd, the formula passes through all 256 byte values in every 256 steps, NUL
        // included, and gives the same data on each run: 7, 138, 13 and so on.
        for (int i = 0; i < 20000; ++i)
            bytes += char((i * 131 + 7) % 256);
        report = readLabBytes(bytes, kExamination);
    } else if (input == QLatin1String("nul")) {
        report = readLabBytes(QByteArray(report05).insert(200, '\0'), kExamination);
    } else if (input == QLatin1String("huge")) {
        report = readLabBytes(QByteArray(100 * 1024 * 1024, 'A'), kExamination);
    } else if (input == QLatin1String("huge file") || input == QLatin1String("missing file")) {
        // Both keywords use this path. For "missing file" nothing is written there, so opening it
        // has to fail.
        const QString path = dir.filePath(QStringLiteral("big.hpm"));
        if (input == QLatin1String("huge file")) {
            // The block ends the life of the QFile, which flushes and closes it before the reader
            // opens the same path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(QByteArray(kMaximumLabBytes + 4096, 'A')) > 0);
        }
        report = readLabFile(path, kExamination);
    } else if (input == QLatin1String("huge paste")) {
        // One character over the limit, to test the border itself.
        report = readPastedLabText(QString(kMaximumLabBytes + 1, QLatin1Char('1')), kExamination);
    } else if (input == QLatin1String("long line")) {
        // The literal is split after \xA9 because the next letter, a, is a hexadecimal digit and
        // would be taken into the escape.
        report = readLabBytes(QByteArray("Cr\xC3\xA9""atinine 92 \xC2\xB5mol/l ") + QByteArray(1024 * 1024, 'x')
                                  + "\nHb 12 g/dl\n", kExamination);
    } else if (input == QLatin1String("many fields")) {
        QByteArray bytes;
        const QList<QByteArray> lines = report05.split('\n');
        // Copies the first thirteen lines of the valid report, so that the overlong line is met
        // inside a recognised HPRIM file.
        for (int i = 0; i < 13; ++i)
            bytes += lines.at(i) + '\n';
        bytes += "BIOCHIMIE\n****LAB****\nRES|" + QByteArray(1000, '|') + "\n****FIN****\n";
        report = readLabBytes(bytes, kExamination);
    } else if (input == QLatin1String("truncated header")) {
        report = readLabBytes(report05.left(60), kExamination);
    } else if (input == QLatin1String("cut character")) {
        // The file stops after the DFG's RES line, in the middle of a character.
        const qsizetype end = report05.indexOf('\n', report05.indexOf("RES|DFG")) + 1;
        // The byte C3 opens a two-byte UTF-8 character whose second byte never comes.
        report = readLabBytes(report05.left(end) + "RES|Cr\xC3", kExamination);
    } else if (input == QLatin1String("undefined bytes")) {
        QByteArray bytes = decodeLabBytes(report05).toLatin1();
        // These five bytes have no character assigned in Windows-1252. The creatinine that follows
        // them must still be read.
        bytes.replace("BIOCHIMIE\n", "BIOCHIMIE \x81\x8D\x8F\x90\x9D\n");
        report = readLabBytes(bytes.left(bytes.indexOf("RES|DFG")) + "****FIN****\n", kExamination);
    }
    if (!error.isEmpty()) {
        QVERIFY(report.refused());
        QVERIFY2(report.error.contains(error), qPrintable(report.error));
        // A refusal is complete: no value, question or unread line may accompany the error, so a
        // caller cannot pick up half a report.
        QVERIFY(report.values.isEmpty() && report.questions.isEmpty() && report.unread.isEmpty());
        return;
    }
    QVERIFY2(!report.refused(), qPrintable(report.error));
    // The listed text must be cut near the line limit, or a line of a megabyte would be carried
    // whole into the report.
    for (const LabLine &line : report.unread)
        QVERIFY(line.text.size() <= kMaximumLabLine + 1);
    // The empty argument demands that no question be asked. Warnings are left out of the
    // comparison by the "*".
    checkReport(report, values, QString(), unread, QStringLiteral("*"));
}

// The rows lie on both sides of two borders, three months before the examination and the
// examination day itself.
void TestLabResults::sampleAge_data()
{
    QTest::addColumn<QString>("dateLine");
    QTest::addColumn<QDate>("sampled");
    QTest::addColumn<bool>("older");
    QTest::addColumn<bool>("after");

    QTest::newRow("three months to the day") << "Prélevé le 20/10/2026 à 08:00" << QDate(2026, 10, 20) << false << false;
    QTest::newRow("a day more") << "Prélevé le 19/10/2026" << QDate(2026, 10, 19) << true << false;
    QTest::newRow("two-digit year") << "Prél. : 19/10/26" << QDate(2026, 10, 19) << true << false;
    QTest::newRow("same day") << "Date de prélèvement : 20/01/2027" << QDate(2027, 1, 20) << false << false;
    QTest::newRow("after the examination") << "Prélèvement du 21/01/2027" << QDate(2027, 1, 21) << false << true;
    // A date is not enough; the words before it must speak of sampling. Here the report stays
    // undated, and an undated value is marked neither old nor late.
    QTest::newRow("edition date is not the sampling date") << "Édité le 20/01/2027 à 15h40" << QDate() << false << false;
    QTest::newRow("no date") << "" << QDate() << false << false;
}

void TestLabResults::sampleAge()
{
    QFETCH(QString, dateLine);
    QFETCH(QDate, sampled);
    QFETCH(bool, older);
    QFETCH(bool, after);
    // The date line is joined to a result that is always readable, because the age marks are
    // carried by the values. An empty date line leaves a blank first line.
    const LabReport report = readPastedLabText(dateLine + QStringLiteral("\nCréatinine 92 µmol/l\n"), kExamination);
    QCOMPARE(report.sampleDate, sampled);
    const LabValue *creatinine = report.value(Quantity::Creatinine);
    // The value must be taken even when the report has no sampling date.
    QVERIFY(creatinine);
    QCOMPARE(creatinine->sampleDate, sampled);
    QCOMPARE(creatinine->olderThanThreeMonths, older);
    QCOMPARE(creatinine->afterExamination, after);
}

// Builds a main() with a core application and no window system. The .moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestLabResults)
#include "tst_labresults.moc"
