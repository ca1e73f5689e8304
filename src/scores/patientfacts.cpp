#include "scores/patientfacts.h"

#include <algorithm>
#include <cmath>

namespace Quilbran {

namespace Facts {

Fact any(std::initializer_list<Fact> facts)
{
    bool unknown = false;
    for (const Fact &fact : facts) {
        if (fact == true)
            return true;
        if (!fact)
            unknown = true;
    }
    return unknown ? Fact() : Fact(false);
}

Fact all(std::initializer_list<Fact> facts)
{
    bool unknown = false;
    for (const Fact &fact : facts) {
        if (fact == false)
            return false;
        if (!fact)
            unknown = true;
    }
    return unknown ? Fact() : Fact(true);
}

Fact negate(Fact fact)
{
    return fact ? Fact(!*fact) : Fact();
}

Fact below(Measure value, double limit)
{
    return value ? Fact(*value < limit) : Fact();
}

Fact above(Measure value, double limit)
{
    return value ? Fact(*value > limit) : Fact();
}

Fact atLeast(Measure value, double limit)
{
    return value ? Fact(*value >= limit) : Fact();
}

Fact belowBySex(Measure value, Sex sex, double menLimit, double womenLimit)
{
    switch (sex) {
    case Sex::Male: return below(value, menLimit);
    case Sex::Female: return below(value, womenLimit);
    case Sex::Unknown: break;
    }
    if (!value)
        return Fact();
    if (*value < std::min(menLimit, womenLimit))
        return true;
    if (*value >= std::max(menLimit, womenLimit))
        return false;
    return Fact();
}

Fact ageAtLeast(const PatientFacts &facts, int years)
{
    if (!facts.age)
        return Fact();
    switch (Age::decideAtLeast(*facts.age, years)) {
    case Age::Decision::Yes: return true;
    case Age::Decision::No: return false;
    case Age::Decision::Undecided:
    case Age::Decision::Refused: break;
    }
    return Fact();
}

Fact female(const PatientFacts &facts)
{
    return facts.sex == Sex::Unknown ? Fact() : Fact(facts.sex == Sex::Female);
}

Fact anyBleeding(const PatientFacts &facts)
{
    // A kind said "oui" is a bleeding; one unknown says nothing against the times given.
    if (any({haemorrhagicStroke(facts), facts.majorBleeding, facts.gastrointestinalBleeding,
             facts.intracranialBleeding}) == true)
        return true;
    return any({facts.previousBleeding, facts.bleedingThisStay});
}

Fact bleedingOfKind(const PatientFacts &facts, Fact kind)
{
    if (anyBleeding(facts) == false)
        return false;
    return kind;
}

Fact anyStroke(const PatientFacts &facts)
{
    return facts.stroke == StrokeHistory::Unknown ? Fact() : Fact(facts.stroke != StrokeHistory::None);
}

Fact haemorrhagicStroke(const PatientFacts &facts)
{
    if (facts.stroke == StrokeHistory::Unknown)
        return Fact();
    return facts.stroke == StrokeHistory::Haemorrhagic || facts.stroke == StrokeHistory::Both;
}

Fact antiplatelet(const PatientFacts &facts)
{
    return any({facts.aspirin, facts.otherAntiplatelet});
}

Fact onVitaminKAntagonist(const PatientFacts &facts)
{
    if (facts.anticoagulant == Anticoagulant::Unknown)
        return Fact();
    return facts.anticoagulant == Anticoagulant::VitaminKAntagonist;
}

Fact onAnticoagulant(const PatientFacts &facts)
{
    if (facts.anticoagulant == Anticoagulant::Unknown)
        return Fact();
    return facts.anticoagulant != Anticoagulant::None;
}

Fact onDialysis(const PatientFacts &facts)
{
    if (facts.kidneyReplacement == KidneyReplacement::Unknown)
        return Fact();
    return facts.kidneyReplacement == KidneyReplacement::Dialysis;
}

Fact anaemia(const PatientFacts &facts)
{
    // WHO: haemoglobin below 130 g/l in men and 120 g/l in non-pregnant women.
    const Fact measured = belowBySex(facts.haemoglobin, facts.sex, 130.0, 120.0);
    if (measured)
        return measured;
    if (facts.knownAnaemia == true)
        return true;
    // A haemoglobin between the two thresholds with the sex unknown decides nothing.
    return facts.haemoglobin ? Fact() : facts.knownAnaemia;
}

Measure ckdEpi2021(const PatientFacts &facts)
{
    if (!facts.creatinine || *facts.creatinine <= 0.0 || facts.sex == Sex::Unknown || !facts.age
        || !facts.age->exact() || facts.age->minimum < 18)
        return Measure();
    // Inker et al., N Engl J Med 2021: creatinine in mg/dl (1 mg/dl = 88.4 µmol/l).
    const bool isFemale = facts.sex == Sex::Female;
    const double kappa = isFemale ? 0.7 : 0.9;
    const double alpha = isFemale ? -0.241 : -0.302;
    const double ratio = *facts.creatinine / 88.4 / kappa;
    double gfr = 142.0 * std::pow(std::min(ratio, 1.0), alpha) * std::pow(std::max(ratio, 1.0), -1.200)
                 * std::pow(0.9938, facts.age->minimum);
    if (isFemale)
        gfr *= 1.012;
    return gfr;
}

Measure cockcroftGault(const PatientFacts &facts)
{
    if (!facts.creatinine || *facts.creatinine <= 0.0 || !facts.weight || *facts.weight <= 0.0
        || facts.sex == Sex::Unknown || !facts.age || !facts.age->exact() || facts.age->minimum < 18)
        return Measure();
    // Cockcroft and Gault, Nephron 1976: creatinine in mg/dl (1 mg/dl = 88.4 µmol/l).
    double clearance = (140.0 - facts.age->minimum) * *facts.weight / (72.0 * (*facts.creatinine / 88.4));
    if (facts.sex == Sex::Female)
        clearance *= 0.85;
    return std::max(clearance, 0.0);
}

namespace {

// The value typed, or else the computed one; whole numbers either way.
Measure typedOrComputed(Measure typed, Measure estimate, bool *computed)
{
    if (computed)
        *computed = !typed && estimate;
    const Measure value = typed ? typed : estimate;
    return value ? Measure(std::round(*value)) : Measure();
}

} // namespace

Measure egfr(const PatientFacts &facts, bool *computed)
{
    return typedOrComputed(facts.egfr, ckdEpi2021(facts), computed);
}

Measure creatinineClearance(const PatientFacts &facts, bool *computed)
{
    return typedOrComputed(facts.creatinineClearance, cockcroftGault(facts), computed);
}

} // namespace Facts

} // namespace Quilbran
