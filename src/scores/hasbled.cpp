#include "scores/scoredefinition.h"

#include "scores/patientfacts.h"

namespace Quilbran {

// HAS-BLED: nine items of one point; the drugs row (on screen before the alcohol row) is read last.
namespace {

// Each item answered from the patient's facts, by the definition on its row below.
using namespace Facts;

std::optional<bool> uncontrolledHypertension(const PatientFacts &f)
{
    return above(f.systolicPressure, 160.0);
}

// Chronic liver disease (cirrhosis), or bilirubin > 2 × normal together with AST, ALT or ALP > 3 × normal.
std::optional<bool> liverDysfunction(const PatientFacts &f)
{
    const Fact biology = all({above(f.bilirubin, 2.0), any({above(f.transaminases, 3.0), above(f.alkalinePhosphatase, 3.0)})});
    switch (f.liver) {
    case LiverDisease::Chronic:
    case LiverDisease::Cirrhosis: return true;
    // No liver disease: only a measured derangement says otherwise.
    case LiverDisease::None: return biology == true;
    case LiverDisease::Unknown: break;
    }
    return biology == true ? Fact(true) : Fact();
}

// Chronic dialysis, a kidney transplant, or creatinine >= 200 µmol/l; the eGFR is no criterion.
std::optional<bool> renalDysfunction(const PatientFacts &f)
{
    const Fact replacement = f.kidneyReplacement == KidneyReplacement::Unknown
        ? Fact()
        : Fact(f.kidneyReplacement != KidneyReplacement::None);
    return any({replacement, atLeast(f.creatinine, 200.0)});
}

// A stroke, ischaemic or haemorrhagic.
std::optional<bool> stroke(const PatientFacts &f)
{
    return anyStroke(f);
}

// A previous bleeding, or a predisposition to bleeding: bleeding diathesis, anaemia.
std::optional<bool> bleedingOrPredisposition(const PatientFacts &f)
{
    return any({anyBleeding(f), f.bleedingDiathesis, anaemia(f)});
}

// Only under a vitamin-K antagonist: unstable or too high INRs, or time in range < 60 %.
std::optional<bool> labileInr(const PatientFacts &f)
{
    const Fact vka = onVitaminKAntagonist(f);
    if (vka != true)
        return vka;
    const Fact poorRange = below(f.timeInRange, 60.0);
    if (f.unstableInr == true || poorRange == true)
        return true;
    // A time in range of 60 % or more, or stable INRs, with nothing saying otherwise.
    if (poorRange == false || f.unstableInr == false)
        return false;
    return Fact();
}

std::optional<bool> olderThan65(const PatientFacts &f)
{
    return ageAtLeast(f, 66);
}

// An antiplatelet drug or a non-steroidal anti-inflammatory drug taken with it.
std::optional<bool> antiplateletOrNsaid(const PatientFacts &f)
{
    return any({f.aspirin, f.otherAntiplatelet, f.nsaid});
}

// Alcohol excess: 8 standard drinks a week or more (an alcohol use disorder is one).
std::optional<bool> alcoholExcess(const PatientFacts &f)
{
    return f.alcoholExcess;
}


constexpr RiskItem kItems[] = {
    {.caption = "Hypertension artérielle",
     .points = 1,
     .field = 1,
     .start = Answer::Yes,
     .rule = uncontrolledHypertension,
     .definition = "HTA non contrôlée : pression systolique > 160 mmHg.\nUne HTA traitée et équilibrée ne compte pas.\nPisters 2010",
     .criterion = "HTA non contrôlée (PAS > 160 mmHg)"},
    {.caption = "Dysfonction hépatique ",
     .points = 1,
     .field = 2,
     .start = Answer::No,
     .rule = liverDysfunction,
     .definition = "Hépatopathie chronique (cirrhose) ou bilirubine > 2 × la normale\navec ASAT, ALAT ou PAL > 3 × la normale.\nPisters 2010"},
    {.caption = "Dysfonction rénale",
     .points = 1,
     .field = 3,
     .start = Answer::No,
     .rule = renalDysfunction,
     .definition = "Dialyse chronique, greffe rénale\nou créatininémie ≥ 200 µmol/l.\nPisters 2010"},
    {.caption = "Accident vasculaire cérébral",
     .points = 1,
     .field = 4,
     .start = Answer::No,
     .rule = stroke,
     .definition = "Antécédent d'accident vasculaire cérébral.\nPisters 2010"},
    {.caption = "Antécédents hémorragiques ",
     .points = 1,
     .field = 5,
     .start = Answer::No,
     .rule = bleedingOrPredisposition,
     .definition = "Hémorragie antérieure ou prédisposition au saignement\n(diathèse hémorragique, anémie).\nPisters 2010",
     .criterion = "Antécédent hémorragique ou prédisposition au saignement (anémie, diathèse)"},
    {.caption = "INR instable",
     .points = 1,
     .field = 6,
     .start = Answer::No,
     .rule = labileInr,
     .definition = "Sous AVK seulement : INR instables ou trop élevés,\nou moins de 60 % du temps dans la zone thérapeutique.\nPisters 2010"},
    {.caption = "Age supérieur à 65 ans",
     .points = 1,
     .field = 7,
     .start = Answer::No,
     .rule = olderThan65,
     .minimumAge = 66,
     .definition = "Âge supérieur à 65 ans.\nPisters 2010"},
    {.caption = "Prise d' antiagrégants ou d' antiinflammatoires",
     .points = 1,
     .field = 9,
     .start = Answer::No,
     .rule = antiplateletOrNsaid,
     .definition = "Antiagrégant plaquettaire (aspirine, clopidogrel…)\nou anti-inflammatoire non stéroïdien associé.\nPisters 2010"},
    {.caption = "Prise de boissons alcoolisées",
     .points = 1,
     .field = 8,
     .start = Answer::Yes,
     .rule = alcoholExcess,
     .definition = "Consommation excessive d'alcool : 8 verres standard ou plus par semaine\n(un verre standard français : 10 g d'alcool) ; un abus d'alcool en est une ;\nune consommation moindre ne compte pas.\nPisters 2010",
     .criterion = "Consommation excessive d'alcool"},
};

constexpr BandRow kBands[] = {
    {0, Band::Low, 1.13},
    {1, Band::Low, 1.02},
    {2, Band::Mid, 1.88},
    {3, Band::High, 3.74},
    {4, Band::High, 8.7},
    {5, Band::High, 12.5},
};

constexpr ScoreDefinition kDefinition{
    .scoreName = "HAS-BLED",
    .chartLabel = "HAS BLED",
    .fieldPrefix = "HasBledItem",
    .totalName = "HasBledTotal",
    .divisor = 1,
    .riskUnit = "hémorragies majeures pour 100 patients-années",
    .source = "Pisters 2010",
    .population = "FA, tout traitement antithrombotique (Euro Heart Survey)\u00a0; hémorragie majeure, suivi d'un an",
    .items = kItems,
    .bands = kBands,
};

} // namespace

const ScoreDefinition &hasBledDefinition()
{
    return kDefinition;
}

} // namespace Quilbran
