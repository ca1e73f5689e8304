#pragma once

#include "scores/age.h"
#include "scores/treatment.h"

#include <initializer_list>
#include <optional>
#include <vector>

namespace Quilbran {

// What is known of one patient, each fact entered once and each allowed to be unknown ("non
// renseigné"). The score items are answered from these facts, each by its own definition (the rules
// beside each score's items); a fact left unknown leaves the items that need it undecided.

// A yes/no fact: empty when unknown.
using Fact = std::optional<bool>;
// A measurement in the unit its name gives: empty when not measured.
using Measure = std::optional<double>;

enum class Sex { Unknown, Male, Female };
enum class Anticoagulant { Unknown, None, VitaminKAntagonist, Direct };
enum class Smoking { Unknown, Never, Former, Current };
enum class StrokeHistory { Unknown, None, Ischaemic, Haemorrhagic, Both };
// Chronic liver disease: none (neither disease nor abnormal liver tests), chronic without cirrhosis,
// cirrhosis.
enum class LiverDisease { Unknown, None, Chronic, Cirrhosis };
enum class KidneyReplacement { Unknown, None, Dialysis, Transplant };

struct PatientFacts
{
    Sex sex = Sex::Unknown;
    // The age on the examination date, from the date of birth; empty without a usable date.
    std::optional<Age::AgeRange> age;

    // Measurements, in the units French laboratories report.
    Measure creatinine;        // µmol/l
    // Two kidney measures, never one for the other: the eGFR indexed to body surface (ORBIT, ATRIA)
    // and the creatinine clearance (HEMORR2HAGES, a direct anticoagulant's dose). Each as typed; when
    // not typed, computed from the creatinine (egfr(), creatinineClearance()).
    Measure egfr;              // CKD-EPI 2021, ml/min/1.73 m²
    Measure creatinineClearance; // Cockcroft-Gault, ml/min
    Measure weight;            // kg, for the clearance
    Measure haemoglobin;       // g/l
    Measure haematocrit;       // %
    Measure platelets;         // G/l
    Measure systolicPressure;  // last measured, mmHg
    Measure timeInRange;       // time in therapeutic range under a vitamin-K antagonist, %
    Fact unstableInr;          // unstable or too high INRs under a vitamin-K antagonist
    // Liver tests, in multiples of the upper limit of normal, and albumin in g/l.
    Measure bilirubin;
    Measure transaminases;     // the higher of AST and ALT
    Measure alkalinePhosphatase;
    Measure albumin;

    // History. A bleeding before the current stay, and one during it; the three kinds qualify either.
    Fact previousBleeding;
    Fact bleedingThisStay;
    Fact majorBleeding;              // one that needed a hospital admission or a transfusion
    Fact gastrointestinalBleeding;
    Fact intracranialBleeding;
    Fact bleedingDiathesis;          // haemophilia, another disorder of haemostasis
    Fact knownAnaemia;               // anaemia diagnosed, now or in the past
    StrokeHistory stroke = StrokeHistory::Unknown;
    Fact recentMyocardialInfarction;
    Fact heartFailure;
    Fact peripheralArteryDisease;
    Fact knownHypertension;          // diagnosed or treated hypertension, controlled or not
    Fact diabetes;
    Fact hypercholesterolaemia;
    LiverDisease liver = LiverDisease::Unknown;
    KidneyReplacement kidneyReplacement = KidneyReplacement::Unknown;
    Fact metastaticCancer;           // recent metastatic cancer
    Fact fallRisk;                   // excessive fall risk documented in the record
    Fact cyp2c9Variant;              // CYP2C9*2 or *3 known from genotyping
    Fact alcoholAbuse;               // an alcohol use disorder (abuse, dependence)
    Fact alcoholExcess;              // 8 standard drinks (10 g of alcohol each) or more a week
    Fact drugAbuse;
    Smoking smoking = Smoking::Unknown;

    // Treatments.
    Anticoagulant anticoagulant = Anticoagulant::Unknown;
    Fact aspirin;
    Fact otherAntiplatelet;
    Fact nsaid;
    Fact serotoninReuptakeInhibitor; // an SSRI or an SNRI
    Fact interactingDrug;            // a drug that raises the anticoagulant's effect (strong CYP3A4 or
                                     // P-gp inhibitor, azole, amiodarone under a VKA…)

    // What the anticoagulant is for, and the stroke history beyond a stroke: the stroke scores.
    Indication indication = Indication::Unknown;
    Fact transientAttackOrEmbolism;  // transient ischaemic attack or arterial thromboembolism
    Fact coronaryOrAorticDisease;    // myocardial infarction at any time, coronary disease, aortic plaque
    // A direct anticoagulant's molecule and dose, and what its summary weighs: the dose check.
    Doac directAnticoagulant = Doac::Unknown;
    Measure doseMg;                  // one intake
    std::optional<int> intakesPerDay;
    // The drugs the summaries name, taken with it; empty when not asked (an empty list: none).
    std::optional<std::vector<InteractingDrug>> namedInteractingDrugs;
    Fact digestiveDisease;           // gastritis, oesophagitis or gastro-oesophageal reflux
    Fact highBleedingRisk;           // an increased bleeding risk weighed by the physician
};

// Three-valued logic over facts and the facts several definitions share. Each function answers true
// or false only when the facts decide; otherwise it is empty.
namespace Facts {

// True if any is true; false if all are false.
Fact any(std::initializer_list<Fact> facts);
// True if all are true; false if any is false.
Fact all(std::initializer_list<Fact> facts);
Fact negate(Fact fact);

Fact below(Measure value, double limit);      // value < limit
Fact above(Measure value, double limit);      // value > limit
Fact atLeast(Measure value, double limit);    // value >= limit

// Below a threshold that depends on the sex; with the sex unknown, decided only when the value is
// below both or at least both.
Fact belowBySex(Measure value, Sex sex, double menLimit, double womenLimit);

// The age decides "at least `years` years old" (an unknown birthday may leave it undecided).
Fact ageAtLeast(const PatientFacts &facts, int years);
Fact female(const PatientFacts &facts);

// A bleeding before or during the current stay; a haemorrhagic stroke, or a bleeding of a named kind,
// is one.
Fact anyBleeding(const PatientFacts &facts);
// A bleeding of that kind: false as soon as there was no bleeding at all.
Fact bleedingOfKind(const PatientFacts &facts, Fact kind);
Fact anyStroke(const PatientFacts &facts);
Fact haemorrhagicStroke(const PatientFacts &facts);
// Aspirin or another antiplatelet drug.
Fact antiplatelet(const PatientFacts &facts);
Fact onVitaminKAntagonist(const PatientFacts &facts);
Fact onAnticoagulant(const PatientFacts &facts);
Fact onDialysis(const PatientFacts &facts);

// Anaemia where a definition names no threshold: the WHO haemoglobin thresholds (below 130 g/l in
// men, 120 g/l in women) when haemoglobin was measured, otherwise the anaemia known from the record.
Fact anaemia(const PatientFacts &facts);

// CKD-EPI 2021 (without race) in ml/min/1.73 m² from creatinine in µmol/l, the exact age in years
// and the sex; empty unless all three are known and the patient is an adult.
Measure ckdEpi2021(const PatientFacts &facts);

// Cockcroft-Gault in ml/min (not indexed to body surface) from creatinine in µmol/l, the exact age in
// years, the sex and the actual weight in kg: (140 − age) × weight / (72 × creatinine in mg/dl),
// × 0.85 in women; empty unless all four are known and the patient is an adult.
Measure cockcroftGault(const PatientFacts &facts);

// The kidney measures the definitions compare with, in whole numbers as a laboratory reports them:
// the value typed, or else the one computed from the creatinine. `computed` tells which. Neither
// stands in for the other.
Measure egfr(const PatientFacts &facts, bool *computed = nullptr);               // CKD-EPI 2021
Measure creatinineClearance(const PatientFacts &facts, bool *computed = nullptr); // Cockcroft-Gault

} // namespace Facts

} // namespace Quilbran
