#include "scores/factagreement.h"

#include "scores/numbertext.h"

#include <QLocale>

namespace Quilbran {

namespace Facts {

namespace {

const QString kNbsp = QStringLiteral("\u00a0");

Fact PatientFacts::*const kYesNoFacts[] = {
    &PatientFacts::unstableInr,
    &PatientFacts::previousBleeding,
    &PatientFacts::bleedingThisStay,
    &PatientFacts::majorBleeding,
    &PatientFacts::gastrointestinalBleeding,
    &PatientFacts::intracranialBleeding,
    &PatientFacts::bleedingDiathesis,
    &PatientFacts::knownAnaemia,
    &PatientFacts::recentMyocardialInfarction,
    &PatientFacts::coronaryOrAorticDisease,
    &PatientFacts::transientAttackOrEmbolism,
    &PatientFacts::heartFailure,
    &PatientFacts::peripheralArteryDisease,
    &PatientFacts::knownHypertension,
    &PatientFacts::diabetes,
    &PatientFacts::hypercholesterolaemia,
    &PatientFacts::metastaticCancer,
    &PatientFacts::fallRisk,
    &PatientFacts::cyp2c9Variant,
    &PatientFacts::alcoholAbuse,
    &PatientFacts::alcoholExcess,
    &PatientFacts::drugAbuse,
    &PatientFacts::aspirin,
    &PatientFacts::otherAntiplatelet,
    &PatientFacts::nsaid,
    &PatientFacts::serotoninReuptakeInhibitor,
    &PatientFacts::interactingDrug,
};

bool haemorrhagic(const PatientFacts &f)
{
    return haemorrhagicStroke(f) == true;
}

bool noBleedingBeforeOrDuring(const PatientFacts &f)
{
    return f.previousBleeding == false && f.bleedingThisStay == false;
}

// A time in range below 60 % under a vitamin-K antagonist: unstable INRs by HAS-BLED's definition.
bool lowTimeInRange(const PatientFacts &f)
{
    return onVitaminKAntagonist(f) == true && below(f.timeInRange, 60.0) == true;
}

// The kinds of bleeding said "oui", as the record names them.
QStringList kindsSaidYes(const PatientFacts &f)
{
    QStringList kinds;
    if (f.majorBleeding == true)
        kinds << QStringLiteral("hémorragie grave");
    if (f.gastrointestinalBleeding == true)
        kinds << QStringLiteral("hémorragie digestive");
    if (f.intracranialBleeding == true)
        kinds << QStringLiteral("hémorragie intracrânienne");
    return kinds;
}

// One kind of contradiction: whether the facts show it, its question, the facts it involves, and
// those facts made unknown.
struct Check
{
    bool (*shown)(const PatientFacts &);
    Contradiction (*describe)(const PatientFacts &);
    void (*clear)(PatientFacts &);
};

const Check kChecks[] = {
    // A haemorrhagic stroke is a bleeding, before the stay or during it.
    {[](const PatientFacts &f) { return haemorrhagic(f) && noBleedingBeforeOrDuring(f); },
     [](const PatientFacts &) {
         return Contradiction{
             QStringLiteral("AVC hémorragique, mais aucune hémorragie avant ni pendant le séjour actuel\u00a0: un "
                            "AVC hémorragique est une hémorragie. L'AVC était-il hémorragique, et quand a-t-il eu "
                            "lieu\u00a0?"),
             {QStringLiteral("AVC"), QStringLiteral("hémorragie avant ce séjour"),
              QStringLiteral("hémorragie pendant ce séjour")}};
     },
     [](PatientFacts &f) {
         f.stroke = StrokeHistory::Unknown;
         f.previousBleeding.reset();
         f.bleedingThisStay.reset();
     }},
    // An intracerebral haemorrhage is intracranial and grave.
    {[](const PatientFacts &f) { return haemorrhagic(f) && f.intracranialBleeding == false; },
     [](const PatientFacts &) {
         return Contradiction{
             QStringLiteral("AVC hémorragique, mais «\u00a0hémorragie intracrânienne\u00a0: non\u00a0»\u00a0: un AVC "
                            "hémorragique est une hémorragie intracrânienne. Lequel des deux corriger\u00a0?"),
             {QStringLiteral("AVC"), QStringLiteral("hémorragie intracrânienne")}};
     },
     [](PatientFacts &f) {
         f.stroke = StrokeHistory::Unknown;
         f.intracranialBleeding.reset();
     }},
    {[](const PatientFacts &f) { return haemorrhagic(f) && f.majorBleeding == false; },
     [](const PatientFacts &) {
         return Contradiction{
             QStringLiteral("AVC hémorragique, mais «\u00a0hémorragie grave\u00a0: non\u00a0»\u00a0: un AVC hémorragique "
                            "est une hémorragie grave. Lequel des deux corriger\u00a0?"),
             {QStringLiteral("AVC"), QStringLiteral("hémorragie grave")}};
     },
     [](PatientFacts &f) {
         f.stroke = StrokeHistory::Unknown;
         f.majorBleeding.reset();
     }},
    // A bleeding of a named kind is a bleeding.
    {[](const PatientFacts &f) { return !kindsSaidYes(f).isEmpty() && noBleedingBeforeOrDuring(f); },
     [](const PatientFacts &f) {
         const QStringList kinds = kindsSaidYes(f);
         QString named = kinds.join(QStringLiteral(", "));
         named[0] = named[0].toUpper();
         return Contradiction{
             QStringLiteral("%1 «\u00a0oui\u00a0», mais aucune hémorragie avant ni pendant le séjour actuel\u00a0: y "
                            "a-t-il eu une hémorragie, et quand\u00a0?")
                 .arg(named),
             kinds + QStringList{QStringLiteral("hémorragie avant ce séjour"), QStringLiteral("hémorragie pendant ce séjour")}};
     },
     [](PatientFacts &f) {
         for (Fact *kind : {&f.majorBleeding, &f.gastrointestinalBleeding, &f.intracranialBleeding}) {
             if (*kind == true)
                 kind->reset();
         }
         f.previousBleeding.reset();
         f.bleedingThisStay.reset();
     }},
    {[](const PatientFacts &f) { return lowTimeInRange(f) && f.unstableInr == false; },
     [](const PatientFacts &f) {
         return Contradiction{
             QStringLiteral("TTR %1%2% sous AVK, mais «\u00a0INR instables\u00a0: non\u00a0»\u00a0: moins de 60%2% du temps "
                            "dans la zone thérapeutique, c'est un INR instable. Le TTR ou la stabilité de l'INR est-il "
                            "à corriger\u00a0?")
                 .arg(riskText(*f.timeInRange, QLocale(QLocale::French, QLocale::France)), kNbsp),
             {QStringLiteral("TTR"), QStringLiteral("stabilité de l'INR")}};
     },
     [](PatientFacts &f) {
         f.timeInRange.reset();
         f.unstableInr.reset();
     }},
    // An alcohol use disorder is an excess by HAS-BLED's definition.
    {[](const PatientFacts &f) { return f.alcoholAbuse == true && f.alcoholExcess == false; },
     [](const PatientFacts &) {
         return Contradiction{
             QStringLiteral("Abus d'alcool «\u00a0oui\u00a0», mais moins de 8\u00a0verres standard par semaine\u00a0: "
                            "lequel des deux corriger\u00a0?"),
             {QStringLiteral("abus d'alcool"), QStringLiteral("alcool ≥\u00a08\u00a0verres standard par semaine")}};
     },
     [](PatientFacts &f) {
         f.alcoholAbuse.reset();
         f.alcoholExcess.reset();
     }},
};

// What the facts imply, filled in where unknown; the facts are taken to agree.
void addImplied(PatientFacts &f)
{
    if (haemorrhagic(f)) {
        if (!f.majorBleeding)
            f.majorBleeding = true;
        if (!f.intracranialBleeding)
            f.intracranialBleeding = true;
        // A stroke in the history: before this stay, unless the bleeding of this stay is the one.
        if (!f.previousBleeding && f.bleedingThisStay != true)
            f.previousBleeding = true;
    }
    if (anyBleeding(f) == true) {
        // A bleeding there was: when one time is ruled out, the other.
        if (f.previousBleeding == false && !f.bleedingThisStay)
            f.bleedingThisStay = true;
        if (f.bleedingThisStay == false && !f.previousBleeding)
            f.previousBleeding = true;
    }
    if (lowTimeInRange(f) && !f.unstableInr)
        f.unstableInr = true;
    if (f.alcoholAbuse == true && !f.alcoholExcess)
        f.alcoholExcess = true;
}

// The liver tests measured and normal, albumin included when it was measured.
bool liverTestsNormal(const PatientFacts &f)
{
    for (const Measure &test : {f.bilirubin, f.transaminases, f.alkalinePhosphatase}) {
        if (!test || *test > 1.0)
            return false;
    }
    return !f.albumin || *f.albumin >= 36.0;
}

} // namespace

std::span<Fact PatientFacts::*const> yesNoFacts()
{
    return kYesNoFacts;
}

std::vector<Contradiction> contradictions(const PatientFacts &facts)
{
    std::vector<Contradiction> found;
    for (const Check &check : kChecks) {
        if (check.shown(facts))
            found.push_back(check.describe(facts));
    }
    return found;
}

PatientFacts agreed(const PatientFacts &facts)
{
    PatientFacts f = facts;
    for (const Check &check : kChecks) {
        if (check.shown(facts))
            check.clear(f);
    }
    addImplied(f);
    return f;
}

PatientFacts withImplied(const PatientFacts &facts)
{
    PatientFacts f = facts;
    addImplied(f);
    return f;
}

PatientFacts restAnsweredNo(const PatientFacts &facts)
{
    const PatientFacts implied = agreed(facts);
    PatientFacts f = facts;
    // A bleeding whose kind alone is known: when it happened is the physician's to say.
    const bool timeUnknown = anyBleeding(implied) == true && !implied.previousBleeding && !implied.bleedingThisStay;
    for (Fact PatientFacts::*member : kYesNoFacts) {
        if ((member == &PatientFacts::previousBleeding || member == &PatientFacts::bleedingThisStay) && timeUnknown)
            continue;
        // A recent infarction is a coronary disease.
        if (member == &PatientFacts::coronaryOrAorticDisease && implied.recentMyocardialInfarction == true)
            continue;
        if (!(facts.*member) && !(implied.*member))
            f.*member = false;
    }
    // Asked only of a patient on a direct anticoagulant, whose dose check weighs them. A bleeding or a
    // bleeding disorder is a raised bleeding risk the physician weighs: never "no" to it then.
    if (facts.anticoagulant == Anticoagulant::Direct) {
        if (!f.digestiveDisease)
            f.digestiveDisease = false;
        if (!f.highBleedingRisk && anyBleeding(implied) != true && implied.bleedingDiathesis != true)
            f.highBleedingRisk = false;
    }
    if (f.stroke == StrokeHistory::Unknown)
        f.stroke = StrokeHistory::None;
    if (f.smoking == Smoking::Unknown)
        f.smoking = Smoking::Never;
    if (f.kidneyReplacement == KidneyReplacement::Unknown)
        f.kidneyReplacement = KidneyReplacement::None;
    if (f.liver == LiverDisease::Unknown && liverTestsNormal(f))
        f.liver = LiverDisease::None;
    return f;
}

} // namespace Facts

} // namespace Quilbran
