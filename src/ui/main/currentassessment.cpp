/*
 * Turns the text of the date-of-birth field, an examination date and an evaluation into plain
 * values for the window to show. The functions are static and keep nothing between calls. Both
 * date functions parse the text first, then compute one age range at the examination date and read
 * their verdict from it. The chart functions give the score and the risk the same band colour.
 */
#include "ui/main/currentassessment.h"

#include "scores/age.h"
#include "scores/scoredefinition.h"

namespace Quilbran {

QString CurrentAssessment::birthDateProblem(const QString &text, const QDate &examination)
{
    // Text that does not parse is no problem here: the empty answer means only that there is no
    // error to show, and ageAnswers() returns nothing for the same text.
    const std::optional<Age::BirthDate> birth = Age::parseBirthDate(text);
    if (!birth)
        return QString();
    const Age::AgeRange range = Age::ageRange(*birth, examination);
    if (range.dayImpossible || range.monthImpossible)
        return kImpossibleBirthDate;
    if (range.status == Age::AgeRange::Status::Future)
        return kBirthAfterExamination;
    return QString();
}

std::optional<CurrentAssessment::AgeAnswers> CurrentAssessment::ageAnswers(const QString &text, const QDate &examination,
                                                                          int pageInView)
{
    const std::optional<Age::BirthDate> birth = Age::parseBirthDate(text);
    if (!birth)
        return std::nullopt;
    const Age::AgeRange range = Age::ageRange(*birth, examination);
    const std::span<const ScoreDefinition *const> definitions = sheetDefinitions();
    const int pages = int(definitions.size());
    AgeAnswers answers;
    for (int i = 1; i <= pages; ++i) {
        // Starting at i = 1 puts the sheet in view last: with 5 sheets and page 2 in view the
        // order is 3, 4, 0, 1, 2. With no sheets the loop does not run, so there is no division by
        // zero.
        const int page = (pageInView + i) % pages;
        const ScoreDefinition &definition = *definitions[std::size_t(page)];
        for (int row = 0; row < int(definition.items.size()); ++row) {
            const int minimumAge = definition.items[std::size_t(row)].minimumAge;
            if (minimumAge <= 0)
                continue;
            Answer answer = Answer::Unanswered;
            // Undecided and Refused keep Unanswered, and the item is still listed so that its note
            // can be shown.
            switch (Age::decideAtLeast(range, minimumAge)) {
            case Age::Decision::Yes: answer = Answer::Yes; break;
            case Age::Decision::No: answer = Answer::No; break;
            case Age::Decision::Undecided:
            case Age::Decision::Refused: break;
            }
            answers.items.push_back({page, row, answer, Age::undecidedReason(range, minimumAge)});
        }
    }
    answers.refusal = Age::refusalText(range);
    return answers;
}

std::vector<Answer> CurrentAssessment::newAnswers(const std::vector<Answer> &answers)
{
    std::vector<Answer> cleared = answers;
    for (Answer &answer : cleared) {
        // Yes and No both become No; the size and order stay, so each answer still matches its
        // row.
        if (answer != Answer::Unanswered)
            answer = Answer::No;
    }
    return cleared;
}

std::array<CurrentAssessment::ChartBar, 2> CurrentAssessment::chartBars(const QString &label, double total,
                                                                        const BandRow &row)
{
    const Rgb color = bandColor(row.band);
    return {{{label, total, color}, {QStringLiteral("RISQUE"), row.risk, color}}};
}

std::array<CurrentAssessment::ChartBar, 2> CurrentAssessment::chartBars(const ScoreDefinition &definition,
                                                                        const Evaluation &result)
{
    return chartBars(QString::fromUtf8(definition.chartLabel), result.total(), result.band);
}

} // namespace Quilbran
