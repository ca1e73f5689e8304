#include "scores/scoredefinition.h"

#include "scores/patientfacts.h"

namespace Quilbran {

// Ducrocq: ten items worth 1, 2 or 4 points; four band rows.
namespace {

// Each item answered from the patient's facts as the sheet scores it (its own grid; the published
// REACH grid is computed apart, from the same facts).
using namespace Facts;

std::optional<bool> olderThan65(const PatientFacts &f)
{
    return ageAtLeast(f, 66);
}

std::optional<bool> peripheralArteryDisease(const PatientFacts &f)
{
    return f.peripheralArteryDisease;
}

std::optional<bool> heartFailure(const PatientFacts &f)
{
    return f.heartFailure;
}

std::optional<bool> diabetes(const PatientFacts &f)
{
    return f.diabetes;
}

// The sheet counts its point when hypercholesterolaemia is present.
std::optional<bool> hypercholesterolaemia(const PatientFacts &f)
{
    return f.hypercholesterolaemia;
}

// Known or treated hypertension.
std::optional<bool> knownHypertension(const PatientFacts &f)
{
    return f.knownHypertension;
}

// The sheet counts current smoking only.
std::optional<bool> currentSmoker(const PatientFacts &f)
{
    return f.smoking == Smoking::Unknown ? Fact() : Fact(f.smoking == Smoking::Current);
}

std::optional<bool> aspirin(const PatientFacts &f)
{
    return f.aspirin;
}

std::optional<bool> otherAntiplatelet(const PatientFacts &f)
{
    return f.otherAntiplatelet;
}

// An oral anticoagulant at inclusion, whichever kind.
std::optional<bool> oralAnticoagulant(const PatientFacts &f)
{
    return onAnticoagulant(f);
}


constexpr RiskItem kItems[] = {
    {.caption = "Age supérieur à 65 ans",
     .points = 2,
     .field = 1,
     .start = Answer::No,
     .rule = olderThan65,
     .minimumAge = 66,
     .definition = "Publié : 55-64 ans 2 points, 65-74 ans 4, 75 ans ou plus 6.\nLa fiche donne 2 points au-delà de 65 ans.\nDucrocq 2010"},
    {.caption = "Artériopathie périphérique",
     .points = 1,
     .field = 2,
     .start = Answer::Yes,
     .rule = peripheralArteryDisease,
     .definition = "Artériopathie oblitérante des membres inférieurs.\nDucrocq 2010"},
    {.caption = "Insuffisance cardiaque",
     .points = 2,
     .field = 3,
     .start = Answer::No,
     .rule = heartFailure,
     .definition = "Insuffisance cardiaque congestive.\nDucrocq 2010"},
    {.caption = "Diabète sucré",
     .points = 1,
     .field = 4,
     .start = Answer::No,
     .rule = diabetes,
     .definition = "Diabète.\nDucrocq 2010"},
    {.caption = "Hypercholestérolémie",
     .points = 1,
     .field = 5,
     .start = Answer::No,
     .rule = hypercholesterolaemia,
     .definition = "Publié : c'est l'absence d'hypercholestérolémie qui vaut 1 point ;\nla fiche compte ce point quand elle est présente.\nDucrocq 2010"},
    {.caption = "Hypertension artérielle",
     .points = 2,
     .field = 6,
     .start = Answer::Yes,
     .rule = knownHypertension,
     .definition = "Hypertension artérielle connue ou traitée.\nDucrocq 2010"},
    {.caption = "Tabagisme chronique",
     .points = 2,
     .field = 7,
     .start = Answer::No,
     .rule = currentSmoker,
     .definition = "Publié : fumeur actuel 2 points, ancien fumeur 1 point ;\nla fiche ne compte que le tabagisme actuel.\nDucrocq 2010"},
    {.caption = "Acide acétylsalicylique",
     .points = 1,
     .field = 8,
     .start = Answer::Yes,
     .rule = aspirin,
     .definition = "Aspirine seule : 1 point.\nPublié : aspirine et autre antiagrégant ensemble, 4 points.\nDucrocq 2010"},
    {.caption = "Autres antiagrégants plaquettaires",
     .points = 1,
     .field = 9,
     .start = Answer::No,
     .rule = otherAntiplatelet,
     .definition = "Autre antiagrégant (clopidogrel…) sans aspirine :\n2 points publiés, 1 sur la fiche.\nDucrocq 2010"},
    {.caption = "Anticoagulant oral (AVK ou AOD)",
     .points = 4,
     .field = 10,
     .start = Answer::No,
     .rule = oralAnticoagulant,
     .definition = "Tout anticoagulant oral, antivitamine K ou anticoagulant oral direct ;\nles patients du registre recevaient des AVK, seuls en usage alors.\nDucrocq 2010"},
};

constexpr BandRow kBands[] = {
    {0, Band::Low, 0.46},
    {7, Band::Mid, 0.95},
    {9, Band::Mid, 1.25},
    {11, Band::High, 2.76},
};

constexpr ScoreDefinition kDefinition{
    .scoreName = "Ducrocq (REACH)",
    .chartLabel = "DUCROCQ",
    .fieldPrefix = "DucrocqItem",
    .totalName = "DucrocqTotal",
    .divisor = 1,
    .riskUnit = "% d'hémorragies graves à 2 ans",
    .source = "Ducrocq 2010",
    // The published class risks, on the sheet's own grid, which is not the published one.
    .riskSource = "Ducrocq 2010, grille simplifiée",
    .population = "athérothrombose ambulatoire (REACH), pas seulement la FA\u00a0; hémorragie grave",
    .items = kItems,
    .bands = kBands,
};

} // namespace

const ScoreDefinition &ducrocqDefinition()
{
    return kDefinition;
}

} // namespace Quilbran
