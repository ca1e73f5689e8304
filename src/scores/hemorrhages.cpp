#include "scores/scoredefinition.h"

// HEMORR2HAGES: eleven items, "Antécédents hémorragiques" worth two points; "Facteurs génétiques "
// starts unanswered.
namespace {

constexpr RiskItem kItems[] = {
    {.caption = "Dysfonction hépatique ou rénale",
     .points = 1,
     .field = 1,
     .start = Answer::No,
     .definition = "Hépatopathie (cirrhose, ASAT ou ALAT ≥ 2 × la normale, albumine < 36 g/l)\nou clairance de la créatinine < 30 ml/min ; 1 point au plus.\nGage 2006",
     .widgets = {.label = "Label5", .labelWidth = 175, .box = "FlatGroupBox4", .yes = "FlatRadioButton7", .no = "FlatRadioButton8", .tabOrder = 0}},
    {.caption = "Prise de boissons alcoolisées ",
     .points = 1,
     .field = 2,
     .start = Answer::Yes,
     .definition = "Abus d'alcool : alcoolisme, hospitalisation récente liée à l'alcool\nou hépatopathie alcoolique active.\nGage 2006",
     .widgets = {.label = "Label1", .labelWidth = 191, .box = "FlatGroupBox3", .yes = "FlatRadioButton5", .no = "FlatRadioButton6", .tabOrder = 1}},
    {.caption = "Cancer",
     .points = 1,
     .field = 3,
     .start = Answer::No,
     .definition = "Cancer (néoplasie maligne).\nGage 2006",
     .widgets = {.label = "Label7", .labelWidth = 199, .box = "FlatGroupBox2", .yes = "FlatRadioButton1", .no = "FlatRadioButton2", .tabOrder = 2}},
    {.caption = "Age supérieur à 75 ans",
     .points = 1,
     .field = 4,
     .start = Answer::No,
     .minimumAge = 76,
     .definition = "Âge supérieur à 75 ans.\nGage 2006",
     .widgets = {.label = "Label4", .labelWidth = 119, .box = "FlatGroupBox1", .yes = "FlatRadioButton3", .no = "FlatRadioButton4", .tabOrder = 3}},
    {.caption = "Thrombopénie ou thrombopathie",
     .points = 1,
     .field = 5,
     .start = Answer::No,
     .definition = "Plaquettes < 75 G/l, ou fonction plaquettaire diminuée : aspirine\nou antiagrégant régulier, AINS, ou maladie du sang (hémophilie…).\nGage 2006",
     .widgets = {.label = "Label8", .labelWidth = 215, .box = "FlatGroupBox5", .yes = "FlatRadioButton9", .no = "FlatRadioButton10", .tabOrder = 4}},
    {.caption = "Antécédents hémorragiques",
     .points = 2,
     .field = 6,
     .start = Answer::No,
     .definition = "Antécédent d'hémorragie (hospitalisation pour saignement) ;\nvaut 2 points.\nGage 2006",
     .widgets = {.label = "Label16", .labelWidth = 207, .box = "FlatGroupBox8", .yes = "RadioButton5", .no = "RadioButton6", .tabOrder = 5}},
    {.caption = "Hypertension artérielle",
     .points = 1,
     .field = 7,
     .start = Answer::No,
     .definition = "HTA non contrôlée : dernière pression systolique > 160 mmHg.\nGage 2006",
     .widgets = {.label = "Label14", .labelWidth = 119, .box = "FlatGroupBox6", .yes = "RadioButton1", .no = "RadioButton2", .tabOrder = 6}},
    {.caption = "Anémie",
     .points = 1,
     .field = 8,
     .start = Answer::Yes,
     .definition = "Hématocrite < 30 % ou hémoglobine < 100 g/l.\nGage 2006",
     .widgets = {.label = "Label34", .labelWidth = 71, .box = "FlatGroupBox7", .yes = "RadioButton3", .no = "RadioButton4", .tabOrder = 7, .style = ItemLabelStyle::MsSansSerif}},
    {.caption = "Facteurs génétiques ",
     .points = 1,
     .field = 9,
     .start = Answer::Unanswered,
     .definition = "Variant CYP2C9*2 ou CYP2C9*3 connu par génotypage.\nGage 2006",
     .widgets = {.label = "Label15", .labelWidth = 183, .box = "FlatGroupBox15", .yes = "RadioButton19", .no = "RadioButton20", .tabOrder = 8}},
    {.caption = "Risque excessif de chutes",
     .points = 1,
     .field = 10,
     .start = Answer::No,
     .definition = "Risque de chute jugé excessif (la source ne donne pas de seuil).\nGage 2006",
     .widgets = {.label = "Label45", .labelWidth = 177, .box = "FlatGroupBox19", .yes = "RadioButton27", .no = "RadioButton28", .tabOrder = 9, .style = ItemLabelStyle::MsSansSerifOpaque}},
    {.caption = "Accident vasculaire cérébral",
     .points = 1,
     .field = 11,
     .start = Answer::No,
     .definition = "Antécédent d'accident vasculaire cérébral.\nGage 2006",
     .widgets = {.label = "Label46", .labelWidth = 177, .box = "FlatGroupBox36", .yes = "RadioButton61", .no = "RadioButton62", .tabOrder = 10, .style = ItemLabelStyle::MsSansSerifOpaque}},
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
    .reportName = "QuickReportImage1",
    .items = kItems,
    .bands = kBands,
    .titleName = "Label33",
    .titleCaption = "Score HEMORR2HAGES",
    .titleWidth = 167,
    .backgroundName = "Image13",
    .backgroundTop = 17,
};

} // namespace

const ScoreDefinition &hemorrhagesDefinition()
{
    return kDefinition;
}
