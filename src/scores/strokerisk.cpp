/*
 * Scores stroke risk in atrial fibrillation when some facts may be unknown, so a result holds a
 * lowest and a highest total. strokeRiskInput() reduces the patient's facts to the score's inputs,
 * evaluateStrokeScore() runs one definition over them and reads the advice at both ends, and the
 * text functions turn that result into French sentences. Each score is a constant table of items,
 * advice rows and yearly rates, so the same code serves both scores. The result points back to its
 * definition, from which the texts take names, wording and rates.
 */
#include "scores/strokerisk.h"

#include "scores/numbertext.h"

#include <algorithm>

namespace Quilbran {

namespace {

// These readers give the plain yes/no items the same function signature, so the evaluation can
// call item.rule without knowing the field. An unknown fact is passed on empty, not turned into
// "non".
Fact heartFailure(const StrokeRiskInput &in) { return in.heartFailure; }
Fact hypertension(const StrokeRiskInput &in) { return in.hypertension; }
Fact diabetes(const StrokeRiskInput &in) { return in.diabetes; }
Fact strokeOrEmbolism(const StrokeRiskInput &in) { return in.strokeOrEmbolism; }
Fact vascularDisease(const StrokeRiskInput &in) { return in.vascularDisease; }

Fact femaleSex(const StrokeRiskInput &in)
{
    // Without this test an unknown sex would compare unequal to Female and answer "non", and the
    // highest total would miss the sex point.
    if (in.sex == Sex::Unknown)
        return Fact();
    return in.sex == Sex::Female;
}

// CHA2DS2-VA: the seven items of the 2024 ESC guideline, 0 to 8 (the two age items exclude each
// other).
constexpr StrokeItem kVaItems[] = {
    {"C", "Insuffisance cardiaque", 1,
     "Signes et symptômes d'insuffisance cardiaque quelle que soit la FEVG,\nou FEVG ≤ 40 % sans symptôme.\nESC 2024",
     heartFailure},
    {"H", "Hypertension artérielle", 1,
     "HTA traitée, ou pression de repos > 140/90 mmHg\nmesurée à plusieurs reprises.\nESC 2024", hypertension},
    {"A2", "Âge de 75 ans ou plus", 2, "75 ans ou plus : 2 points, à la place du point de 65 à 74 ans.\nESC 2024",
     nullptr, 75, 0},
    {"D", "Diabète", 1, "Diabète de type 1 ou 2, ou traitement hypoglycémiant.\nESC 2024", diabetes},
    {"S2", "AVC, AIT ou embolie artérielle", 2,
     "Antécédent d'AVC ischémique, d'accident ischémique transitoire\nou d'embolie artérielle.\nESC 2024",
     strokeOrEmbolism},
    {"V", "Maladie vasculaire", 1,
     "Coronaropathie (infarctus, angor, revascularisation, sténose),\nartériopathie des membres inférieurs "
     "ou plaque aortique.\nESC 2024",
     vascularDisease},
    {"A", "Âge de 65 à 74 ans", 1, "De 65 à 74 ans révolus.\nESC 2024", nullptr, 65, 74},
};

// CHA2DS2-VASc: the same items as Lip 2010 defined them, and the sex category.
constexpr StrokeItem kVascItems[] = {
    {"C", "Insuffisance cardiaque", 1,
     "Insuffisance cardiaque congestive\nou dysfonction ventriculaire gauche (FEVG abaissée).\nLip 2010",
     heartFailure},
    {"H", "Hypertension artérielle", 1, "Hypertension artérielle.\nLip 2010", hypertension},
    {"A2", "Âge de 75 ans ou plus", 2, "75 ans ou plus : 2 points, à la place du point de 65 à 74 ans.\nLip 2010",
     nullptr, 75, 0},
    {"D", "Diabète", 1, "Diabète.\nLip 2010", diabetes},
    {"S2", "AVC, AIT ou embolie artérielle", 2,
     "Antécédent d'AVC, d'accident ischémique transitoire\nou de thromboembolie.\nLip 2010", strokeOrEmbolism},
    {"V", "Maladie vasculaire", 1, "Antécédent d'infarctus du myocarde, artériopathie périphérique\nou plaque aortique.\nLip 2010",
     vascularDisease},
    {"A", "Âge de 65 à 74 ans", 1, "De 65 à 74 ans révolus.\nLip 2010", nullptr, 65, 74},
    {"Sc", "Sexe féminin", 1, "Sexe féminin ; seul, ce point ne classe pas\nla patiente à risque.\nLip 2010", femaleSex},
};

// ESC 2024: anticoagulation recommended from 2 (class I), to be considered at 1 (class IIa).
constexpr StrokeAdviceRow kVaAdvice[] = {
    {Sex::Unknown, 0, StrokeAdvice::NoAnticoagulation, "pas d'anticoagulation orale pour prévenir l'AVC (ESC 2024)"},
    {Sex::Unknown, 1, StrokeAdvice::ConsiderAnticoagulation, "anticoagulation orale à envisager (ESC 2024, classe IIa)"},
    {Sex::Unknown, 2, StrokeAdvice::AnticoagulationRecommended,
     "anticoagulation orale recommandée (ESC 2024, classe I)"},
};

// ESC 2020, by sex: a woman's thresholds are one point higher, her sex point alone being no risk.
constexpr StrokeAdviceRow kVascAdvice[] = {
    {Sex::Male, 0, StrokeAdvice::NoAnticoagulation, "pas d'anticoagulation orale pour prévenir l'AVC (ESC 2020)"},
    {Sex::Male, 1, StrokeAdvice::ConsiderAnticoagulation, "anticoagulation orale à envisager (ESC 2020, classe IIa)"},
    {Sex::Male, 2, StrokeAdvice::AnticoagulationRecommended,
     "anticoagulation orale recommandée (ESC 2020, classe I)"},
    {Sex::Female, 0, StrokeAdvice::NoAnticoagulation, "pas d'anticoagulation orale pour prévenir l'AVC (ESC 2020)"},
    {Sex::Female, 2, StrokeAdvice::ConsiderAnticoagulation, "anticoagulation orale à envisager (ESC 2020, classe IIa)"},
    {Sex::Female, 3, StrokeAdvice::AnticoagulationRecommended,
     "anticoagulation orale recommandée (ESC 2020, classe I)"},
};

// Ischaemic stroke per year without anticoagulation, FinACAF, by CHA2DS2-VA total.
constexpr StrokeRate kVaRates[] = {
    {0, 0.5, 'C'}, {1, 1.5, 'C'}, {2, 2.9, 'C'}, {3, 5.1, 'C'}, {4, 7.3, 'C'},
    {5, 11.2, 'C'}, {6, 15.5, 'C'}, {7, 14.7, 'C'}, {8, 19.5, 'C'},
};

// Ischaemic stroke per year, Swedish AF cohort (Friberg 2012), by CHA2DS2-VASc total. The figure at 0
// was not verified in a source: it is kept, graded D, and not shown.
constexpr StrokeRate kVascRates[] = {
    {0, 0.2, 'D'}, {1, 0.6, 'C'}, {2, 2.2, 'C'}, {3, 3.2, 'C'}, {4, 4.8, 'C'},
    {5, 7.2, 'C'}, {6, 9.7, 'C'}, {7, 11.2, 'C'}, {8, 10.8, 'C'}, {9, 12.2, 'C'},
};

// The advice rows here carry Sex::Unknown, which is what makes adviceFor() ignore the patient's
// sex for this score.
constexpr StrokeScoreDefinition kVa{
    .scoreName = "CHA2DS2-VA",
    .source = "ESC 2024",
    .adviceSource = "ESC 2024",
    .rateSource = "cohorte finlandaise FinACAF (2007–2018, 144 879 patients en fibrillation atriale "
                  "récente, sans anticoagulant), AVC ischémique à un an",
    .items = kVaItems,
    .advice = kVaAdvice,
    .rates = kVaRates,
};

// The advice rows here are split by sex. A woman's rows start at 0, 2 and 3, so her total of 1
// still falls on the row from 0.
constexpr StrokeScoreDefinition kVasc{
    .scoreName = "CHA2DS2-VASc",
    .source = "Lip 2010",
    .adviceSource = "ESC 2020",
    .rateSource = "cohorte suédoise de Friberg 2012 (182 678 patients en fibrillation atriale, analysés "
                  "surtout parmi les 90 490 jamais anticoagulés), AVC ischémique par an",
    .items = kVascItems,
    .advice = kVascAdvice,
    .rates = kVascRates,
};

// The points the age items give at `years`.
int agePoints(const StrokeScoreDefinition &definition, int years)
{
    // A maximumAge of 0 means no upper limit. With the bands 75 and over (2 points) and 65 to 74
    // (1 point), 60 years gives 0, 70 gives 1 and 80 gives 2.
    int points = 0;
    for (const StrokeItem &item : definition.items) {
        if (item.isAgeItem() && years >= item.minimumAge && (item.maximumAge == 0 || years <= item.maximumAge))
            points += item.points;
    }
    return points;
}

QString percent(double value)
{
    return riskText(value, QLocale(QLocale::French, QLocale::France)) + QStringLiteral(" %");
}

} // namespace

Age::AgeRange StrokeRiskInput::exactAge(int years)
{
    // The status must be Known: evaluateStrokeScore() ignores the two bounds otherwise. Equal
    // bounds leave a single year to test, so each age item is decided.
    Age::AgeRange range;
    range.status = Age::AgeRange::Status::Known;
    range.minimum = years;
    range.maximum = years;
    return range;
}

const StrokeScoreDefinition &cha2ds2VaDefinition()
{
    return kVa;
}

const StrokeScoreDefinition &cha2ds2VascDefinition()
{
    return kVasc;
}

// Picks the last row of the chosen sex whose fromTotal is reached, so the rows of one sex must
// ascend. In the CHA2DS2-VASc table a total of 2 gives "recommended" for a man and "to be
// considered" for a woman.
const StrokeAdviceRow &adviceFor(const StrokeScoreDefinition &definition, int total, Sex sex)
{
    // A score without rows for either sex reads a total without its sex point as a man's.
    const bool anySexRows = std::any_of(definition.advice.begin(), definition.advice.end(),
                                        [](const StrokeAdviceRow &row) { return row.sex == Sex::Unknown; });
    const Sex rows = anySexRows ? Sex::Unknown : (sex == Sex::Female ? Sex::Female : Sex::Male);
    const StrokeAdviceRow *found = nullptr;
    for (const StrokeAdviceRow &row : definition.advice) {
        if (row.sex == rows && row.fromTotal <= total)
            found = &row;
    }
    // A total below every row of that sex falls back to the table's first row, so the advice table
    // must not be empty.
    return found ? *found : definition.advice.front();
}

// Needs an exact match on the total, with no interpolation. A rate graded D counts as absent:
// CHA2DS2-VASc at 0 returns nothing although the table has a row for it.
std::optional<StrokeRate> rateFor(const StrokeScoreDefinition &definition, int total)
{
    for (const StrokeRate &rate : definition.rates) {
        if (rate.total == total && rate.grade != 'D')
            return rate;
    }
    return std::nullopt;
}

StrokeRiskInput strokeRiskInput(const PatientFacts &facts)
{
    StrokeRiskInput input;
    input.indication = facts.indication;
    input.sex = facts.sex;
    input.age = facts.age;
    input.heartFailure = facts.heartFailure;
    // Only the diagnosis from the record counts here; the last measured systolic pressure is not
    // consulted.
    input.hypertension = facts.knownHypertension;
    input.diabetes = facts.diabetes;
    // A purely haemorrhagic stroke answers false, since only an ischaemic one scores, while Both
    // answers true. An unknown history must stay empty so that it leaves the item open.
    Fact ischaemicStroke;
    if (facts.stroke != StrokeHistory::Unknown)
        ischaemicStroke = facts.stroke == StrokeHistory::Ischaemic || facts.stroke == StrokeHistory::Both;
    // One true fact is enough to decide, but "non" needs both to be false: no stroke with an
    // unknown transient attack or embolism stays undecided.
    input.strokeOrEmbolism = Facts::any({ischaemicStroke, facts.transientAttackOrEmbolism});
    input.vascularDisease = Facts::any(
        {facts.peripheralArteryDisease, facts.coronaryOrAorticDisease, facts.recentMyocardialInfarction});
    return input;
}

// Decided items move both ends of the total, undecided ones only the upper end. Age is the
// exception: its items are answered in the loop but their points are added afterwards, for the
// youngest and the oldest age.
StrokeScoreResult evaluateStrokeScore(const StrokeScoreDefinition &definition, const StrokeRiskInput &input)
{
    StrokeScoreResult result;
    // Only the address is kept, so the definition must outlive the result; the two defined here
    // have static storage.
    result.definition = &definition;
    result.indication = input.indication;

    // The youngest and the oldest the patient can be; an unknown age spans every age.
    const bool ageKnown = input.age && input.age->status == Age::AgeRange::Status::Known;
    const int youngest = ageKnown ? input.age->minimum : 0;
    const int oldest = ageKnown ? input.age->maximum : Age::kMaximumAge;

    for (const StrokeItem &item : definition.items) {
        Fact answer;
        if (item.isAgeItem()) {
            auto inBand = [&item](int years) {
                return years >= item.minimumAge && (item.maximumAge == 0 || years <= item.maximumAge);
            };
            // An age item is decided only if every possible age agrees. For 74 to 75 years both
            // age items stay undecided, yet the totals gain 1 and 2 points; adding both open items
            // to the maximum would give 3, which no single age can reach. The range must not be
            // empty, or all would stay true.
            bool some = false;
            bool all = true;
            for (int years = youngest; years <= oldest; ++years) {
                some = some || inBand(years);
                all = all && inBand(years);
            }
            answer = all ? Fact(true) : (some ? Fact() : Fact(false));
        } else {
            // Age items have a null rule, so they must never reach this call.
            answer = item.rule(input);
            if (answer == true)
                result.minimum += item.points;
            // An empty answer equals neither true nor false, so it passes this test but not the
            // one above and raises the maximum alone.
            if (answer != false)
                result.maximum += item.points;
        }
        // One answer is pushed per item, in the order of definition.items, so the two lists can be
        // read by the same index.
        result.answers.push_back(answer == true ? Answer::Yes : answer == false ? Answer::No : Answer::Unanswered);
    }
    // The age items give more points the older the patient: the fewest at the youngest age.
    result.minimum += agePoints(definition, youngest);
    result.maximum += agePoints(definition, oldest);

    // The sex point, where the score has one, is absent from the lowest total and present in the
    // highest: the advice at each end is read for the sex that total assumes.
    const Sex lowSex = input.sex == Sex::Unknown ? Sex::Male : input.sex;
    // With CHA2DS2-VASc, sex unknown and every other item at "non", the totals are 0 and 1. Read
    // as a woman's, 1 still means no anticoagulation; read as a man's it would wrongly widen the
    // advice to "to be considered".
    const Sex highSex = input.sex == Sex::Unknown ? Sex::Female : input.sex;
    result.weakestAdvice = adviceFor(definition, result.minimum, lowSex).advice;
    result.strongestAdvice = adviceFor(definition, result.maximum, highSex).advice;
    return result;
}

QString notApplicableText(const StrokeScoreDefinition &definition, Indication indication)
{
    const QString name = QString::fromUtf8(definition.scoreName);
    switch (indication) {
    case Indication::AtrialFibrillation:
        // An empty text means the score applies.
        return QString();
    case Indication::VenousThromboembolism:
        return QStringLiteral("Le score %1 ne s'applique pas : il estime le risque d'AVC de la fibrillation atriale, "
                              "pas celui d'une maladie thromboembolique veineuse.")
            .arg(name);
    case Indication::Valve:
        return QStringLiteral("Le score %1 ne s'applique pas : dans une indication valvulaire (prothèse mécanique, "
                              "rétrécissement mitral), l'anticoagulation ne se décide pas par ce score.")
            .arg(name);
    case Indication::Other:
        return QStringLiteral("Le score %1 ne s'applique pas : il n'a été établi que pour la fibrillation atriale.")
            .arg(name);
    // An unknown indication does not rule the score out: its sentence is a caution, which
    // adviceText() puts before the advice instead of replacing it.
    case Indication::Unknown:
        break;
    }
    return QStringLiteral("Indication non renseignée : le score %1 ne vaut que pour la fibrillation atriale.")
        .arg(name);
}

QString totalText(const StrokeScoreResult &result)
{
    if (result.exact())
        return QString::number(result.minimum);
    return QStringLiteral("de %1 à %2").arg(result.minimum).arg(result.maximum);
}

const char *adviceWords(const StrokeScoreDefinition &definition, StrokeAdvice advice)
{
    // The first row with this advice supplies the words, whatever its sex. That works because the
    // men's and women's rows carry the same text for the same advice; wording that differed by sex
    // would be lost here.
    for (const StrokeAdviceRow &row : definition.advice) {
        if (row.advice == advice)
            return row.text;
    }
    return "";
}

QString adviceText(const StrokeScoreResult &result)
{
    const StrokeScoreDefinition &def = *result.definition;
    if (result.notApplicable())
        return notApplicableText(def, result.indication);
    QString text;
    if (result.indication == Indication::Unknown)
        text = notApplicableText(def, Indication::Unknown) + u' ';
    const QString name = QString::fromUtf8(def.scoreName);
    const QString weak = QString::fromUtf8(adviceWords(def, result.weakestAdvice));
    // The advice is compared, not the totals: a CHA2DS2-VA total from 2 to 5 is still open but
    // gives "recommended" at both ends, so one sentence is enough.
    if (result.weakestAdvice == result.strongestAdvice)
        return text + QStringLiteral("%1 %2 : %3.").arg(name, totalText(result), weak);
    const QString strong = QString::fromUtf8(adviceWords(def, result.strongestAdvice));
    return text + QStringLiteral("%1 %2 selon les faits non renseignés : de « %3 » à « %4 ».")
                      .arg(name, totalText(result), weak, strong);
}

QString rateText(const StrokeScoreResult &result)
{
    const StrokeScoreDefinition &def = *result.definition;
    if (result.notApplicable())
        return QString();
    const QString source = QString::fromUtf8(def.rateSource);
    // These are the rates at the two end totals, not the lowest and highest rates between them: in
    // the CHA2DS2-VA table 7 has 14.7 and 6 has 15.5.
    const std::optional<StrokeRate> low = rateFor(def, result.minimum);
    const std::optional<StrokeRate> high = rateFor(def, result.maximum);
    if (result.exact()) {
        if (!low)
            return QStringLiteral("Aucun taux publié vérifié pour un score de %1.").arg(result.minimum);
        // The arg() call with several strings substitutes them in one pass, so the percent sign
        // inserted with the rate is not taken for a place marker.
        return QStringLiteral("Taux annuel publié pour un score de %1 : %2 par an sans anticoagulation (%3).")
            .arg(QString::number(result.minimum), percent(low->percentPerYear), source);
    }
    // Each end is worded on its own, since one may lack a usable rate: CHA2DS2-VASc from 0 to 2
    // reads "non vérifié à 0", then the rate at 2.
    auto one = [](const std::optional<StrokeRate> &rate, int total) {
        return rate ? QStringLiteral("%1 à %2").arg(percent(rate->percentPerYear)).arg(total)
                    : QStringLiteral("non vérifié à %1").arg(total);
    };
    return QStringLiteral("Taux annuel publié selon le score : %1, %2 par an sans anticoagulation (%3).")
        .arg(one(low, result.minimum), one(high, result.maximum), source);
}

} // namespace Quilbran
