#pragma once

#include "scores/scoredefinition.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Quilbran {

// The evaluation of a sheet, in plain C++: answers in, point fields, sum, total and band out.

struct Evaluation
{
    std::vector<std::int32_t> points;  // point field k at index k - 1
    std::int32_t sum = 0;              // the integer sum of the point fields
    int divisor = 1;
    BandRow band{};                    // the row of the band table that applies to the sum

    // The total: the sum divided by the divisor.
    double total() const { return double(sum) / divisor; }
    std::int32_t pointField(int field) const { return points.at(std::size_t(field - 1)); }
};

// The rows of `definition` ordered by their point field: the order the answers are read in.
std::vector<int> readingOrder(const ScoreDefinition &definition);

// Reads `answers` (one per item, in row order) into the point fields in reading order: "oui" gives the
// item's points, "non" 0, and an unanswered item keeps what `previous` holds for its field (0 where
// `previous` is empty). Then sums and looks up the band.
Evaluation evaluate(const ScoreDefinition &definition, std::span<const Answer> answers,
                    std::span<const std::int32_t> previous = {});

// The evaluation of a new assessment: every field 0, the band of a zero sum, drawn as low risk.
Evaluation zeroEvaluation(const ScoreDefinition &definition);

// The linked-item rule: when a linked item is "oui", every other linked item goes back to "non"; the
// first linked "oui" in row order wins. The rows (in row order) whose answer must become "non".
std::vector<int> linkedRowsToClear(const ScoreDefinition &definition, std::span<const Answer> answers);

// The band in words: "faible", "intermédiaire", "élevé".
const char *bandWord(Band band);

} // namespace Quilbran
