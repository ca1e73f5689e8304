#pragma once

#include "scores/evaluation.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace Quilbran {

// What the main window's fields decide, apart from its widgets and from the assessment itself (the
// assessment model holds the examination date, the answers and the facts): what a date of birth
// answers on the age items of every sheet at an examination date, what "Nouveau" leaves of a sheet's
// answers, and the chart's bars for a result.
class CurrentAssessment
{
public:
    // Why the date of birth in `text` (as the field shows it, "18/05/1965") cannot be taken on
    // `examination`, as the error box says it: a day the calendar lacks, a birth after the
    // examination. Empty when it can.
    static QString birthDateProblem(const QString &text, const QDate &examination);
    static inline const QString kImpossibleBirthDate =
        QStringLiteral("Cette date de naissance n'existe pas. Utiliser Echap pour abandonner les modifications.");
    static inline const QString kBirthAfterExamination = QStringLiteral(
        "La date de naissance est postérieure à la date de l'examen. Utiliser Echap pour abandonner les modifications.");

    // What a date of birth says on one age item: the answer it gives (Unanswered: the item keeps
    // its answer) and the note telling why it gives none (empty when it answers).
    struct AgeAnswer
    {
        int page;
        int row;
        Answer answer;
        QString note;
    };
    struct AgeAnswers
    {
        // Every age item of every sheet, the sheets in notebook order from the one after
        // `pageInView` round to it: the sheet in view comes last, as each sheet's evaluation
        // redraws the chart.
        std::vector<AgeAnswer> items;
        // Why the date answers nothing (born after the examination, over the maximum age); empty
        // when it answers.
        QString refusal;
    };
    // Nothing when `text` holds no date of birth to count from.
    static std::optional<AgeAnswers> ageAnswers(const QString &text, const QDate &examination, int pageInView);

    // The answers "Nouveau" leaves: every answered item "non"; an item nobody has answered yet
    // ("Facteurs génétiques") stays unanswered.
    static std::vector<Answer> newAnswers(const std::vector<Answer> &answers);

    // One bar of the chart: its label under it, its height, its colour.
    struct ChartBar
    {
        QString label;
        double value;
        Rgb color;
    };
    // The score bar (`label`, `total`) and the risk bar ("RISQUE", the row's risk), both in the
    // row's band colour.
    static std::array<ChartBar, 2> chartBars(const QString &label, double total, const BandRow &row);
    // The two bars of `result`, an evaluation of `definition`.
    static std::array<ChartBar, 2> chartBars(const ScoreDefinition &definition, const Evaluation &result);
};

} // namespace Quilbran
