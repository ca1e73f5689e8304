#pragma once

#include "scores/evaluation.h"
#include "scores/identity.h"
#include "scores/scorerange.h"
#include "scores/numbertext.h"

#include <QLocale>
#include <QString>

#include <span>

namespace Quilbran {

// The result in words, for the printed page, the clipboard and any other reader that cannot see the
// colours: built from the score's data and its evaluation only, so every reader gets the same words.


// The total of `result`: an integer score in plain digits, a weighted one in the general format
// (15 significant digits) with the locale's decimal separator, never grouped.
QString totalText(const Evaluation &result, const QLocale &locale = QLocale());

// What an incomplete sheet may total, in words: "de 1 à 5 / 7 — faible à élevé (incomplet)"; "de 0 à
// 1 / 9 — faible (incomplet)" when both ends fall in one class. Totals as the sheet writes them (a
// weighted score divided by its divisor).
QString rangeText(const ScoreDefinition &definition, const SumRange &range, const QLocale &locale = QLocale());

// The risk class line: "Risque hémorragique intermédiaire : 1,88 hémorragies majeures pour
// 100 patients-années (Pisters 2010)", citing where the figure comes from (riskSource).
QString riskClassLine(const ScoreDefinition &definition, const Evaluation &result,
                      const QLocale &locale = QLocale());

// The plain-text summary for a patient record, one line each (separated by "\n"):
//   "HAS-BLED : 2 — risque intermédiaire (1,88 hémorragies majeures pour 100 patients-années, Pisters 2010)"
//   "Facteurs présents : HTA non contrôlée (PAS > 160 mmHg) ; Consommation excessive d'alcool" ("aucun"
//   when none): each item by what counts for it, where its caption says it more broadly
//   "Sans réponse : Facteurs génétiques" (only when an item is unanswered)
//   "HEMORRAGIE Jean Pierre, né(e) le 18/05/1965 — évalué le 20/12/2026 — QUILBRAN 1.0"
// `answers` are the items' answers in row order, `result` their evaluation as shown on screen;
// `programme` the program's name ("QUILBRAN 1.0"). With `incomplete` (items the facts leave open), the
// first line gives the range the unanswered items allow: "HAS-BLED : de 1 à 5 / 9 — faible à élevé
// (incomplet)".
// Captions are trimmed; an empty name or date is left out with its words. The risk figure cites where
// it comes from (riskSource), not always the items' paper.
QString resultSummary(const ScoreDefinition &definition, std::span<const Answer> answers,
                      const Evaluation &result, const Identity &identity, const QString &programme,
                      bool incomplete = false, const QLocale &locale = QLocale());

// The file name proposed for a saved report: "QUILBRAN HAS-BLED HEMORRAGIE Jean Pierre 2026-12-20.pdf",
// the examination date in ISO form (left out when it is not a whole date). Characters that file
// systems refuse (/ \ : * ? " < > | and control characters) become "_"; runs of spaces become one.
QString reportFileName(const ScoreDefinition &definition, const Identity &identity);
// The same for a page about `subject` rather than one score: "QUILBRAN Bilan hémorragique … .pdf".
QString reportFileName(const QString &subject, const Identity &identity);
// The longest name a file system takes, in bytes of UTF-8, extension included.
inline constexpr qsizetype kMaxFileNameBytes = 255;
// The first characters of `text` (whole graphemes) that fit in `maxBytes` bytes of UTF-8.
QString truncatedToBytes(const QString &text, qsizetype maxBytes);

} // namespace Quilbran
