#pragma once

#include "scores/scoring.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace Quilbran {

// A score sheet described as data: its items in on-screen order and its band table. The sheet widget,
// the evaluation, the chart bars and the printed page are built from it by code written once; where
// the widgets and the printed rows sit is theirs to say (the sheet layouts, the report definitions).

enum class Answer { Yes, No, Unanswered };

struct PatientFacts;

// How an item is answered from the patient's facts, by the item's own definition: "oui" (true),
// "non" (false), or empty when the facts known leave it undecided. A pure function.
using ItemRule = std::optional<bool> (*)(const PatientFacts &facts);

// One risk item: what it means and scores.
struct RiskItem
{
    const char *caption;
    std::int32_t points;  // points when answered "oui" (hundredths on a weighted score)
    int field;            // number of the point field: the position in the reading order, from 1
    Answer start;         // the answer when the program starts
    ItemRule rule = nullptr; // the answer the patient's facts give, by the definition below
    bool linked = false;  // at most one linked item may be "oui"; the first in row order wins
    int minimumAge = 0;   // an age item: "oui" from this age in whole years; 0 for any other item
    const char *definition = "";         // what counts as "oui", with its source
    const char *reportCaption = nullptr; // the printed caption, where it differs from the sheet's
    // What the patient's record says of an item answered "oui", where the caption is broader or
    // narrower than what counts ("Hypertension artérielle" counts only when uncontrolled).
    const char *criterion = nullptr;
};

struct ScoreDefinition
{
    const char *scoreName;    // the score's usual name, "HAS-BLED"
    const char *chartLabel;   // label of the score bar
    const char *fieldPrefix;  // point fields are named fieldPrefix + number
    const char *totalName;
    int divisor;              // the total is the integer sum divided by this (100 on a weighted score)
    const char *riskUnit;     // what the risk figure counts, after the number: "hémorragies ... "
    const char *source;       // the publication the items come from, "Pisters 2010"
    // Where the risk figure comes from, where it is not simply `source`: a figure taken from a later
    // paper, or a published risk applied to the program's own grid.
    const char *riskSource = nullptr;
    // Who the score was derived in and what it counts, in a few words (the side-by-side view).
    const char *population = "";
    std::span<const RiskItem> items;
    std::span<const BandRow> bands;
};

const ScoreDefinition &hasBledDefinition();
const ScoreDefinition &hemorrhagesDefinition();
const ScoreDefinition &shiremanDefinition();
const ScoreDefinition &ducrocqDefinition();
const ScoreDefinition &beythDefinition();
const ScoreDefinition &orbitDefinition();
const ScoreDefinition &atriaDefinition();

// How many sheets the program has, and the sheets themselves in notebook page order.
inline constexpr std::size_t kSheetCount = 7;
std::span<const ScoreDefinition *const> sheetDefinitions();

// The printed caption of item `item`.
inline const char *reportCaption(const RiskItem &item)
{
    return item.reportCaption ? item.reportCaption : item.caption;
}

// What a record written from the answers states of item `item` when it is "oui".
inline const char *recordCaption(const RiskItem &item)
{
    return item.criterion ? item.criterion : item.caption;
}

// The source cited beside the risk figure of `definition`.
inline const char *riskSource(const ScoreDefinition &definition)
{
    return definition.riskSource ? definition.riskSource : definition.source;
}

} // namespace Quilbran
