#pragma once

#include "scores/evaluation.h"

#include <QLocale>
#include <QString>

#include <cstdint>
#include <span>

namespace Quilbran {

// What a sheet with unanswered items may still total: the lowest and highest integer sums the
// unanswered items allow (each either "oui" or "non", linked items counting once, the first linked
// "oui" in row order winning), and the band rows of both ends.
struct SumRange
{
    std::int32_t low = 0;
    std::int32_t high = 0;
    bool exact() const { return low == high; }
};
SumRange sumRange(const ScoreDefinition &definition, std::span<const Answer> answers);

// "de 1 à 5 / 7 — faible à élevé (incomplet)"; "de 0 à 1 / 9 — faible (incomplet)" when both ends
// fall in one class. Totals as the sheet writes them (a weighted score divided by its divisor).
QString rangeText(const ScoreDefinition &definition, const SumRange &range, const QLocale &locale = QLocale());

} // namespace Quilbran
