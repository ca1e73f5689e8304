#pragma once

#include "scores/age.h"
#include "scores/patientfacts.h"
#include "scores/scoredefinition.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace Quilbran {

// The stroke risk of atrial fibrillation: CHA2DS2-VA (ESC 2024) and CHA2DS2-VASc (Lip 2010, the
// older guidelines), their items as data, evaluated from facts that may be unknown. An unknown fact
// gives a range of totals, as the bleeding scores do; the guideline's advice and the published
// annual stroke rate are given for the totals the facts allow.

struct StrokeRiskInput
{
    Indication indication = Indication::Unknown;
    Sex sex = Sex::Unknown;
    // The age on the examination date; empty, or a status other than Known, when unknown.
    std::optional<Age::AgeRange> age;
    Fact heartFailure;     // clinical heart failure whatever the LVEF, or LVEF <= 40 %
    Fact hypertension;     // treated, or resting BP > 140/90 mmHg on repeated readings
    Fact diabetes;         // type 1 or 2, or on glucose-lowering treatment
    Fact strokeOrEmbolism; // ischaemic stroke, TIA or arterial thromboembolism
    Fact vascularDisease;  // coronary disease, peripheral arterial disease, aortic plaque

    // An age known to the year.
    static Age::AgeRange exactAge(int years);
};

// How an item is answered from the input: "oui", "non", or empty when the input does not say.
// Age items have no rule: their band of ages answers them.
using StrokeItemRule = Fact (*)(const StrokeRiskInput &input);

struct StrokeItem
{
    const char *letter;     // "C", "H", "A2"…
    const char *caption;    // as the user sees it
    int points;             // when answered "oui"
    const char *definition; // what counts as "oui", its last line the source
    StrokeItemRule rule = nullptr;
    // An age item scores from minimumAge to maximumAge years, both included (0: no upper bound).
    int minimumAge = 0;
    int maximumAge = 0;

    bool isAgeItem() const { return rule == nullptr; }
};

// What the guideline advises for a total, weakest first.
enum class StrokeAdvice { NoAnticoagulation, ConsiderAnticoagulation, AnticoagulationRecommended };

// One row of a score's advice table: from `fromTotal` on (for the sex given, or any sex) until the
// next row of the same sex.
struct StrokeAdviceRow
{
    Sex sex; // Sex::Unknown: for either sex
    int fromTotal;
    StrokeAdvice advice;
    const char *text;
};

// The published annual stroke rate at one total, without anticoagulation.
struct StrokeRate
{
    int total;
    double percentPerYear;
    char grade; // how firmly the figure was verified, 'A' to 'D'; 'D' figures are not shown
};

struct StrokeScoreDefinition
{
    const char *scoreName;   // "CHA2DS2-VA"
    const char *source;      // the item source, "ESC 2024"
    const char *adviceSource;
    const char *rateSource;  // cohort, population and outcome of the rates
    std::span<const StrokeItem> items;
    std::span<const StrokeAdviceRow> advice;
    std::span<const StrokeRate> rates;
};

const StrokeScoreDefinition &cha2ds2VaDefinition();
const StrokeScoreDefinition &cha2ds2VascDefinition();

struct StrokeScoreResult
{
    const StrokeScoreDefinition *definition = nullptr;
    Indication indication = Indication::Unknown;
    std::vector<Answer> answers; // one per item, Unanswered where the input does not decide
    int minimum = 0;             // the total with every undecided item "non"
    int maximum = 0;             // and with every undecided item "oui"
    StrokeAdvice weakestAdvice = StrokeAdvice::NoAnticoagulation;
    StrokeAdvice strongestAdvice = StrokeAdvice::NoAnticoagulation;

    bool exact() const { return minimum == maximum; }
    // The score is made for atrial fibrillation; with the indication unknown it is computed but says so.
    bool applies() const { return indication == Indication::AtrialFibrillation; }
    bool notApplicable() const { return indication != Indication::AtrialFibrillation && indication != Indication::Unknown; }
};

StrokeScoreResult evaluateStrokeScore(const StrokeScoreDefinition &definition, const StrokeRiskInput &input);
// The input of the stroke scores from the bilan's facts: a stroke counts when it was ischaemic (a
// haemorrhagic one alone is a bleeding, not an embolic event); vascular disease is a peripheral
// artery disease, a myocardial infarction at any time, coronary disease or aortic plaque.
StrokeRiskInput strokeRiskInput(const PatientFacts &facts);

// The advice the score's table gives at `total` for a patient of sex `sex` (Unknown: the rows for
// either sex).
const StrokeAdviceRow &adviceFor(const StrokeScoreDefinition &definition, int total, Sex sex);

// The text of the first row giving `advice`: the rows of one advice read alike for either sex.
const char *adviceWords(const StrokeScoreDefinition &definition, StrokeAdvice advice);

// The published rate at `total`, empty where none is shown.
std::optional<StrokeRate> rateFor(const StrokeScoreDefinition &definition, int total);

// In French for the user: the total ("3", "de 2 à 4"), the guideline's advice for the totals the
// facts allow (or, plainly, that the score does not apply to this indication), and the annual rate.
QString totalText(const StrokeScoreResult &result);
QString adviceText(const StrokeScoreResult &result);
QString rateText(const StrokeScoreResult &result);

// Why the score does not apply to `indication`; empty for atrial fibrillation.
QString notApplicableText(const StrokeScoreDefinition &definition, Indication indication);

} // namespace Quilbran
