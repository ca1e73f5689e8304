#pragma once

#include "scores/age.h"
#include "scores/patientfacts.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <vector>

namespace Quilbran {

// The dose of a direct oral anticoagulant in atrial fibrillation, checked against the criteria of
// the European summaries of product characteristics. The criteria are a table (doseRules()), each
// row with its source and how firmly it was verified; the check says what the criteria give for the
// dose prescribed, and prescribes nothing.

// Every interacting drug, in the order above.
std::span<const InteractingDrug> interactingDrugs();
// Its French name, "vérapamil".
QString drugName(InteractingDrug drug);

struct DoacDoseInput
{
    Doac molecule = Doac::Unknown;
    Measure doseMg;                   // one intake
    std::optional<int> intakesPerDay;
    std::optional<Age::AgeRange> age; // on the examination date
    Measure weight;                   // kg, actual body weight
    Measure creatinine;               // µmol/l
    Measure clearance;                // Cockcroft-Gault creatinine clearance, ml/min
    // Chronic dialysis. Left unknown, a known clearance answers it: a dialysed patient has no
    // Cockcroft-Gault clearance of 15 ml/min or more.
    Fact dialysis;
    // The drugs taken with it; empty when not asked (an empty list: none of them).
    std::optional<std::vector<InteractingDrug>> drugs;
    Fact digestiveDisease;  // gastritis, oesophagitis or gastro-oesophageal reflux
    Fact highBleedingRisk;  // an increased bleeding risk weighed by the physician
};

// What a row of the table does when its criterion holds.
enum class DoseRuleKind {
    ExcludesAtClearance, // the molecule is not to be used at this clearance (or in dialysis)
    ExcludesDrug,        // the association is contraindicated
    DiscouragesDrug,     // the association is not recommended
    Reduces,             // a reduction criterion, counted against the molecule's reductionsNeeded
    ReducesAlone,        // a reduction criterion that suffices alone
    AllowsReduction,     // the reduced dose may be chosen (it is not required)
    Caution,             // a precaution; changes no verdict
    NoReduction,         // named by the summary as no reason to reduce; changes no verdict
};

enum class DoseQuantity { Age, Weight, Creatinine, Clearance, Dialysis, Drug, DigestiveDisease, HighBleedingRisk };

// Limits on a measured quantity: from `low` to `high`, each end included or not.
struct DoseLimits
{
    double low;
    bool lowIncluded;
    double high;
    bool highIncluded;
};

struct DoseRule
{
    Doac molecule;
    DoseRuleKind kind;
    DoseQuantity quantity;
    DoseLimits limits;     // for age, weight, creatinine and clearance
    InteractingDrug drug;  // for DoseQuantity::Drug
    const char *text;      // the criterion in French, "âge ≥ 80 ans"
    const char *source;    // where in the summary it stands
    char grade;            // 'A' to 'D'; rows graded D change no verdict and are not shown
};

// A molecule's doses in atrial fibrillation and how many Reduces criteria call for the reduced one.
struct DoacRegimen
{
    Doac molecule;
    const char *name;      // "apixaban"
    const char *theName;   // with its article, "l'apixaban"
    double standardMg;
    double reducedMg;
    int intakesPerDay;
    int reductionsNeeded;
    const char *source;
    char grade;
};

std::span<const DoseRule> doseRules();
std::span<const DoacRegimen> doacRegimens();
const DoacRegimen *regimenFor(Doac molecule);

enum class DoseVerdict {
    Conform,
    ReducedWithoutCriterion,
    FullDespiteCriteria,
    ContraindicatedAtClearance,
    ContraindicatedDrug,
    DiscouragedDrug,
    NotAnAfDose,  // neither the full nor the reduced dose of atrial fibrillation
    Undetermined, // facts are missing: `missing` names them
};

// The verdict as the user reads it: "dose conforme"…
QString verdictText(DoseVerdict verdict);

struct DoseCheck
{
    DoseVerdict verdict = DoseVerdict::Undetermined;
    std::vector<const DoseRule *> deciding; // the rows whose criteria decided the verdict
    std::vector<const DoseRule *> notes;    // precautions and reductions to consider that hold
    QStringList missing;                    // for an undetermined verdict, what to fill in
    QString reason;                         // in French: what the criteria give, and why
};

DoseCheck checkDoacDose(const DoacDoseInput &input);

// The input of the dose check from the bilan's facts; the molecule only under a direct anticoagulant,
// the clearance as Facts::creatinineClearance gives it (typed, else Cockcroft-Gault).
DoacDoseInput doacDoseInput(const PatientFacts &facts);

// "2,5 mg deux fois par jour".
QString regimenText(double mg, int intakesPerDay);

} // namespace Quilbran
