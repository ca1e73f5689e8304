#include "scores/scoredefinition.h"

// HEMORR2HAGES: eleven items, "Antécédents hémorragiques" worth two points; "Facteurs génétiques "
// starts unanswered.
namespace {

constexpr RiskItem kItems[] = {
    {"Label5", "Dysfonction hépatique ou rénale", 175, "FlatGroupBox4", "FlatRadioButton7", "FlatRadioButton8", Answer::No, 1, 1, 0},
    {"Label1", "Prise de boissons alcoolisées ", 191, "FlatGroupBox3", "FlatRadioButton5", "FlatRadioButton6", Answer::Yes, 2, 1, 1},
    {"Label7", "Cancer", 199, "FlatGroupBox2", "FlatRadioButton1", "FlatRadioButton2", Answer::No, 3, 1, 2},
    {"Label4", "Age supérieur à 75 ans", 119, "FlatGroupBox1", "FlatRadioButton3", "FlatRadioButton4", Answer::No, 4, 1, 3},
    {"Label8", "Thrombopénie ou thrombopathie", 215, "FlatGroupBox5", "FlatRadioButton9", "FlatRadioButton10", Answer::No, 5, 1, 4},
    {"Label16", "Antécédents hémorragiques", 207, "FlatGroupBox8", "RadioButton5", "RadioButton6", Answer::No, 6, 2, 5},
    {"Label14", "Hypertension artérielle", 119, "FlatGroupBox6", "RadioButton1", "RadioButton2", Answer::No, 7, 1, 6},
    {"Label34", "Anémie", 71, "FlatGroupBox7", "RadioButton3", "RadioButton4", Answer::Yes, 8, 1, 7, ItemLabelStyle::MsSansSerif},
    {"Label15", "Facteurs génétiques ", 183, "FlatGroupBox15", "RadioButton19", "RadioButton20", Answer::Unanswered, 9, 1, 8},
    {"Label45", "Risque excessif de chutes", 177, "FlatGroupBox19", "RadioButton27", "RadioButton28", Answer::No, 10, 1, 9, ItemLabelStyle::MsSansSerifOpaque},
    {"Label46", "Accident vasculaire cérébral", 177, "FlatGroupBox36", "RadioButton61", "RadioButton62", Answer::No, 11, 1, 10, ItemLabelStyle::MsSansSerifOpaque},
};

constexpr BandRow kBands[] = {
    {0, Band::Low, 1.9},
    {1, Band::Mid, 2.5},
    {2, Band::Mid, 5.3},
    {3, Band::High, 8.4},
    {4, Band::High, 10.4},
    {5, Band::High, 12.3},
};

constexpr ScoreDefinition kDefinition{"Label33", "Score HEMORR2HAGES", 167, "HEMORR2HAGES", "HemorrhagesItem",
                                      "HemorrhagesTotal", 1, "Image13", 17, kItems, kBands};

} // namespace

const ScoreDefinition &hemorrhagesDefinition()
{
    return kDefinition;
}
