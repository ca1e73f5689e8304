#include "scores/scoredefinition.h"

#include "scores/patientfacts.h"

namespace Quilbran {

// HEMORR2HAGES: eleven items, "Antécédents hémorragiques" worth two points; "Facteurs génétiques "
// starts unanswered.
namespace {

// Each item answered from the patient's facts, by the definition on its row below.
using namespace Facts;

// Liver: cirrhosis, AST or ALT >= 2 × normal, albumin < 36 g/l. Kidney: creatinine clearance
// (Cockcroft-Gault, never the eGFR) < 30 ml/min; a patient on chronic dialysis has it. One point at most.
std::optional<bool> hepaticOrRenalDisease(const PatientFacts &f)
{
    const Fact biology = any({atLeast(f.transaminases, 2.0), below(f.albumin, 36.0)});
    const Fact hepatic = [&]() -> Fact {
        switch (f.liver) {
        case LiverDisease::Cirrhosis: return true;
        // No liver disease: only a measured derangement says otherwise.
        case LiverDisease::None: return biology == true;
        case LiverDisease::Chronic: return biology;
        case LiverDisease::Unknown: break;
        }
        return biology == true ? Fact(true) : Fact();
    }();
    const Fact renal = onDialysis(f) == true ? Fact(true) : below(creatinineClearance(f), 30.0);
    return any({hepatic, renal});
}

// Ethanol abuse: an alcohol use disorder, not an amount drunk.
std::optional<bool> alcoholAbuse(const PatientFacts &f)
{
    return f.alcoholAbuse;
}

std::optional<bool> metastaticCancer(const PatientFacts &f)
{
    return f.metastaticCancer;
}

std::optional<bool> olderThan75(const PatientFacts &f)
{
    return ageAtLeast(f, 76);
}

// Platelets < 75 G/l, or reduced platelet function: regular aspirin or antiplatelet, an NSAID, a
// blood disorder.
std::optional<bool> reducedPlateletCountOrFunction(const PatientFacts &f)
{
    return any({below(f.platelets, 75.0), f.aspirin, f.otherAntiplatelet, f.nsaid, f.bleedingDiathesis});
}

// A previous bleeding that needed a hospital admission.
std::optional<bool> previousBleeding(const PatientFacts &f)
{
    return bleedingOfKind(f, f.majorBleeding);
}

// The last systolic pressure > 160 mmHg.
std::optional<bool> uncontrolledHypertension(const PatientFacts &f)
{
    return above(f.systolicPressure, 160.0);
}

// The last haematocrit < 30 % or haemoglobin < 100 g/l.
std::optional<bool> anaemiaBelow30Or100(const PatientFacts &f)
{
    const Fact low = any({below(f.haematocrit, 30.0), below(f.haemoglobin, 100.0)});
    if (low == true)
        return true;
    // One of the two measured and not low says no.
    if (below(f.haematocrit, 30.0) == false || below(f.haemoglobin, 100.0) == false)
        return false;
    return Fact();
}

std::optional<bool> geneticFactors(const PatientFacts &f)
{
    return f.cyp2c9Variant;
}

std::optional<bool> fallRisk(const PatientFacts &f)
{
    return f.fallRisk;
}

std::optional<bool> stroke(const PatientFacts &f)
{
    return anyStroke(f);
}


constexpr RiskItem kItems[] = {
    {.caption = "Dysfonction hépatique ou rénale",
     .points = 1,
     .field = 1,
     .start = Answer::No,
     .rule = hepaticOrRenalDisease,
     .definition = "Hépatopathie (cirrhose, ASAT ou ALAT ≥ 2 × la normale, albumine < 36 g/l)\nou clairance de la créatinine < 30 ml/min ; 1 point au plus.\nGage 2006"},
    {.caption = "Prise de boissons alcoolisées ",
     .points = 1,
     .field = 2,
     .start = Answer::Yes,
     .rule = alcoholAbuse,
     .definition = "Abus d'alcool : alcoolisme, hospitalisation récente liée à l'alcool\nou hépatopathie alcoolique active.\nGage 2006",
     .criterion = "Abus d'alcool"},
    {.caption = "Cancer métastatique récent",
     .points = 1,
     .field = 3,
     .start = Answer::No,
     .rule = metastaticCancer,
     .definition = "Cancer métastatique récent, selon la définition des auteurs ;\nun cancer non métastatique, ou ancien, ne compte pas.\nGage 2006"},
    {.caption = "Age supérieur à 75 ans",
     .points = 1,
     .field = 4,
     .start = Answer::No,
     .rule = olderThan75,
     .minimumAge = 76,
     .definition = "Âge supérieur à 75 ans.\nGage 2006"},
    {.caption = "Thrombopénie ou thrombopathie",
     .points = 1,
     .field = 5,
     .start = Answer::No,
     .rule = reducedPlateletCountOrFunction,
     .definition = "Plaquettes < 75 G/l, ou fonction plaquettaire diminuée : aspirine\nou antiagrégant régulier, AINS, ou maladie du sang (hémophilie…).\nGage 2006",
     .criterion = "Thrombopénie < 75 G/l ou fonction plaquettaire diminuée (dont aspirine, antiagrégant ou AINS)"},
    {.caption = "Antécédents hémorragiques",
     .points = 2,
     .field = 6,
     .start = Answer::No,
     .rule = previousBleeding,
     .definition = "Antécédent d'hémorragie (hospitalisation pour saignement) ;\nvaut 2 points.\nGage 2006"},
    {.caption = "Hypertension artérielle",
     .points = 1,
     .field = 7,
     .start = Answer::No,
     .rule = uncontrolledHypertension,
     .definition = "HTA non contrôlée : dernière pression systolique > 160 mmHg.\nGage 2006",
     .criterion = "HTA non contrôlée (dernière PAS > 160 mmHg)"},
    {.caption = "Anémie",
     .points = 1,
     .field = 8,
     .start = Answer::Yes,
     .rule = anaemiaBelow30Or100,
     .definition = "Hématocrite < 30 % ou hémoglobine < 100 g/l.\nGage 2006"},
    {.caption = "Facteurs génétiques ",
     .points = 1,
     .field = 9,
     .start = Answer::Unanswered,
     .rule = geneticFactors,
     .definition = "Variant CYP2C9*2 ou CYP2C9*3 connu par génotypage.\nGage 2006"},
    {.caption = "Risque excessif de chutes",
     .points = 1,
     .field = 10,
     .start = Answer::No,
     .rule = fallRisk,
     .definition = "Risque de chute jugé excessif (la source ne donne pas de seuil).\nGage 2006"},
    {.caption = "Accident vasculaire cérébral",
     .points = 1,
     .field = 11,
     .start = Answer::No,
     .rule = stroke,
     .definition = "Antécédent d'accident vasculaire cérébral.\nGage 2006"},
};

constexpr BandRow kBands[] = {
    {0, Band::Low, 1.9},
    {1, Band::Mid, 2.5},
    {2, Band::Mid, 5.3},
    {3, Band::High, 8.4},
    {4, Band::High, 10.4},
    {5, Band::High, 12.3},
};

constexpr ScoreDefinition kDefinition{
    .scoreName = "HEMORR2HAGES",
    .chartLabel = "HEMORR2HAGES",
    .fieldPrefix = "HemorrhagesItem",
    .totalName = "HemorrhagesTotal",
    .divisor = 1,
    .riskUnit = "hémorragies pour 100 patients-années sous warfarine",
    .source = "Gage 2006",
    .population = "FA, patients âgés de Medicare (NRAF)\u00a0; admission pour hémorragie",
    .items = kItems,
    .bands = kBands,
};

} // namespace

const ScoreDefinition &hemorrhagesDefinition()
{
    return kDefinition;
}

} // namespace Quilbran
