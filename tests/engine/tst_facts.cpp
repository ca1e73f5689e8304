#include "scores/assessment.h"

#include <QTest>

#include <functional>

using namespace Quilbran;

Q_DECLARE_METATYPE(PatientFacts)

// Every sheet answered from one patient's facts, item by item against each item's definition: the
// boundaries of each threshold, the sex-dependent ones, the age items, unknown facts; then the sums
// the sheets reach, the published REACH grid, CKD-EPI 2021 and the modifiable factors.
class TestFacts : public QObject
{
    Q_OBJECT
private slots:
    void sheetAnswers_data();
    void sheetAnswers();
    void everyItemHasARule();
    void linkedItemsKeepOnePoint();
    void lineFollowsTheAnswersNotAnOlderEvaluation();
    void scoredItemsAsTheRecordStatesThem();
    void ckdEpi_data();
    void ckdEpi();
    void reachGrid_data();
    void reachGrid();
    void modifiableFactors_data();
    void modifiableFactors();
};

namespace {

const QDate kExamination(2026, 12, 21);

// The age range of someone `years` old on the examination date, birthday known.
Age::AgeRange aged(int years)
{
    return Age::ageRange(Age::BirthDate{kExamination.year() - years, 6, 15}, kExamination);
}

// A 60-year-old man on a direct anticoagulant with every fact known and nothing that scores but the
// Ducrocq sheet's anticoagulant item.
PatientFacts clearPatient()
{
    PatientFacts f;
    f.sex = Sex::Male;
    f.age = aged(60);
    f.creatinine = 80;
    f.kidneyFunction = 90;
    f.haemoglobin = 145;
    f.haematocrit = 44;
    f.platelets = 250;
    f.systolicPressure = 130;
    f.liver = LiverDisease::None;
    f.kidneyReplacement = KidneyReplacement::None;
    f.stroke = StrokeHistory::None;
    f.smoking = Smoking::Never;
    f.anticoagulant = Anticoagulant::Direct;
    for (Fact *fact : {&f.unstableInr, &f.previousBleeding, &f.bleedingThisStay, &f.majorBleeding,
                       &f.gastrointestinalBleeding, &f.intracranialBleeding, &f.bleedingDiathesis, &f.knownAnaemia,
                       &f.recentMyocardialInfarction, &f.heartFailure, &f.peripheralArteryDisease,
                       &f.knownHypertension, &f.diabetes, &f.hypercholesterolaemia, &f.metastaticCancer,
                       &f.fallRisk, &f.cyp2c9Variant, &f.alcoholAbuse, &f.drugAbuse, &f.aspirin,
                       &f.otherAntiplatelet, &f.nsaid})
        *fact = false;
    return f;
}

const ScoreDefinition *sheetNamed(const QString &name)
{
    for (const ScoreDefinition *def : sheetDefinitions()) {
        if (QString::fromUtf8(def->scoreName).section(u' ', 0, 0) == name)
            return def;
    }
    return nullptr;
}

// Rule answers in row order: 'o' oui, 'n' non, '?' undecided.
QString ruleText(const ScoreDefinition &def, const PatientFacts &facts)
{
    QString text;
    for (const std::optional<bool> &answer : ruleAnswers(def, facts))
        text += !answer ? u'?' : *answer ? u'o' : u'n';
    return text;
}

// Expected answers of each sheet, "HAS-BLED=nnnnnnnnn HEMORR2HAGES=…", and sums after answering from
// every item at "non": "HAS-BLED=0 …".
using Expectation = QHash<QString, QString>;

Expectation parse(const char *text)
{
    Expectation map;
    for (const QString &part : QString::fromUtf8(text).split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(u'=');
        map.insert(part.left(eq), part.mid(eq + 1));
    }
    return map;
}

void addRow(const char *name, const std::function<void(PatientFacts &)> &change, const char *answers,
            const char *sums)
{
    PatientFacts facts = clearPatient();
    change(facts);
    QTest::newRow(name) << facts << QString::fromUtf8(answers) << QString::fromUtf8(sums);
}

} // namespace

void TestFacts::sheetAnswers_data()
{
    QTest::addColumn<PatientFacts>("facts");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QString>("sums");

    // Rows in on-screen order. HAS-BLED: hypertension, liver, kidney, stroke, bleeding, INR, age, drugs,
    // alcohol. HEMORR2HAGES: liver or kidney, alcohol, cancer, age, platelets, bleeding (2), hypertension,
    // anaemia, genetics, falls, stroke. Shireman: anaemia, alcohol or drugs, bleeding this stay, earlier
    // bleeding, age, female, antiplatelet, diabetes. Ducrocq: age, artery disease, heart failure, diabetes,
    // hypercholesterolaemia, hypertension, smoking, aspirin, other antiplatelet, anticoagulant. Beyth:
    // age, stroke, digestive bleeding, infarction, haematocrit, creatinine, diabetes.
    const char *clear = "HAS-BLED=nnnnnnnnn HEMORR2HAGES=nnnnnnnnnnn Shireman=nnnnnnnn Ducrocq=nnnnnnnnno Beyth=nnnnnnn ORBIT=nnnnn ATRIA=nnnnn";
    const char *clearSums = "HAS-BLED=0 HEMORR2HAGES=0 Shireman=0 Ducrocq=4 Beyth=0 ORBIT=0 ATRIA=0";
    addRow("nothing that scores", [](PatientFacts &) {}, clear, clearSums);

    QTest::addRow("every fact unknown")
        << PatientFacts() << QStringLiteral("HAS-BLED=????????? HEMORR2HAGES=??????????? Shireman=???????? "
                                            "Ducrocq=?????????? Beyth=??????? ORBIT=????? ATRIA=?????")
        << QStringLiteral("HAS-BLED=0 HEMORR2HAGES=0 Shireman=0 Ducrocq=0 Beyth=0 ORBIT=0 ATRIA=0");

    // Uncontrolled hypertension: systolic > 160 mmHg on HAS-BLED and HEMORR2HAGES; known hypertension
    // on Ducrocq.
    addRow("SBP 160", [](PatientFacts &f) { f.systolicPressure = 160; }, clear, clearSums);
    addRow("SBP 161", [](PatientFacts &f) { f.systolicPressure = 161; },
           "HAS-BLED=onnnnnnnn HEMORR2HAGES=nnnnnnonnnn Ducrocq=nnnnnnnnno ATRIA=nnnnn",
           "HAS-BLED=1 HEMORR2HAGES=1 Ducrocq=4");
    addRow("SBP unknown", [](PatientFacts &f) { f.systolicPressure.reset(); },
           "HAS-BLED=?nnnnnnnn HEMORR2HAGES=nnnnnn?nnnn Ducrocq=nnnnnnnnno", "HAS-BLED=0");
    addRow("known hypertension, SBP 130", [](PatientFacts &f) { f.knownHypertension = true; },
           "HAS-BLED=nnnnnnnnn HEMORR2HAGES=nnnnnnnnnnn Ducrocq=nnnnnonnno ATRIA=nnnno",
           "HAS-BLED=0 Ducrocq=6 ATRIA=1");

    // Creatinine: Beyth > 133 µmol/l, HAS-BLED >= 200 µmol/l.
    addRow("creatinine 133", [](PatientFacts &f) { f.creatinine = 133; }, clear, clearSums);
    addRow("creatinine 134", [](PatientFacts &f) { f.creatinine = 134; },
           "HAS-BLED=nnnnnnnnn Beyth=nnnnnon", "HAS-BLED=0 Beyth=1");
    addRow("creatinine 199", [](PatientFacts &f) { f.creatinine = 199; },
           "HAS-BLED=nnnnnnnnn Beyth=nnnnnon", "HAS-BLED=0 Beyth=1");
    addRow("creatinine 200", [](PatientFacts &f) { f.creatinine = 200; },
           "HAS-BLED=nnonnnnnn HEMORR2HAGES=nnnnnnnnnnn Beyth=nnnnnon", "HAS-BLED=1 HEMORR2HAGES=0 Beyth=1");
    addRow("dialysis", [](PatientFacts &f) { f.kidneyReplacement = KidneyReplacement::Dialysis; },
           "HAS-BLED=nnonnnnnn HEMORR2HAGES=onnnnnnnnnn Beyth=nnnnnnn ORBIT=nnnon ATRIA=nonnn",
           "HAS-BLED=1 HEMORR2HAGES=1 ORBIT=1 ATRIA=3");
    addRow("kidney transplant", [](PatientFacts &f) { f.kidneyReplacement = KidneyReplacement::Transplant; },
           "HAS-BLED=nnonnnnnn HEMORR2HAGES=nnnnnnnnnnn ORBIT=nnnnn ATRIA=nnnnn", "HAS-BLED=1 HEMORR2HAGES=0");

    // Kidney function: HEMORR2HAGES clearance < 30 ml/min, ATRIA eGFR < 30, ORBIT eGFR < 60.
    addRow("eGFR 29", [](PatientFacts &f) { f.kidneyFunction = 29; },
           "HAS-BLED=nnnnnnnnn HEMORR2HAGES=onnnnnnnnnn ORBIT=nnnon ATRIA=nonnn",
           "HAS-BLED=0 HEMORR2HAGES=1 ORBIT=1 ATRIA=3");
    addRow("eGFR 30", [](PatientFacts &f) { f.kidneyFunction = 30; },
           "HAS-BLED=nnnnnnnnn HEMORR2HAGES=nnnnnnnnnnn ORBIT=nnnon ATRIA=nnnnn",
           "HEMORR2HAGES=0 ORBIT=1 ATRIA=0");
    addRow("eGFR 59", [](PatientFacts &f) { f.kidneyFunction = 59; },
           "HEMORR2HAGES=nnnnnnnnnnn ORBIT=nnnon ATRIA=nnnnn", "HEMORR2HAGES=0 ORBIT=1 ATRIA=0");
    addRow("eGFR 60", [](PatientFacts &f) { f.kidneyFunction = 60; }, clear, clearSums);
    // No eGFR entered: CKD-EPI 2021 from creatinine 200 µmol/l, age 80, male gives 28.6.
    addRow("eGFR computed below 30", [](PatientFacts &f) {
        f.kidneyFunction.reset();
        f.creatinine = 200;
        f.age = aged(80);
    }, "HAS-BLED=nnonnnonn HEMORR2HAGES=onnonnnnnnn ORBIT=onnon ATRIA=noonn",
       "HAS-BLED=2 HEMORR2HAGES=2 ORBIT=2 ATRIA=5");
    addRow("eGFR unknown, creatinine normal, age unknown", [](PatientFacts &f) {
        f.kidneyFunction.reset();
        f.age.reset();
    }, "HEMORR2HAGES=?nn?nnnnnnn", "HEMORR2HAGES=0");

    // Anaemia. HEMORR2HAGES: haematocrit < 30 % or haemoglobin < 100 g/l. Beyth: haematocrit < 30 %.
    // ORBIT: haemoglobin < 130 g/l (men), < 120 (women), haematocrit < 40 %, < 36 %, or a history of
    // anaemia. ATRIA: haemoglobin < 130, < 120. HAS-BLED (predisposition) and Shireman name no threshold:
    // WHO, below 130 g/l in men, 120 in women.
    addRow("Hct 29", [](PatientFacts &f) { f.haematocrit = 29; },
           "HEMORR2HAGES=nnnnnnnonnn Beyth=nnnnonn ORBIT=nonnn ATRIA=nnnnn", "HEMORR2HAGES=1 Beyth=1 ORBIT=2");
    addRow("Hct 30", [](PatientFacts &f) { f.haematocrit = 30; },
           "HEMORR2HAGES=nnnnnnnnnnn Beyth=nnnnnnn ORBIT=nonnn", "HEMORR2HAGES=0 Beyth=0 ORBIT=2");
    addRow("Hct 39 man", [](PatientFacts &f) { f.haematocrit = 39; }, "ORBIT=nonnn ATRIA=nnnnn", "ORBIT=2");
    addRow("Hct 40 man", [](PatientFacts &f) { f.haematocrit = 40; }, clear, clearSums);
    addRow("Hct 35 woman", [](PatientFacts &f) { f.sex = Sex::Female; f.haematocrit = 35; },
           "ORBIT=nonnn ATRIA=nnnnn", "ORBIT=2 Shireman=32");
    addRow("Hct 36 woman", [](PatientFacts &f) { f.sex = Sex::Female; f.haematocrit = 36; },
           "ORBIT=nnnnn ATRIA=nnnnn", "ORBIT=0");
    addRow("Hb 99 man", [](PatientFacts &f) { f.haemoglobin = 99; },
           "HAS-BLED=nnnnonnnn HEMORR2HAGES=nnnnnnnonnn Shireman=onnnnnnn ORBIT=nonnn ATRIA=onnnn",
           "HAS-BLED=1 HEMORR2HAGES=1 Shireman=86 ORBIT=2 ATRIA=3");
    addRow("Hb 100 man", [](PatientFacts &f) { f.haemoglobin = 100; },
           "HAS-BLED=nnnnonnnn HEMORR2HAGES=nnnnnnnnnnn Shireman=onnnnnnn",
           "HAS-BLED=1 HEMORR2HAGES=0 Shireman=86");
    addRow("Hb 129 man", [](PatientFacts &f) { f.haemoglobin = 129; },
           "HAS-BLED=nnnnonnnn Shireman=onnnnnnn ORBIT=nonnn ATRIA=onnnn", "HAS-BLED=1 Shireman=86 ORBIT=2 ATRIA=3");
    addRow("Hb 130 man", [](PatientFacts &f) { f.haemoglobin = 130; }, clear, clearSums);
    addRow("Hb 119 woman", [](PatientFacts &f) { f.sex = Sex::Female; f.haemoglobin = 119; },
           "HAS-BLED=nnnnonnnn Shireman=onnnnonn ORBIT=nonnn ATRIA=onnnn", "HAS-BLED=1 Shireman=118 ORBIT=2 ATRIA=3");
    addRow("Hb 120 woman", [](PatientFacts &f) { f.sex = Sex::Female; f.haemoglobin = 120; },
           "HAS-BLED=nnnnnnnnn Shireman=nnnnnonn ORBIT=nnnnn ATRIA=nnnnn", "HAS-BLED=0 Shireman=32 ORBIT=0");
    addRow("Hb 125, sex unknown", [](PatientFacts &f) { f.sex = Sex::Unknown; f.haemoglobin = 125; },
           "HAS-BLED=nnnn?nnnn Shireman=?nnnn?nn ORBIT=nnnnn ATRIA=?nnnn", "HAS-BLED=0 Shireman=0 ATRIA=0");
    addRow("Hb unknown, anaemia known", [](PatientFacts &f) { f.haemoglobin.reset(); f.knownAnaemia = true; },
           "HAS-BLED=nnnnonnnn HEMORR2HAGES=nnnnnnnnnnn Shireman=onnnnnnn ORBIT=nonnn ATRIA=?nnnn",
           "HAS-BLED=1 Shireman=86 ORBIT=2 ATRIA=0");

    // Platelets: HEMORR2HAGES < 75 G/l, and its reduced platelet function (antiplatelet, NSAID).
    addRow("platelets 74", [](PatientFacts &f) { f.platelets = 74; },
           "HEMORR2HAGES=nnnnonnnnnn", "HEMORR2HAGES=1");
    addRow("platelets 75", [](PatientFacts &f) { f.platelets = 75; }, clear, clearSums);
    addRow("aspirin", [](PatientFacts &f) { f.aspirin = true; },
           "HAS-BLED=nnnnnnnon HEMORR2HAGES=nnnnonnnnnn Shireman=nnnnnnon Ducrocq=nnnnnnnono ORBIT=nnnno",
           "HAS-BLED=1 HEMORR2HAGES=1 Shireman=32 Ducrocq=5 ORBIT=1");
    addRow("NSAID", [](PatientFacts &f) { f.nsaid = true; },
           "HAS-BLED=nnnnnnnon HEMORR2HAGES=nnnnonnnnnn Shireman=nnnnnnnn Ducrocq=nnnnnnnnno ORBIT=nnnnn",
           "HAS-BLED=1 HEMORR2HAGES=1 Shireman=0 Ducrocq=4 ORBIT=0");

    // Age: HAS-BLED and the Ducrocq sheet > 65, Beyth >= 65, Shireman >= 70, ORBIT and ATRIA >= 75,
    // HEMORR2HAGES > 75.
    addRow("age 64", [](PatientFacts &f) { f.age = aged(64); }, clear, clearSums);
    addRow("age 65", [](PatientFacts &f) { f.age = aged(65); },
           "HAS-BLED=nnnnnnnnn Shireman=nnnnnnnn Ducrocq=nnnnnnnnno Beyth=onnnnnn",
           "HAS-BLED=0 Ducrocq=4 Beyth=1");
    addRow("age 74", [](PatientFacts &f) { f.age = aged(74); },
           "HAS-BLED=nnnnnnonn HEMORR2HAGES=nnnnnnnnnnn Shireman=nnnnonnn Ducrocq=onnnnnnnno Beyth=onnnnnn "
           "ORBIT=nnnnn ATRIA=nnnnn",
           "HAS-BLED=1 HEMORR2HAGES=0 Shireman=49 Ducrocq=6 Beyth=1");
    addRow("age 75", [](PatientFacts &f) { f.age = aged(75); },
           "HEMORR2HAGES=nnnnnnnnnnn ORBIT=onnnn ATRIA=nnonn", "HEMORR2HAGES=0 ORBIT=1 ATRIA=2");
    addRow("age 76", [](PatientFacts &f) { f.age = aged(76); },
           "HEMORR2HAGES=nnnonnnnnnn", "HEMORR2HAGES=1 HAS-BLED=1 Shireman=49 Ducrocq=6 Beyth=1");
    addRow("age 65 or 66, birthday unknown", [](PatientFacts &f) {
        f.age = Age::ageRange(Age::BirthDate{kExamination.year() - 66, std::nullopt, std::nullopt}, kExamination);
    }, "HAS-BLED=nnnnnn?nn Beyth=onnnnnn Ducrocq=?nnnnnnnno", "HAS-BLED=0 Beyth=1");

    // The INR item counts only under a vitamin-K antagonist, with time in range < 60 %.
    addRow("VKA, TTR 59", [](PatientFacts &f) { f.anticoagulant = Anticoagulant::VitaminKAntagonist; f.timeInRange = 59; },
           "HAS-BLED=nnnnnonnn Ducrocq=nnnnnnnnno", "HAS-BLED=1 Ducrocq=4");
    addRow("VKA, TTR 60", [](PatientFacts &f) { f.anticoagulant = Anticoagulant::VitaminKAntagonist; f.timeInRange = 60; },
           "HAS-BLED=nnnnnnnnn", "HAS-BLED=0");
    addRow("VKA, INR control unknown", [](PatientFacts &f) {
        f.anticoagulant = Anticoagulant::VitaminKAntagonist;
        f.unstableInr.reset();
    }, "HAS-BLED=nnnnn?nnn", "HAS-BLED=0");
    addRow("direct anticoagulant, unstable INR unknown", [](PatientFacts &f) { f.unstableInr.reset(); },
           "HAS-BLED=nnnnnnnnn", "HAS-BLED=0");
    addRow("no anticoagulant", [](PatientFacts &f) { f.anticoagulant = Anticoagulant::None; },
           "HAS-BLED=nnnnnnnnn Ducrocq=nnnnnnnnnn", "Ducrocq=0");

    // Bleeding: any (HAS-BLED), with admission (HEMORR2HAGES, 2 points), before or during this stay
    // (Shireman), digestive (Beyth).
    addRow("digestive bleeding before this stay, with admission", [](PatientFacts &f) {
        f.previousBleeding = true;
        f.majorBleeding = true;
        f.gastrointestinalBleeding = true;
    }, "HAS-BLED=nnnnonnnn HEMORR2HAGES=nnnnnonnnnn Shireman=nnnonnnn Beyth=nnonnnn ORBIT=nnonn ATRIA=nnnon",
       "HAS-BLED=1 HEMORR2HAGES=2 Shireman=58 Beyth=1 ORBIT=2 ATRIA=1");
    addRow("bleeding this stay, kind unknown", [](PatientFacts &f) {
        f.bleedingThisStay = true;
        f.majorBleeding.reset();
        f.gastrointestinalBleeding.reset();
    }, "HAS-BLED=nnnnonnnn HEMORR2HAGES=nnnnn?nnnnn Shireman=nnonnnnn Beyth=nn?nnnn ORBIT=nn?nn ATRIA=nnnon",
       "HAS-BLED=1 HEMORR2HAGES=0 Shireman=62 Beyth=0 ORBIT=0 ATRIA=1");
    addRow("no bleeding, kind unknown", [](PatientFacts &f) {
        f.majorBleeding.reset();
        f.gastrointestinalBleeding.reset();
    }, clear, clearSums);
    addRow("haemorrhagic stroke", [](PatientFacts &f) { f.stroke = StrokeHistory::Haemorrhagic; },
           "HAS-BLED=nnnonnnnn HEMORR2HAGES=nnnnnnnnnno Beyth=nonnnnn ORBIT=nnonn ATRIA=nnnon",
           "HAS-BLED=1 HEMORR2HAGES=1 Beyth=1 ORBIT=2 ATRIA=1");

    // Liver: HAS-BLED chronic disease, or bilirubin > 2 × normal with enzymes > 3 × normal;
    // HEMORR2HAGES cirrhosis, AST or ALT >= 2 × normal, albumin < 36 g/l.
    addRow("chronic liver disease without cirrhosis, tests unknown", [](PatientFacts &f) { f.liver = LiverDisease::Chronic; },
           "HAS-BLED=nonnnnnnn HEMORR2HAGES=?nnnnnnnnnn", "HAS-BLED=1 HEMORR2HAGES=0");
    addRow("cirrhosis", [](PatientFacts &f) { f.liver = LiverDisease::Cirrhosis; },
           "HAS-BLED=nonnnnnnn HEMORR2HAGES=onnnnnnnnnn", "HAS-BLED=1 HEMORR2HAGES=1");
    addRow("liver disease unknown, bilirubin 2.1 and AST 3.1 × normal", [](PatientFacts &f) {
        f.liver = LiverDisease::Unknown;
        f.bilirubin = 2.1;
        f.transaminases = 3.1;
    }, "HAS-BLED=nonnnnnnn HEMORR2HAGES=onnnnnnnnnn", "HAS-BLED=1 HEMORR2HAGES=1");
    addRow("bilirubin 2.1 × normal, enzymes 3 × normal", [](PatientFacts &f) {
        f.bilirubin = 2.1;
        f.transaminases = 3;
        f.alkalinePhosphatase = 3;
    }, "HAS-BLED=nnnnnnnnn HEMORR2HAGES=onnnnnnnnnn", "HAS-BLED=0 HEMORR2HAGES=1");
    addRow("albumin 35 g/l", [](PatientFacts &f) { f.albumin = 35; },
           "HAS-BLED=nnnnnnnnn HEMORR2HAGES=onnnnnnnnnn", "HEMORR2HAGES=1");
    addRow("albumin 36 g/l", [](PatientFacts &f) { f.albumin = 36; }, clear, clearSums);

    // Habits and history.
    addRow("alcohol abuse", [](PatientFacts &f) { f.alcoholAbuse = true; },
           "HAS-BLED=nnnnnnnno HEMORR2HAGES=nonnnnnnnnn Shireman=nonnnnnn", "HAS-BLED=1 HEMORR2HAGES=1 Shireman=71");
    addRow("drug abuse", [](PatientFacts &f) { f.drugAbuse = true; },
           "HAS-BLED=nnnnnnnnn HEMORR2HAGES=nnnnnnnnnnn Shireman=nonnnnnn", "HAS-BLED=0 Shireman=71");
    addRow("former smoker", [](PatientFacts &f) { f.smoking = Smoking::Former; }, clear, clearSums);
    addRow("current smoker", [](PatientFacts &f) { f.smoking = Smoking::Current; },
           "Ducrocq=nnnnnnonno", "Ducrocq=6");
    addRow("hypercholesterolaemia, heart failure, artery disease, diabetes", [](PatientFacts &f) {
        f.hypercholesterolaemia = true;
        f.heartFailure = true;
        f.peripheralArteryDisease = true;
        f.diabetes = true;
    }, "Ducrocq=noooonnnno Shireman=nnnnnnno Beyth=nnnnnno", "Ducrocq=9 Shireman=27 Beyth=1");
    addRow("metastatic cancer, fall risk, CYP2C9", [](PatientFacts &f) {
        f.metastaticCancer = true;
        f.fallRisk = true;
        f.cyp2c9Variant = true;
    }, "HEMORR2HAGES=nnonnnnnoon", "HEMORR2HAGES=3");
}

void TestFacts::sheetAnswers()
{
    QFETCH(PatientFacts, facts);
    QFETCH(QString, answers);
    QFETCH(QString, sums);
    const Expectation expectedAnswers = parse(answers.toUtf8().constData());
    const Expectation expectedSums = parse(sums.toUtf8().constData());
    for (auto it = expectedAnswers.cbegin(); it != expectedAnswers.cend(); ++it) {
        const ScoreDefinition *def = sheetNamed(it.key());
        QVERIFY2(def, qPrintable(it.key()));
        QCOMPARE(ruleText(*def, facts), it.value());
    }
    for (auto it = expectedSums.cbegin(); it != expectedSums.cend(); ++it) {
        const ScoreDefinition *def = sheetNamed(it.key());
        QVERIFY2(def, qPrintable(it.key()));
        const std::vector<Answer> from(def->items.size(), Answer::No);
        const std::vector<Answer> answered = answersFromFacts(*def, facts, from);
        QCOMPARE(evaluate(*def, answered).sum, it.value().toInt());
    }
}

// No item of any sheet is left for the physician to answer by hand alone.
void TestFacts::everyItemHasARule()
{
    for (const ScoreDefinition *def : sheetDefinitions()) {
        for (const RiskItem &item : def->items)
            QVERIFY2(item.rule, item.caption);
    }
}

// Infarction and diabetes both present: the facts say "oui" to both, the sheet's link keeps the first
// and the group scores one point; the side-by-side line does not call the other one set by hand.
void TestFacts::linkedItemsKeepOnePoint()
{
    PatientFacts facts = clearPatient();
    facts.recentMyocardialInfarction = true;
    facts.diabetes = true;
    facts.creatinine = 150;
    const ScoreDefinition &beyth = beythDefinition();
    QCOMPARE(ruleText(beyth, facts), QStringLiteral("nnnonoo"));
    const std::vector<Answer> start(beyth.items.size(), Answer::No);
    const std::vector<Answer> answered = answersFromFacts(beyth, facts, start);
    QCOMPARE(int(answered[3]), int(Answer::Yes));
    QCOMPARE(int(answered[5]), int(Answer::No));
    QCOMPARE(int(answered[6]), int(Answer::No));
    QCOMPARE(evaluate(beyth, answered).sum, 1);
    const ScoreLine line = scoreLine(beyth, facts, answered, answered);
    QVERIFY(line.setByHand.isEmpty());
    QVERIFY(!line.incomplete());
    QCOMPARE(maximumSum(beyth), 4);

    // The physician sets the infarction back to "non": that answer is the hand's.
    std::vector<Answer> changed = answered;
    changed[3] = Answer::No;
    QCOMPARE(scoreLine(beyth, facts, changed, answered).setByHand,
             QStringList{QStringLiteral("Infarctus du myocarde récent")});
}

// A sheet never shown since its answers were set still holds the point fields of an older evaluation
// (all 0 at start-up); the side-by-side line counts the answers it holds, and only an unanswered item
// keeps its older point field, as the sheet's own evaluation would.
void TestFacts::lineFollowsTheAnswersNotAnOlderEvaluation()
{
    const PatientFacts facts = clearPatient();
    for (const ScoreDefinition *definition : sheetDefinitions()) {
        const Evaluation older = zeroEvaluation(*definition);
        std::vector<Answer> answers(definition->items.size(), Answer::Yes);
        if (definition == &beythDefinition()) {
            // One linked item "oui", as the sheet's link leaves it.
            for (std::size_t row : {4u, 5u, 6u})
                answers[row] = Answer::No;
        }
        const ScoreLine line = scoreLine(*definition, facts, answers, answers, &older);
        QCOMPARE(line.result.sum, evaluate(*definition, answers).sum);
        QCOMPARE(line.result.sum, maximumSum(*definition));
    }

    // An unanswered item keeps what the older evaluation gave it.
    const ScoreDefinition &hemorrhages = hemorrhagesDefinition();
    std::vector<Answer> answers(hemorrhages.items.size(), Answer::No);
    std::size_t unanswered = 0;
    while (hemorrhages.items[unanswered].start != Answer::Unanswered)
        ++unanswered;
    answers[unanswered] = Answer::Unanswered;
    std::vector<Answer> earlier(hemorrhages.items.size(), Answer::No);
    earlier[unanswered] = Answer::Yes;
    const Evaluation older = evaluate(hemorrhages, earlier);
    const ScoreLine line = scoreLine(hemorrhages, facts, answers, answers, &older);
    QCOMPARE(line.result.sum, hemorrhages.items[unanswered].points);
}

// The bilan goes into the patient's record: an item that scored is named by what counts for it, as
// the copied summary names it, never by a caption broader than its criterion.
void TestFacts::scoredItemsAsTheRecordStatesThem()
{
    for (const ScoreDefinition *definition : sheetDefinitions()) {
        std::vector<Answer> answers(definition->items.size(), Answer::Yes);
        const ScoreLine line = scoreLine(*definition, clearPatient(), answers, answers);
        QStringList expected;
        for (const RiskItem &item : definition->items)
            expected << QString::fromUtf8(recordCaption(item)).trimmed();
        QCOMPARE(line.scored, expected);
    }
    std::vector<Answer> answers(hasBledDefinition().items.size(), Answer::No);
    answers[0] = Answer::Yes;
    QCOMPARE(scoreLine(hasBledDefinition(), clearPatient(), answers, answers).scored,
             QStringList{QStringLiteral("HTA non contrôlée (PAS > 160 mmHg)")});
}

void TestFacts::ckdEpi_data()
{
    QTest::addColumn<int>("sex");
    QTest::addColumn<int>("age");
    QTest::addColumn<double>("creatinine");
    QTest::addColumn<double>("expected"); // ml/min/1.73 m², 0 for none
    // 142 × min(Scr/κ, 1)^α × max(Scr/κ, 1)^-1.200 × 0.9938^age × 1.012 if female (Scr in mg/dl).
    QTest::newRow("man 60, 1.0 mg/dl") << int(Sex::Male) << 60 << 88.4 << 86.16;
    QTest::newRow("woman 60, 0.7 mg/dl") << int(Sex::Female) << 60 << 61.88 << 98.95;
    QTest::newRow("man 80, 200 µmol/l") << int(Sex::Male) << 80 << 200.0 << 28.56;
    QTest::newRow("woman 50, 0.5 mg/dl") << int(Sex::Female) << 50 << 44.2 << 114.19;
    QTest::newRow("sex unknown") << int(Sex::Unknown) << 60 << 88.4 << 0.0;
    QTest::newRow("under 18") << int(Sex::Male) << 17 << 88.4 << 0.0;
}

void TestFacts::ckdEpi()
{
    QFETCH(int, sex);
    QFETCH(int, age);
    QFETCH(double, creatinine);
    QFETCH(double, expected);
    PatientFacts facts;
    facts.sex = Sex(sex);
    facts.age = aged(age);
    facts.creatinine = creatinine;
    const Measure gfr = Facts::ckdEpi2021(facts);
    if (expected == 0.0) {
        QVERIFY(!gfr);
        return;
    }
    QVERIFY(gfr);
    QVERIFY2(qAbs(*gfr - expected) < 0.05, qPrintable(QString::number(*gfr)));
    bool computed = false;
    QCOMPARE(Facts::kidneyFunction(facts, &computed), gfr);
    QVERIFY(computed);
    facts.kidneyFunction = 45;
    QCOMPARE(Facts::kidneyFunction(facts, &computed), Measure(45));
    QVERIFY(!computed);
}

void TestFacts::reachGrid_data()
{
    QTest::addColumn<PatientFacts>("facts");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("band");

    auto patient = [](int age, Anticoagulant oac, bool hypertension, bool cholesterol, Smoking smoking, bool aspirin,
                      bool other) {
        PatientFacts f = clearPatient();
        f.age = aged(age);
        f.anticoagulant = oac;
        f.knownHypertension = hypertension;
        f.hypercholesterolaemia = cholesterol;
        f.smoking = smoking;
        f.aspirin = aspirin;
        f.otherAntiplatelet = other;
        return f;
    };
    // Checked by hand against the published grid.
    QTest::newRow("80, anticoagulant, hypertension, no cholesterol")
        << patient(80, Anticoagulant::Direct, true, false, Smoking::Never, false, false) << 13 << 13 << int(Band::High);
    QTest::newRow("60, former smoker, hypertension, anticoagulant")
        << patient(60, Anticoagulant::VitaminKAntagonist, true, false, Smoking::Former, false, false) << 10 << 10
        << int(Band::Mid);
    QTest::newRow("80, aspirin and clopidogrel")
        << patient(80, Anticoagulant::None, false, false, Smoking::Never, true, true) << 11 << 11 << int(Band::High);
    QTest::newRow("70, anticoagulant and aspirin, hypertension, diabetes") << [&] {
        PatientFacts f = patient(70, Anticoagulant::Direct, true, true, Smoking::Never, true, false);
        f.diabetes = true;
        return f;
    }() << 12 << 12 << int(Band::High);
    QTest::newRow("54, nothing") << patient(54, Anticoagulant::None, false, true, Smoking::Never, false, false) << 0 << 0
                                 << int(Band::Low);
    QTest::newRow("every factor") << [&] {
        PatientFacts f = patient(75, Anticoagulant::Direct, true, false, Smoking::Current, true, true);
        f.peripheralArteryDisease = true;
        f.heartFailure = true;
        f.diabetes = true;
        return f;
    }() << 23 << 23 << int(Band::High);
    QTest::newRow("every fact unknown") << PatientFacts() << 0 << 23 << -1;
    QTest::newRow("aspirin unknown, other antiplatelet")
        << [&] {
               PatientFacts f = patient(60, Anticoagulant::None, false, true, Smoking::Never, false, true);
               f.aspirin.reset();
               return f;
           }()
        << 4 << 6 << -1;
}

void TestFacts::reachGrid()
{
    QFETCH(PatientFacts, facts);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, band);
    const ReachTotal total = reachGridTotal(facts);
    QCOMPARE(total.minimum, minimum);
    QCOMPARE(total.maximum, maximum);
    const QString text = reachLineText(total, QLocale(QLocale::French, QLocale::France));
    QVERIFY(text.startsWith(QStringLiteral("Grille publiée REACH")));
    if (band >= 0) {
        QCOMPARE(int(reachBand(total.minimum).band), band);
        QVERIFY(!text.contains(QStringLiteral("incomplet")));
    } else {
        QVERIFY(text.contains(QStringLiteral("incomplet")));
    }
}

void TestFacts::modifiableFactors_data()
{
    QTest::addColumn<PatientFacts>("facts");
    QTest::addColumn<QStringList>("factors"); // the start of each factor's text, in list order

    QTest::newRow("none") << clearPatient() << QStringList();
    QTest::newRow("every fact unknown") << PatientFacts() << QStringList();
    auto with = [](const std::function<void(PatientFacts &)> &change) {
        PatientFacts f = clearPatient();
        change(f);
        return f;
    };
    QTest::newRow("SBP 160") << with([](PatientFacts &f) { f.systolicPressure = 160; }) << QStringList();
    QTest::newRow("SBP 161") << with([](PatientFacts &f) { f.systolicPressure = 161; })
                             << QStringList{QStringLiteral("Hypertension non contrôlée (PAS 161\u00a0mmHg)")};
    // Known hypertension under control is not a factor to correct.
    QTest::newRow("known hypertension, SBP 130") << with([](PatientFacts &f) { f.knownHypertension = true; })
                                                 << QStringList();
    QTest::newRow("VKA, TTR 59") << with([](PatientFacts &f) {
        f.anticoagulant = Anticoagulant::VitaminKAntagonist;
        f.timeInRange = 59;
    }) << QStringList{QStringLiteral("INR instable sous AVK (TTR 59\u00a0%)")};
    QTest::newRow("direct anticoagulant, TTR 40 (not applicable)")
        << with([](PatientFacts &f) { f.timeInRange = 40; }) << QStringList();
    QTest::newRow("aspirin and NSAID with the anticoagulant")
        << with([](PatientFacts &f) { f.aspirin = true; f.nsaid = true; })
        << QStringList{QStringLiteral("Avec l'anticoagulant\u00a0: aspirine, AINS")};
    QTest::newRow("aspirin without anticoagulant")
        << with([](PatientFacts &f) { f.aspirin = true; f.anticoagulant = Anticoagulant::None; }) << QStringList();
    QTest::newRow("eGFR 59") << with([](PatientFacts &f) { f.kidneyFunction = 59; })
                             << QStringList{QStringLiteral("Fonction rénale diminuée (DFG ou clairance 59\u00a0ml/min)")};
    QTest::newRow("eGFR 60") << with([](PatientFacts &f) { f.kidneyFunction = 60; }) << QStringList();
    QTest::newRow("platelets 74, 75") << with([](PatientFacts &f) { f.platelets = 74; })
                                      << QStringList{QStringLiteral("Thrombopénie (plaquettes 74\u00a0G/l)")};
    QTest::newRow("woman, Hb 119") << with([](PatientFacts &f) { f.sex = Sex::Female; f.haemoglobin = 119; })
                                   << QStringList{QStringLiteral("Anémie (hémoglobine 119\u00a0g/l)")};
    QTest::newRow("former smoker, current smoker") << with([](PatientFacts &f) { f.smoking = Smoking::Current; })
                                                   << QStringList{QStringLiteral("Tabagisme actuel")};
    QTest::newRow("alcohol, falls") << with([](PatientFacts &f) { f.alcoholAbuse = true; f.fallRisk = true; })
                                    << QStringList{QStringLiteral("Consommation excessive d'alcool"),
                                                   QStringLiteral("Risque de chute")};
}

void TestFacts::modifiableFactors()
{
    QFETCH(PatientFacts, facts);
    QFETCH(QStringList, factors);
    const std::vector<ModifiableFactor> list = ::modifiableFactors(facts, QLocale(QLocale::French, QLocale::France));
    QStringList seen;
    for (const ModifiableFactor &factor : list) {
        seen << factor.factor;
        QVERIFY(!factor.action.isEmpty());
        QVERIFY(!factor.source.isEmpty());
    }
    QCOMPARE(seen, factors);
}

QTEST_GUILESS_MAIN(TestFacts)
#include "tst_facts.moc"
