/*
 * Runs table-driven Qt tests over the stroke-score functions, from the patient's facts to the
 * French sentences shown for them. A short description becomes a StrokeRiskInput through
 * patient(), evaluateStrokeScore() turns that into a range of totals, and adviceText(), rateText()
 * and totalText() turn the range into text that is compared literally or by its start.
 * advicePerTotal(), itemsNameTheirSource() and inputFromFacts() skip that path and check the
 * advice rows, the definitions and the conversion from PatientFacts directly. The tests share no
 * state: each row builds its own patient, so rows can be added or reordered freely.
 */
#include "scores/strokerisk.h"

#include <QTest>

using namespace Quilbran;

// CHA2DS2-VA and CHA2DS2-VASc from a patient described in a few words: each item, the age and sex
// boundaries, unknown facts giving a range, the guideline's advice per total, the published rates
// and the indications the scores do not apply to.
class TestStrokeRisk : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
    // first to fill its table. A renamed test must therefore keep the two names in step, or its
    // QFETCH calls find no data.
    void totals_data();
    void totals();
    void advicePerTotal_data();
    void advicePerTotal();
    void adviceOverARange_data();
    void adviceOverARange();
    void indication_data();
    void indication();
    void rates_data();
    void rates();
    void itemsNameTheirSource();
    void inputFromFacts_data();
    void inputFromFacts();
};

namespace {

// Three-state reading: "?" gives an empty Fact, "no" a known false, and any other value a known
// true. The "yes" that patient() supplies for a bare word takes that last path.
Fact word(const QString &value)
{
    if (value == QLatin1String("?"))
        return Fact();
    return value != QLatin1String("no");
}

// An AF patient aged 60, male, with no item: then the words of `description` change it. "C", "H",
// "D", "S2", "V" set an item ("C=?" makes it unknown, "C=no" clears it), "age=75", "age=74-75"
// (birthday unknown), "age=?", "sex=F", "sex=?", "ind=VTE|valve|other|?".
StrokeRiskInput patient(const QString &description)
{
    // Everything starts out known, so a description without "?" or an age range gives a single
    // total. A row then names just what differs from this patient, whose total is 0 in both
    // scores.
    StrokeRiskInput in;
    in.indication = Indication::AtrialFibrillation;
    in.sex = Sex::Male;
    in.age = StrokeRiskInput::exactAge(60);
    // A known "no", not an empty Fact: an unknown item would widen the range of the totals in
    // every row that does not mention it.
    for (Fact *f : {&in.heartFailure, &in.hypertension, &in.diabetes, &in.strokeOrEmbolism, &in.vascularDisease})
        *f = false;
    // Words apply from left to right, so a later word overrides an earlier one with the same key.
    // Empty parts are skipped, which makes repeated spaces and an empty description harmless; an
    // empty token would otherwise end in qFatal below.
    for (const QString &token : description.split(u' ', Qt::SkipEmptyParts)) {
        const QString key = token.section(u'=', 0, 0);
        // A bare word such as "H" has no "=", so section() returns it whole as the key and the
        // value becomes "yes". "H=?" gives key "H" and value "?".
        const QString value = token.contains(u'=') ? token.section(u'=', 1) : QStringLiteral("yes");
        if (key == QLatin1String("C"))
            in.heartFailure = word(value);
        else if (key == QLatin1String("H"))
            in.hypertension = word(value);
        else if (key == QLatin1String("D"))
            in.diabetes = word(value);
        else if (key == QLatin1String("S2"))
            in.strokeOrEmbolism = word(value);
        else if (key == QLatin1String("V"))
            in.vascularDisease = word(value);
        else if (key == QLatin1String("age")) {
            if (value == QLatin1String("?")) {
                // An empty age means nothing is known about it, unlike a range, which still limits
                // the possible ages.
                in.age.reset();
            } else {
                in.age = StrokeRiskInput::exactAge(value.section(u'-', 0, 0).toInt());
                // Section -1 is the last part, so "74-75" gives a maximum of 75, while "75" has no
                // dash and gives 75 for both ends.
                in.age->maximum = value.section(u'-', -1).toInt();
                // Set after the maximum, because it depends on what exact() says of the finished
                // range: true for "74-75", false for "75".
                in.age->dayUnknown = !in.age->exact();
            }
        } else if (key == QLatin1String("sex"))
            in.sex = value == QLatin1String("F") ? Sex::Female : value == QLatin1String("M") ? Sex::Male : Sex::Unknown;
        else if (key == QLatin1String("ind"))
            in.indication = value == QLatin1String("VTE")     ? Indication::VenousThromboembolism
                            : value == QLatin1String("valve") ? Indication::Valve
                            : value == QLatin1String("other") ? Indication::Other
                                                              : Indication::Unknown;
        else
            qFatal("unknown word %s", qPrintable(token));
    }
    return in;
}

// Any name but "VA" selects CHA2DS2-VASc, so the scoreName column needs exactly "VA" for the first
// score.
const StrokeScoreDefinition &score(const QString &name)
{
    return name == QLatin1String("VA") ? cha2ds2VaDefinition() : cha2ds2VascDefinition();
}

} // namespace

void TestStrokeRisk::totals_data()
{
    // The values streamed into a row must follow the order and the types of these columns, and
    // QFETCH in the test must use the same names and types.
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("vaMin");
    QTest::addColumn<int>("vaMax");
    QTest::addColumn<int>("vascMin");
    QTest::addColumn<int>("vascMax");

    QTest::newRow("no item") << "" << 0 << 0 << 0 << 0;
    QTest::newRow("heart failure") << "C" << 1 << 1 << 1 << 1;
    QTest::newRow("hypertension") << "H" << 1 << 1 << 1 << 1;
    QTest::newRow("diabetes") << "D" << 1 << 1 << 1 << 1;
    QTest::newRow("stroke, TIA, embolism") << "S2" << 2 << 2 << 2 << 2;
    QTest::newRow("vascular disease") << "V" << 1 << 1 << 1 << 1;
    QTest::newRow("age 64") << "age=64" << 0 << 0 << 0 << 0;
    QTest::newRow("age 65") << "age=65" << 1 << 1 << 1 << 1;
    QTest::newRow("age 74") << "age=74" << 1 << 1 << 1 << 1;
    QTest::newRow("age 75: 2, not 3") << "age=75" << 2 << 2 << 2 << 2;
    QTest::newRow("age 95") << "age=95" << 2 << 2 << 2 << 2;
    QTest::newRow("woman: no point in VA") << "sex=F" << 0 << 0 << 1 << 1;
    QTest::newRow("woman aged 64") << "sex=F age=64" << 0 << 0 << 1 << 1;
    QTest::newRow("woman aged 65") << "sex=F age=65" << 1 << 1 << 2 << 2;
    QTest::newRow("woman aged 74") << "sex=F age=74" << 1 << 1 << 2 << 2;
    QTest::newRow("woman aged 75") << "sex=F age=75" << 2 << 2 << 3 << 3;
    // 1 + 1 + 1 + 2 + 1 for the five named items and 2 for the age make 8. The woman in the next
    // row gains her one point in CHA2DS2-VASc alone.
    QTest::newRow("every item, man") << "C H D S2 V age=80" << 8 << 8 << 8 << 8;
    QTest::newRow("every item, woman") << "C H D S2 V age=80 sex=F" << 8 << 8 << 9 << 9;
    // Unknown facts: the total spans every answer they could take.
    QTest::newRow("hypertension unknown") << "H=?" << 0 << 1 << 0 << 1;
    // Diabetes gives a certain point and the stroke item is worth two, so the ends are 1 and 3; no
    // answer gives 2.
    QTest::newRow("stroke unknown") << "D S2=?" << 1 << 3 << 1 << 3;
    QTest::newRow("sex unknown") << "sex=? age=70" << 1 << 1 << 1 << 2;
    // The upper end is 2, not 3: the point for 65 to 74 and the two points for 75 and over cannot
    // both count for one patient.
    QTest::newRow("age unknown") << "age=?" << 0 << 2 << 0 << 2;
    QTest::newRow("age 64 or 65") << "age=64-65" << 0 << 1 << 0 << 1;
    QTest::newRow("age 74 or 75: never 0") << "age=74-75" << 1 << 2 << 1 << 2;
    // Both possible ages fall between 65 and 74, so the missing birthday does not widen the total.
    QTest::newRow("age 70 or 71: decided") << "age=70-71" << 1 << 1 << 1 << 1;
    // The upper ends match the "every item" rows, which shows that a range counts the higher age
    // item alone and not the sum of both.
    QTest::newRow("everything unknown") << "C=? H=? D=? S2=? V=? age=? sex=?" << 0 << 8 << 0 << 9;
}

void TestStrokeRisk::totals()
{
    QFETCH(QString, description);
    QFETCH(int, vaMin);
    QFETCH(int, vaMax);
    QFETCH(int, vascMin);
    QFETCH(int, vascMax);
    const StrokeRiskInput in = patient(description);
    const StrokeScoreResult va = evaluateStrokeScore(cha2ds2VaDefinition(), in);
    const StrokeScoreResult vasc = evaluateStrokeScore(cha2ds2VascDefinition(), in);
    QCOMPARE(va.minimum, vaMin);
    QCOMPARE(va.maximum, vaMax);
    QCOMPARE(vasc.minimum, vascMin);
    QCOMPARE(vasc.maximum, vascMax);
    // One answer per item, in the same order. The loop below uses one index for both lists, and
    // QCOMPARE leaves the function on a mismatch, so it never runs past the shorter one.
    QCOMPARE(va.answers.size(), cha2ds2VaDefinition().items.size());
    QCOMPARE(vasc.answers.size(), cha2ds2VascDefinition().items.size());
    // Each answer agrees with the points: with the age known, the "oui" items make the lowest total
    // (ages straddling 75 leave both age items open, yet give at least 1).
    if (in.age && in.age->exact()) {
        int yes = 0;
        for (std::size_t i = 0; i < vasc.answers.size(); ++i) {
            if (vasc.answers[i] == Answer::Yes)
                yes += cha2ds2VascDefinition().items[i].points;
        }
        QCOMPARE(yes, vascMin);
    }
    // A decided total prints as a bare number, such as "2", and a range as "de 1 à 2".
    QCOMPARE(totalText(va), vaMin == vaMax ? QString::number(vaMin) : QStringLiteral("de %1 à %2").arg(vaMin).arg(vaMax));
}

void TestStrokeRisk::advicePerTotal_data()
{
    QTest::addColumn<QString>("scoreName");
    QTest::addColumn<int>("sex");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("advice");
    // Enum values pass through the table as plain ints and are cast back in advicePerTotal().
    constexpr int none = int(StrokeAdvice::NoAnticoagulation);
    constexpr int consider = int(StrokeAdvice::ConsiderAnticoagulation);
    constexpr int recommended = int(StrokeAdvice::AnticoagulationRecommended);
    const int male = int(Sex::Male);
    const int female = int(Sex::Female);

    // ESC 2024, the same for either sex.
    for (int total = 0; total <= 8; ++total) {
        // 0 gives none, 1 gives consider, and 2 to 8 give recommended; the loop makes 18 rows, one
        // per total and sex.
        const int expected = total == 0 ? none : total == 1 ? consider : recommended;
        QTest::addRow("VA %d, man", total) << "VA" << male << total << expected;
        QTest::addRow("VA %d, woman", total) << "VA" << female << total << expected;
    }
    // ESC 2020 for CHA2DS2-VASc: a woman's thresholds one point higher.
    QTest::newRow("VASc 0, man") << "VASc" << male << 0 << none;
    QTest::newRow("VASc 1, man") << "VASc" << male << 1 << consider;
    QTest::newRow("VASc 2, man") << "VASc" << male << 2 << recommended;
    QTest::newRow("VASc 8, man") << "VASc" << male << 8 << recommended;
    QTest::newRow("VASc 1, woman: sex alone") << "VASc" << female << 1 << none;
    QTest::newRow("VASc 2, woman") << "VASc" << female << 2 << consider;
    QTest::newRow("VASc 3, woman") << "VASc" << female << 3 << recommended;
    QTest::newRow("VASc 9, woman") << "VASc" << female << 9 << recommended;
}

void TestStrokeRisk::advicePerTotal()
{
    QFETCH(QString, scoreName);
    QFETCH(int, sex);
    QFETCH(int, total);
    QFETCH(int, advice);
    const StrokeAdviceRow &row = adviceFor(score(scoreName), total, Sex(sex));
    QCOMPARE(int(row.advice), advice);
    const QString text = QString::fromUtf8(row.text);
    // Indexed by the advice value, so the strings must stand in the numeric order of StrokeAdvice:
    // none, consider, recommended. Reordering the enum means reordering this list.
    const char *expected[] = {"pas d'anticoagulation orale", "anticoagulation orale à envisager",
                              "anticoagulation orale recommandée"};
    QVERIFY2(text.startsWith(QString::fromUtf8(expected[advice])), qPrintable(text));
    QVERIFY(text.contains(QString::fromUtf8(score(scoreName).adviceSource)));
}

void TestStrokeRisk::adviceOverARange_data()
{
    QTest::addColumn<QString>("scoreName");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("expected");

    // Hypertension 1 and age 70 another 1 make 2. These rows compare the whole sentence, so a
    // change in wording, spacing or punctuation fails them.
    QTest::newRow("VA exact") << "VA" << "H age=70"
                              << "CHA2DS2-VA 2 : anticoagulation orale recommandée (ESC 2024, classe I).";
    // The age gives 1 and the unknown hypertension 0 or 1. The two ends fall under different
    // advice, so both are quoted; where they agree, as in the next rows, the advice appears once.
    // The literals join into one description with two spaces.
    QTest::newRow("VA from 1 to 2")
        << "VA" << "H=?" "  age=70"
        << "CHA2DS2-VA de 1 à 2 selon les faits non renseignés : de « anticoagulation orale à envisager (ESC 2024, "
           "classe IIa) » à « anticoagulation orale recommandée (ESC 2024, classe I) ».";
    // A woman's sex point raises the total and the thresholds alike: with the sex unknown, one
    // other point reads "à envisager" at either end.
    QTest::newRow("VASc, sex unknown, one point")
        << "VASc" << "sex=? H"
        << "CHA2DS2-VASc de 1 à 2 : anticoagulation orale à envisager (ESC 2020, classe IIa).";
    // A man would have 0 and a woman 1, and each total means no anticoagulation for that sex.
    // Reading 1 against a man's thresholds would wrongly give "à envisager".
    QTest::newRow("VASc, sex unknown, no point")
        << "VASc" << "sex=?" << "CHA2DS2-VASc de 0 à 1 : pas d'anticoagulation orale pour prévenir l'AVC (ESC 2020).";
    QTest::newRow("VASc woman with sex alone")
        << "VASc" << "sex=F" << "CHA2DS2-VASc 1 : pas d'anticoagulation orale pour prévenir l'AVC (ESC 2020).";
}

void TestStrokeRisk::adviceOverARange()
{
    QFETCH(QString, scoreName);
    QFETCH(QString, description);
    QFETCH(QString, expected);
    QCOMPARE(adviceText(evaluateStrokeScore(score(scoreName), patient(description))), expected);
}

void TestStrokeRisk::indication_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("applies");
    QTest::addColumn<QString>("adviceStart");

    QTest::newRow("atrial fibrillation") << "H age=70" << true << "CHA2DS2-VA 2 : ";
    QTest::newRow("venous thromboembolism") << "ind=VTE H age=70" << false
                                            << "Le score CHA2DS2-VA ne s'applique pas : il estime le risque d'AVC "
                                               "de la fibrillation atriale, pas celui d'une maladie";
    QTest::newRow("valve") << "ind=valve" << false << "Le score CHA2DS2-VA ne s'applique pas : dans une indication valvulaire";
    QTest::newRow("other") << "ind=other" << false << "Le score CHA2DS2-VA ne s'applique pas : il n'a été établi";
    // The unknown indication is a third case: applies() is false, yet the warning is followed by
    // the total and its advice.
    QTest::newRow("unknown") << "ind=? H age=70" << false
                             << "Indication non renseignée : le score CHA2DS2-VA ne vaut que pour la fibrillation "
                                "atriale. CHA2DS2-VA 2 : ";
}

void TestStrokeRisk::indication()
{
    QFETCH(QString, description);
    QFETCH(bool, applies);
    QFETCH(QString, adviceStart);
    const StrokeScoreResult result = evaluateStrokeScore(cha2ds2VaDefinition(), patient(description));
    QCOMPARE(result.applies(), applies);
    const QString advice = adviceText(result);
    QVERIFY2(advice.startsWith(adviceStart), qPrintable(advice));
    // Where the score does not apply, no advice and no rate are given for its total.
    if (result.notApplicable()) {
        QVERIFY(!advice.contains(QLatin1String("anticoagulation orale")));
        QVERIFY(rateText(result).isEmpty());
    } else {
        QVERIFY(!rateText(result).isEmpty());
    }
}

void TestStrokeRisk::rates_data()
{
    QTest::addColumn<QString>("scoreName");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("expected");

    // The expected texts are beginnings of the sentence; what follows, such as the source, is
    // checked separately in rates().
    QTest::newRow("VA 0") << "VA" << "" << "Taux annuel publié pour un score de 0 : 0,5 % par an sans anticoagulation";
    QTest::newRow("VA 3") << "VA" << "H D age=70" << "Taux annuel publié pour un score de 3 : 5,1 % par an";
    QTest::newRow("VA 8") << "VA" << "C H D S2 V age=80" << "Taux annuel publié pour un score de 8 : 19,5 % par an";
    // Age 70 gives 1 and the unknown stroke 0 or 2, so the rates quoted are those at 1 and at 3.
    // The decimal commas make it read as "1,5 %" at 1, then "5,1 %" at 3.
    QTest::newRow("VA range") << "VA" << "S2=? age=70"
                              << "Taux annuel publié selon le score : 1,5 % à 1, 5,1 % à 3 par an";
    QTest::newRow("VASc 2") << "VASc" << "sex=F age=70" << "Taux annuel publié pour un score de 2 : 2,2 % par an";
    QTest::newRow("VASc 9") << "VASc" << "C H D S2 V age=80 sex=F" << "Taux annuel publié pour un score de 9 : 12,2 % par an";
    // The Swedish figure at 0 was never read in its source: it is not shown.
    QTest::newRow("VASc 0 unverified") << "VASc" << "" << "Aucun taux publié vérifié pour un score de 0.";
    // A missing rate at one end does not suppress the other: 0 is reported as unverified and 1
    // keeps its figure.
    QTest::newRow("VASc range from 0") << "VASc" << "sex=?" << "Taux annuel publié selon le score : non vérifié à 0, 0,6 % à 1";
}

void TestStrokeRisk::rates()
{
    QFETCH(QString, scoreName);
    QFETCH(QString, description);
    QFETCH(QString, expected);
    const QString text = rateText(evaluateStrokeScore(score(scoreName), patient(description)));
    QVERIFY2(text.startsWith(expected), qPrintable(text));
    // The source is required wherever a percentage appears; the sentence for an unverified score
    // quotes none and needs no source.
    if (text.contains(QLatin1String("%")))
        QVERIFY2(text.contains(QString::fromUtf8(score(scoreName).rateSource)), qPrintable(text));
}

// Every item says what counts and where it comes from, in two to four short lines; the ages of the
// age items do not overlap.
void TestStrokeRisk::itemsNameTheirSource()
{
    for (const StrokeScoreDefinition *def : {&cha2ds2VaDefinition(), &cha2ds2VascDefinition()}) {
        for (const StrokeItem &item : def->items) {
            const QStringList lines = QString::fromUtf8(item.definition).split(u'\n');
            QVERIFY2(lines.size() >= 2 && lines.size() <= 4, item.caption);
            // The last line must equal the definition's source exactly, so a trailing newline in
            // the item's text would fail here by leaving an empty last line.
            QCOMPARE(lines.last(), QString::fromUtf8(def->source));
            for (const QString &line : lines)
                QVERIFY2(line.size() <= 80, qPrintable(line));
        }
        // Tries every age up to and including the maximum, so an overlap of a single year is
        // caught.
        for (int years = 0; years <= Age::kMaximumAge; ++years) {
            int ageItems = 0;
            // Both bounds are inclusive and a maximumAge of 0 means no upper limit. At 75, an item
            // ending at 74 no longer matches and one starting at 75 does, which makes one.
            for (const StrokeItem &item : def->items)
                ageItems += item.isAgeItem() && years >= item.minimumAge && (item.maximumAge == 0 || years <= item.maximumAge);
            QVERIFY(ageItems <= 1);
        }
    }
}

// The bilan's facts as the stroke scores read them: only an ischaemic stroke or an embolic event is
// "AVC/AIT/embolie"; any of the vascular diseases is "maladie vasculaire".
void TestStrokeRisk::inputFromFacts_data()
{
    // The first four columns are the facts put in, the last two the expected items; all but the
    // first use the -1, 0, 1 code.
    QTest::addColumn<int>("stroke");
    QTest::addColumn<int>("attack");        // -1 unknown, 0 no, 1 yes
    QTest::addColumn<int>("arteries");      // peripheral artery disease
    QTest::addColumn<int>("coronary");      // coronary or aortic disease
    QTest::addColumn<int>("strokeOrEmbolism");
    QTest::addColumn<int>("vascularDisease");
    using S = StrokeHistory;
    QTest::newRow("nothing known") << int(S::Unknown) << -1 << -1 << -1 << -1 << -1;
    QTest::newRow("ischaemic stroke") << int(S::Ischaemic) << -1 << -1 << -1 << 1 << -1;
    QTest::newRow("both kinds") << int(S::Both) << 0 << -1 << -1 << 1 << -1;
    // A haemorrhagic stroke does not count, so the answer rests on the attack: "no" gives 0 here,
    // and an unknown attack leaves the item unknown in the next row.
    QTest::newRow("haemorrhagic alone, no attack") << int(S::Haemorrhagic) << 0 << -1 << -1 << 0 << -1;
    QTest::newRow("haemorrhagic, attack unknown") << int(S::Haemorrhagic) << -1 << -1 << -1 << -1 << -1;
    QTest::newRow("no stroke, an attack") << int(S::None) << 1 << -1 << -1 << 1 << -1;
    QTest::newRow("no stroke, no attack") << int(S::None) << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("peripheral arteries") << int(S::Unknown) << -1 << 1 << -1 << -1 << 1;
    // One known disease is enough for a yes, even with the arteries known to be clear and the
    // infarction unknown.
    QTest::newRow("coronary disease") << int(S::Unknown) << -1 << 0 << 1 << -1 << 1;
}

void TestStrokeRisk::inputFromFacts()
{
    QFETCH(int, stroke);
    QFETCH(int, attack);
    QFETCH(int, arteries);
    QFETCH(int, coronary);
    QFETCH(int, strokeOrEmbolism);
    QFETCH(int, vascularDisease);
    // Keeps unknown apart from a known no: -1 gives an empty Fact, 0 gives Fact(false), and the
    // comparisons below tell them apart.
    const auto fact = [](int value) { return value < 0 ? Fact() : Fact(value == 1); };
    PatientFacts facts;
    facts.stroke = StrokeHistory(stroke);
    facts.transientAttackOrEmbolism = fact(attack);
    facts.peripheralArteryDisease = fact(arteries);
    facts.coronaryOrAorticDisease = fact(coronary);
    // The infarction has no column of its own. It is a known no just where the other two vascular
    // facts are, so that the row expecting "no" has all three denied; elsewhere it stays unknown.
    facts.recentMyocardialInfarction = arteries == 0 && coronary == 0 ? Fact(false) : Fact();
    facts.indication = Indication::AtrialFibrillation;
    const StrokeRiskInput input = strokeRiskInput(facts);
    QCOMPARE(input.strokeOrEmbolism, fact(strokeOrEmbolism));
    QCOMPARE(input.vascularDisease, fact(vascularDisease));
    QCOMPARE(input.indication, Indication::AtrialFibrillation);
}

// Supplies main() with a core application and no GUI, so the test runs without a display. The moc
// include after it is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestStrokeRisk)
#include "tst_strokerisk.moc"
