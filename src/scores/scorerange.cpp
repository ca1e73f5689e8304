/*
 * Bounds the total of a partly answered sheet. Unlinked items are added one by one, an open one to
 * the high end only, which holds while points are not negative. Linked items share a single score,
 * so their open answers are tried in every combination.
 */
#include "scores/scorerange.h"

#include "scores/scoring.h"

#include <algorithm>
#include <vector>

namespace Quilbran {

SumRange sumRange(const ScoreDefinition &definition, std::span<const Answer> answers)
{
    SumRange range;
    // Linked items: every way the unanswered ones may go, the first "oui" in row order counting.
    std::vector<std::size_t> linked;
    for (std::size_t row = 0; row < definition.items.size(); ++row) {
        const RiskItem &item = definition.items[row];
        const Answer answer = row < answers.size() ? answers[row] : Answer::Unanswered;
        if (item.linked) {
            linked.push_back(row);
            continue;
        }
        if (answer == Answer::Yes) {
            range.low += item.points;
            range.high += item.points;
        } else if (answer == Answer::Unanswered) {
            range.high += item.points;
        }
    }
    std::vector<std::size_t> open;
    for (std::size_t row : linked) {
        // A row past the end of answers counts as open, so answers[row] is read below only within
        // its bounds.
        if (row >= answers.size() || answers[row] == Answer::Unanswered)
            open.push_back(row);
    }
    // With a first linked row of 1 point open and a second of 2 points at "oui", mask 0 gives 2
    // and mask 1 gives 1: the ends are 1 and 2.
    std::int32_t low = 0, high = 0;
    bool first = true;
    for (std::size_t mask = 0; mask < (std::size_t(1) << open.size()); ++mask) {
        std::int32_t points = 0;
        for (std::size_t row : linked) {
            const auto at = std::find(open.begin(), open.end(), row);
            const bool yes = at != open.end() ? (mask >> std::size_t(at - open.begin())) & 1
                                              : answers[row] == Answer::Yes;
            if (yes) {
                points = definition.items[row].points;
                break;
            }
        }
        low = first ? points : std::min(low, points);
        high = first ? points : std::max(high, points);
        first = false;
    }
    range.low += low;
    range.high += high;
    return range;
}

} // namespace Quilbran
