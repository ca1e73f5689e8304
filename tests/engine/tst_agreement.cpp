/*
 * Checks how patient facts constrain one another, in two data-driven tests. The first starts from
 * a patient whose facts are all given, sets one pair at odds, and follows it through
 * Facts::contradictions, ruleAnswers and factLines: one question is asked, the dependent item
 * stays open, and both are settled once the facts are corrected. The second starts mostly from
 * empty facts and checks which ones Facts::restAnsweredNo fills with "non" and which it leaves
 * open because something given suggests a yes. The two meet at the end: what restAnsweredNo
 * returns must hold no contradiction.
 */
#include "scores/assessment.h"
#include "sheetbyname.h"
#include "scores/factagreement.h"

#include <QTest>

#include <functional>

using namespace Quilbran;

// Lets a whole set of facts be a data column, so a row holds its input and its corrected state as
// values.
Q_DECLARE_METATYPE(PatientFacts)

// Facts that agree: contradictory sets asked as questions and deciding nothing until answered, what
// facts imply of others, and what "all other facts to no" may write.
class TestAgreement : public QObject
{
    Q_OBJECT
private slots:
    void contradictions_data();
    void contradictions();
    void restAnsweredNo_data();
    void restAnsweredNo();
};

namespace {

// The birthday used below, 15 June, has passed by 21 December, so subtracting 70 years gives
// exactly 70 and one possible age.
const QDate kExamination(2026, 12, 21);

// A 70-year-old woman on a VKA, every history fact "non".
PatientFacts patient()
{
    PatientFacts f;
    f.sex = Sex::Female;
    f.age = Age::ageRange(Age::BirthDate{kExamination.year() - 70, 6, 15}, kExamination);
    // The time in range row relies on this: its question is about a TTR under a VKA.
    f.anticoagulant = Anticoagulant::VitaminKAntagonist;
    f.stroke = StrokeHistory::None;
    f.kidneyReplacement = KidneyReplacement::None;
    f.smoking = Smoking::Never;
    // Starting from explicit "non" rather than unknown matters: a contradiction needs a given
    // "non", so a row creates one by setting a single opposing fact.
    for (Fact PatientFacts::*member : Facts::yesNoFacts())
        f.*member = false;
    return f;
}

// The base is taken by value and changed as a copy, so haemorrhagicStroke can serve several rows.
// The default patient() is built anew for each call that omits it.
PatientFacts with(const std::function<void(PatientFacts &)> &change, PatientFacts f = patient())
{
    change(f);
    return f;
}

// One item's rule answer: 'o', 'n' or '?'.
QChar ruleAnswer(const QString &sheet, int row, const PatientFacts &facts)
{
    // The sheet name must be one sheetNamed finds, since its result is dereferenced at once. Rows
    // count from 0, and at() throws on a row past the end.
    const std::optional<bool> answer = ruleAnswers(*sheetNamed(sheet), facts).at(std::size_t(row));
    return !answer ? u'?' : *answer ? u'o' : u'n';
}

// The facts as the record names them, for the rows' expectations.
const std::pair<const char *, Fact PatientFacts::*> kNamed[] = {
    {"previousBleeding", &PatientFacts::previousBleeding},
    {"bleedingThisStay", &PatientFacts::bleedingThisStay},
    {"majorBleeding", &PatientFacts::majorBleeding},
    {"gastrointestinalBleeding", &PatientFacts::gastrointestinalBleeding},
    {"intracranialBleeding", &PatientFacts::intracranialBleeding},
    {"unstableInr", &PatientFacts::unstableInr},
    {"alcoholAbuse", &PatientFacts::alcoholAbuse},
    {"alcoholExcess", &PatientFacts::alcoholExcess},
    {"coronaryOrAorticDisease", &PatientFacts::coronaryOrAorticDisease},
    {"transientAttackOrEmbolism", &PatientFacts::transientAttackOrEmbolism},
    {"digestiveDisease", &PatientFacts::digestiveDisease},
    {"highBleedingRisk", &PatientFacts::highBleedingRisk},
};

// A member that is not in kNamed gets a null string, which no row lists, so restAnsweredNo() then
// expects it to be written "non". A fact that a row wants left open must therefore have its entry
// in kNamed.
QString nameOf(Fact PatientFacts::*member)
{
    for (const auto &[named, pointer] : kNamed) {
        if (pointer == member)
            return QString::fromLatin1(named);
    }
    return QString();
}

} // namespace

// Each row must raise exactly one question, so facts that would raise a second one are answered or
// reset in the row itself.
void TestAgreement::contradictions_data()
{
    QTest::addColumn<PatientFacts>("facts");
    QTest::addColumn<QString>("question");   // its start
    QTest::addColumn<QStringList>("involved");
    // An item the contradiction leaves undecided: "sheet row", and its answer once the physician has
    // answered (`answered`).
    QTest::addColumn<QString>("item");
    // The corrected facts need not be complete; some rows only take back the "non" that caused the
    // question.
    QTest::addColumn<PatientFacts>("answered");
    QTest::addColumn<QString>("answer");

    const QStringList bleedingTimes{QStringLiteral("hémorragie avant ce séjour"), QStringLiteral("hémorragie pendant ce séjour")};
    const PatientFacts haemorrhagicStroke = with([](PatientFacts &f) { f.stroke = StrokeHistory::Haemorrhagic; });
    // The stroke is also at odds with "non" for grave and for intracranial bleeding. Those two are
    // reset here so that only the question about the time of the bleeding remains.
    QTest::newRow("haemorrhagic stroke, no bleeding before or during the stay")
        << with([](PatientFacts &f) { f.majorBleeding.reset(); f.intracranialBleeding.reset(); }, haemorrhagicStroke)
        << QStringLiteral("AVC hémorragique, mais aucune hémorragie avant ni pendant")
        << QStringList{QStringLiteral("AVC")} + bleedingTimes
        << QStringLiteral("Shireman 3")
        << with([](PatientFacts &f) {
               // Giving one of the two times is enough. Grave and intracranial stay unknown, which
               // contradicts nothing, and the item is still answered yes.
               f.previousBleeding = true;
               f.majorBleeding.reset();
               f.intracranialBleeding.reset();
           }, haemorrhagicStroke)
        << QStringLiteral("o");
    // Time and gravity are set to agree with the stroke, which leaves the intracranial "non" from
    // patient() as the only conflict.
    QTest::newRow("haemorrhagic stroke, not intracranial")
        << with([](PatientFacts &f) { f.previousBleeding = true; f.majorBleeding = true; }, haemorrhagicStroke)
        << QStringLiteral("AVC hémorragique, mais «\u00a0hémorragie intracrânienne\u00a0: non\u00a0»")
        << QStringList{QStringLiteral("AVC"), QStringLiteral("hémorragie intracrânienne")}
        << QStringLiteral("HAS-BLED 3")
        << with([](PatientFacts &f) { f.previousBleeding = true; f.majorBleeding = true; f.intracranialBleeding = true; },
                haemorrhagicStroke)
        << QStringLiteral("o");
    // The mirror of the row above: intracranial is now yes and the gravity "non" is the one left.
    QTest::newRow("haemorrhagic stroke, not grave")
        << with([](PatientFacts &f) { f.previousBleeding = true; f.intracranialBleeding = true; }, haemorrhagicStroke)
        << QStringLiteral("AVC hémorragique, mais «\u00a0hémorragie grave\u00a0: non\u00a0»")
        << QStringList{QStringLiteral("AVC"), QStringLiteral("hémorragie grave")}
        << QStringLiteral("HEMORR2HAGES 5")
        << with([](PatientFacts &f) { f.previousBleeding = true; f.intracranialBleeding = true; f.majorBleeding = true; },
                haemorrhagicStroke)
        << QStringLiteral("o");
    // The question names both times because either can settle it; the corrected facts choose the
    // present stay and leave "avant ce séjour" at "non".
    QTest::newRow("digestive bleeding, no bleeding before or during the stay")
        << with([](PatientFacts &f) { f.gastrointestinalBleeding = true; })
        << QStringLiteral("Hémorragie digestive «\u00a0oui\u00a0», mais aucune hémorragie")
        << QStringList{QStringLiteral("hémorragie digestive")} + bleedingTimes
        << QStringLiteral("Beyth 2")
        << with([](PatientFacts &f) { f.gastrointestinalBleeding = true; f.bleedingThisStay = true; })
        << QStringLiteral("o");
    // Here the correction only takes back "INR instables : non". The measured 52 % then decides
    // the item by itself.
    QTest::newRow("TTR 52 % under a VKA, INR stable")
        << with([](PatientFacts &f) { f.timeInRange = 52; })
        << QStringLiteral("TTR 52\u00a0% sous AVK, mais «\u00a0INR instables\u00a0: non\u00a0»")
        << QStringList{QStringLiteral("TTR"), QStringLiteral("stabilité de l'INR")}
        << QStringLiteral("HAS-BLED 5")
        << with([](PatientFacts &f) { f.timeInRange = 52; f.unstableInr.reset(); })
        << QStringLiteral("o");
    // Abuse and weekly drinks are separate facts, so yes to the first and "non" to the second can
    // both be entered; the item waits until they agree.
    QTest::newRow("alcohol use disorder, fewer than 8 drinks a week")
        << with([](PatientFacts &f) { f.alcoholAbuse = true; })
        << QStringLiteral("Abus d'alcool «\u00a0oui\u00a0», mais moins de 8")
        << QStringList{QStringLiteral("abus d'alcool"), QStringLiteral("alcool ≥\u00a08\u00a0verres standard par semaine")}
        << QStringLiteral("HEMORR2HAGES 1")
        << with([](PatientFacts &f) { f.alcoholAbuse = true; f.alcoholExcess = true; })
        << QStringLiteral("o");
}

void TestAgreement::contradictions()
{
    QFETCH(PatientFacts, facts);
    QFETCH(QString, question);
    QFETCH(QStringList, involved);
    QFETCH(QString, item);
    QFETCH(PatientFacts, answered);
    QFETCH(QString, answer);

    const std::vector<Contradiction> found = Facts::contradictions(facts);
    // QCOMPARE leaves the function when it fails, so front() below is never called on an empty
    // list.
    QCOMPARE(found.size(), std::size_t(1));
    QVERIFY2(found.front().question.startsWith(question), qPrintable(found.front().question));
    QVERIFY(found.front().question.endsWith(u'?'));
    QCOMPARE(found.front().facts, involved);

    // Undecided while contradicted, and asked on the record.
    const QString sheet = item.section(u' ', 0, 0);
    // "HAS-BLED 3" splits at the space into the sheet name and row 3, the fourth item. A sheet
    // name that holds a space would break this.
    const int row = item.section(u' ', 1, 1).toInt();
    QCOMPARE(ruleAnswer(sheet, row, facts), QChar(u'?'));
    QVERIFY(factLines(facts).contains(QStringLiteral("À vérifier\u00a0: ") + found.front().question));

    // Once answered: no question, the item decided.
    QVERIFY(Facts::contradictions(answered).empty());
    // The same item as above goes from '?' to its answer, which shows that only the contradiction
    // kept it open.
    QCOMPARE(ruleAnswer(sheet, row, answered), answer.at(0));
    QVERIFY(factLines(answered).filter(QStringLiteral("À vérifier")).isEmpty());
}

// Rows start from PatientFacts(), not patient(): with every history fact already "non" there would
// be nothing left to fill in. A fact listed in leftUnknown is implied or made likely by the given
// ones, and must stay unset rather than become yes.
void TestAgreement::restAnsweredNo_data()
{
    QTest::addColumn<PatientFacts>("facts");
    QTest::addColumn<QStringList>("leftUnknown"); // yes/no facts it must not write
    QTest::addColumn<int>("liver");               // LiverDisease after it

    // With no fact given, nothing suggests a yes and all yes/no facts are filled. The liver stays
    // unknown because no test result supports a verdict.
    QTest::newRow("nothing given") << PatientFacts() << QStringList() << int(LiverDisease::Unknown);
    // The stroke is in the history: a bleeding before this stay, grave and intracranial.
    QTest::newRow("haemorrhagic stroke")
        << with([](PatientFacts &f) { f.stroke = StrokeHistory::Haemorrhagic; }, PatientFacts())
        << QStringList{QStringLiteral("previousBleeding"), QStringLiteral("majorBleeding"), QStringLiteral("intracranialBleeding")}
        << int(LiverDisease::Unknown);
    // A digestive bleeding whose time is not given: the physician's to say.
    QTest::newRow("digestive bleeding, time unknown")
        << with([](PatientFacts &f) { f.gastrointestinalBleeding = true; }, PatientFacts())
        << QStringList{QStringLiteral("previousBleeding"), QStringLiteral("bleedingThisStay")} << int(LiverDisease::Unknown);
    // The stay is ruled out, so the bleeding must have come before it. Even then the remaining
    // fact is left open, not written as yes.
    QTest::newRow("digestive bleeding, not this stay")
        << with([](PatientFacts &f) { f.gastrointestinalBleeding = true; f.bleedingThisStay = false; }, PatientFacts())
        << QStringList{QStringLiteral("previousBleeding")} << int(LiverDisease::Unknown);
    // Filling in "non" would create the very contradiction the first test asks about for a TTR of
    // 52 % under a VKA.
    QTest::newRow("VKA, TTR 52")
        << with([](PatientFacts &f) { f.anticoagulant = Anticoagulant::VitaminKAntagonist; f.timeInRange = 52; }, PatientFacts())
        << QStringList{QStringLiteral("unstableInr")} << int(LiverDisease::Unknown);
    QTest::newRow("alcohol use disorder")
        << with([](PatientFacts &f) { f.alcoholAbuse = true; }, PatientFacts()) << QStringList{QStringLiteral("alcoholExcess")}
        << int(LiverDisease::Unknown);
    QTest::newRow("recent infarction: a coronary disease")
        << with([](PatientFacts &f) { f.recentMyocardialInfarction = true; }, PatientFacts())
        << QStringList{QStringLiteral("coronaryOrAorticDisease")} << int(LiverDisease::Unknown);
    // The implication runs one way: a recent infarction means coronary disease, but coronary
    // disease does not suggest a recent infarction, so nothing is left open.
    QTest::newRow("old infarction given, recent one not")
        << with([](PatientFacts &f) { f.coronaryOrAorticDisease = true; }, PatientFacts()) << QStringList()
        << int(LiverDisease::Unknown);
    // The direct anticoagulant's facts, asked under it only.
    auto direct = [](const std::function<void(PatientFacts &)> &change) {
        // Capturing by reference is enough, as with() runs the lambda before it returns and does
        // not keep it.
        return with([&](PatientFacts &f) {
            f.anticoagulant = Anticoagulant::Direct;
            change(f);
        }, PatientFacts());
    };
    // Under this anticoagulant digestiveDisease and highBleedingRisk are filled as well; in the
    // rows above without it they must stay unset.
    QTest::newRow("direct anticoagulant") << direct([](PatientFacts &) {}) << QStringList() << int(LiverDisease::Unknown);
    QTest::newRow("direct anticoagulant, high bleeding risk given")
        << direct([](PatientFacts &f) { f.highBleedingRisk = true; }) << QStringList() << int(LiverDisease::Unknown);
    QTest::newRow("direct anticoagulant, bleeding before this stay")
        << direct([](PatientFacts &f) { f.previousBleeding = true; })
        << QStringList{QStringLiteral("highBleedingRisk")} << int(LiverDisease::Unknown);
    // The effect carries over: the stroke leaves the three bleeding facts open, and with them the
    // high bleeding risk.
    QTest::newRow("direct anticoagulant, haemorrhagic stroke")
        << direct([](PatientFacts &f) { f.stroke = StrokeHistory::Haemorrhagic; })
        << QStringList{QStringLiteral("previousBleeding"), QStringLiteral("majorBleeding"),
                       QStringLiteral("intracranialBleeding"), QStringLiteral("highBleedingRisk")}
        << int(LiverDisease::Unknown);
    QTest::newRow("direct anticoagulant, bleeding disorder")
        << direct([](PatientFacts &f) { f.bleedingDiathesis = true; })
        << QStringList{QStringLiteral("highBleedingRisk")} << int(LiverDisease::Unknown);
    // Contrast with the earlier bleeding row: both times are answered "non", so highBleedingRisk
    // may be filled with "non".
    QTest::newRow("direct anticoagulant, no bleeding")
        << direct([](PatientFacts &f) { f.previousBleeding = false; f.bleedingThisStay = false; })
        << QStringList() << int(LiverDisease::Unknown);
    // A liver verdict only on normal tests.
    auto liverTests = [](double bilirubin, double transaminases, double phosphatase) {
        // Copies the three values into the lambda; rows can then alter one fact of the result
        // through with().
        return with([=](PatientFacts &f) {
            f.bilirubin = bilirubin;
            f.transaminases = transaminases;
            f.alkalinePhosphatase = phosphatase;
        }, PatientFacts());
    };
    QTest::newRow("liver tests normal") << liverTests(0.8, 1.0, 0.6) << QStringList() << int(LiverDisease::None);
    // One raised value among three is enough to withhold the verdict, and it does not turn into a
    // liver disease either.
    QTest::newRow("transaminases 1.5 × normal") << liverTests(0.8, 1.5, 0.6) << QStringList() << int(LiverDisease::Unknown);
    // A missing test counts like an abnormal one here: "None" needs all three results.
    QTest::newRow("phosphatases not measured")
        << with([](PatientFacts &f) { f.alkalinePhosphatase.reset(); }, liverTests(0.8, 1.0, 0.6)) << QStringList()
        << int(LiverDisease::Unknown);
    // The three tests are the same as in the normal row, so the albumin of 30 alone blocks the
    // verdict.
    QTest::newRow("liver tests normal, albumin 30 g/l")
        << with([](PatientFacts &f) { f.albumin = 30; }, liverTests(0.8, 1.0, 0.6)) << QStringList()
        << int(LiverDisease::Unknown);
}

void TestAgreement::restAnsweredNo()
{
    QFETCH(PatientFacts, facts);
    QFETCH(QStringList, leftUnknown);
    QFETCH(int, liver);
    const PatientFacts after = Facts::restAnsweredNo(facts);

    // Three outcomes, checked in this order: a given fact is kept, whether yes or "non"; a listed
    // one stays unset; any other becomes "non". The first condition asks whether the fact is
    // given, not whether it is yes.
    for (Fact PatientFacts::*member : Facts::yesNoFacts()) {
        const QString name = nameOf(member);
        if (facts.*member)
            QCOMPARE(after.*member, facts.*member);
        else if (leftUnknown.contains(name))
            QVERIFY2(!(after.*member), qPrintable(name));
        else
            QCOMPARE(after.*member, Fact(false));
    }
    // The direct anticoagulant's facts: as given, else "non" under it only, unless left open.
    for (Fact PatientFacts::*member : {&PatientFacts::digestiveDisease, &PatientFacts::highBleedingRisk}) {
        // These two are checked apart from yesNoFacts() because their expected value also depends
        // on the anticoagulant.
        const QString name = nameOf(member);
        if (facts.*member)
            QCOMPARE(after.*member, facts.*member);
        else if (facts.anticoagulant != Anticoagulant::Direct || leftUnknown.contains(name))
            QVERIFY2(!(after.*member), qPrintable(name));
        else
            QCOMPARE(after.*member, Fact(false));
    }
    // Enums are compared as int, in line with the int column, so a failure prints two numbers.
    QCOMPARE(int(after.liver), liver);
    // Never the sex, the anticoagulant or a measurement.
    QCOMPARE(int(after.sex), int(facts.sex));
    QCOMPARE(int(after.anticoagulant), int(facts.anticoagulant));
    QCOMPARE(after.timeInRange, facts.timeInRange);
    // Nothing it writes contradicts what was given or implied.
    QVERIFY(Facts::contradictions(after).empty());
    // Stroke is no yes/no fact, yet it is filled too: Unknown becomes None, while a given
    // haemorrhagic stroke stays.
    QCOMPARE(int(after.stroke), int(facts.stroke == StrokeHistory::Unknown ? StrokeHistory::None : facts.stroke));
}

QTEST_GUILESS_MAIN(TestAgreement)
#include "tst_agreement.moc"
