#include "scores/scoredefinition.h"

#include "scores/patientfacts.h"

namespace Quilbran {

// Shireman: eight weighted items, in hundredths; the total is the sum divided by 100. The band is
// decided on the integer sum: low below 108, intermediate from 108 to 218, high from 219 (the
// published thresholds: low up to 1.07, high from 2.19).
namespace {

// Each item answered from the patient's facts, by the definition on its row below.
using namespace Facts;

// Anaemia (the publication gives no threshold: the WHO one, or the anaemia known from the record).
std::optional<bool> anaemiaInRecord(const PatientFacts &f)
{
    return anaemia(f);
}

std::optional<bool> alcoholOrDrugAbuse(const PatientFacts &f)
{
    return any({f.alcoholAbuse, f.drugAbuse});
}

// A bleeding during the hospital stay at whose discharge the anticoagulant is prescribed.
std::optional<bool> bleedingThisStay(const PatientFacts &f)
{
    return f.bleedingThisStay;
}

// A bleeding before that stay.
std::optional<bool> bleedingBeforeThisStay(const PatientFacts &f)
{
    return f.previousBleeding;
}

std::optional<bool> atLeast70(const PatientFacts &f)
{
    return ageAtLeast(f, 70);
}

std::optional<bool> femaleSex(const PatientFacts &f)
{
    return female(f);
}

std::optional<bool> antiplateletDrug(const PatientFacts &f)
{
    return antiplatelet(f);
}

std::optional<bool> diabetes(const PatientFacts &f)
{
    return f.diabetes;
}


constexpr RiskItem kItems[] = {
    {.caption = "Anémie",
     .points = 86,
     .field = 1,
     .start = Answer::No,
     .rule = anaemiaInRecord,
     .definition = "Anémie (la publication ne donne pas de seuil).\nShireman 2006"},
    {.caption = "Abus d'alcool ou de drogues",
     .points = 71,
     .field = 2,
     .start = Answer::Yes,
     .rule = alcoholOrDrugAbuse,
     .definition = "Abus d'alcool ou de drogues.\nLes anti-inflammatoires non stéroïdiens ne font pas partie du score.\nShireman 2006"},
    {.caption = "Hémorragies récentes",
     .points = 62,
     .field = 3,
     .start = Answer::No,
     .rule = bleedingThisStay,
     .definition = "Saignement pendant l'hospitalisation à la sortie de laquelle\nla warfarine est prescrite.\nShireman 2006"},
    {.caption = "Antécédents hémorragiques ",
     .points = 58,
     .field = 4,
     .start = Answer::Yes,
     .rule = bleedingBeforeThisStay,
     .definition = "Saignement plus ancien, antérieur à cette hospitalisation.\nShireman 2006"},
    {.caption = "Age égal ou supérieur à 70 ans",
     .points = 49,
     .field = 5,
     .start = Answer::No,
     .rule = atLeast70,
     .minimumAge = 70,
     .definition = "Âge de 70 ans ou plus.\nShireman 2006"},
    {.caption = "Sexe féminin",
     .points = 32,
     .field = 6,
     .start = Answer::No,
     .rule = femaleSex,
     .definition = "Patiente de sexe féminin.\nShireman 2006"},
    {.caption = "Prise d' antiagrégants plaquettaires",
     .points = 32,
     .field = 7,
     .start = Answer::No,
     .rule = antiplateletDrug,
     .definition = "Antiagrégant plaquettaire associé à la warfarine.\nShireman 2006"},
    {.caption = "Diabète sucré",
     .points = 27,
     .field = 8,
     .start = Answer::No,
     .rule = diabetes,
     .definition = "Diabète.\nShireman 2006"},
};

constexpr BandRow kBands[] = {
    {0, Band::Low, 0.9},
    {108, Band::Mid, 2},
    {219, Band::High, 5.4},
};

constexpr ScoreDefinition kDefinition{
    .scoreName = "Shireman",
    .chartLabel = "SHIREMAN",
    .fieldPrefix = "ShiremanItem",
    .totalName = "ShiremanTotal",
    .divisor = 100,
    .riskUnit = "% de patients avec hémorragie majeure hospitalisée",
    .source = "Shireman 2006",
    .population = "FA, plus de 65\u00a0ans, sortie d'hôpital sous warfarine\u00a0; hémorragie majeure hospitalisée (le résumé de l'article ne donne pas d'horizon)",
    .items = kItems,
    .bands = kBands,
};

} // namespace

const ScoreDefinition &shiremanDefinition()
{
    return kDefinition;
}

} // namespace Quilbran
