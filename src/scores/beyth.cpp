#include "scores/scoredefinition.h"

#include "scores/patientfacts.h"

namespace Quilbran {

// Beyth (modified outpatient bleeding risk index): seven items of one point; the last four are linked,
// so at most one of them is "oui".
namespace {

// Each item answered from the patient's facts, by the definition on its row below; the sheet's link
// then keeps one "oui" among the last four.
using namespace Facts;

std::optional<bool> atLeast65(const PatientFacts &f)
{
    return ageAtLeast(f, 65);
}

std::optional<bool> stroke(const PatientFacts &f)
{
    return anyStroke(f);
}

std::optional<bool> gastrointestinalBleeding(const PatientFacts &f)
{
    return bleedingOfKind(f, f.gastrointestinalBleeding);
}

std::optional<bool> recentMyocardialInfarction(const PatientFacts &f)
{
    return f.recentMyocardialInfarction;
}

// The published threshold, 30 %.
std::optional<bool> haematocritBelow30(const PatientFacts &f)
{
    return below(f.haematocrit, 30.0);
}

// Creatinine > 1.5 mg/dl, 133 µmol/l.
std::optional<bool> creatinineAbove133(const PatientFacts &f)
{
    return above(f.creatinine, 133.0);
}

std::optional<bool> diabetes(const PatientFacts &f)
{
    return f.diabetes;
}


constexpr RiskItem kItems[] = {
    {.caption = "Age de 65 ans ou plus",
     .points = 1,
     .field = 1,
     .start = Answer::No,
     .rule = atLeast65,
     .minimumAge = 65,
     .definition = "Âge de 65 ans ou plus.\nBeyth 1998"},
    {.caption = "Antécédents d' accident vasculaire cérébral",
     .points = 1,
     .field = 2,
     .start = Answer::No,
     .rule = stroke,
     .definition = "Antécédent d'accident vasculaire cérébral.\nBeyth 1998"},
    {.caption = "Antécédents de saignement gastro intestinal",
     .points = 1,
     .field = 3,
     .start = Answer::Yes,
     .rule = gastrointestinalBleeding,
     .definition = "Antécédent d'hémorragie digestive.\nBeyth 1998"},
    {.caption = "Infarctus du myocarde récent",
     .points = 1,
     .field = 4,
     .start = Answer::No,
     .rule = recentMyocardialInfarction,
     .linked = true,
     .definition = "Infarctus du myocarde récent ; avec les trois items suivants,\n1 point au plus.\nBeyth 1998"},
    {.caption = "Hématocrite inférieur à 30 %",
     .points = 1,
     .field = 5,
     .start = Answer::No,
     .rule = haematocritBelow30,
     .linked = true,
     .definition = "Hématocrite < 30 % (seuil publié, tel que le rapporte Fang 2011) ;\n1 point au plus avec l'infarctus, la créatinine et le diabète.\nBeyth 1998"},
    {.caption = "Créatinine sérique supérieure à 133 µmol/l",
     .points = 1,
     .field = 6,
     .start = Answer::Yes,
     .rule = creatinineAbove133,
     .linked = true,
     .definition = "Créatininémie > 133 µmol/l (1,5 mg/dl) ;\n1 point au plus avec l'infarctus, l'hématocrite et le diabète.\nBeyth 1998"},
    {.caption = "Diabète sucré",
     .points = 1,
     .field = 7,
     .start = Answer::No,
     .rule = diabetes,
     .linked = true,
     .definition = "Diabète ; 1 point au plus avec l'infarctus,\nl'hématocrite et la créatinine.\nBeyth 1998"},
};

constexpr BandRow kBands[] = {
    {0, Band::Low, 3},
    {1, Band::Mid, 8},
    {2, Band::Mid, 8},
    {3, Band::High, 30},
};

constexpr ScoreDefinition kDefinition{
    .scoreName = "Beyth",
    .chartLabel = "BEYTH",
    .fieldPrefix = "BeythItem",
    .totalName = "BeythTotal",
    .divisor = 1,
    .riskUnit = "% d'hémorragies majeures à 12 mois",
    .source = "Beyth 1998",
    // The index is Beyth's; its 12-month risks are those Fang 2011 (Table 1) reports.
    .riskSource = "Beyth 1998, d'après Fang 2011",
    .population = "début de warfarine à la sortie d'hôpital, toute indication\u00a0; hémorragie majeure (chiffres à 12\u00a0mois d'après Fang\u00a02011)",
    .items = kItems,
    .bands = kBands,
};

} // namespace

const ScoreDefinition &beythDefinition()
{
    return kDefinition;
}

} // namespace Quilbran
