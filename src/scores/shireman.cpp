#include "scores/scoredefinition.h"

// Shireman: eight weighted items, in hundredths; the total is the sum divided by 100. The band is
// decided on the integer sum: low below 108, intermediate from 108 to 218, high from 219 (the
// published thresholds: low up to 1.07, high from 2.19).
namespace {

constexpr RiskItem kItems[] = {
    {"Label54", "Anémie", 143, "FlatGroupBox46", "RadioButton81", "RadioButton82", Answer::No, 1, 86, 7},
    {"Label63", "Alcool ou antiinflammatoires non stéroïdiens", 231, "FlatGroupBox45", "RadioButton79", "RadioButton80", Answer::Yes, 2, 71, 6},
    {"Label56", "Hémorragies récentes", 143, "FlatGroupBox44", "RadioButton77", "RadioButton78", Answer::No, 3, 62, 5},
    {"Label57", "Antécédents hémorragiques ", 167, "FlatGroupBox43", "RadioButton75", "RadioButton76", Answer::Yes, 4, 58, 4},
    {"Label58", "Age égal ou supérieur à 70 ans", 175, "FlatGroupBox42", "RadioButton73", "RadioButton74", Answer::No, 5, 49, 3},
    {"Label59", "Sexe féminin", 87, "FlatGroupBox41", "RadioButton71", "RadioButton72", Answer::No, 6, 32, 2},
    {"Label61", "Prise d' antiagrégants plaquettaires", 183, "FlatGroupBox40", "RadioButton69", "RadioButton70", Answer::No, 7, 32, 1},
    {"Label62", "Diabète sucré", 79, "FlatGroupBox39", "RadioButton67", "RadioButton68", Answer::No, 8, 27, 0},
};

constexpr BandRow kBands[] = {
    {0, Band::Low, 0.9},
    {108, Band::Mid, 2},
    {219, Band::High, 5.4},
};

constexpr ScoreDefinition kDefinition{"Label53", "Score de SHIREMAN", 145, "SHIREMAN", "ShiremanItem", "ShiremanTotal",
                                      100, "Image16", 17, kItems, kBands};

} // namespace

const ScoreDefinition &shiremanDefinition()
{
    return kDefinition;
}
