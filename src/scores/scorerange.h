#pragma once

#include "scores/evaluation.h"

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

} // namespace Quilbran
