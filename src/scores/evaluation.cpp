#include "scores/evaluation.h"

#include <algorithm>
#include <numeric>

namespace Quilbran {

std::vector<int> readingOrder(const ScoreDefinition &definition)
{
    std::vector<int> rows(definition.items.size());
    std::iota(rows.begin(), rows.end(), 0);
    std::stable_sort(rows.begin(), rows.end(), [&definition](int a, int b) {
        return definition.items[std::size_t(a)].field < definition.items[std::size_t(b)].field;
    });
    return rows;
}

Evaluation evaluate(const ScoreDefinition &definition, std::span<const Answer> answers,
                    std::span<const std::int32_t> previous)
{
    Evaluation result;
    result.divisor = definition.divisor;
    result.points.assign(definition.items.size(), 0);
    if (previous.size() == result.points.size())
        std::copy(previous.begin(), previous.end(), result.points.begin());
    for (int row : readingOrder(definition)) {
        const RiskItem &item = definition.items[std::size_t(row)];
        std::int32_t &field = result.points[std::size_t(item.field - 1)];
        const Answer answer = std::size_t(row) < answers.size() ? answers[std::size_t(row)] : Answer::Unanswered;
        if (answer == Answer::Yes)
            field = item.points;
        else if (answer == Answer::No)
            field = 0;
    }
    result.sum = std::accumulate(result.points.cbegin(), result.points.cend(), std::int32_t(0));
    result.band = bandFor(definition.bands, result.sum);
    return result;
}

Evaluation zeroEvaluation(const ScoreDefinition &definition)
{
    Evaluation result;
    result.divisor = definition.divisor;
    result.points.assign(definition.items.size(), 0);
    result.band = BandRow{0, Band::Low, bandFor(definition.bands, 0).risk};
    return result;
}

std::vector<int> linkedRowsToClear(const ScoreDefinition &definition, std::span<const Answer> answers)
{
    std::vector<int> rows;
    int winner = -1;
    for (std::size_t row = 0; row < definition.items.size() && row < answers.size(); ++row) {
        if (definition.items[row].linked && answers[row] == Answer::Yes) {
            winner = int(row);
            break;
        }
    }
    if (winner < 0)
        return rows;
    for (std::size_t row = 0; row < definition.items.size() && row < answers.size(); ++row) {
        if (definition.items[row].linked && int(row) != winner && answers[row] != Answer::No)
            rows.push_back(int(row));
    }
    return rows;
}

const char *bandWord(Band band)
{
    switch (band) {
    case Band::Low: return "faible";
    case Band::Mid: return "intermédiaire";
    case Band::High: return "élevé";
    }
    return "";
}

} // namespace Quilbran
