#pragma once

#include <cstdint>
#include <span>

namespace Quilbran {

// Score arithmetic in plain C++: bands, band tables and their look-up. No widget in sight.

enum class Band { Low, Mid, High };

struct Rgb
{
    int r, g, b;
    constexpr bool operator==(const Rgb &) const = default;
};

constexpr Rgb kBandLow{0, 145, 0};
constexpr Rgb kBandMid{255, 132, 9};
constexpr Rgb kBandHigh{168, 0, 0};

constexpr Rgb bandColor(Band band)
{
    switch (band) {
    case Band::Low: return kBandLow;
    case Band::Mid: return kBandMid;
    case Band::High: return kBandHigh;
    }
    return kBandLow;
}

// One row of a band table: it applies from `fromSum` (the integer sum of the point fields) up to the
// next row's `fromSum`; the last row applies to every larger sum.
struct BandRow
{
    std::int32_t fromSum;
    Band band;
    double risk; // expected bleeding risk in percent
};

// The row that applies to `sum`. Sums below the first row use the first row (no reachable sum is).
const BandRow &bandFor(std::span<const BandRow> table, std::int32_t sum);

} // namespace Quilbran
