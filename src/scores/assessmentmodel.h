#pragma once

#include "scores/evaluation.h"
#include "scores/identity.h"
#include "scores/measurements.h"
#include "scores/patientfacts.h"

#include <QDate>
#include <QObject>

#include <optional>
#include <span>
#include <vector>

namespace Quilbran {

// Where an item's answer comes from.
enum class AnswerOrigin {
    Sample,         // the first screen's answer, as the program starts
    BirthDate,      // an age item, from the date of birth
    Facts,          // the patient's facts entered in the bilan, by the item's rule
    Click,          // the physician's answer on the sheet
    NewAssessment,  // the "non" that "Nouveau" leaves
    Undecided,      // the bilan holds facts, they leave the item open and nobody answered it since
};


// The one assessment every window shows: the identity, the examination date, the patient's facts,
// and for every item of every sheet its answer and where it comes from, with each sheet's evaluation.
// The sheets, the chart, the bilan, the pages, the summary, the note and the accessible names read it
// and follow its signals; a click on a sheet, the date of birth, "Nouveau" and the bilan's facts write
// to it.
//
// How an answer is decided, from the state alone (never from the path that led to it):
// - while the bilan holds no fact, each item holds the last answer written to it: the sample, then
//   the date of birth on the age items, a click, "Nouveau";
// - once the bilan holds a fact, a click holds as long as the facts decide the item as they did when
//   it was clicked; otherwise the facts answer where they decide, and an item they leave open is
//   unanswered;
// - on the Beyth sheet at most one linked item is "oui", the first in row order.
class AssessmentModel : public QObject
{
    Q_OBJECT
public:
    explicit AssessmentModel(QObject *parent = nullptr);

    int sheetCount() const { return int(m_sheets.size()); }
    const ScoreDefinition &definition(int sheet) const { return *m_sheets.at(std::size_t(sheet)).definition; }
    int rowCount(int sheet) const { return int(m_sheets.at(std::size_t(sheet)).items.size()); }
    // The sheet of `definition`, or -1.
    int sheetOf(const ScoreDefinition &definition) const;

    // The identity; a change of the date of birth or of the examination date changes the age the
    // facts hold.
    const Identity &identity() const { return m_identity; }
    void setIdentity(const Identity &identity);
    QDate examinationDate() const { return m_examinationDate; }
    // Takes `today` as the examination date; false when it is not a date or is the one held already.
    bool takeExaminationDate(const QDate &today);

    // The patient's facts, the age from the date of birth at the examination date.
    PatientFacts facts() const;
    // Whether the bilan holds a fact for the patient (the age alone is not one).
    bool holdsFacts() const { return m_holdsFacts; }
    // The facts as the bilan holds them (their age is ignored); `entered` tells whether any is.
    void setFacts(const PatientFacts &facts, bool entered = true);
    // Every fact back to unknown.
    void clearFacts();
    // How each measurement the facts hold was obtained, by its quantity (transaminases under
    // Quantity::Asat); set by the bilan before its facts, emptied with them.
    const MeasurementOrigins &measurementOrigins() const { return m_origins; }
    std::optional<MeasurementOrigin> measurementOrigin(Quantity quantity) const;
    void setMeasurementOrigins(const MeasurementOrigins &origins) { m_origins = origins; }

    Answer answer(int sheet, int row) const { return item(sheet, row).answer; }
    AnswerOrigin origin(int sheet, int row) const { return item(sheet, row).origin; }
    std::vector<Answer> answers(int sheet) const;
    // The answers the bilan, its page and its note count: those of the facts, the date of birth or a
    // click; every other one (the sample, "Nouveau") is unanswered there.
    std::vector<Answer> countedAnswers(int sheet) const;
    // The sheet's evaluation of its answers; an unanswered item scores nothing.
    const Evaluation &evaluation(int sheet) const { return m_sheets.at(std::size_t(sheet)).evaluation; }
    // Whether an unanswered item of the sheet is one the facts leave open (not the sample's).
    bool hasUndecided(int sheet) const;

    // The physician answers an item on its sheet.
    void click(int sheet, int row, Answer answer);
    // The date of birth, as it is entered, answers an age item ("oui" or "non"), over any click.
    void answerFromBirthDate(int sheet, int row, Answer answer);
    // "Nouveau": every answered item "non" (an item nobody answered stays so), no click remembered,
    // every fact unknown. The identity is the caller's to empty.
    void newAssessment();

signals:
    // The answers or the evaluation of `sheet` changed.
    void answersChanged(int sheet);
    // The facts changed (entered, corrected, cleared).
    void factsChanged();
    void identityChanged();

private:
    struct Click
    {
        Answer answer;
        std::optional<bool> decision; // what the facts decided of the item when it was clicked
    };
    struct Item
    {
        Answer held;
        AnswerOrigin heldOrigin;
        std::optional<Click> click;
        Answer answer;
        AnswerOrigin origin;
    };
    struct Sheet
    {
        const ScoreDefinition *definition;
        std::vector<Item> items;
        Evaluation evaluation;
    };

    const Item &item(int sheet, int row) const { return m_sheets.at(std::size_t(sheet)).items.at(std::size_t(row)); }
    std::optional<Age::AgeRange> age() const;
    // Decides every answer of the sheet again; true when an answer changed.
    bool derive(Sheet &sheet, const PatientFacts &facts);
    // Decides every sheet again and signals those that changed.
    void deriveAll();

    std::vector<Sheet> m_sheets;
    Identity m_identity;
    QDate m_examinationDate;
    PatientFacts m_facts;
    MeasurementOrigins m_origins;
    bool m_holdsFacts = false;
};

struct AssessmentReport;

// The identity as the bilan's page heads it: "HEMORRAGIE Jean Pierre, né(e) le 18/05/1965 — examen du
// 21/12/2026", each part left out when empty.
QString identityLine(const Identity &identity);

// The whole assessment as the bilan, its page and its note give it: the facts, and every sheet's line
// from the answers the assessment counts there (countedAnswers).
AssessmentReport assessmentReport(const AssessmentModel &model);

} // namespace Quilbran
