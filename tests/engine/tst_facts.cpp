#include "scores/assessment.h"
#include "sheetbyname.h"

#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <functional>

using namespace Quilbran;

Q_DECLARE_METATYPE(PatientFacts)
Q_DECLARE_METATYPE(MeasurementOrigins)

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
    void kidneyAdviceByAnticoagulant_data();
    void kidneyAdviceByAnticoagulant();
    void cockcroftGault_data();
    void cockcroftGault();
    void kidneyFactLines_data();
    void kidneyFactLines();
    void measurementOriginLines_data();
    void measurementOriginLines();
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
    f.egfr = 90;
    f.creatinineClearance = 90;
    f.weight = 75;
    f.haemoglobin = 145;
    f.haematocrit = 44;
    f.platelets = 250;
    f.systolicPressure = 125;
    f.liver = LiverDisease::None;
    f.kidneyReplacement = KidneyReplacement::None;
    f.stroke = StrokeHistory::None;
    f.smoking = Smoking::Never;
    f.anticoagulant = Anticoagulant::Direct;
    for (Fact *fact : {&f.unstableInr, &f.previousBleeding, &f.bleedingThisStay, &f.majorBleeding,
                       &f.gastrointestinalBleeding, &f.intracranialBleeding, &f.bleedingDiathesis, &f.knownAnaemia,
                       &f.recentMyocardialInfarction, &f.heartFailure, &f.peripheralArteryDisease,
                       &f.knownHypertension, &f.diabetes, &f.hypercholesterolaemia, &f.metastaticCancer,
                       &f.fallRisk, &f.cyp2c9Variant, &f.alcoholAbuse, &f.alcoholExcess, &f.drugAbuse,
                       &f.aspirin, &f.otherAntiplatelet, &f.nsaid, &f.serotoninReuptakeInhibitor, &f.interactingDrug})
        *fact = false;
    return f;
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
    addRow("known hypertension, SBP 125", [](PatientFacts &f) { f.knownHypertension = true; },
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

    // Two kidney measures, neither for the other: HEMORR2HAGES the creatinine clearance < 30 ml/min;
    // ATRIA the eGFR < 30 ml/min/1.73 m², ORBIT < 60.
    addRow("eGFR 29", [](PatientFacts &f) { f.egfr = 29; },
           "HAS-BLED=nnnnnnnnn HEMORR2HAGES=nnnnnnnnnnn ORBIT=nnnon ATRIA=nonnn",
           "HAS-BLED=0 HEMORR2HAGES=0 ORBIT=1 ATRIA=3");
    addRow("eGFR 30", [](PatientFacts &f) { f.egfr = 30; },
           "HEMORR2HAGES=nnnnnnnnnnn ORBIT=nnnon ATRIA=nnnnn", "HEMORR2HAGES=0 ORBIT=1 ATRIA=0");
    addRow("eGFR 59", [](PatientFacts &f) { f.egfr = 59; },
           "HEMORR2HAGES=nnnnnnnnnnn ORBIT=nnnon ATRIA=nnnnn", "HEMORR2HAGES=0 ORBIT=1 ATRIA=0");
    addRow("eGFR 60", [](PatientFacts &f) { f.egfr = 60; }, clear, clearSums);
    addRow("clearance 29", [](PatientFacts &f) { f.creatinineClearance = 29; },
           "HAS-BLED=nnnnnnnnn HEMORR2HAGES=onnnnnnnnnn ORBIT=nnnnn ATRIA=nnnnn",
           "HEMORR2HAGES=1 ORBIT=0 ATRIA=0");
    addRow("clearance 30", [](PatientFacts &f) { f.creatinineClearance = 30; }, clear, clearSums);
    // Measures neither typed nor computable leave their items undecided, whatever the other says.
    addRow("clearance unknown, no weight", [](PatientFacts &f) { f.creatinineClearance.reset(); f.weight.reset(); },
           "HEMORR2HAGES=?nnnnnnnnnn ORBIT=nnnnn ATRIA=nnnnn", "HEMORR2HAGES=0");
    addRow("eGFR unknown, clearance 90", [](PatientFacts &f) { f.egfr.reset(); f.sex = Sex::Unknown; },
           "HEMORR2HAGES=nnnnnnnnnnn ORBIT=nnn?n ATRIA=n?nnn", "ORBIT=0");
    // An 85-year-old woman of 50 kg, creatinine 100 µmol/l: Cockcroft-Gault 28.7 ml/min, CKD-EPI 47.6.
    auto frailWoman = [](PatientFacts &f) {
        f.sex = Sex::Female;
        f.age = aged(85);
        f.weight = 50;
        f.creatinine = 100;
        f.egfr.reset();
        f.creatinineClearance.reset();
    };
    addRow("85, 50 kg, creatinine 100: both computed", frailWoman,
           "HEMORR2HAGES=onnonnnnnnn ORBIT=onnon ATRIA=nnonn", "HEMORR2HAGES=2 ORBIT=2 ATRIA=2");
    addRow("85, 50 kg: both typed", [&](PatientFacts &f) {
        frailWoman(f);
        f.creatinine.reset();
        f.egfr = 48;
        f.creatinineClearance = 29;
    }, "HEMORR2HAGES=onnonnnnnnn ORBIT=onnon ATRIA=nnonn", "HEMORR2HAGES=2 ORBIT=2 ATRIA=2");
    // Creatinine 200 µmol/l, 80-year-old man: CKD-EPI 28.6; Cockcroft-Gault 29.5 at 80 kg, 29.8 at 81 kg,
    // which reads 30 as a laboratory reports it.
    addRow("both computed below 30", [](PatientFacts &f) {
        f.egfr.reset();
        f.creatinineClearance.reset();
        f.creatinine = 200;
        f.age = aged(80);
        f.weight = 80;
    }, "HAS-BLED=nnonnnonn HEMORR2HAGES=onnonnnnnnn ORBIT=onnon ATRIA=noonn",
       "HAS-BLED=2 HEMORR2HAGES=2 ORBIT=2 ATRIA=5");
    addRow("clearance computed 29.8 reads 30", [](PatientFacts &f) {
        f.creatinineClearance.reset();
        f.creatinine = 200;
        f.age = aged(80);
        f.weight = 81;
    }, "HEMORR2HAGES=nnnonnnnnnn", "HEMORR2HAGES=1");
    addRow("kidney measures unknown, creatinine normal, age unknown", [](PatientFacts &f) {
        f.egfr.reset();
        f.creatinineClearance.reset();
        f.age.reset();
    }, "HEMORR2HAGES=?nn?nnnnnnn ORBIT=?nn?n", "HEMORR2HAGES=0");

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
    addRow("VKA, TTR 59", [](PatientFacts &f) {
        f.anticoagulant = Anticoagulant::VitaminKAntagonist;
        f.timeInRange = 59;
        f.unstableInr.reset();
    },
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
    // A haemorrhagic stroke is a bleeding before this stay, intracranial and grave.
    addRow("haemorrhagic stroke, bleeding before the stay unknown", [](PatientFacts &f) {
        f.stroke = StrokeHistory::Haemorrhagic;
        f.previousBleeding.reset();
        f.majorBleeding.reset();
        f.intracranialBleeding.reset();
    }, "HAS-BLED=nnnoonnnn HEMORR2HAGES=nnnnnonnnno Shireman=nnnonnnn Beyth=nonnnnn ORBIT=nnonn ATRIA=nnnon",
       "HAS-BLED=2 HEMORR2HAGES=3 Shireman=58 Beyth=1 ORBIT=2 ATRIA=1");
    addRow("haemorrhagic stroke, the bleeding of this stay", [](PatientFacts &f) {
        f.stroke = StrokeHistory::Haemorrhagic;
        f.bleedingThisStay = true;
        f.majorBleeding.reset();
        f.intracranialBleeding.reset();
    }, "HEMORR2HAGES=nnnnnonnnno Shireman=nnonnnnn ORBIT=nnonn ATRIA=nnnon",
       "HEMORR2HAGES=3 Shireman=62 ORBIT=2 ATRIA=1");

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
    // Alcohol: HAS-BLED 8 standard drinks a week or more, of which a use disorder is one; HEMORR2HAGES
    // and Shireman the use disorder.
    addRow("alcohol use disorder", [](PatientFacts &f) { f.alcoholAbuse = true; f.alcoholExcess.reset(); },
           "HAS-BLED=nnnnnnnno HEMORR2HAGES=nonnnnnnnnn Shireman=nonnnnnn", "HAS-BLED=1 HEMORR2HAGES=1 Shireman=71");
    addRow("8 standard drinks a week, no use disorder", [](PatientFacts &f) { f.alcoholExcess = true; },
           "HAS-BLED=nnnnnnnno HEMORR2HAGES=nnnnnnnnnnn Shireman=nnnnnnnn", "HAS-BLED=1 HEMORR2HAGES=0 Shireman=0");
    addRow("alcohol excess unknown, no use disorder", [](PatientFacts &f) { f.alcoholExcess.reset(); },
           "HAS-BLED=nnnnnnnn? HEMORR2HAGES=nnnnnnnnnnn Shireman=nnnnnnnn", "HAS-BLED=0");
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
    // The eGFR the rules read: computed, in whole numbers, unless one was typed.
    bool computed = false;
    QCOMPARE(Facts::egfr(facts, &computed), Measure(std::round(*gfr)));
    QVERIFY(computed);
    facts.egfr = 45;
    QCOMPARE(Facts::egfr(facts, &computed), Measure(45));
    QVERIFY(!computed);
    // Never a clearance: that needs the weight.
    QVERIFY(!Facts::creatinineClearance(facts));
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
    // Each factor as "what the facts show | its source", in list order; then the non-modifiable ones.
    QTest::addColumn<QStringList>("factors");
    QTest::addColumn<QStringList>("fixed");

    const QString esc = QStringLiteral("ESC\u00a02024");
    const QString drugsSource = QStringLiteral("ESC\u00a02024\u00a0; ACC/AHA\u00a02023\u00a0; NICE NG196");
    const QString doacSource = QStringLiteral("ESC\u00a02024\u00a0; RCP des AOD");
    auto line = [](const QString &factor, const QString &source) { return factor + QStringLiteral(" | ") + source; };
    auto with = [](const std::function<void(PatientFacts &)> &change) {
        PatientFacts f = clearPatient();
        change(f);
        return f;
    };

    QTest::newRow("none") << clearPatient() << QStringList() << QStringList();
    QTest::newRow("every fact unknown") << PatientFacts() << QStringList() << QStringList();

    // Blood pressure: the ESC 2024 target is a systolic 120 to 129 mmHg.
    const QString bpSource = QStringLiteral("ESC\u00a02024 (pression artérielle)\u00a0; NICE NG196");
    QTest::newRow("SBP 129") << with([](PatientFacts &f) { f.systolicPressure = 129; }) << QStringList() << QStringList();
    QTest::newRow("SBP 130") << with([](PatientFacts &f) { f.systolicPressure = 130; })
                             << QStringList{line(QStringLiteral("Pression artérielle au-dessus de la cible (PAS 130\u00a0mmHg)"), bpSource)}
                             << QStringList();

    // INR control under a vitamin-K antagonist: a time in range below 70 %.
    const QString inrSource = QStringLiteral("ESC\u00a02024\u00a0; NICE NG196");
    QTest::newRow("VKA, TTR 69") << with([](PatientFacts &f) {
        f.anticoagulant = Anticoagulant::VitaminKAntagonist;
        f.timeInRange = 69;
    }) << QStringList{line(QStringLiteral("INR mal équilibré sous AVK (TTR 69\u00a0%, objectif ≥\u00a070\u00a0%)"), inrSource)}
       << QStringList();
    QTest::newRow("VKA, TTR 70") << with([](PatientFacts &f) {
        f.anticoagulant = Anticoagulant::VitaminKAntagonist;
        f.timeInRange = 70;
    }) << QStringList() << QStringList();
    QTest::newRow("VKA, TTR 75, INR unstable") << with([](PatientFacts &f) {
        f.anticoagulant = Anticoagulant::VitaminKAntagonist;
        f.timeInRange = 75;
        f.unstableInr = true;
    }) << QStringList{line(QStringLiteral("INR instable sous AVK"), inrSource)} << QStringList();
    // Said stable beside a TTR of 52 %: the question is asked, and the factor named meanwhile.
    QTest::newRow("VKA, TTR 52, INR said stable") << with([](PatientFacts &f) {
        f.anticoagulant = Anticoagulant::VitaminKAntagonist;
        f.timeInRange = 52;
    }) << QStringList{line(QStringLiteral("INR mal équilibré sous AVK (TTR 52\u00a0%, objectif ≥\u00a070\u00a0%)"), inrSource)}
       << QStringList();
    QTest::newRow("direct anticoagulant, TTR 40 (not applicable)")
        << with([](PatientFacts &f) { f.timeInRange = 40; }) << QStringList() << QStringList();

    // Antiplatelets and NSAIDs whatever the anticoagulant: before one is started too.
    for (const auto &[name, oac] : {std::pair{"direct", Anticoagulant::Direct}, std::pair{"none", Anticoagulant::None},
                                    std::pair{"unknown", Anticoagulant::Unknown}}) {
        QTest::addRow("aspirin and NSAID, anticoagulant %s", name)
            << with([oac](PatientFacts &f) { f.aspirin = true; f.nsaid = true; f.anticoagulant = oac; })
            << QStringList{line(QStringLiteral("Antiagrégant ou AINS\u00a0: aspirine, AINS"), drugsSource)} << QStringList();
    }
    QTest::newRow("SSRI, interacting drug") << with([](PatientFacts &f) {
        f.serotoninReuptakeInhibitor = true;
        f.interactingDrug = true;
    }) << QStringList{line(QStringLiteral("Antidépresseur ISRS ou IRSNa"), QStringLiteral("NICE NG196")),
                      line(QStringLiteral("Médicament interagissant avec l'anticoagulant"),
                           QStringLiteral("ACC/AHA\u00a02023\u00a0; RCP de l'anticoagulant"))}
       << QStringList();

    // Alcohol: excess, of which a use disorder is one.
    const QString alcoholSource = QStringLiteral("NICE NG196\u00a0; ESC\u00a02024");
    QTest::newRow("8 drinks a week") << with([](PatientFacts &f) { f.alcoholExcess = true; })
                                     << QStringList{line(QStringLiteral("Consommation excessive d'alcool (≥\u00a08\u00a0verres "
                                                                        "standard par semaine)"), alcoholSource)}
                                     << QStringList();
    QTest::newRow("alcohol use disorder, said under 8 drinks a week")
        << with([](PatientFacts &f) { f.alcoholAbuse = true; })
        << QStringList{line(QStringLiteral("Abus d'alcool"), alcoholSource)} << QStringList();
    QTest::newRow("alcohol use disorder, falls") << with([](PatientFacts &f) {
        f.alcoholAbuse = true;
        f.alcoholExcess.reset();
        f.fallRisk = true;
    }) << QStringList{line(QStringLiteral("Abus d'alcool"), alcoholSource),
                      line(QStringLiteral("Risque de chute"), QStringLiteral("Gage\u00a02005\u00a0; ESC\u00a02024"))}
       << QStringList();

    // The kidney line: by the clearance for a direct anticoagulant, no dose line under a VKA.
    QTest::newRow("direct, clearance 59") << with([](PatientFacts &f) { f.creatinineClearance = 59; })
                                          << QStringList{line(QStringLiteral("Fonction rénale diminuée (clairance 59\u00a0ml/min, "
                                                                             "Cockcroft-Gault\u00a0; DFG 90\u00a0ml/min/1,73\u00a0m², "
                                                                             "CKD-EPI\u00a02021)"), doacSource)}
                                          << QStringList();
    QTest::newRow("VKA, eGFR 58.58") << with([](PatientFacts &f) {
        f.anticoagulant = Anticoagulant::VitaminKAntagonist;
        f.timeInRange = 80;
        f.egfr = 58.58;
    }) << QStringList{line(QStringLiteral("Fonction rénale diminuée (clairance 90\u00a0ml/min, Cockcroft-Gault\u00a0; "
                                          "DFG 59\u00a0ml/min/1,73\u00a0m², CKD-EPI\u00a02021)"), esc)}
       << QStringList();
    QTest::newRow("clearance 60, eGFR 60") << with([](PatientFacts &f) { f.creatinineClearance = 60; f.egfr = 60; })
                                           << QStringList() << QStringList();
    QTest::newRow("dialysis on a direct anticoagulant")
        << with([](PatientFacts &f) { f.kidneyReplacement = KidneyReplacement::Dialysis; f.egfr = 8; }) << QStringList()
        << QStringList{line(QStringLiteral("Dialyse chronique"), doacSource)};
    QTest::newRow("transplant, clearance 45")
        << with([](PatientFacts &f) { f.kidneyReplacement = KidneyReplacement::Transplant; f.creatinineClearance = 45; })
        << QStringList{line(QStringLiteral("Fonction rénale diminuée (clairance 45\u00a0ml/min, Cockcroft-Gault\u00a0; "
                                           "DFG 90\u00a0ml/min/1,73\u00a0m², CKD-EPI\u00a02021)"), doacSource)}
        << QStringList{line(QStringLiteral("Greffe rénale"), QStringLiteral("ESC\u00a02024\u00a0; RCP de l'anticoagulant"))};

    QTest::newRow("platelets 149") << with([](PatientFacts &f) { f.platelets = 149; })
                                   << QStringList{line(QStringLiteral("Thrombopénie (plaquettes 149\u00a0G/l)"),
                                                       QStringLiteral("ESC\u00a02024 (plaquettes basses)"))}
                                   << QStringList();
    QTest::newRow("platelets 150") << with([](PatientFacts &f) { f.platelets = 150; }) << QStringList() << QStringList();
    QTest::newRow("woman, Hb 119") << with([](PatientFacts &f) { f.sex = Sex::Female; f.haemoglobin = 119; })
                                   << QStringList{line(QStringLiteral("Anémie (hémoglobine 119\u00a0g/l)"),
                                                       QStringLiteral("ESC\u00a02024\u00a0; NICE NG196"))}
                                   << QStringList();
    QTest::newRow("current smoker") << with([](PatientFacts &f) { f.smoking = Smoking::Current; })
                                    << QStringList{line(QStringLiteral("Tabagisme actuel"),
                                                        QStringLiteral("Ducrocq\u00a02010 (facteur du score REACH)"))}
                                    << QStringList();
}

void TestFacts::modifiableFactors()
{
    QFETCH(PatientFacts, facts);
    QFETCH(QStringList, factors);
    QFETCH(QStringList, fixed);
    auto lines = [](const std::vector<ModifiableFactor> &list) {
        QStringList seen;
        for (const ModifiableFactor &factor : list) {
            // A factor without an action shows in the comparison.
            seen << factor.factor + QStringLiteral(" | ") + factor.source
                        + (factor.action.isEmpty() ? QStringLiteral(" (sans action)") : QString());
        }
        return seen;
    };
    QCOMPARE(lines(::modifiableFactors(facts, QLocale(QLocale::French, QLocale::France))), factors);
    QCOMPARE(lines(nonModifiableFactors(facts)), fixed);
}

// What each kidney line asks depends on the anticoagulant: a dose by the clearance for a direct one,
// none under a vitamin-K antagonist, none of a direct one in dialysis.
void TestFacts::kidneyAdviceByAnticoagulant_data()
{
    QTest::addColumn<PatientFacts>("facts");
    QTest::addColumn<QString>("action");
    auto with = [](const std::function<void(PatientFacts &)> &change) {
        PatientFacts f = clearPatient();
        f.creatinineClearance = 40;
        change(f);
        return f;
    };
    QTest::newRow("direct, clearance known") << with([](PatientFacts &) {})
        << QStringLiteral("Adapter la dose de l'anticoagulant oral direct à la clairance de la créatinine (Cockcroft-Gault)\u00a0; "
                          "surveiller la fonction rénale.");
    QTest::newRow("direct, clearance unknown") << with([](PatientFacts &f) {
        f.creatinineClearance.reset();
        f.weight.reset();
        f.egfr = 45;
    }) << QStringLiteral("Calculer la clairance de la créatinine (Cockcroft-Gault, avec le poids) et y adapter la dose de "
                         "l'anticoagulant oral direct\u00a0; surveiller la fonction rénale.");
    QTest::newRow("VKA") << with([](PatientFacts &f) { f.anticoagulant = Anticoagulant::VitaminKAntagonist; })
                         << QStringLiteral("Surveiller la fonction rénale.");
    QTest::newRow("no anticoagulant yet") << with([](PatientFacts &f) { f.anticoagulant = Anticoagulant::None; })
        << QStringLiteral("Surveiller la fonction rénale\u00a0; si un anticoagulant oral direct est prescrit, en adapter la "
                          "dose à la clairance de la créatinine (Cockcroft-Gault).");
    QTest::newRow("dialysis") << with([](PatientFacts &f) { f.kidneyReplacement = KidneyReplacement::Dialysis; })
        << QStringLiteral("Anticoagulants oraux directs en général non recommandés en dialyse\u00a0; décider du traitement "
                          "avec le néphrologue.");
}

void TestFacts::kidneyAdviceByAnticoagulant()
{
    QFETCH(PatientFacts, facts);
    QFETCH(QString, action);
    std::vector<ModifiableFactor> all = ::modifiableFactors(facts);
    for (const ModifiableFactor &factor : nonModifiableFactors(facts))
        all.push_back(factor);
    QStringList kidney;
    for (const ModifiableFactor &factor : all) {
        if (factor.factor.startsWith(QStringLiteral("Fonction rénale")) || factor.factor.startsWith(QLatin1String("Dialyse")))
            kidney << factor.action;
    }
    QCOMPARE(kidney, QStringList{action});
}

void TestFacts::cockcroftGault_data()
{
    QTest::addColumn<int>("sex");
    QTest::addColumn<int>("age");
    QTest::addColumn<double>("weight");
    QTest::addColumn<double>("creatinine");
    QTest::addColumn<double>("expected"); // ml/min, 0 for none
    // (140 − age) × weight / (72 × creatinine in mg/dl), × 0.85 in women.
    QTest::newRow("woman 85, 50 kg, 100 µmol/l") << int(Sex::Female) << 85 << 50.0 << 100.0 << 28.70;
    QTest::newRow("man 60, 80 kg, 1.0 mg/dl") << int(Sex::Male) << 60 << 80.0 << 88.4 << 88.89;
    QTest::newRow("woman 40, 60 kg, 0.8 mg/dl") << int(Sex::Female) << 40 << 60.0 << 70.72 << 88.54;
    QTest::newRow("woman 85, 50 kg, 133 µmol/l") << int(Sex::Female) << 85 << 50.0 << 133.0 << 21.58;
    QTest::newRow("man 70, 70 kg, 100 µmol/l") << int(Sex::Male) << 70 << 70.0 << 100.0 << 60.16;
    QTest::newRow("weight unknown") << int(Sex::Male) << 60 << 0.0 << 88.4 << 0.0;
    QTest::newRow("sex unknown") << int(Sex::Unknown) << 60 << 80.0 << 88.4 << 0.0;
    QTest::newRow("under 18") << int(Sex::Male) << 17 << 60.0 << 88.4 << 0.0;
    QTest::newRow("creatinine 0") << int(Sex::Male) << 60 << 80.0 << 0.0 << 0.0;
}

void TestFacts::cockcroftGault()
{
    QFETCH(int, sex);
    QFETCH(int, age);
    QFETCH(double, weight);
    QFETCH(double, creatinine);
    QFETCH(double, expected);
    PatientFacts facts;
    facts.sex = Sex(sex);
    facts.age = aged(age);
    if (weight > 0)
        facts.weight = weight;
    facts.creatinine = creatinine;
    const Measure clearance = Facts::cockcroftGault(facts);
    if (expected == 0.0) {
        QVERIFY(!clearance);
        QVERIFY(!Facts::creatinineClearance(facts));
        return;
    }
    QVERIFY(clearance);
    QVERIFY2(qAbs(*clearance - expected) < 0.05, qPrintable(QString::number(*clearance)));
    bool computed = false;
    QCOMPARE(Facts::creatinineClearance(facts, &computed), Measure(std::round(expected)));
    QVERIFY(computed);
    facts.creatinineClearance = 33;
    QCOMPARE(Facts::creatinineClearance(facts, &computed), Measure(33));
    QVERIFY(!computed);
}

// The record names each kidney measure, how it was obtained, in whole numbers with its unit.
void TestFacts::kidneyFactLines_data()
{
    QTest::addColumn<PatientFacts>("facts");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("unknown");
    PatientFacts woman;
    woman.sex = Sex::Female;
    woman.age = aged(85);
    woman.weight = 50;
    woman.creatinine = 100;
    QTest::newRow("85, 50 kg, computed") << woman
        << QStringList{QStringLiteral("DFG 48\u00a0ml/min/1,73\u00a0m² (calculé, CKD-EPI\u00a02021)"),
                       QStringLiteral("clairance de la créatinine 29\u00a0ml/min (calculé, Cockcroft-Gault)"),
                       QStringLiteral("poids 50\u00a0kg")}
        << QStringList();
    PatientFacts typed = woman;
    typed.egfr = 58.58;
    typed.creatinineClearance = 31.4;
    QTest::newRow("typed") << typed
        << QStringList{QStringLiteral("DFG 59\u00a0ml/min/1,73\u00a0m² (saisi)"),
                       QStringLiteral("clairance de la créatinine 31\u00a0ml/min (saisi)")}
        << QStringList();
    PatientFacts noWeight = woman;
    noWeight.weight.reset();
    QTest::newRow("no weight") << noWeight
        << QStringList{QStringLiteral("DFG 48\u00a0ml/min/1,73\u00a0m² (calculé, CKD-EPI\u00a02021)")}
        << QStringList{QStringLiteral("poids"), QStringLiteral("clairance de la créatinine")};
}

void TestFacts::kidneyFactLines()
{
    QFETCH(PatientFacts, facts);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, unknown);
    const QStringList lines = factLines(facts, QLocale(QLocale::French, QLocale::France));
    const QString measures = lines.filter(QStringLiteral("Mesures")).value(0);
    for (const QString &text : shown)
        QVERIFY2(measures.contains(text), qPrintable(measures));
    const QString notGiven = lines.filter(QStringLiteral("Non renseignés")).value(0);
    for (const QString &text : unknown)
        QVERIFY2(notGiven.contains(text), qPrintable(notGiven));
    QVERIFY2(!measures.contains(QStringLiteral("clairance")) || !notGiven.contains(QStringLiteral("clairance")),
             qPrintable(lines.join(u'\n')));
}

void TestFacts::measurementOriginLines_data()
{
    QTest::addColumn<PatientFacts>("facts");
    QTest::addColumn<MeasurementOrigins>("origins");
    QTest::addColumn<QStringList>("shown");   // whole items of the "Mesures" or "Foie" line
    const QDate sampled(2027, 1, 3);
    auto typed = [](Quantity quantity, const char *unit) {
        return MeasurementOrigins{{quantity, MeasurementOrigin{QString::fromUtf8(unit), QDate(), QString()}}};
    };
    auto fromLab = [](Quantity quantity, const char *unit, const QDate &date) {
        return MeasurementOrigins{
            {quantity, MeasurementOrigin{QString::fromUtf8(unit), date, QStringLiteral("ligne du compte rendu")}}};
    };
    PatientFacts creatinine;
    creatinine.creatinine = 150;
    QTest::newRow("typed in the canonical unit: as before") << creatinine << typed(Quantity::Creatinine, "µmol/l")
        << QStringList{QStringLiteral("créatinine 150\u00a0µmol/l")};
    QTest::newRow("no origin at all") << creatinine << MeasurementOrigins()
        << QStringList{QStringLiteral("créatinine 150\u00a0µmol/l")};
    PatientFacts inMgL;
    inMgL.creatinine = 17 * 8.842;
    QTest::newRow("typed in mg/l") << inMgL << typed(Quantity::Creatinine, "mg/l")
        << QStringList{QStringLiteral("créatinine 17\u00a0mg/l (150\u00a0µmol/l)")};
    PatientFacts inMgDl;
    inMgDl.creatinine = 1.5 * 88.42;
    QTest::newRow("typed in mg/dl") << inMgDl << typed(Quantity::Creatinine, "mg/dl")
        << QStringList{QStringLiteral("créatinine 1,5\u00a0mg/dl (133\u00a0µmol/l)")};
    PatientFacts blood;
    blood.haemoglobin = 125;
    blood.platelets = 210;
    blood.haematocrit = 42;
    MeasurementOrigins bloodUnits = typed(Quantity::Haemoglobin, "g/dl");
    bloodUnits.merge(typed(Quantity::Platelets, "/mm³"));
    bloodUnits.merge(typed(Quantity::Haematocrit, "l/l"));
    QTest::newRow("blood count in the other units") << blood << bloodUnits
        << QStringList{QStringLiteral("hémoglobine 12,5\u00a0g/dl (125\u00a0g/l)"),
                       QStringLiteral("plaquettes %1\u00a0/mm³ (210\u00a0G/l)").arg(frenchNumber(210000)),
                       QStringLiteral("hématocrite 0,42\u00a0l/l (42\u00a0%)")};
    QTest::newRow("from a lab report, recent") << creatinine << fromLab(Quantity::Creatinine, "µmol/l", sampled)
        << QStringList{QStringLiteral("créatinine 150\u00a0µmol/l le 03/01/2027")};
    QTest::newRow("from a lab report, printed in mg/l") << inMgL << fromLab(Quantity::Creatinine, "mg/l", sampled)
        << QStringList{QStringLiteral("créatinine 17\u00a0mg/l (150\u00a0µmol/l) le 03/01/2027")};
    QTest::newRow("exactly three months before: not marked")
        << creatinine << fromLab(Quantity::Creatinine, "µmol/l", QDate(2026, 10, 5))
        << QStringList{QStringLiteral("créatinine 150\u00a0µmol/l le 05/10/2026")};
    QTest::newRow("more than three months before")
        << creatinine << fromLab(Quantity::Creatinine, "µmol/l", QDate(2026, 10, 4))
        << QStringList{QStringLiteral("créatinine 150\u00a0µmol/l le 04/10/2026, plus de trois mois avant l'examen")};
    QTest::newRow("after the examination") << creatinine << fromLab(Quantity::Creatinine, "µmol/l", QDate(2027, 1, 7))
        << QStringList{QStringLiteral("créatinine 150\u00a0µmol/l le 07/01/2027, après la date de l'examen")};
    QTest::newRow("a report without a date") << creatinine << fromLab(Quantity::Creatinine, "µmol/l", QDate())
        << QStringList{QStringLiteral("créatinine 150\u00a0µmol/l")};
    PatientFacts gfr;
    gfr.egfr = 90;
    QTest::newRow("eGFR from a lab report") << gfr << fromLab(Quantity::Egfr, "ml/min/1,73 m²", sampled)
        << QStringList{QStringLiteral("DFG 90\u00a0ml/min/1,73\u00a0m² (résultat du laboratoire) le 03/01/2027")};
    QTest::newRow("eGFR typed") << gfr << typed(Quantity::Egfr, "ml/min/1,73 m²")
        << QStringList{QStringLiteral("DFG 90\u00a0ml/min/1,73\u00a0m² (saisi)")};
    // A unit relative to the normal cannot be given back: the multiple of the normal, with its date.
    PatientFacts liver;
    liver.transaminases = 4;
    QTest::newRow("transaminases, relative unit") << liver << fromLab(Quantity::Asat, "UI/l", sampled)
        << QStringList{QStringLiteral("ASAT/ALAT 4\u00a0× la normale le 03/01/2027")};
}

void TestFacts::measurementOriginLines()
{
    QFETCH(PatientFacts, facts);
    QFETCH(MeasurementOrigins, origins);
    QFETCH(QStringList, shown);
    const QStringList lines = factLines(facts, origins, QDate(2027, 1, 5), QLocale(QLocale::French, QLocale::France));
    QStringList items;
    for (const QString &line : lines.filter(QRegularExpression(QStringLiteral("^(Mesures|Foie)\u00a0: "))))
        items << line.section(QStringLiteral("\u00a0: "), 1).split(QStringLiteral("\u00a0; "));
    for (const QString &text : shown)
        QVERIFY2(items.contains(text), qPrintable(items.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestFacts)
#include "tst_facts.moc"
