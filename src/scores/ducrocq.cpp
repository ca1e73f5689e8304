#include "scores/scoredefinition.h"

// Ducrocq: ten items worth 1, 2 or 4 points; four band rows.
namespace {

constexpr RiskItem kItems[] = {
    {"Label24", "Age supérieur à 65 ans", 143, "FlatGroupBox20", "RadioButton29", "RadioButton30", Answer::No, 1, 2, 0},
    {"Label29", "Artériopathie périphérique", 143, "FlatGroupBox21", "RadioButton31", "RadioButton32", Answer::Yes, 2, 1, 1},
    {"Label23", "Insuffisance cardiaque", 127, "FlatGroupBox22", "RadioButton33", "RadioButton34", Answer::No, 3, 2, 2},
    {"Label31", "Diabète sucré", 95, "FlatGroupBox23", "RadioButton35", "RadioButton36", Answer::No, 4, 1, 3},
    {"Label60", "Hypercholestérolémie", 143, "FlatGroupBox24", "RadioButton37", "RadioButton38", Answer::No, 5, 1, 4},
    {"Label43", "Hypertension artérielle", 127, "FlatGroupBox25", "RadioButton39", "RadioButton40", Answer::Yes, 6, 2, 5},
    {"Label20", "Tabagisme chronique", 135, "FlatGroupBox26", "RadioButton41", "RadioButton42", Answer::No, 7, 2, 6},
    {"Label32", "Acide acétylsalicylique", 161, "FlatGroupBox27", "RadioButton43", "RadioButton44", Answer::Yes, 8, 1, 7},
    {"Label51", "Autres antiagrégants plaquettaires", 207, "FlatGroupBox28", "RadioButton45", "RadioButton46", Answer::No, 9, 1, 8},
    {"Label48", "Antivitamines K", 111, "FlatGroupBox37", "RadioButton63", "RadioButton64", Answer::No, 10, 4, 9},
};

constexpr BandRow kBands[] = {
    {0, Band::Low, 0.46},
    {7, Band::Mid, 0.95},
    {9, Band::Mid, 1.25},
    {11, Band::High, 2.76},
};

constexpr ScoreDefinition kDefinition{"Label28", "Score de DUCROCQ", 145, "DUCROCQ", "DucrocqItem", "DucrocqTotal", 1,
                                      "Image14", 17, kItems, kBands};

} // namespace

const ScoreDefinition &ducrocqDefinition()
{
    return kDefinition;
}
