/*
 * Ties each score definition to the fixed widget names, widths and tab positions of its sheet. One
 * constant array per score holds the item rows, and a table of sheets points at those arrays and
 * at the function that returns each definition. A lookup walks that table with the definition it
 * is given and hands back a reference to the matching entry, or ends the program when none fits.
 * `ScoreSheet` does the lookup while it is being constructed, then pairs row k of the layout with
 * item k of the definition, so both lists must keep the same order.
 */
#include "ui/main/sheetlayout.h"

#include <QtGlobal>

#include <iterator>

namespace Quilbran {

namespace {

// Each sheet's item rows, top to bottom.

// HAS-BLED.
constexpr ItemWidgets kHasBledItems[] = {
    {.label = "Label65", .labelWidth = 143, .box = "FlatGroupBox9", .yes = "RadioButton7", .no = "RadioButton8", .tabOrder = 0}, // Hypertension artérielle
    {.label = "Label9", .labelWidth = 143, .box = "FlatGroupBox10", .yes = "RadioButton9", .no = "RadioButton10", .tabOrder = 1}, // Dysfonction hépatique
    {.label = "Label11", .labelWidth = 215, .box = "FlatGroupBox11", .yes = "RadioButton11", .no = "RadioButton12", .tabOrder = 2}, // Dysfonction rénale
    {.label = "Label10", .labelWidth = 167, .box = "FlatGroupBox12", .yes = "RadioButton13", .no = "RadioButton14", .tabOrder = 3}, // Accident vasculaire cérébral
    {.label = "Label17", .labelWidth = 215, .box = "FlatGroupBox13", .yes = "RadioButton15", .no = "RadioButton16", .tabOrder = 4}, // Antécédents hémorragiques
    {.label = "Label18", .labelWidth = 215, .box = "FlatGroupBox14", .yes = "RadioButton17", .no = "RadioButton18", .tabOrder = 5}, // INR instable
    {.label = "Label21", .labelWidth = 215, .box = "FlatGroupBox16", .yes = "RadioButton21", .no = "RadioButton22", .tabOrder = 6}, // Age supérieur à 65 ans
    {.label = "Label13", .labelWidth = 231, .box = "FlatGroupBox18", .yes = "RadioButton25", .no = "RadioButton26", .tabOrder = 7}, // Prise d' antiagrégants ou d' antiinflammatoires
    {.label = "Label22", .labelWidth = 215, .box = "FlatGroupBox17", .yes = "RadioButton23", .no = "RadioButton24", .tabOrder = 8}, // Prise de boissons alcoolisées
};

// HEMORR2HAGES.
constexpr ItemWidgets kHemorrhagesItems[] = {
    {.label = "Label5", .labelWidth = 175, .box = "FlatGroupBox4", .yes = "FlatRadioButton7", .no = "FlatRadioButton8", .tabOrder = 0}, // Dysfonction hépatique ou rénale
    {.label = "Label1", .labelWidth = 191, .box = "FlatGroupBox3", .yes = "FlatRadioButton5", .no = "FlatRadioButton6", .tabOrder = 1}, // Prise de boissons alcoolisées
    {.label = "Label7", .labelWidth = 199, .box = "FlatGroupBox2", .yes = "FlatRadioButton1", .no = "FlatRadioButton2", .tabOrder = 2}, // Cancer métastatique récent
    {.label = "Label4", .labelWidth = 119, .box = "FlatGroupBox1", .yes = "FlatRadioButton3", .no = "FlatRadioButton4", .tabOrder = 3}, // Age supérieur à 75 ans
    {.label = "Label8", .labelWidth = 215, .box = "FlatGroupBox5", .yes = "FlatRadioButton9", .no = "FlatRadioButton10", .tabOrder = 4}, // Thrombopénie ou thrombopathie
    {.label = "Label16", .labelWidth = 207, .box = "FlatGroupBox8", .yes = "RadioButton5", .no = "RadioButton6", .tabOrder = 5}, // Antécédents hémorragiques
    {.label = "Label14", .labelWidth = 119, .box = "FlatGroupBox6", .yes = "RadioButton1", .no = "RadioButton2", .tabOrder = 6}, // Hypertension artérielle
    {.label = "Label34", .labelWidth = 71, .box = "FlatGroupBox7", .yes = "RadioButton3", .no = "RadioButton4", .tabOrder = 7, .style = ItemLabelStyle::MsSansSerif}, // Anémie
    {.label = "Label15", .labelWidth = 183, .box = "FlatGroupBox15", .yes = "RadioButton19", .no = "RadioButton20", .tabOrder = 8}, // Facteurs génétiques
    {.label = "Label45", .labelWidth = 177, .box = "FlatGroupBox19", .yes = "RadioButton27", .no = "RadioButton28", .tabOrder = 9, .style = ItemLabelStyle::MsSansSerifOpaque}, // Risque excessif de chutes
    {.label = "Label46", .labelWidth = 177, .box = "FlatGroupBox36", .yes = "RadioButton61", .no = "RadioButton62", .tabOrder = 10, .style = ItemLabelStyle::MsSansSerifOpaque}, // Accident vasculaire cérébral
};

// Shireman.
constexpr ItemWidgets kShiremanItems[] = {
    {.label = "Label54", .labelWidth = 143, .box = "FlatGroupBox46", .yes = "RadioButton81", .no = "RadioButton82", .tabOrder = 0}, // Anémie
    {.label = "Label63", .labelWidth = 231, .box = "FlatGroupBox45", .yes = "RadioButton79", .no = "RadioButton80", .tabOrder = 1}, // Abus d'alcool ou de drogues
    {.label = "Label56", .labelWidth = 143, .box = "FlatGroupBox44", .yes = "RadioButton77", .no = "RadioButton78", .tabOrder = 2}, // Hémorragies récentes
    {.label = "Label57", .labelWidth = 167, .box = "FlatGroupBox43", .yes = "RadioButton75", .no = "RadioButton76", .tabOrder = 3}, // Antécédents hémorragiques
    {.label = "Label58", .labelWidth = 175, .box = "FlatGroupBox42", .yes = "RadioButton73", .no = "RadioButton74", .tabOrder = 4}, // Age égal ou supérieur à 70 ans
    {.label = "Label59", .labelWidth = 87, .box = "FlatGroupBox41", .yes = "RadioButton71", .no = "RadioButton72", .tabOrder = 5}, // Sexe féminin
    {.label = "Label61", .labelWidth = 183, .box = "FlatGroupBox40", .yes = "RadioButton69", .no = "RadioButton70", .tabOrder = 6}, // Prise d' antiagrégants plaquettaires
    {.label = "Label62", .labelWidth = 79, .box = "FlatGroupBox39", .yes = "RadioButton67", .no = "RadioButton68", .tabOrder = 7}, // Diabète sucré
};

// Ducrocq.
constexpr ItemWidgets kDucrocqItems[] = {
    {.label = "Label24", .labelWidth = 143, .box = "FlatGroupBox20", .yes = "RadioButton29", .no = "RadioButton30", .tabOrder = 0}, // Age supérieur à 65 ans
    {.label = "Label29", .labelWidth = 143, .box = "FlatGroupBox21", .yes = "RadioButton31", .no = "RadioButton32", .tabOrder = 1}, // Artériopathie périphérique
    {.label = "Label23", .labelWidth = 127, .box = "FlatGroupBox22", .yes = "RadioButton33", .no = "RadioButton34", .tabOrder = 2}, // Insuffisance cardiaque
    {.label = "Label31", .labelWidth = 95, .box = "FlatGroupBox23", .yes = "RadioButton35", .no = "RadioButton36", .tabOrder = 3}, // Diabète sucré
    {.label = "Label60", .labelWidth = 143, .box = "FlatGroupBox24", .yes = "RadioButton37", .no = "RadioButton38", .tabOrder = 4}, // Hypercholestérolémie
    {.label = "Label43", .labelWidth = 127, .box = "FlatGroupBox25", .yes = "RadioButton39", .no = "RadioButton40", .tabOrder = 5}, // Hypertension artérielle
    {.label = "Label20", .labelWidth = 135, .box = "FlatGroupBox26", .yes = "RadioButton41", .no = "RadioButton42", .tabOrder = 6}, // Tabagisme chronique
    {.label = "Label32", .labelWidth = 161, .box = "FlatGroupBox27", .yes = "RadioButton43", .no = "RadioButton44", .tabOrder = 7}, // Acide acétylsalicylique
    {.label = "Label51", .labelWidth = 207, .box = "FlatGroupBox28", .yes = "RadioButton45", .no = "RadioButton46", .tabOrder = 8}, // Autres antiagrégants plaquettaires
    {.label = "Label48", .labelWidth = 167, .box = "FlatGroupBox37", .yes = "RadioButton63", .no = "RadioButton64", .tabOrder = 9}, // Anticoagulant oral (AVK ou AOD)
};

// Beyth.
constexpr ItemWidgets kBeythItems[] = {
    {.label = "Label37", .labelWidth = 143, .box = "FlatGroupBox32", .yes = "RadioButton53", .no = "RadioButton54", .tabOrder = 0}, // Age de 65 ans ou plus
    {.label = "Label41", .labelWidth = 231, .box = "FlatGroupBox31", .yes = "RadioButton51", .no = "RadioButton52", .tabOrder = 1}, // Antécédents d' accident vasculaire cérébral
    {.label = "Label42", .labelWidth = 231, .box = "FlatGroupBox30", .yes = "RadioButton49", .no = "RadioButton50", .tabOrder = 2}, // Antécédents de saignement gastro intestinal
    {.label = "Label44", .labelWidth = 167, .box = "FlatGroupBox29", .yes = "RadioButton47", .no = "RadioButton48", .tabOrder = 3}, // Infarctus du myocarde récent
    {.label = "Label47", .labelWidth = 167, .box = "FlatGroupBox33", .yes = "RadioButton55", .no = "RadioButton56", .tabOrder = 4}, // Hématocrite inférieur à 30 %
    {.label = "Label49", .labelWidth = 207, .box = "FlatGroupBox34", .yes = "RadioButton57", .no = "RadioButton58", .tabOrder = 5}, // Créatinine sérique supérieure à 133 µmol/l
    {.label = "Label50", .labelWidth = 95, .box = "FlatGroupBox35", .yes = "RadioButton59", .no = "RadioButton60", .tabOrder = 6}, // Diabète sucré
};

// ORBIT.
constexpr ItemWidgets kOrbitItems[] = {
    {.label = "Label67", .labelWidth = 143, .box = "FlatGroupBox47", .yes = "RadioButton83", .no = "RadioButton84", .tabOrder = 0}, // Âge de 75 ans ou plus
    {.label = "Label68", .labelWidth = 231, .box = "FlatGroupBox48", .yes = "RadioButton85", .no = "RadioButton86", .tabOrder = 1}, // Hémoglobine ou hématocrite bas, ou anémie
    {.label = "Label69", .labelWidth = 231, .box = "FlatGroupBox49", .yes = "RadioButton87", .no = "RadioButton88", .tabOrder = 2}, // Antécédent hémorragique digestif ou cérébral
    {.label = "Label70", .labelWidth = 207, .box = "FlatGroupBox50", .yes = "RadioButton89", .no = "RadioButton90", .tabOrder = 3}, // Insuffisance rénale (DFG inférieur à 60)
    {.label = "Label71", .labelWidth = 207, .box = "FlatGroupBox51", .yes = "RadioButton91", .no = "RadioButton92", .tabOrder = 4}, // Traitement antiagrégant plaquettaire
};

// ATRIA.
constexpr ItemWidgets kAtriaItems[] = {
    {.label = "Label73", .labelWidth = 71, .box = "FlatGroupBox52", .yes = "RadioButton93", .no = "RadioButton94", .tabOrder = 0}, // Anémie
    {.label = "Label74", .labelWidth = 207, .box = "FlatGroupBox53", .yes = "RadioButton95", .no = "RadioButton96", .tabOrder = 1}, // Insuffisance rénale sévère ou dialyse
    {.label = "Label75", .labelWidth = 143, .box = "FlatGroupBox54", .yes = "RadioButton97", .no = "RadioButton98", .tabOrder = 2}, // Âge de 75 ans ou plus
    {.label = "Label76", .labelWidth = 143, .box = "FlatGroupBox55", .yes = "RadioButton99", .no = "RadioButton100", .tabOrder = 3}, // Antécédent d'hémorragie
    {.label = "Label77", .labelWidth = 167, .box = "FlatGroupBox56", .yes = "RadioButton101", .no = "RadioButton102", .tabOrder = 4}, // Hypertension artérielle connue
};

// The entries hold the address of each definition's function, not a definition, so the table is a
// compile-time constant and no definition has to exist before the first lookup. `items` is a span
// over the arrays above and takes its length from them: nine for `kHasBledItems`, eleven for
// `kHemorrhagesItems`. A row added to an array therefore needs no count changed here. Object names
// are read as Latin-1 by the sheet, but `titleCaption` as UTF-8. The order of the entries does not
// matter to the lookup.
constexpr SheetLayout kSheets[] = {
    {.score = &hasBledDefinition,
     .titleName = "Label6",
     .titleCaption = "Score HAS BLED",
     .titleWidth = 145,
     .backgroundName = "Image12",
     .backgroundTop = 17,
     .items = kHasBledItems},
    {.score = &hemorrhagesDefinition,
     .titleName = "Label33",
     .titleCaption = "Score HEMORR2HAGES",
     .titleWidth = 167,
     .backgroundName = "Image13",
     .backgroundTop = 17,
     .items = kHemorrhagesItems},
    {.score = &shiremanDefinition,
     .titleName = "Label53",
     .titleCaption = "Score de SHIREMAN",
     .titleWidth = 145,
     .backgroundName = "Image16",
     .backgroundTop = 17,
     .items = kShiremanItems},
    {.score = &ducrocqDefinition,
     .titleName = "Label28",
     .titleCaption = "Score de DUCROCQ",
     .titleWidth = 145,
     .backgroundName = "Image14",
     .backgroundTop = 17,
     .items = kDucrocqItems},
    {.score = &beythDefinition,
     .titleName = "Label35",
     .titleCaption = "Score de BEYTH",
     .titleWidth = 145,
     .backgroundName = "Image15",
     .backgroundTop = 18,
     .items = kBeythItems},
    {.score = &orbitDefinition,
     .titleName = "Label66",
     .titleCaption = "Score ORBIT",
     .titleWidth = 145,
     .backgroundName = "Image17",
     .backgroundTop = 17,
     .items = kOrbitItems},
    {.score = &atriaDefinition,
     .titleName = "Label72",
     .titleCaption = "Score ATRIA",
     .titleWidth = 145,
     .backgroundName = "Image18",
     .backgroundTop = 17,
     .items = kAtriaItems},
};
// Stops the build when a sheet is added to or removed from the table without `kSheetCount`
// following, or the other way round; the table now has seven entries. Only the number is compared:
// two entries naming the same score would still compile, and the lookup would then return the
// first of them.
static_assert(std::size(kSheets) == kSheetCount);

} // namespace

// The caller must pass the very object that one of the `score` functions returns, since a
// definition is recognised by its address and not by its content; a copy with equal fields ends in
// the fatal error below. There is no null or default result to test for. `ScoreSheet` relies on
// this in its initialiser list, where it binds the result straight to a reference member before
// any widget is made.
const SheetLayout &sheetLayout(const ScoreDefinition &definition)
{
    // Taken by reference because the entry itself is returned: a copy made for the loop would be
    // gone once the function returned, leaving the caller with a dangling reference. The search is
    // linear, which costs little with so few entries and one lookup for each sheet constructed.
    for (const SheetLayout &layout : kSheets) {
        // `score` is a function pointer, so this calls it and compares the address of what it
        // returns. That works only if the function gives the same object at every call. For the
        // ORBIT sheet, the first five entries are passed over and the sixth matches, because
        // `orbitDefinition()` yields the object the caller passed.
        if (&layout.score() == &definition) {
            // The sheet's constructor loops over the definition's items and indexes the layout
            // with the same k, and a span does not check its index. With ten items against the
            // nine rows of `kHasBledItems`, k = 9 would read past the array; with eight items, the
            // last row would be dropped without a word. Either difference stops the program here
            // instead. Equal counts in a different order pass, and would give an item the names,
            // width and tab position of another, so a reordered definition needs its array
            // reordered by hand.
            if (layout.items.size() != definition.items.size())
                qFatal("the %s sheet lays out %zu items of %zu", definition.scoreName, layout.items.size(),
                       definition.items.size());
            // The entry and the arrays its span covers last as long as the program, so the
            // reference stays valid for any caller. `ScoreSheet` needs that: besides the layout,
            // it keeps a pointer to each row's `ItemWidgets` and reads `tabOrder` through it
            // whenever the tab chain is built.
            return layout;
        }
    }
    // Reached when the loop has matched nothing, as happens with a new score that has no entry in
    // `kSheets` yet. `qFatal` logs the message and does not return, which is why no value follows
    // it in a function that returns a reference.
    qFatal("no sheet lays out the %s score", definition.scoreName);
}

} // namespace Quilbran
