/*
 * Checks a prescribed direct oral anticoagulant dose against the criteria for atrial fibrillation.
 * The criteria are rows of a constant table; each is evaluated to true, false or unknown, so a
 * missing fact is never read as a criterion not met. checkDoacDose() first matches the
 * prescription to the full or reduced regimen of the molecule, then Checker sorts that molecule's
 * rows by kind and works down from exclusions to dose reduction. The result carries a verdict, a
 * French explanation and pointers to the rows that decided it. doacDoseInput() prepares the input
 * from the patient's facts.
 */
#include "scores/doacdose.h"

#include "scores/numbertext.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace Quilbran {

namespace {

// Stands for the absent bound of a one-sided interval, so within() needs no special case for it.
constexpr double kInf = std::numeric_limits<double>::infinity();

// The four values are the low bound, whether it is included, the high bound, whether it is
// included. Here the bound counts: atLeast(80) holds at 80.
constexpr DoseLimits atLeast(double low) { return {low, true, kInf, true}; }
constexpr DoseLimits atMost(double high) { return {-kInf, true, high, true}; }
// The bound itself is left out, so below(15) and fromBelow(15, 30) meet without gap or overlap:
// 14.9 falls in the first, 15 in the second.
constexpr DoseLimits below(double high) { return {-kInf, true, high, false}; }
// Strict as well: above(95) does not hold at 95.
constexpr DoseLimits above(double low) { return {low, false, kInf, true}; }
// Both ends count. Edoxaban uses fromTo(15, 50) and is reduced at a clearance of exactly 50, while
// rivaroxaban uses fromBelow(15, 50) and is not.
constexpr DoseLimits fromTo(double low, double high) { return {low, true, high, true}; }
// Suits bands worded in whole numbers: "75 à 79 ans" is fromBelow(75, 80), which hands over to
// atLeast(80) at 80.
constexpr DoseLimits fromBelow(double low, double high) { return {low, true, high, false}; }

using D = Doac;
using K = DoseRuleKind;
using Q = DoseQuantity;
using I = InteractingDrug;

// Builds a row decided by comparing a number with limits. Verapamil merely fills the drug member,
// which holds() reads for Q::Drug rows and no others.
constexpr DoseRule measured(D molecule, K kind, Q quantity, DoseLimits limits, const char *text, const char *source,
                            char grade)
{
    return {molecule, kind, quantity, limits, I::Verapamil, text, source, grade};
}

// Builds a row decided by a yes or no fact. The limits stay empty because holds() does not consult
// them for these quantities.
constexpr DoseRule fact(D molecule, K kind, Q quantity, const char *text, const char *source, char grade)
{
    return {molecule, kind, quantity, {}, I::Verapamil, text, source, grade};
}

// Builds a row met when the named drug is among the patient's drugs; the quantity is fixed to
// Q::Drug, which is what makes holds() look at the drug member.
constexpr DoseRule drug(D molecule, K kind, I which, const char *text, const char *source, char grade)
{
    return {molecule, kind, Q::Drug, {}, which, text, source, grade};
}

// These source texts are quoted in parentheses inside the explanations, so they carry no final
// full stop.
constexpr const char *kEliquis = "RCP européen d'Eliquis (apixaban), rubrique 4.2";
constexpr const char *kEliquisDrugs = "RCP européen d'Eliquis (apixaban), rubriques 4.4 et 4.5";
constexpr const char *kXarelto = "RCP européen de Xarelto (rivaroxaban), rubrique 4.2";
constexpr const char *kXareltoDrugs = "RCP européen de Xarelto (rivaroxaban), rubriques 4.4 et 4.5";
constexpr const char *kLixiana = "RCP européen de Lixiana (édoxaban), rubrique 4.2";
constexpr const char *kLixianaDrugs = "RCP européen de Lixiana (édoxaban), rubriques 4.2 et 4.5";
constexpr const char *kPradaxa = "RCP européen de Pradaxa (dabigatran), rubrique 4.2";
constexpr const char *kPradaxaBans = "RCP européen de Pradaxa (dabigatran), rubrique 4.3";
constexpr const char *kPradaxaDrugs = "RCP européen de Pradaxa (dabigatran), rubriques 4.4 et 4.5";

// The numbers are the full dose and the reduced dose in mg per intake, the intakes per day, then
// how many Reduces criteria are needed. Apixaban is the one molecule that needs two. The name with
// its article is there to be placed inside a sentence.
constexpr DoacRegimen kRegimens[] = {
    {D::Apixaban, "apixaban", "l'apixaban", 5, 2.5, 2, 2, kEliquis, 'A'},
    {D::Rivaroxaban, "rivaroxaban", "le rivaroxaban", 20, 15, 1, 1, kXarelto, 'B'},
    {D::Edoxaban, "édoxaban", "l'édoxaban", 60, 30, 1, 1, kLixiana, 'A'},
    {D::Dabigatran, "dabigatran", "le dabigatran", 150, 110, 2, 1, kPradaxa, 'B'},
};

// The criteria of the four summaries for atrial fibrillation. Clearances are Cockcroft-Gault, in
// ml/min; a band "15 à 29" holds every clearance from 15 up to, not including, 30.
constexpr DoseRule kRules[] = {
    // Apixaban: 2.5 mg twice daily with two of the three criteria, or a clearance of 15 to 29 alone.
    measured(D::Apixaban, K::Reduces, Q::Age, atLeast(80), "âge ≥ 80 ans", kEliquis, 'A'),
    measured(D::Apixaban, K::Reduces, Q::Weight, atMost(60), "poids ≤ 60 kg", kEliquis, 'A'),
    measured(D::Apixaban, K::Reduces, Q::Creatinine, atLeast(133), "créatininémie ≥ 133 µmol/l (1,5 mg/dl)",
             kEliquis, 'A'),
    measured(D::Apixaban, K::ReducesAlone, Q::Clearance, fromBelow(15, 30), "clairance de 15 à 29 ml/min",
             kEliquis, 'A'),
    measured(D::Apixaban, K::ExcludesAtClearance, Q::Clearance, below(15),
             "clairance < 15 ml/min : apixaban non recommandé", kEliquis, 'A'),
    fact(D::Apixaban, K::ExcludesAtClearance, Q::Dialysis, "dialyse : apixaban non recommandé", kEliquis, 'A'),
    drug(D::Apixaban, K::DiscouragesDrug, I::Ketoconazole, "kétoconazole (inhibiteur puissant du CYP3A4 et de la P-gp)",
         kEliquisDrugs, 'B'),
    drug(D::Apixaban, K::DiscouragesDrug, I::Itraconazole, "itraconazole (inhibiteur puissant du CYP3A4 et de la P-gp)",
         kEliquisDrugs, 'B'),
    drug(D::Apixaban, K::DiscouragesDrug, I::Voriconazole, "voriconazole (inhibiteur puissant du CYP3A4 et de la P-gp)",
         kEliquisDrugs, 'B'),
    drug(D::Apixaban, K::DiscouragesDrug, I::Posaconazole, "posaconazole (inhibiteur puissant du CYP3A4 et de la P-gp)",
         kEliquisDrugs, 'B'),
    drug(D::Apixaban, K::DiscouragesDrug, I::Ritonavir, "ritonavir ou autre inhibiteur de protéase du VIH",
         kEliquisDrugs, 'B'),
    drug(D::Apixaban, K::Caution, I::Rifampicin, "rifampicine (inducteur puissant) : association avec prudence",
         kEliquisDrugs, 'B'),
    drug(D::Apixaban, K::Caution, I::Phenytoin, "phénytoïne (inducteur puissant) : association avec prudence",
         kEliquisDrugs, 'B'),
    drug(D::Apixaban, K::Caution, I::Carbamazepine, "carbamazépine (inducteur puissant) : association avec prudence",
         kEliquisDrugs, 'B'),
    drug(D::Apixaban, K::Caution, I::Phenobarbital, "phénobarbital (inducteur puissant) : association avec prudence",
         kEliquisDrugs, 'B'),
    drug(D::Apixaban, K::Caution, I::StJohnsWort, "millepertuis (inducteur puissant) : association avec prudence",
         kEliquisDrugs, 'B'),

    // Rivaroxaban: 15 mg once daily at a clearance of 15 to 49, its only reduction criterion.
    measured(D::Rivaroxaban, K::Reduces, Q::Clearance, fromBelow(15, 50), "clairance de 15 à 49 ml/min", kXarelto,
             'B'),
    measured(D::Rivaroxaban, K::ExcludesAtClearance, Q::Clearance, below(15),
             "clairance < 15 ml/min : rivaroxaban non recommandé", kXarelto, 'B'),
    fact(D::Rivaroxaban, K::ExcludesAtClearance, Q::Dialysis, "dialyse : aucune donnée, rivaroxaban non recommandé",
         kXarelto, 'C'),
    drug(D::Rivaroxaban, K::DiscouragesDrug, I::Ketoconazole,
         "kétoconazole (inhibiteur puissant du CYP3A4 et de la P-gp)", kXareltoDrugs, 'B'),
    drug(D::Rivaroxaban, K::DiscouragesDrug, I::Itraconazole,
         "itraconazole (inhibiteur puissant du CYP3A4 et de la P-gp)", kXareltoDrugs, 'B'),
    drug(D::Rivaroxaban, K::DiscouragesDrug, I::Voriconazole,
         "voriconazole (inhibiteur puissant du CYP3A4 et de la P-gp)", kXareltoDrugs, 'B'),
    drug(D::Rivaroxaban, K::DiscouragesDrug, I::Posaconazole,
         "posaconazole (inhibiteur puissant du CYP3A4 et de la P-gp)", kXareltoDrugs, 'B'),
    drug(D::Rivaroxaban, K::DiscouragesDrug, I::Ritonavir, "ritonavir ou autre inhibiteur de protéase du VIH",
         kXareltoDrugs, 'B'),
    drug(D::Rivaroxaban, K::Caution, I::Dronedarone, "dronédarone : association à éviter (données limitées)",
         kXareltoDrugs, 'C'),
    drug(D::Rivaroxaban, K::Caution, I::Rifampicin,
         "rifampicine (inducteur puissant) : à éviter, sauf surveillance étroite d'une thrombose", kXareltoDrugs, 'B'),
    drug(D::Rivaroxaban, K::Caution, I::Phenytoin,
         "phénytoïne (inducteur puissant) : à éviter, sauf surveillance étroite d'une thrombose", kXareltoDrugs, 'B'),
    drug(D::Rivaroxaban, K::Caution, I::Carbamazepine,
         "carbamazépine (inducteur puissant) : à éviter, sauf surveillance étroite d'une thrombose", kXareltoDrugs,
         'B'),
    drug(D::Rivaroxaban, K::Caution, I::Phenobarbital,
         "phénobarbital (inducteur puissant) : à éviter, sauf surveillance étroite d'une thrombose", kXareltoDrugs,
         'B'),
    drug(D::Rivaroxaban, K::Caution, I::StJohnsWort,
         "millepertuis (inducteur puissant) : à éviter, sauf surveillance étroite d'une thrombose", kXareltoDrugs,
         'B'),

    // Edoxaban: 30 mg once daily with one criterion or more.
    measured(D::Edoxaban, K::Reduces, Q::Clearance, fromTo(15, 50), "clairance de 15 à 50 ml/min", kLixiana, 'A'),
    measured(D::Edoxaban, K::Reduces, Q::Weight, atMost(60), "poids ≤ 60 kg", kLixiana, 'A'),
    drug(D::Edoxaban, K::Reduces, I::Ciclosporin, "ciclosporine", kLixianaDrugs, 'A'),
    drug(D::Edoxaban, K::Reduces, I::Dronedarone, "dronédarone", kLixianaDrugs, 'A'),
    drug(D::Edoxaban, K::Reduces, I::Erythromycin, "érythromycine", kLixianaDrugs, 'A'),
    drug(D::Edoxaban, K::Reduces, I::Ketoconazole, "kétoconazole", kLixianaDrugs, 'A'),
    measured(D::Edoxaban, K::ExcludesAtClearance, Q::Clearance, below(15),
             "clairance < 15 ml/min : édoxaban non recommandé", kLixiana, 'B'),
    fact(D::Edoxaban, K::ExcludesAtClearance, Q::Dialysis, "dialyse : édoxaban non recommandé", kLixiana, 'B'),
    drug(D::Edoxaban, K::NoReduction, I::Verapamil, "vérapamil : pas de réduction de dose pour cette association",
         kLixianaDrugs, 'B'),
    drug(D::Edoxaban, K::NoReduction, I::Amiodarone, "amiodarone : pas de réduction de dose pour cette association",
         kLixianaDrugs, 'B'),
    drug(D::Edoxaban, K::NoReduction, I::Quinidine, "quinidine : pas de réduction de dose pour cette association",
         kLixianaDrugs, 'B'),
    // The European summary sets no figure; 95 ml/min is where the American label stops the drug.
    measured(D::Edoxaban, K::Caution, Q::Clearance, above(95),
             "clairance élevée (> 95 ml/min) : efficacité moindre quand la clairance augmente ; le RCP européen "
             "demande une évaluation attentive des risques thromboembolique et hémorragique, sans fixer de seuil",
             kLixiana, 'B'),

    // Dabigatran: 110 mg twice daily required at 80 years or with verapamil; a choice of the
    // physician at 75 to 79 years, a clearance of 30 to 50, gastritis, oesophagitis or reflux, or
    // another increased bleeding risk.
    measured(D::Dabigatran, K::Reduces, Q::Age, atLeast(80), "âge ≥ 80 ans", kPradaxa, 'B'),
    drug(D::Dabigatran, K::Reduces, I::Verapamil, "vérapamil", kPradaxa, 'B'),
    measured(D::Dabigatran, K::AllowsReduction, Q::Age, fromBelow(75, 80), "âge de 75 à 79 ans", kPradaxa, 'B'),
    measured(D::Dabigatran, K::AllowsReduction, Q::Clearance, fromTo(30, 50), "clairance de 30 à 50 ml/min",
             kPradaxa, 'B'),
    fact(D::Dabigatran, K::AllowsReduction, Q::DigestiveDisease, "gastrite, œsophagite ou reflux gastro-œsophagien",
         kPradaxa, 'B'),
    fact(D::Dabigatran, K::AllowsReduction, Q::HighBleedingRisk, "risque hémorragique augmenté", kPradaxa, 'B'),
    measured(D::Dabigatran, K::ExcludesAtClearance, Q::Clearance, below(30),
             "clairance < 30 ml/min : dabigatran contre-indiqué", kPradaxaBans, 'A'),
    fact(D::Dabigatran, K::ExcludesAtClearance, Q::Dialysis, "dialyse : dabigatran contre-indiqué", kPradaxaBans, 'A'),
    drug(D::Dabigatran, K::ExcludesDrug, I::Ketoconazole, "kétoconazole par voie générale", kPradaxaBans, 'A'),
    drug(D::Dabigatran, K::ExcludesDrug, I::Itraconazole, "itraconazole", kPradaxaBans, 'A'),
    drug(D::Dabigatran, K::ExcludesDrug, I::Ciclosporin, "ciclosporine", kPradaxaBans, 'A'),
    drug(D::Dabigatran, K::ExcludesDrug, I::Dronedarone, "dronédarone", kPradaxaBans, 'A'),
    // Not yet read in the summary itself: kept, graded D, without effect until checked.
    drug(D::Dabigatran, K::ExcludesDrug, I::GlecaprevirPibrentasvir, "glécaprévir/pibrentasvir", kPradaxaBans, 'D'),
    drug(D::Dabigatran, K::DiscouragesDrug, I::Tacrolimus, "tacrolimus", kPradaxaDrugs, 'D'),
    drug(D::Dabigatran, K::Caution, I::Rifampicin, "rifampicine (inducteur de la P-gp) : association à éviter",
         kPradaxaDrugs, 'C'),
    drug(D::Dabigatran, K::Caution, I::StJohnsWort, "millepertuis (inducteur de la P-gp) : association à éviter",
         kPradaxaDrugs, 'C'),
    drug(D::Dabigatran, K::Caution, I::Carbamazepine, "carbamazépine (inducteur de la P-gp) : association à éviter",
         kPradaxaDrugs, 'C'),
    drug(D::Dabigatran, K::Caution, I::Phenytoin, "phénytoïne (inducteur de la P-gp) : association à éviter",
         kPradaxaDrugs, 'C'),
};

// An enum cannot be walked, so this array is what interactingDrugs() offers. A new drug has to be
// added here and in drugName() as well as in the rules.
constexpr InteractingDrug kDrugs[] = {
    I::Verapamil,    I::Dronedarone,  I::Amiodarone,   I::Quinidine,   I::Ciclosporin, I::Tacrolimus,
    I::Ketoconazole, I::Itraconazole, I::Voriconazole, I::Posaconazole, I::Erythromycin, I::Ritonavir,
    I::GlecaprevirPibrentasvir, I::Rifampicin, I::Phenytoin, I::Carbamazepine, I::Phenobarbital, I::StJohnsWort,
};

// Each bound follows its own inclusion flag. An infinite bound passes for every finite value,
// which leaves the other one to decide.
bool within(double value, const DoseLimits &limits)
{
    const bool overLow = limits.lowIncluded ? value >= limits.low : value > limits.low;
    const bool underHigh = limits.highIncluded ? value <= limits.high : value < limits.high;
    return overLow && underHigh;
}

Fact measureHolds(const Measure &value, const DoseLimits &limits)
{
    // An unmeasured value gives an unknown, not a false: a missing weight must not count as a
    // weight above 60 kg.
    if (!value)
        return Fact();
    return within(*value, limits);
}

// True when every age the patient can have is within the limits, false when none is.
Fact ageHolds(const std::optional<Age::AgeRange> &age, const DoseLimits &limits)
{
    // Without a known age range the criterion stays open and the age is later listed as missing.
    if (!age || age->status != Age::AgeRange::Status::Known)
        return Fact();
    bool some = false;
    bool all = true;
    // Walks whole years, both ends included. For a range of 79 to 81 against atLeast(80), 79 fails
    // and 80 passes, so some is true and all is false.
    for (int years = age->minimum; years <= age->maximum; ++years) {
        some = some || within(years, limits);
        all = all && within(years, limits);
    }
    // A range that straddles a limit is unknown: 79 to 81 against 80 leaves the criterion open, 80
    // to 82 meets it, 75 to 79 does not.
    return all ? Fact(true) : (some ? Fact() : Fact(false));
}

// Evaluates one row for the patient. The answer has three states: true, false, or empty when the
// data needed are absent or cannot settle it.
Fact holds(const DoseRule &rule, const DoacDoseInput &in)
{
    switch (rule.quantity) {
    case Q::Age: return ageHolds(in.age, rule.limits);
    case Q::Weight: return measureHolds(in.weight, rule.limits);
    case Q::Creatinine: return measureHolds(in.creatinine, rule.limits);
    case Q::Clearance: return measureHolds(in.clearance, rule.limits);
    case Q::Dialysis:
        // A recorded answer wins, "no" included. Without one, a known clearance stands in for it:
        // below 15 counts as dialysis and 15 or more as none, so a patient with a clearance of 40
        // is not blocked by an unanswered dialysis question.
        if (in.dialysis)
            return in.dialysis;
        return in.clearance ? Fact(*in.clearance < 15) : Fact();
    case Q::Drug:
        // An absent list means the drugs are not known; an empty list means there are none. The
        // first leaves the criterion open, the second makes it false.
        if (!in.drugs)
            return Fact();
        return std::find(in.drugs->begin(), in.drugs->end(), rule.drug) != in.drugs->end();
    case Q::DigestiveDisease: return in.digestiveDisease;
    case Q::HighBleedingRisk: return in.highBleedingRisk;
    }
    return Fact();
}

// Names what has to be filled in, in lower case and with its article, since missingText() joins
// these names inside a sentence. Every Q::Drug row shares one name, because the list of drugs is
// asked for as a whole.
QString missingName(DoseQuantity quantity)
{
    switch (quantity) {
    case Q::Age: return QStringLiteral("l'âge");
    case Q::Weight: return QStringLiteral("le poids");
    case Q::Creatinine: return QStringLiteral("la créatininémie");
    case Q::Clearance: return QStringLiteral("la clairance de la créatinine (Cockcroft-Gault)");
    case Q::Dialysis: return QStringLiteral("la dialyse");
    case Q::Drug: return QStringLiteral("les médicaments associés");
    case Q::DigestiveDisease: return QStringLiteral("une gastrite, une œsophagite ou un reflux");
    case Q::HighBleedingRisk: return QStringLiteral("un risque hémorragique augmenté");
    }
    return QString();
}

QString milligrams(double mg)
{
    // The locale is fixed to French, like the sentences around the number, whatever the system's
    // settings.
    return riskText(mg, QLocale(QLocale::French, QLocale::France)) + QStringLiteral(" mg");
}

QString criteriaList(const std::vector<const DoseRule *> &rules)
{
    QStringList texts;
    // Keeps the order of the rows given. The row texts are UTF-8 byte strings with accents, hence
    // the explicit conversion.
    for (const DoseRule *rule : rules)
        texts << QString::fromUtf8(rule->text);
    return texts.join(QStringLiteral(" ; "));
}

QString missingText(const QStringList &missing)
{
    return QStringLiteral("Vérification impossible : à renseigner, %1.").arg(missing.join(QStringLiteral(", ")));
}

// The criteria met, and the dose they give.
QString metText(const std::vector<const DoseRule *> &met, const QString &dose, const QString &source)
{
    return QStringLiteral("Critères de réduction réunis : %1. Les critères donnent %2 (%3).").arg(criteriaList(met), dose, source);
}

// Criteria met, too few to reduce: " (âge ≥ 80 ans seul : il en faut 2)"; empty when none is met.
QString tooFewText(const std::vector<const DoseRule *> &met, int needed)
{
    // Called once the reduction has been ruled out, so fewer criteria are met than needed. With
    // one needed the list is then empty; with apixaban's two it holds at most one, which is why
    // the wording is singular.
    return met.empty() ? QString() : QStringLiteral(" (%1 seul : il en faut %2)").arg(criteriaList(met)).arg(needed);
}

// The rows of one molecule, one kind, and what their criteria give for the patient.
struct Tally
{
    // Pointers into kRules, which has static storage, so they may be copied into a DoseCheck and
    // outlive the Checker.
    std::vector<const DoseRule *> met;
    // Rows that could not be settled: a fact is missing, or the age range straddles a limit.
    std::vector<const DoseRule *> unknown;
    // The rows considered whatever their outcome, those not met included; used to spell out the
    // reduction rule in an explanation.
    std::vector<const DoseRule *> all;
};

// Judges one patient on one molecule. Its methods are const and keep no result between calls;
// everything found goes into the DoseCheck being built.
class Checker
{
public:
    Checker(const DoacDoseInput &input, const DoacRegimen &regimen) : m_in(input), m_regimen(regimen) {}

    // Selects the molecule's rows of the given kinds and sorts them by outcome. Table order is
    // kept, which decides the order in explanations and which row comes first.
    Tally tally(std::initializer_list<DoseRuleKind> kinds) const
    {
        Tally t;
        for (const DoseRule &rule : kRules) {
            // A row graded D has not been read in its source: it decides nothing.
            if (rule.molecule != m_regimen.molecule || rule.grade == 'D'
                || std::find(kinds.begin(), kinds.end(), rule.kind) == kinds.end())
                continue;
            t.all.push_back(&rule);
            // The fact has three states: comparing with true excludes both false and unknown,
            // while !f tests for unknown. A row that is false is left in t.all alone.
            const Fact f = holds(rule, m_in);
            if (f == true)
                t.met.push_back(&rule);
            else if (!f)
                t.unknown.push_back(&rule);
        }
        return t;
    }

    // Closes the check as undecided and says what to fill in, in the order of the tallies given.
    void undetermined(DoseCheck &check, std::initializer_list<const Tally *> tallies) const
    {
        check.verdict = DoseVerdict::Undetermined;
        for (const Tally *t : tallies) {
            for (const DoseRule *rule : t->unknown) {
                const QString name = missingName(rule->quantity);
                // Several rows can wait for the same fact: an unknown clearance leaves both an
                // exclusion row and apixaban's ReducesAlone row open, yet it is named once.
                if (!check.missing.contains(name))
                    check.missing << name;
            }
        }
        check.reason = missingText(check.missing);
    }

    // Takes true for the full dose and false for the reduced one; the caller has already matched
    // the prescription to one of them. Steps run from the strongest finding down, and the first
    // that settles the matter returns.
    DoseCheck run(bool standard) const
    {
        DoseCheck check;
        const QString full = regimenText(m_regimen.standardMg, m_regimen.intakesPerDay);
        const QString reduced = regimenText(m_regimen.reducedMg, m_regimen.intakesPerDay);
        const QString source = QString::fromUtf8(m_regimen.source);

        const Tally cautions = tally({K::Caution, K::NoReduction});
        // Set before any return, so the notes accompany every verdict given here. Cautions that
        // cannot be evaluated are dropped and do not make the check undecided.
        check.notes = cautions.met;

        // The clearance, then the drugs, may rule the molecule out whatever its dose.
        const Tally clearance = tally({K::ExcludesAtClearance});
        // A met exclusion settles the matter even if the drugs are unknown. Several rows may be
        // met at once: at a clearance of 12 with dialysis unrecorded, both the clearance row and
        // the dialysis row hold. The first in the table, the clearance row, is the one quoted.
        if (!clearance.met.empty()) {
            check.verdict = DoseVerdict::ContraindicatedAtClearance;
            check.deciding = {clearance.met.front()};
            check.reason = QStringLiteral("%1 (%2).").arg(QString::fromUtf8(clearance.met.front()->text),
                                                         QString::fromUtf8(clearance.met.front()->source));
            return check;
        }
        const Tally banned = tally({K::ExcludesDrug});
        const Tally discouraged = tally({K::DiscouragesDrug});
        // The order matters: a contraindicated drug takes precedence over a discouraged one. The
        // tuples hold pointers, so the tallies are not copied, and the two phrases decay to const
        // char *, which gives both tuples the same type.
        for (const auto &[t, verdict, words] :
             {std::tuple{&banned, DoseVerdict::ContraindicatedDrug, "association contre-indiquée"},
              std::tuple{&discouraged, DoseVerdict::DiscouragedDrug, "association non recommandée"}}) {
            if (t->met.empty())
                continue;
            check.verdict = verdict;
            check.deciding = t->met;
            // One source is quoted for the whole list; this works because the rows of one molecule
            // and one of these kinds cite the same source.
            check.reason = QStringLiteral("%1 : %2 avec %3 (%4).")
                               .arg(criteriaList(t->met), QString::fromUtf8(words), QString::fromUtf8(m_regimen.theName),
                                    QString::fromUtf8(t->met.front()->source));
            return check;
        }

        // Reduces rows are counted against the number needed, a ReducesAlone row suffices by
        // itself, and AllowsReduction rows leave the choice open.
        const Tally counted = tally({K::Reduces});
        const Tally alone = tally({K::ReducesAlone});
        const Tally allowed = tally({K::AllowsReduction});
        const int needed = m_regimen.reductionsNeeded;
        const int met = int(counted.met.size());
        const int open = int(counted.unknown.size());
        Fact reduce;
        // The question is settled as soon as the missing facts can no longer change it. For
        // apixaban, which needs two, no criterion met and one unknown gives 0 + 1 < 2, hence no
        // reduction; one met and one unknown gives 2, so reduce stays empty.
        if (!alone.met.empty() || met >= needed)
            reduce = true;
        else if (alone.unknown.empty() && met + open < needed)
            reduce = false;
        std::vector<const DoseRule *> reasons = alone.met;
        // Counted criteria are quoted when they reach the number needed. With apixaban at a
        // clearance of 22 and age 82 as the one counted criterion, the clearance alone is given as
        // the reason.
        if (met >= needed)
            reasons.insert(reasons.end(), counted.met.begin(), counted.met.end());

        // Reached when no exclusion is met, though one may still be open. The reduction criteria
        // are passed along too, so that the user sees the missing facts in one go.
        if (!clearance.unknown.empty() || !banned.unknown.empty() || !discouraged.unknown.empty()) {
            // Nothing may be said of the dose while the molecule itself may be ruled out.
            undetermined(check, {&clearance, &banned, &discouraged, &counted, &alone});
            return check;
        }

        // Wording of the rule from the full set of rows, met or not; it is quoted when a reduced
        // dose has no criterion behind it.
        const QString rule = needed > 1
            ? QStringLiteral("réduction si au moins %1 critères parmi : %2").arg(needed).arg(criteriaList(counted.all))
            : QStringLiteral("réduction si l'un des critères : %1").arg(criteriaList(counted.all));
        const QString rules = alone.all.empty() ? rule : QStringLiteral("%1 ; ou %2").arg(rule, criteriaList(alone.all));

        if (standard) {
            // This tests for an undecided answer, not for "no reduction"; the value itself is read
            // just below.
            if (!reduce) {
                undetermined(check, {&counted, &alone});
                return check;
            }
            if (*reduce) {
                check.verdict = DoseVerdict::FullDespiteCriteria;
                check.deciding = reasons;
                check.reason = metText(reasons, reduced, source);
                return check;
            }
            check.verdict = DoseVerdict::Conform;
            check.reason = QStringLiteral("Aucun critère de réduction réuni%1 : les critères donnent la dose pleine, %2 (%3).")
                               .arg(tooFewText(counted.met, needed), full, source);
            // Optional criteria do not make the full dose wrong. They are placed ahead of the
            // cautions in the notes, and the sentence tells the physician that the lower dose is
            // open to choice.
            if (!allowed.met.empty()) {
                check.notes.insert(check.notes.begin(), allowed.met.begin(), allowed.met.end());
                check.reason += QStringLiteral(" Réduction à %1 laissée au choix du médecin : %2.")
                                    .arg(reduced, criteriaList(allowed.met));
            }
            return check;
        }

        // The reduced dose: conform when a criterion calls for it or allows it.
        if (reduce == true || !allowed.met.empty()) {
            check.verdict = DoseVerdict::Conform;
            if (reduce == true) {
                check.deciding = reasons;
                check.reason = metText(reasons, reduced, source);
            } else {
                check.deciding = allowed.met;
                check.reason = QStringLiteral("Dose réduite permise : %1 (%2).").arg(criteriaList(allowed.met), source);
            }
            return check;
        }
        // To call the reduction unjustified, both paths must be closed: no mandatory reduction,
        // and no optional criterion still waiting for a fact.
        if (reduce == false && allowed.unknown.empty()) {
            check.verdict = DoseVerdict::ReducedWithoutCriterion;
            check.deciding = counted.met;
            check.reason = QStringLiteral("Aucun critère de réduction réuni%1 ; %2. Les critères donnent la dose pleine, %3 (%4).")
                               .arg(tooFewText(counted.met, needed), rules, full, source);
            return check;
        }
        // What remains is a reduced dose that a missing fact could still justify, so the optional
        // criteria are searched for missing facts too.
        undetermined(check, {&counted, &alone, &allowed});
        return check;
    }

private:
    // Both members are references: the input and the regimen must outlive the Checker.
    const DoacDoseInput &m_in;
    const DoacRegimen &m_regimen;
};

bool sameDose(double a, double b)
{
    // Absorbs floating-point rounding. The closest pair of doses within one regimen, 5 and 2.5 mg,
    // is far wider apart than this tolerance.
    return std::abs(a - b) < 1e-6;
}

} // namespace

// The span views a static array, so callers may keep it.
std::span<const InteractingDrug> interactingDrugs()
{
    return kDrugs;
}

// Display name of a drug, separate from the longer texts in the rules. There is no default case,
// so a compiler that warns about unhandled enum values can point to a drug left out; such a value
// would give an empty string.
QString drugName(InteractingDrug which)
{
    switch (which) {
    case I::Verapamil: return QStringLiteral("vérapamil");
    case I::Dronedarone: return QStringLiteral("dronédarone");
    case I::Amiodarone: return QStringLiteral("amiodarone");
    case I::Quinidine: return QStringLiteral("quinidine");
    case I::Ciclosporin: return QStringLiteral("ciclosporine");
    case I::Tacrolimus: return QStringLiteral("tacrolimus");
    case I::Ketoconazole: return QStringLiteral("kétoconazole");
    case I::Itraconazole: return QStringLiteral("itraconazole");
    case I::Voriconazole: return QStringLiteral("voriconazole");
    case I::Posaconazole: return QStringLiteral("posaconazole");
    case I::Erythromycin: return QStringLiteral("érythromycine");
    case I::Ritonavir: return QStringLiteral("ritonavir (inhibiteurs de protéase du VIH)");
    case I::GlecaprevirPibrentasvir: return QStringLiteral("glécaprévir/pibrentasvir");
    case I::Rifampicin: return QStringLiteral("rifampicine");
    case I::Phenytoin: return QStringLiteral("phénytoïne");
    case I::Carbamazepine: return QStringLiteral("carbamazépine");
    case I::Phenobarbital: return QStringLiteral("phénobarbital");
    case I::StJohnsWort: return QStringLiteral("millepertuis");
    }
    return QString();
}

std::span<const DoseRule> doseRules()
{
    return kRules;
}

std::span<const DoacRegimen> doacRegimens()
{
    return kRegimens;
}

// Returns a pointer into the static table, or null when the molecule has no regimen;
// checkDoacDose() reports that case as a missing anticoagulant.
const DoacRegimen *regimenFor(Doac molecule)
{
    for (const DoacRegimen &regimen : kRegimens) {
        if (regimen.molecule == molecule)
            return &regimen;
    }
    return nullptr;
}

QString verdictText(DoseVerdict verdict)
{
    switch (verdict) {
    case DoseVerdict::Conform: return QStringLiteral("dose conforme");
    case DoseVerdict::ReducedWithoutCriterion: return QStringLiteral("dose réduite sans critère de réduction");
    case DoseVerdict::FullDespiteCriteria: return QStringLiteral("dose pleine malgré les critères");
    case DoseVerdict::ContraindicatedAtClearance: return QStringLiteral("contre-indiqué à cette clairance");
    case DoseVerdict::ContraindicatedDrug: return QStringLiteral("association contre-indiquée");
    case DoseVerdict::DiscouragedDrug: return QStringLiteral("association non recommandée");
    case DoseVerdict::NotAnAfDose: return QStringLiteral("dose non prévue dans la fibrillation atriale");
    case DoseVerdict::Undetermined: return QStringLiteral("vérification impossible");
    }
    return QString();
}

// Also used for the dose actually prescribed, which can have an unusual rhythm: three intakes read
// "3 fois par jour".
QString regimenText(double mg, int intakesPerDay)
{
    const QString times = intakesPerDay == 1 ? QStringLiteral("une fois par jour")
                          : intakesPerDay == 2 ? QStringLiteral("deux fois par jour")
                                               : QStringLiteral("%1 fois par jour").arg(intakesPerDay);
    return milligrams(mg) + u' ' + times;
}

// Entry point of the check. It deals with the prescription itself, and leaves the patient's
// criteria to Checker once the dose is recognised.
DoseCheck checkDoacDose(const DoacDoseInput &input)
{
    DoseCheck check;
    const DoacRegimen *regimen = regimenFor(input.molecule);
    if (!regimen)
        check.missing << QStringLiteral("l'anticoagulant direct");
    if (!input.doseMg || !input.intakesPerDay)
        check.missing << QStringLiteral("la dose prescrite et le nombre de prises par jour");
    // The regimen pointer and both optional values are dereferenced below, so this return has to
    // come first.
    if (!check.missing.isEmpty()) {
        check.reason = missingText(check.missing);
        return check;
    }
    // The dose is per intake, so the rhythm must match as well: apixaban 5 mg once a day is
    // neither regimen, although 5 mg is its full dose.
    const bool rightRhythm = *input.intakesPerDay == regimen->intakesPerDay;
    const bool standard = rightRhythm && sameDose(*input.doseMg, regimen->standardMg);
    const bool reduced = rightRhythm && sameDose(*input.doseMg, regimen->reducedMg);
    // An unrecognised dose ends the check here, before the patient's clearance or drugs are looked
    // at; the criteria compare two known regimens and have nothing to say about a third.
    if (!standard && !reduced) {
        check.verdict = DoseVerdict::NotAnAfDose;
        check.reason = QStringLiteral("Dans la fibrillation atriale, %1 se donne à %2, ou à %3 selon les critères ; "
                                      "%4 n'est aucune des deux (%5).")
                           .arg(QString::fromUtf8(regimen->theName),
                                regimenText(regimen->standardMg, regimen->intakesPerDay),
                                regimenText(regimen->reducedMg, regimen->intakesPerDay),
                                regimenText(*input.doseMg, *input.intakesPerDay), QString::fromUtf8(regimen->source));
        return check;
    }
    // The temporary Checker refers to input and *regimen, both alive until run() has returned its
    // result by value.
    return Checker(input, *regimen).run(standard);
}

// Gathers the check's input from the patient's facts without judging it; facts that are not known
// are passed on as they are, for the check to name.
DoacDoseInput doacDoseInput(const PatientFacts &facts)
{
    DoacDoseInput input;
    // For any other kind of anticoagulant the molecule keeps the default of DoacDoseInput.
    if (facts.anticoagulant == Anticoagulant::Direct)
        input.molecule = facts.directAnticoagulant;
    input.doseMg = facts.doseMg;
    input.intakesPerDay = facts.intakesPerDay;
    input.age = facts.age;
    input.weight = facts.weight;
    input.creatinine = facts.creatinine;
    // Computed from the facts by the Cockcroft-Gault formula, which the limits in the rules refer
    // to; an eGFR must not be put in its place.
    input.clearance = Facts::creatinineClearance(facts);
    input.dialysis = Facts::onDialysis(facts);
    input.drugs = facts.namedInteractingDrugs;
    input.digestiveDisease = facts.digestiveDisease;
    input.highBleedingRisk = facts.highBleedingRisk;
    return input;
}

} // namespace Quilbran
