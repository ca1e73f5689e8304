#include "scores/scoring.h"

namespace Quilbran {

const BandRow &bandFor(std::span<const BandRow> table, std::int32_t sum)
{
    const BandRow *found = &table.front();
    for (const BandRow &row : table) {
        if (sum >= row.fromSum)
            found = &row;
    }
    return *found;
}

} // namespace Quilbran
