/*
 * Keeps one state for the patient and works out from it the answer and evaluation of each sheet.
 * Writers change the identity, examination date, facts, clicks or held answers, then pass through
 * derive(), which recomputes a sheet whole instead of patching it. Each item keeps two layers:
 * what was last written to it (held, click) and what is shown (answer, origin), which derive()
 * overwrites. Signals go out only after the state is consistent, so a slot may read the model
 * back. assessmentReport() then reads the model without changing it.
 */
#include "scores/assessmentmodel.h"

#include "scores/assessment.h"

#include <QRegularExpression>

namespace Quilbran {

AssessmentModel::AssessmentModel(QObject *parent)
    : QObject(parent)
{
    for (const ScoreDefinition *definition : sheetDefinitions()) {
        Sheet sheet{definition, {}, zeroEvaluation(*definition)};
        for (const RiskItem &riskItem : definition->items)
            sheet.items.push_back({riskItem.start, AnswerOrigin::Sample, std::nullopt, riskItem.start, AnswerOrigin::Sample});
        m_sheets.push_back(std::move(sheet));
        // Evaluated only once the sheet is in m_sheets, because answers() looks it up there by
        // index.
        m_sheets.back().evaluation = evaluate(*definition, answers(int(m_sheets.size()) - 1));
    }
}

// Compares addresses, not contents: a copy of a definition gives -1, which the accessors taking a
// sheet index would reject by throwing from at().
int AssessmentModel::sheetOf(const ScoreDefinition &definition) const
{
    for (std::size_t i = 0; i < m_sheets.size(); ++i) {
        if (m_sheets[i].definition == &definition)
            return int(i);
    }
    return -1;
}

void AssessmentModel::setIdentity(const Identity &identity)
{
    if (identity == m_identity)
        return;
    // Only the birth date text matters here. The identity's own examination date is display text;
    // the age is counted at m_examinationDate, which takeExaminationDate() sets.
    const bool ageMayChange = identity.birthDate != m_identity.birthDate;
    m_identity = identity;
    if (ageMayChange)
        deriveAll();
    // Sent after deriveAll(), so listeners find answers that already match the new age.
    emit identityChanged();
}

bool AssessmentModel::takeExaminationDate(const QDate &today)
{
    if (!today.isValid() || today == m_examinationDate)
        return false;
    m_examinationDate = today;
    deriveAll();
    return true;
}

// Empty when the birth date cannot be parsed, no examination date has been taken yet, or the range
// is not Known; the age rules then see an unknown age.
std::optional<Age::AgeRange> AssessmentModel::age() const
{
    const std::optional<Age::BirthDate> birth = Age::parseBirthDate(m_identity.birthDate);
    if (!birth || !m_examinationDate.isValid())
        return std::nullopt;
    const Age::AgeRange range = Age::ageRange(*birth, m_examinationDate);
    if (range.status != Age::AgeRange::Status::Known)
        return std::nullopt;
    return range;
}

PatientFacts AssessmentModel::facts() const
{
    PatientFacts facts = m_facts;
    facts.age = age();
    return facts;
}

void AssessmentModel::setFacts(const PatientFacts &facts, bool entered)
{
    m_facts = facts;
    // The age is never stored with the facts: facts() computes it on each call, so it cannot lag
    // behind the identity or the examination date.
    m_facts.age.reset();
    // Must be set before deriveAll(), since derive() chooses between held answers and facts by
    // this flag.
    m_holdsFacts = entered;
    deriveAll();
    emit factsChanged();
}

void AssessmentModel::clearFacts()
{
    // Emptied before setFacts() emits, so no slot sees origins for measurements that are gone.
    // With the flag false, the sheets fall back to their held answers, clicks included.
    m_origins.clear();
    setFacts(PatientFacts(), false);
}

std::optional<MeasurementOrigin> AssessmentModel::measurementOrigin(Quantity quantity) const
{
    const auto found = m_origins.find(quantity);
    return found == m_origins.end() ? std::nullopt : std::optional<MeasurementOrigin>(found->second);
}

std::vector<Answer> AssessmentModel::answers(int sheet) const
{
    std::vector<Answer> all;
    for (const Item &each : m_sheets.at(std::size_t(sheet)).items)
        all.push_back(each.answer);
    return all;
}

std::vector<Answer> AssessmentModel::countedAnswers(int sheet) const
{
    const Sheet &s = m_sheets.at(std::size_t(sheet));
    const PatientFacts now = facts();
    std::vector<Answer> all;
    for (std::size_t row = 0; row < s.items.size(); ++row) {
        const Item &each = s.items[row];
        const bool counts = each.origin == AnswerOrigin::Facts || each.origin == AnswerOrigin::Click
                            || each.origin == AnswerOrigin::BirthDate;
        if (counts) {
            all.push_back(each.answer);
            continue;
        }
        // An age item the sheet still shows from the sample: the date of birth says what counts.
        const RiskItem &item = s.definition->items[row];
        // For example, a sample "oui" on an age item counts as "non" if the rule finds the patient
        // too young, while a sample "oui" on another item counts as unanswered.
        const std::optional<bool> byAge = item.minimumAge > 0 && item.rule ? item.rule(now) : std::nullopt;
        all.push_back(byAge ? (*byAge ? Answer::Yes : Answer::No) : Answer::Unanswered);
    }
    return all;
}

bool AssessmentModel::hasUndecided(int sheet) const
{
    // Looks at the origin, not the answer, because a sample item may be unanswered too.
    for (const Item &each : m_sheets.at(std::size_t(sheet)).items) {
        if (each.origin == AnswerOrigin::Undecided)
            return true;
    }
    return false;
}

void AssessmentModel::click(int sheet, int row, Answer answer)
{
    if (answer == Answer::Unanswered)
        return;
    Sheet &s = m_sheets.at(std::size_t(sheet));
    Item &clicked = s.items.at(std::size_t(row));
    const RiskItem &riskItem = s.definition->items[std::size_t(row)];
    const PatientFacts now = facts();
    // Records the rule's result beside the answer, so derive() can tell later whether the facts
    // still say the same of this item. An item without a rule records an empty decision.
    clicked.click = Click{answer, riskItem.rule ? riskItem.rule(now) : std::optional<bool>()};
    // Also written to held, so the click survives when the facts are cleared.
    clicked.held = answer;
    clicked.heldOrigin = AnswerOrigin::Click;
    if (derive(s, now))
        emit answersChanged(sheet);
}

void AssessmentModel::answerFromBirthDate(int sheet, int row, Answer answer)
{
    if (answer == Answer::Unanswered)
        return;
    Sheet &s = m_sheets.at(std::size_t(sheet));
    Item &item = s.items.at(std::size_t(row));
    // A date of birth entered answers its items afresh, over any click.
    item.click.reset();
    item.held = answer;
    item.heldOrigin = AnswerOrigin::BirthDate;
    if (derive(s, facts()))
        emit answersChanged(sheet);
}

void AssessmentModel::newAssessment()
{
    for (Sheet &sheet : m_sheets) {
        for (Item &item : sheet.items) {
            item.click.reset();
            // Tests both layers: an item the facts left open shows as unanswered but may still
            // hold an earlier "oui", which would reappear once the facts are gone.
            if (item.answer != Answer::Unanswered || item.held != Answer::Unanswered) {
                item.held = Answer::No;
                item.heldOrigin = AnswerOrigin::NewAssessment;
            }
        }
    }
    m_facts = PatientFacts();
    m_origins.clear();
    m_holdsFacts = false;
    deriveAll();
    emit factsChanged();
}

bool AssessmentModel::derive(Sheet &sheet, const PatientFacts &facts)
{
    const ScoreDefinition &definition = *sheet.definition;
    const std::vector<std::optional<bool>> decided = ruleAnswers(definition, facts);
    std::vector<Answer> answers;
    std::vector<AnswerOrigin> origins;
    for (std::size_t row = 0; row < sheet.items.size(); ++row) {
        const Item &item = sheet.items[row];
        Answer answer = item.held;
        AnswerOrigin origin = item.heldOrigin;
        if (m_holdsFacts) {
            // Example: the facts give "oui" and the physician clicks "non"; the "non" stays while
            // the rule gives true. If the fact becomes unknown, the item turns unanswered. The
            // click is kept, so it applies again if the rule returns to true.
            if (item.click && item.click->decision == decided[row]) {
                answer = item.click->answer;
                origin = AnswerOrigin::Click;
            } else if (decided[row]) {
                answer = *decided[row] ? Answer::Yes : Answer::No;
                origin = definition.items[row].minimumAge > 0 ? AnswerOrigin::BirthDate : AnswerOrigin::Facts;
            } else {
                answer = Answer::Unanswered;
                origin = AnswerOrigin::Undecided;
            }
        }
        answers.push_back(answer);
        origins.push_back(origin);
    }
    // Runs on the complete list, since which linked "oui" stays depends on the other rows. While
    // facts are held, the held answers are left alone and can come back when the facts are
    // cleared.
    for (int row : linkedRowsToClear(definition, answers)) {
        answers[std::size_t(row)] = Answer::No;
        // Without facts the sheet keeps the "non" the rule left, as its buttons always did.
        if (!m_holdsFacts)
            sheet.items[std::size_t(row)].held = Answer::No;
    }
    bool changed = false;
    for (std::size_t row = 0; row < sheet.items.size(); ++row) {
        Item &item = sheet.items[row];
        changed = changed || item.answer != answers[row];
        item.answer = answers[row];
        item.origin = origins[row];
    }
    // A change of origin alone, such as a sample "oui" now given by the facts, is stored but
    // returns false: the evaluation depends on the answers only.
    if (changed)
        sheet.evaluation = evaluate(definition, answers);
    return changed;
}

void AssessmentModel::deriveAll()
{
    const PatientFacts now = facts();
    std::vector<int> changed;
    for (std::size_t i = 0; i < m_sheets.size(); ++i) {
        if (derive(m_sheets[i], now))
            changed.push_back(int(i));
    }
    // Signals wait until all sheets are derived, so a slot that reads another sheet does not find
    // its old answers.
    for (int sheet : changed)
        emit answersChanged(sheet);
}

QString identityLine(const Identity &identity)
{
    const QString surname = identity.surname.trimmed();
    const QString firstName = identity.firstName.trimmed();
    QStringList who;
    // The outer trim drops the space that join() leaves when one of the two names is empty.
    if (!surname.isEmpty() || !firstName.isEmpty())
        who << QStringList{surname, firstName}.join(u' ').trimmed();
    const std::optional<Age::BirthDate> birth = Age::parseBirthDate(identity.birthDate);
    // A birth date with only a year reads "né(e) en 1950". Other text is shown as typed provided
    // it has a digit, so an empty entry mask adds nothing.
    if (birth && !birth->day && !birth->month)
        who << QStringLiteral("né(e) en %1").arg(birth->year);
    else if (identity.birthDate.contains(QRegularExpression(QStringLiteral("\\d"))))
        who << QStringLiteral("né(e) le ") + identity.birthDate;
    QString line = who.join(QStringLiteral(", "));
    const QString examined = identity.examinationDate.trimmed();
    if (examined.contains(QRegularExpression(QStringLiteral("\\d"))))
        line += (line.isEmpty() ? QString() : QStringLiteral(" — ")) + QStringLiteral("examen du ") + examined;
    return line;
}

AssessmentReport assessmentReport(const AssessmentModel &model)
{
    const PatientFacts facts = model.facts();
    AssessmentReport report;
    report.identity = identityLine(model.identity());
    report.facts = factLines(facts, model.measurementOrigins(), model.examinationDate());
    for (int sheet = 0; sheet < model.sheetCount(); ++sheet) {
        const ScoreDefinition &definition = model.definition(sheet);
        const std::vector<Answer> counted = model.countedAnswers(sheet);
        // What the facts alone give, against which a click is told apart.
        const std::vector<Answer> fromFacts = answersFromFacts(definition, facts, counted);
        // No sheet evaluation is passed: the line is scored from the counted answers, so its total
        // can differ from a sheet still showing sample answers.
        report.scores.push_back(scoreLine(definition, facts, counted, fromFacts));
    }
    report.reach = reachGridTotal(facts);
    report.factors = modifiableFactors(facts);
    addStrokeAndDose(report, facts);
    return report;
}

} // namespace Quilbran
