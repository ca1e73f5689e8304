#pragma once

// The reference patient of the input count (bench_inputs) and of the keyboard run under X
// (tests/e2e/tst_bilanwindow): the sample date of birth (61 years old), a woman on a vitamin-K
// antagonist with aspirin, creatinine 150 µmol/l, haemoglobin 115 g/l, haematocrit 35 %, systolic
// 172 mmHg, 52 % of the time in range, a serious digestive bleeding before this stay, known
// hypertension, every other fact "non".

#include <array>

namespace ReferencePatient {

// The keys that enter the facts in the bilan window, from its first fact (the sex, which has the
// focus when the window opens), as xdotool names them; a chord ("alt+r") is one key. A list takes
// the first letter of its choice ("f" Femme, "a" Antivitamine K, "o" Oui); a measurement is reached
// by the access key of its label (Alt+R créatininémie, Alt+Y systolique) or by Tab from the one
// above it; a group by the access key of its title (Alt+H Hémorragies, Alt+A Antécédents).
inline constexpr std::array kFactKeys{
    "f", "Tab", "a", "Tab", "o",                                      // woman, vitamin-K antagonist, aspirin
    "alt+r", "1", "5", "0", "Tab", "1", "1", "5", "Tab", "3", "5",    // creatinine, haemoglobin, haematocrit
    "alt+y", "1", "7", "2", "Tab", "5", "2",                          // systolic, time in range
    "alt+h", "o", "Tab", "o", "Tab", "o",                             // bleeding before, serious, digestive
    "alt+a", "o",                                                     // known hypertension
    "alt+n",                                                          // every other fact "non"
};

} // namespace ReferencePatient
