#pragma once

// The reference patient of the input count (bench_inputs) and of the keyboard run under X
// (tests/e2e/tst_bilanwindow): the sample date of birth (61 years old), a woman on a vitamin-K
// antagonist (the indication not entered) with aspirin, creatinine 150 µmol/l,
// haemoglobin 115 g/l, haematocrit 35 %, platelets 210 G/l, systolic 172 mmHg, 52 % of the time in
// range, 65 kg, a serious digestive bleeding before this stay, known hypertension, no liver disease
// (known to the physician), every other fact "non".

#include <array>

namespace ReferencePatient {

// The keys that enter the facts in the bilan window, from its first fact (the sex, which has the
// focus when the window opens), as xdotool names them; a chord ("alt+r") is one key. A list takes
// the first letter of its choice ("f" Femme, "a" Antivitamine K, "a" Aucune) and, that letter being
// the only one of its kind, moves to the next row by itself; a yes/no row takes "o" or "n" and moves
// too; a measurement is reached by the access key of its label (Alt+R créatininémie, Alt+Y
// systolique, Alt+M poids) or by Tab from the one above it (its unit chooser is not in the Tab
// chain); a group by the access key of its title (Alt+H Hémorragies, Alt+A Antécédents, Alt+O Foie).
// The indication, not entered, is passed with Tab.
inline constexpr std::array kFactKeys{
    "f", "a", "Tab", "o",                                             // woman, vitamin-K antagonist, aspirin
    "alt+r", "1", "5", "0", "Tab", "1", "1", "5", "Tab", "3", "5",    // creatinine, haemoglobin, haematocrit
    "Tab", "2", "1", "0",                                             // platelets
    "alt+y", "1", "7", "2", "Tab", "5", "2",                          // systolic, time in range
    "alt+m", "6", "5",                                                // weight, for the clearance
    "alt+h", "o", "o", "o",                                           // bleeding before, serious, digestive
    "alt+a", "o",                                                     // known hypertension
    "alt+o", "a",                                                     // no liver disease, tests normal
    "alt+n",                                                          // every other fact "non"
};

// The same facts with the lab values pasted from the lab's report (bench/fixtures/
// reference-patient-labs.txt, put on the clipboard beforehand): Ctrl+V reads it, Return takes the
// values the dialog shows (creatinine, haemoglobin, haematocrit, platelets, and the lab's eGFR), and
// the keyboard lands on the first fact still empty after them, the systolic pressure.
inline constexpr std::array kPastedKeys{
    "f", "a", "Tab", "o",                                             // woman, vitamin-K antagonist, aspirin
    "ctrl+v", "Return",                                               // the lab report, its values taken
    "1", "7", "2", "Tab", "5", "2",                                   // systolic, time in range
    "alt+m", "6", "5",                                                // weight, for the clearance
    "alt+h", "o", "o", "o",                                           // bleeding before, serious, digestive
    "alt+a", "o",                                                     // known hypertension
    "alt+o", "a",                                                     // no liver disease, tests normal
    "alt+n",                                                          // every other fact "non"
};

// The keys among them that open a dialog of their own: the next key goes to it.
inline constexpr const char *kDialogKey = "ctrl+v";

} // namespace ReferencePatient
