#pragma once

// The reference patient of the input count (bench_inputs) and of the keyboard run under X
// (tests/e2e/tst_bilanwindow): the sample date of birth (61 years old), a woman on a vitamin-K
// antagonist with aspirin, creatinine 150 µmol/l, haemoglobin 115 g/l, haematocrit 35 %, systolic
// 172 mmHg, 52 % of the time in range, a serious digestive bleeding before this stay, known
// hypertension, every other fact "non".

#include <array>

namespace ReferencePatient {

// The keys that enter the facts in the bilan window, from its first fact (the sex), as xdotool names
// them; a chord ("alt+m") is one key.
inline constexpr std::array kFactKeys{
    "f", "Tab", "Down", "Down", "Tab", "o",                           // woman, vitamin-K antagonist, aspirin
    "alt+m", "1", "5", "0", "Tab", "1", "1", "5", "Tab", "3", "5",    // creatinine, haemoglobin, haematocrit
    "Tab", "Tab", "1", "7", "2", "Tab", "5", "2",                     // systolic, time in range
    "alt+h", "o", "Tab", "Tab", "o", "Tab", "o",                      // bleeding before, serious, digestive
    "alt+a", "o",                                                     // known hypertension
    "alt+n",                                                          // every other fact "non"
};

} // namespace ReferencePatient
