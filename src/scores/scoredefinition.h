#pragma once

#include "scores/scoring.h"

#include <cstdint>
#include <span>

// A score sheet described as data: its items in on-screen order and its band table. The sheet widget,
// the evaluation and the chart bars are built from it by code written once.

enum class Answer { Yes, No, Unanswered };

enum class ItemLabelStyle {
    Arial,             // Arial, transparent (the usual look)
    MsSansSerif,       // MS Sans Serif, transparent
    MsSansSerifOpaque, // MS Sans Serif, painted in the notebook colour
};

struct RiskItem
{
    const char *labelName;
    const char *caption;
    int labelWidth;
    const char *boxName;
    const char *yesName;
    const char *noName;
    Answer start;
    int field;            // number of the point field: the position in the reading order, from 1
    std::int32_t points;  // points when answered "oui" (hundredths on a weighted score)
    int tabOrder;         // of the answer box within the sheet
    ItemLabelStyle style = ItemLabelStyle::Arial;
    bool linked = false;  // at most one linked item may be "oui"; the first in row order wins
};

struct ScoreDefinition
{
    const char *titleName;
    const char *titleCaption;
    int titleWidth;
    const char *chartLabel;   // label of the score bar
    const char *fieldPrefix;  // point fields are named fieldPrefix + number
    const char *totalName;
    int divisor;              // the total is the integer sum divided by this (100 on a weighted score)
    const char *backgroundName;
    int backgroundTop;
    std::span<const RiskItem> items;
    std::span<const BandRow> bands;
};

const ScoreDefinition &hasBledDefinition();
const ScoreDefinition &hemorrhagesDefinition();
const ScoreDefinition &shiremanDefinition();
const ScoreDefinition &ducrocqDefinition();
const ScoreDefinition &beythDefinition();

// The five sheets in notebook page order.
std::span<const ScoreDefinition *const> sheetDefinitions();
