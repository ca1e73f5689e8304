#pragma once

#include "scores/evaluation.h"
#include "ui/main/sheetlayout.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <span>
#include <vector>

class QLabel;
class QRadioButton;

namespace Quilbran {

// One page of the notebook: a score sheet built from its definition and laid out by its sheet layout,
// with its answers (the radio buttons), its point fields and its total.
class ScoreSheet : public QWidget
{
    Q_OBJECT
public:
    explicit ScoreSheet(const ScoreDefinition &definition, QWidget *parent = nullptr);

    const ScoreDefinition &definition() const { return m_definition; }
    const SheetLayout &layout() const { return m_layout; }

    // The evaluation protocol: reads the answers into the point fields in reading order, applies the
    // linked items (each programmatic check re-runs the evaluation nested), and sums. The result stays
    // the sheet's until its next evaluation.
    const Evaluation &evaluate();
    const Evaluation &result() const { return m_result; }

    // Shows `answers` (row order), as the assessment holds them: each button that changes is checked
    // from code in point-field order, each change re-evaluating at once; an unanswered item has
    // neither button checked. Nothing of it is an answer chosen on the sheet.
    void setAnswers(std::span<const Answer> answers);

    // Point field `field` (numbered from 1 in reading order).
    std::int32_t pointField(int field) const { return m_result.pointField(field); }
    int pointFieldCount() const { return int(m_result.points.size()); }
    // The integer sum of the point fields at the last evaluation.
    std::int32_t sum() const { return m_result.sum; }
    // The total: the sum divided by the definition's divisor.
    double total() const { return m_result.total(); }

    // The buttons of the item in row `row` (on-screen order).
    QRadioButton *yesButton(int row) const { return m_rows.at(row).yes; }
    QRadioButton *noButton(int row) const { return m_rows.at(row).no; }
    int rowCount() const { return int(m_rows.size()); }
    Answer answer(int row) const;
    // Every item's answer, in row order.
    std::vector<Answer> answers() const;

    // A note on the item in row `row`, shown as the tooltip of its label and its answer box after any
    // tooltip they had; an empty note takes it away.
    void setItemNote(int row, const QString &note);
    QString itemNote(int row) const { return m_rows.at(row).note; }
    // What hovering the item's caption, answer box or buttons shows: its definition, then any note
    // after a blank line.
    QString itemTip(int row) const;

    // Focusable widgets in the sheet's tab order.
    QList<QWidget *> tabChain() const;

    // How many evaluations have run since creation (nested ones included).
    int evaluationCount() const { return m_evaluations; }

signals:
    // A button of the sheet became checked, by the user or from code.
    void answered();
    // The item of row `row` was answered on the sheet (a click, a key, a check from outside the
    // sheet), not by setAnswers() nor by the linked-item rule.
    void answerChosen(int row, Answer answer);

protected:
    // Hovering an item's caption, its answer box or a button of it shows the item's definition.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Row
    {
        const RiskItem *item;
        const ItemWidgets *widgets;
        QRadioButton *yes;
        QRadioButton *no;
        QLabel *label;
        QWidget *box;
        QString note;
    };

    const ScoreDefinition &m_definition;
    const SheetLayout &m_layout;
    QList<Row> m_rows;
    Evaluation m_result;
    int m_evaluations = 0;
    // Set while the sheet checks its own buttons (setAnswers, the linked-item rule).
    bool m_applying = false;
};

} // namespace Quilbran
