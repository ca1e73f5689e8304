#include "scores/scoredefinition.h"

// HAS-BLED: nine items of one point; the drugs row (on screen before the alcohol row) is read last.
namespace {

constexpr RiskItem kItems[] = {
    {.caption = "Hypertension artérielle",
     .points = 1,
     .field = 1,
     .start = Answer::Yes,
     .definition = "HTA non contrôlée : pression systolique > 160 mmHg.\nUne HTA traitée et équilibrée ne compte pas.\nPisters 2010",
     .criterion = "HTA non contrôlée (PAS > 160 mmHg)",
     .widgets = {.label = "Label65", .labelWidth = 143, .box = "FlatGroupBox9", .yes = "RadioButton7", .no = "RadioButton8", .tabOrder = 0}},
    {.caption = "Dysfonction hépatique ",
     .points = 1,
     .field = 2,
     .start = Answer::No,
     .definition = "Hépatopathie chronique (cirrhose) ou bilirubine > 2 × la normale\navec ASAT, ALAT ou PAL > 3 × la normale.\nPisters 2010",
     .widgets = {.label = "Label9", .labelWidth = 143, .box = "FlatGroupBox10", .yes = "RadioButton9", .no = "RadioButton10", .tabOrder = 1}},
    {.caption = "Dysfonction rénale",
     .points = 1,
     .field = 3,
     .start = Answer::No,
     .definition = "Dialyse chronique, greffe rénale\nou créatininémie ≥ 200 µmol/l.\nPisters 2010",
     .widgets = {.label = "Label11", .labelWidth = 215, .box = "FlatGroupBox11", .yes = "RadioButton11", .no = "RadioButton12", .tabOrder = 2}},
    {.caption = "Accident vasculaire cérébral",
     .points = 1,
     .field = 4,
     .start = Answer::No,
     .definition = "Antécédent d'accident vasculaire cérébral.\nPisters 2010",
     .widgets = {.label = "Label10", .labelWidth = 167, .box = "FlatGroupBox12", .yes = "RadioButton13", .no = "RadioButton14", .tabOrder = 3}},
    {.caption = "Antécédents hémorragiques ",
     .points = 1,
     .field = 5,
     .start = Answer::No,
     .definition = "Hémorragie antérieure ou prédisposition au saignement\n(diathèse hémorragique, anémie).\nPisters 2010",
     .criterion = "Antécédent hémorragique ou prédisposition au saignement (anémie, diathèse)",
     .widgets = {.label = "Label17", .labelWidth = 215, .box = "FlatGroupBox13", .yes = "RadioButton15", .no = "RadioButton16", .tabOrder = 4}},
    {.caption = "INR instable",
     .points = 1,
     .field = 6,
     .start = Answer::No,
     .definition = "Sous AVK seulement : INR instables ou trop élevés,\nou moins de 60 % du temps dans la zone thérapeutique.\nPisters 2010",
     .widgets = {.label = "Label18", .labelWidth = 215, .box = "FlatGroupBox14", .yes = "RadioButton17", .no = "RadioButton18", .tabOrder = 5}},
    {.caption = "Age supérieur à 65 ans",
     .points = 1,
     .field = 7,
     .start = Answer::No,
     .minimumAge = 66,
     .definition = "Âge supérieur à 65 ans.\nPisters 2010",
     .widgets = {.label = "Label21", .labelWidth = 215, .box = "FlatGroupBox16", .yes = "RadioButton21", .no = "RadioButton22", .tabOrder = 6}},
    {.caption = "Prise d' antiagrégants ou d' antiinflammatoires",
     .points = 1,
     .field = 9,
     .start = Answer::No,
     // The printed page has always spelt it so.
     .definition = "Antiagrégant plaquettaire (aspirine, clopidogrel…)\nou anti-inflammatoire non stéroïdien associé.\nPisters 2010",
     .reportCaption = "Prise d' anntiagrégants ou d' antiinflammatoires",
     .widgets = {.label = "Label13", .labelWidth = 231, .box = "FlatGroupBox18", .yes = "RadioButton25", .no = "RadioButton26", .tabOrder = 7}},
    {.caption = "Prise de boissons alcoolisées",
     .points = 1,
     .field = 8,
     .start = Answer::Yes,
     .definition = "Consommation excessive d'alcool (abus) ;\nune consommation modérée ne compte pas.\nPisters 2010",
     .criterion = "Consommation excessive d'alcool",
     .widgets = {.label = "Label22", .labelWidth = 215, .box = "FlatGroupBox17", .yes = "RadioButton23", .no = "RadioButton24", .tabOrder = 8}},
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
    .reportName = "QuickReportImage",
    .items = kItems,
    .bands = kBands,
    .titleName = "Label6",
    .titleCaption = "Score HAS BLED",
    .titleWidth = 145,
    .backgroundName = "Image12",
    .backgroundTop = 17,
};

} // namespace

const ScoreDefinition &hasBledDefinition()
{
    return kDefinition;
}
