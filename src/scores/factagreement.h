#pragma once

#include "scores/patientfacts.h"

#include <QString>
#include <QStringList>

#include <span>
#include <vector>

namespace Quilbran {

// Facts that agree: what some facts imply of others (a haemorrhagic stroke is a bleeding, a time in
// range below 60 % under a vitamin-K antagonist is an unstable INR, an alcohol use disorder is an
// alcohol excess), the facts that contradict each other, and what "all other facts to no" may write.

// Facts that cannot all be true, as a question to the physician.
struct Contradiction
{
    QString question;   // "TTR 52 % sous AVK mais « INR instables : non » : …"
    QStringList facts;  // the facts involved, as the record names them
};

namespace Facts {

// Every contradiction among the facts given, in a fixed order; none when they agree.
std::vector<Contradiction> contradictions(const PatientFacts &facts);

// The facts the rules read: each fact a contradiction involves made unknown, so that it decides
// nothing until the physician answers; then each fact the others imply filled in where unknown.
PatientFacts agreed(const PatientFacts &facts);

// The facts given with what they imply filled in where unknown, contradictions left as given: what
// the advice reads, a possible factor being worth naming while its question is open.
PatientFacts withImplied(const PatientFacts &facts);

// "Tous les autres faits à « non »": every yes/no fact, the stroke, smoking and kidney replacement
// still unknown set to their "no", except what the facts given imply (a bleeding before the stay
// after a haemorrhagic stroke, an unstable INR at a low time in range…) and the time of a bleeding
// whose kind alone is known; no coronary disease is denied after a recent infarction. Under a direct
// anticoagulant only, the digestive disease and, unless a bleeding or a bleeding disorder is known,
// the high bleeding risk its dose check asks. The liver is set to "none" only when the liver tests were
// measured and are normal. Never the sex, the anticoagulant or a measurement. Adds no contradiction.
PatientFacts restAnsweredNo(const PatientFacts &facts);

// The yes/no facts "all other facts to no" may set, in the order of the record.
std::span<Fact PatientFacts::*const> yesNoFacts();

} // namespace Facts

} // namespace Quilbran
