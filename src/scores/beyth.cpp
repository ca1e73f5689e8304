#include "scores/scoredefinition.h"

// Beyth (modified outpatient bleeding risk index): seven items of one point; the last four are linked,
// so at most one of them is "oui".
namespace {

constexpr RiskItem kItems[] = {
    {"Label37", "Age supérieur à 65 ans", 143, "FlatGroupBox32", "RadioButton53", "RadioButton54", Answer::No, 1, 1, 3},
    {"Label41", "Antécédents d' accident vasculaire cérébral", 231, "FlatGroupBox31", "RadioButton51", "RadioButton52", Answer::No, 2, 1, 2},
    {"Label42", "Antécédents de saignement gastro intestinal", 231, "FlatGroupBox30", "RadioButton49", "RadioButton50", Answer::Yes, 3, 1, 1},
    {"Label44", "Infarctus du myocarde récent", 167, "FlatGroupBox29", "RadioButton47", "RadioButton48", Answer::No, 4, 1, 0, ItemLabelStyle::Arial, true},
    {"Label47", "Hématocrite inférieur à 33 %", 167, "FlatGroupBox33", "RadioButton55", "RadioButton56", Answer::No, 5, 1, 4, ItemLabelStyle::Arial, true},
    {"Label49", "Créatinine sérique supérieure à 133 µmol/l", 207, "FlatGroupBox34", "RadioButton57", "RadioButton58", Answer::Yes, 6, 1, 6, ItemLabelStyle::Arial, true},
    {"Label50", "Diabète sucré", 95, "FlatGroupBox35", "RadioButton59", "RadioButton60", Answer::No, 7, 1, 5, ItemLabelStyle::Arial, true},
};

constexpr BandRow kBands[] = {
    {0, Band::Low, 3},
    {1, Band::Mid, 8},
    {2, Band::Mid, 8},
    {3, Band::High, 30},
};

constexpr ScoreDefinition kDefinition{"Label35", "Score de BEYTH", 145, "BEYTH", "BeythItem", "BeythTotal", 1,
                                      "Image15", 18, kItems, kBands};

} // namespace

const ScoreDefinition &beythDefinition()
{
    return kDefinition;
}
