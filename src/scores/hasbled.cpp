#include "scores/scoredefinition.h"

// HAS-BLED: nine items of one point; the drugs row (on screen before the alcohol row) is read last.
namespace {

constexpr RiskItem kItems[] = {
    {"Label65", "Hypertension artérielle", 143, "FlatGroupBox9", "RadioButton7", "RadioButton8", Answer::Yes, 1, 1, 0},
    {"Label9", "Dysfonction hépatique ", 143, "FlatGroupBox10", "RadioButton9", "RadioButton10", Answer::No, 2, 1, 1},
    {"Label11", "Dysfonction rénale", 215, "FlatGroupBox11", "RadioButton11", "RadioButton12", Answer::No, 3, 1, 2},
    {"Label10", "Accident vasculaire cérébral", 167, "FlatGroupBox12", "RadioButton13", "RadioButton14", Answer::No, 4, 1, 8},
    {"Label17", "Antécédents hémorragiques ", 215, "FlatGroupBox13", "RadioButton15", "RadioButton16", Answer::No, 5, 1, 7},
    {"Label18", "INR instable", 215, "FlatGroupBox14", "RadioButton17", "RadioButton18", Answer::No, 6, 1, 6},
    {"Label21", "Age supérieur à 65 ans", 215, "FlatGroupBox16", "RadioButton21", "RadioButton22", Answer::No, 7, 1, 5},
    {"Label13", "Prise d' antiagrégants ou d' antiinflammatoires", 231, "FlatGroupBox18", "RadioButton25", "RadioButton26", Answer::No, 9, 1, 3},
    {"Label22", "Prise de boissons alcoolisées", 215, "FlatGroupBox17", "RadioButton23", "RadioButton24", Answer::Yes, 8, 1, 4},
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
    "Label6", "Score HAS BLED", 145, "HAS BLED", "HasBledItem", "HasBledTotal", 1, "Image12", 17, kItems, kBands};

} // namespace

const ScoreDefinition &hasBledDefinition()
{
    return kDefinition;
}
