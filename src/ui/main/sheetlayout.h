#pragma once

#include "scores/scoredefinition.h"

#include <span>

namespace Quilbran {

// Where the widgets of each score sheet sit and what they are called: the title, the background
// picture and each item's row. What the items mean and score is the score definition's.

enum class ItemLabelStyle {
    Arial,             // Arial, transparent (the usual look)
    MsSansSerif,       // MS Sans Serif, transparent
    MsSansSerifOpaque, // MS Sans Serif, painted in the notebook colour
};

// How an item is laid out on its sheet.
struct ItemWidgets
{
    const char *label;    // object name of the caption label
    int labelWidth;
    const char *box;      // object name of the answer box
    const char *yes;      // object names of the "oui" and "non" buttons
    const char *no;
    int tabOrder;         // of the answer box within the sheet
    ItemLabelStyle style = ItemLabelStyle::Arial;
};

struct SheetLayout
{
    const ScoreDefinition &(*score)();  // the score the sheet asks
    const char *titleName;              // object name of the title label
    const char *titleCaption;
    int titleWidth;
    const char *backgroundName;         // object name of the background picture
    int backgroundTop;
    std::span<const ItemWidgets> items; // one per item of the score, in the same (on-screen) order
};

// The layout of the sheet that asks `definition`'s score.
const SheetLayout &sheetLayout(const ScoreDefinition &definition);

} // namespace Quilbran
