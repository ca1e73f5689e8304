#pragma once

#include "scores/doacdose.h"
#include "scores/evaluation.h"
#include "scores/measurements.h"
#include "scores/patientfacts.h"
#include "scores/strokerisk.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <vector>

namespace Quilbran {

// One patient's facts turned into every sheet's answers, the scores side by side, the published
// REACH grid and the modifiable bleeding-risk factors. Plain data and pure functions.

// The answer each item's rule gives, in row order; empty where the facts leave it undecided (or the
// item has no rule). The rules read the facts as they agree (Facts::agreed): a contradicted fact
// decides nothing, an implied one counts.
std::vector<std::optional<bool>> ruleAnswers(const ScoreDefinition &definition, const PatientFacts &facts);

// The answers a sheet holds after each decided item has been checked from code, in row order, from
// `current`: as on the sheet, every check is followed by its evaluation, which on a sheet with linked
// items sets the linked "oui" after the first back to "non". Undecided items keep their answer.
std::vector<Answer> answersFromFacts(const ScoreDefinition &definition, const PatientFacts &facts,
                                     std::span<const Answer> current);

// The highest sum the sheet can reach: linked items count once, with the most points among them.
std::int32_t maximumSum(const ScoreDefinition &definition);

// Who the score was derived in and what it counts, in a few words; the figure's horizon is in the
// definition's risk unit.
QString populationText(const ScoreDefinition &definition);

// One sheet in the side-by-side view.
struct ScoreLine
{
    const ScoreDefinition *definition = nullptr;
    std::vector<Answer> answers;      // as the sheet holds them, row order
    Evaluation result;
    QStringList scored;               // captions of the items that scored, trimmed
    QStringList undecided;            // captions of the items left unanswered
    QStringList setByHand;            // captions whose answer differs from what the facts give
    bool incomplete() const { return !undecided.isEmpty(); }
};

// The line of `definition` for a sheet holding `answers`, evaluated as the sheet does; `fromFacts`
// is what the facts gave (answersFromFacts), against which hand-set answers are told apart. `shown`
// is the sheet's last evaluation where there is one: an unanswered item keeps its point field from it;
// every other item counts as answered now. An unanswered item makes the line incomplete.
ScoreLine scoreLine(const ScoreDefinition &definition, const PatientFacts &facts, std::span<const Answer> answers,
                    std::span<const Answer> fromFacts, const Evaluation *shown = nullptr);

// "HAS-BLED 3 / 9 — élevé — 3,74 hémorragies majeures pour 100 patients-années (Pisters 2010)", citing
// where the risk figure comes from; an incomplete line gives the range its unanswered items allow,
// "ORBIT de 1 à 5 / 7 — faible à élevé (incomplet)".
QString scoreLineText(const ScoreLine &line, const QLocale &locale = QLocale());

// The published REACH bleeding score (Ducrocq 2010): age 45–54 0, 55–64 2, 65–74 4, 75 and over 6;
// peripheral artery disease 1; heart failure 2; diabetes 1; no hypercholesterolaemia 1; hypertension
// 2; current smoker 2, former 1; aspirin alone 1, another antiplatelet alone 2, both 4; an oral
// anticoagulant 4. 0 to 23. With facts unknown, the lowest and the highest totals they allow.
struct ReachTotal
{
    int minimum = 0;
    int maximum = 0;
    bool exact() const { return minimum == maximum; }
};
ReachTotal reachGridTotal(const PatientFacts &facts);
inline constexpr int kReachMaximum = 23;
// The band row of the published classes (≤ 6, 7–8, 9–10, ≥ 11) for a total.
const BandRow &reachBand(int total);
// "Grille publiée REACH (Ducrocq 2010) : 13 / 23 — élevé — 2,76 % d'hémorragies graves à 2 ans", or
// with unknown facts "… : de 9 à 13 / 23 (incomplet)".
QString reachLineText(const ReachTotal &total, const QLocale &locale = QLocale());

// The Ducrocq sheet's own simplified grid, beneath the published one: "Fiche Ducrocq 5 / 17 — grille de
// la fiche, non publiée (ni classe ni risque publiés)"; no class nor risk, none being published for it.
QString simplifiedGridLineText(const ScoreLine &line, const QLocale &locale = QLocale());

// A modifiable bleeding-risk factor the facts show.
struct ModifiableFactor
{
    QString factor;   // what the facts show, "Hypertension non contrôlée (PAS 172 mmHg)"
    QString action;   // what the guidelines ask, in the program's words
    QString source;
};
// By the guidelines' management targets, not the scores' thresholds: blood pressure above the ESC 2024
// target, a time in range below 70 % under a vitamin-K antagonist, an antiplatelet or NSAID whatever
// the anticoagulant, SSRIs or SNRIs, interacting drugs, alcohol excess, anaemia, a low platelet count,
// a reduced kidney function (with the action its anticoagulant asks), fall risk, smoking; read from
// the facts with what they imply (Facts::withImplied).
std::vector<ModifiableFactor> modifiableFactors(const PatientFacts &facts, const QLocale &locale = QLocale());
// The bleeding-risk factors the facts show that cannot be corrected, each with what it asks: chronic
// dialysis (direct anticoagulants generally not recommended) and a kidney transplant.
std::vector<ModifiableFactor> nonModifiableFactors(const PatientFacts &facts);

// The guidelines' caution that goes with every list.
extern const QString kScoreCaution;
// That the figures of the lines come from different populations.
extern const QString kNotComparable;

// The facts in words, for the page and the note: one line per group ("Mesures : créatinine
// 80 µmol/l ; …"), only the facts known, then "Non renseignés : …", then one "À vérifier : …" per
// contradiction. Each kidney measure says which it is and how it was obtained, in whole numbers
// ("DFG 58 ml/min/1,73 m² (calculé, CKD-EPI 2021)"); a fact implied by others is marked "(par déduction)".
QStringList factLines(const PatientFacts &facts, const QLocale &locale = QLocale());
// The same, each measurement as it was obtained (`origins`): in the unit it was typed or read in when
// that is not the one the scores read, with the scores' value after it ("créatinine 17 mg/l
// (150 µmol/l)"), and for a value from a lab report its sample date ("créatinine 150 µmol/l le
// 03/01/2027"), said to be more than three months before `examinationDate`, or after it, where it is.
QStringList factLines(const PatientFacts &facts, const MeasurementOrigins &origins, const QDate &examinationDate,
                      const QLocale &locale = QLocale());

// The whole assessment of one patient as the page and the note give it.
struct AssessmentReport
{
    QString identity;                 // "HEMORRAGIE Jean Pierre, né(e) le 18/05/1965 — examen du 21/12/2026"
    QStringList facts;                // factLines
    std::vector<ScoreLine> scores;    // one per sheet, in page order
    ReachTotal reach;
    std::vector<ModifiableFactor> factors;
    std::vector<ModifiableFactor> fixedFactors;  // nonModifiableFactors
    StrokeScoreResult stroke;                    // CHA2DS2-VA
    StrokeScoreResult olderStroke;               // CHA2DS2-VASc, for readers of the older guidelines
    // Under a direct anticoagulant, its dose checked against the criteria of atrial fibrillation; empty
    // under any other anticoagulant, or none.
    std::optional<DoseCheck> dose;
    DoacDoseInput doseInput;
};

// The stroke scores, the dose check and the factors that cannot be corrected, from the facts as they
// agree (Facts::agreed: a contradicted fact decides nothing); the rest of `report` is left as it is.
void addStrokeAndDose(AssessmentReport &report, const PatientFacts &facts);

// The stroke scores in words, for the page and the note: CHA2DS2-VA's total with the guideline's
// advice, its published rate with source and population, the items counted, then CHA2DS2-VASc the
// same way; or one line saying plainly that they do not apply to the indication.
QStringList strokeScoreLines(const AssessmentReport &report);

// The dose check in words, under a direct anticoagulant only (empty otherwise): "Dose de l'anticoagulant
// oral direct (apixaban 5 mg deux fois par jour) : dose conforme", the criterion that decided it, each
// precaution that holds with its source, and that the physician decides. Under an indication other
// than atrial fibrillation the criteria do not apply, and it says so instead of a verdict.
QStringList doseCheckLines(const AssessmentReport &report);
// The dose check's heading, for the page.
inline const char *const kDoseCheckTitle = "Dose de l'anticoagulant oral direct";
inline const char *const kStrokeTitle = "Risque d'AVC (fibrillation atriale)";

// The plain-text note for the patient record: title and identity, the facts, each score line with
// its population and outcome, the items that scored (and those undecided or set by hand), the published
// REACH grid in the Ducrocq sheet's place with the sheet's own line beneath it, the warning that the
// lines do not compare, the modifiable factors with their sources and the caution.
QString assessmentNote(const AssessmentReport &report, const QString &programme, const QLocale &locale = QLocale());

// The title of the page and of its print job: "Bilan hémorragique HEMORRAGIE Jean Pierre 2026-12-21".
inline const char *const kAssessmentTitle = "Bilan hémorragique";

} // namespace Quilbran
