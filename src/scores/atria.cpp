#include "scores/scoredefinition.h"

#include "scores/patientfacts.h"

namespace Quilbran {

// ATRIA (Fang 2011): five items worth 1 to 3 points, 0 to 10, derived in patients on warfarin. Three
// bands: 0 to 3, 4, and 5 or more.
namespace {

// Each item answered from the patient's facts, by the definition on its row below.
using namespace Facts;

// Haemoglobin < 130 g/l (men), < 120 g/l (women).
std::optional<bool> anaemiaBySex(const PatientFacts &f)
{
    return belowBySex(f.haemoglobin, f.sex, 130.0, 120.0);
}

// eGFR < 30 ml/min/1.73 m², or dialysis.
std::optional<bool> severeKidneyDiseaseOrDialysis(const PatientFacts &f)
{
    return any({below(egfr(f), 30.0), onDialysis(f)});
}

std::optional<bool> atLeast75(const PatientFacts &f)
{
    return ageAtLeast(f, 75);
}

// Any previous haemorrhage, a haemorrhagic stroke included.
std::optional<bool> anyPreviousBleeding(const PatientFacts &f)
{
    return any({anyBleeding(f), haemorrhagicStroke(f)});
}

std::optional<bool> diagnosedHypertension(const PatientFacts &f)
{
    return f.knownHypertension;
}


constexpr RiskItem kItems[] = {
    {.caption = "Anémie",
     .points = 3,
     .field = 1,
     .start = Answer::No,
     .rule = anaemiaBySex,
     .definition = "Hémoglobine < 130 g/l chez l'homme, < 120 g/l chez la femme.\nFang 2011",
     .criterion = "Anémie (Hb < 130 g/l chez l'homme, < 120 g/l chez la femme)"},
    {.caption = "Insuffisance rénale sévère ou dialyse",
     .points = 3,
     .field = 2,
     .start = Answer::No,
     .rule = severeKidneyDiseaseOrDialysis,
     .definition = "Débit de filtration glomérulaire estimé < 30 ml/min/1,73 m²,\nou patient dialysé.\nFang 2011",
     .criterion = "Insuffisance rénale sévère (DFG < 30 ml/min/1,73 m²) ou dialyse"},
    {.caption = "Âge de 75 ans ou plus",
     .points = 2,
     .field = 3,
     .start = Answer::No,
     .rule = atLeast75,
     .minimumAge = 75,
     .definition = "Âge de 75 ans ou plus.\nFang 2011"},
    {.caption = "Antécédent d'hémorragie",
     .points = 1,
     .field = 4,
     .start = Answer::No,
     .rule = anyPreviousBleeding,
     .definition = "Tout antécédent d'hémorragie, quel qu'en soit le siège.\nFang 2011"},
    {.caption = "Hypertension artérielle connue",
     .points = 1,
     .field = 5,
     .start = Answer::No,
     .rule = diagnosedHypertension,
     .definition = "Hypertension artérielle diagnostiquée, équilibrée ou non.\nFang 2011"},
};

constexpr BandRow kBands[] = {
    {0, Band::Low, 0.76},
    {4, Band::Mid, 2.62},
    {5, Band::High, 5.76},
};

constexpr ScoreDefinition kDefinition{
    .scoreName = "ATRIA",
    .chartLabel = "ATRIA",
    .fieldPrefix = "AtriaItem",
    .totalName = "AtriaTotal",
    .divisor = 1,
    .riskUnit = "% d'hémorragies majeures par an",
    .source = "Fang 2011",
    .population = "FA sous warfarine (cohorte ATRIA)\u00a0; hémorragie majeure",
    .items = kItems,
    .bands = kBands,
};

} // namespace

const ScoreDefinition &atriaDefinition()
{
    return kDefinition;
}

} // namespace Quilbran
