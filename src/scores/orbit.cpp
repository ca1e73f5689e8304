#include "scores/scoredefinition.h"

#include "scores/patientfacts.h"

namespace Quilbran {

// ORBIT (O'Brien 2015): five items worth 1 or 2 points, 0 to 7, derived in patients already on an oral
// anticoagulant. Three bands: 0 to 2, 3, and 4 or more.
namespace {

// Each item answered from the patient's facts, by the definition on its row below.
using namespace Facts;

std::optional<bool> atLeast75(const PatientFacts &f)
{
    return ageAtLeast(f, 75);
}

// Haemoglobin < 130 g/l (men) or < 120 g/l (women), haematocrit < 40 % (men) or < 36 % (women), or a
// history of anaemia.
std::optional<bool> reducedHaemoglobinOrAnaemia(const PatientFacts &f)
{
    const Fact haemoglobin = belowBySex(f.haemoglobin, f.sex, 130.0, 120.0);
    const Fact haematocrit = belowBySex(f.haematocrit, f.sex, 40.0, 36.0);
    if (any({haemoglobin, haematocrit, f.knownAnaemia}) == true)
        return true;
    // One of the two measured and not low, and no anaemia known, says no.
    if (f.knownAnaemia == false && (haemoglobin == false || haematocrit == false))
        return false;
    return Fact();
}

// A digestive or intracranial bleeding, or a haemorrhagic stroke.
std::optional<bool> digestiveOrIntracranialBleeding(const PatientFacts &f)
{
    return any({bleedingOfKind(f, f.gastrointestinalBleeding), bleedingOfKind(f, f.intracranialBleeding),
                haemorrhagicStroke(f)});
}

// eGFR < 60 ml/min/1.73 m² (a patient on chronic dialysis has it).
std::optional<bool> reducedKidneyFunction(const PatientFacts &f)
{
    return onDialysis(f) == true ? Fact(true) : below(egfr(f), 60.0);
}

std::optional<bool> antiplateletDrug(const PatientFacts &f)
{
    return antiplatelet(f);
}


constexpr RiskItem kItems[] = {
    {.caption = "Âge de 75 ans ou plus",
     .points = 1,
     .field = 1,
     .start = Answer::No,
     .rule = atLeast75,
     .minimumAge = 75,
     .definition = "Âge de 75 ans ou plus.\nO'Brien 2015"},
    {.caption = "Hémoglobine ou hématocrite bas, ou anémie",
     .points = 2,
     .field = 2,
     .start = Answer::No,
     .rule = reducedHaemoglobinOrAnaemia,
     .definition = "Hémoglobine < 130 g/l chez l'homme, < 120 g/l chez la femme,\n"
                   "ou hématocrite < 40 % chez l'homme, < 36 % chez la femme,\n"
                   "ou antécédent d'anémie.\nO'Brien 2015"},
    {.caption = "Antécédent hémorragique digestif ou cérébral",
     .points = 2,
     .field = 3,
     .start = Answer::No,
     .rule = digestiveOrIntracranialBleeding,
     .definition = "Antécédent d'hémorragie digestive, d'hémorragie intracrânienne\n"
                   "ou d'accident vasculaire cérébral hémorragique.\nO'Brien 2015",
     .criterion = "Antécédent d'hémorragie digestive ou intracrânienne, ou d'AVC hémorragique"},
    {.caption = "Insuffisance rénale (DFG inférieur à 60)",
     .points = 1,
     .field = 4,
     .start = Answer::No,
     .rule = reducedKidneyFunction,
     .definition = "Débit de filtration glomérulaire estimé < 60 ml/min/1,73 m².\nO'Brien 2015",
     .criterion = "Insuffisance rénale (DFG < 60 ml/min/1,73 m²)"},
    {.caption = "Traitement antiagrégant plaquettaire",
     .points = 1,
     .field = 5,
     .start = Answer::No,
     .rule = antiplateletDrug,
     .definition = "Antiagrégant plaquettaire (aspirine, clopidogrel…)\npris avec l'anticoagulant.\nO'Brien 2015"},
};

constexpr BandRow kBands[] = {
    {0, Band::Low, 2.4},
    {3, Band::Mid, 4.7},
    {4, Band::High, 8.1},
};

constexpr ScoreDefinition kDefinition{
    .scoreName = "ORBIT",
    .chartLabel = "ORBIT",
    .fieldPrefix = "OrbitItem",
    .totalName = "OrbitTotal",
    .divisor = 1,
    .riskUnit = "hémorragies majeures pour 100 patients-années",
    .source = "O'Brien 2015",
    .population = "FA sous anticoagulant oral (ORBIT-AF)\u00a0; hémorragie majeure",
    .items = kItems,
    .bands = kBands,
};

} // namespace

const ScoreDefinition &orbitDefinition()
{
    return kDefinition;
}

} // namespace Quilbran
