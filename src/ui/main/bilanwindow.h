#pragma once

#include "scores/assessment.h"

#include <QDialog>
#include <QHash>
#include <QList>

#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;

namespace Quilbran {

class AssessmentReportForm;
class AssessmentSource;

// "Bilan du patient": each fact of the patient asked once, each allowed to stay "non renseigné"; every
// sheet of the assessment on screen answered from them as the facts change, through the same programmatic
// checks as the age items; all scores side by side, the published REACH grid, the modifiable factors;
// and the one-page "Bilan hémorragique" printed, saved as PDF, printed through the dialog or copied as
// a note. Modal, like the program's other windows.
class BilanWindow : public QDialog
{
    Q_OBJECT
public:
    // Over `parent`, on the assessment `source` shows (the main window is both).
    BilanWindow(AssessmentSource *source, QWidget *parent);
    ~BilanWindow() override;

    // The facts as the window holds them, the age from the assessment's date of birth.
    PatientFacts facts() const;
    // The whole assessment as the page prints it, from the sheets as they stand.
    AssessmentReport assessment() const;

    // Checks on the assessment's sheets the answers that the facts now decide differently from the
    // last time; undecided items stay as they are.
    void applyFacts();
    // A new patient: every fact back to "non renseigné", nothing applied yet.
    void clearFacts();
    // Sets every yes/no fact still "non renseigné" (and stroke, liver, dialysis, smoking) to its "no".
    void answerRestNo();

    // The page's print job name and the proposed PDF name, after the patient and the date.
    QString documentName() const;

    // The commands of the window's buttons.
    void print();
    void saveAsPdf();
    void printWithDialog();
    void copyNote();

    // The editor of a fact, by object name (tests and the exerciser reach them so).
    QWidget *editor(const QString &objectName) const;
    QTextBrowser *results() const { return m_results; }
    AssessmentReportForm *report() const { return m_report; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildForm(QWidget *area);
    void factsChanged();
    void refresh();
    AssessmentReportForm *filledReport();

    AssessmentSource *const m_source;
    QTextBrowser *const m_results;
    QLabel *const m_identity;
    QLabel *const m_age;
    QLabel *const m_computedGfr;
    AssessmentReportForm *const m_report;
    QHash<QString, QComboBox *> m_choices;   // by object name
    QHash<QString, QLineEdit *> m_measures;  // by object name
    bool m_updating = false;
    bool m_shownOnce = false;
    // Per page: what the rules decided at the last application, and what the facts left on the sheet
    // (the answers a hand-set one is told apart from).
    std::vector<std::vector<std::optional<bool>>> m_decided;
    std::vector<std::vector<Answer>> m_fromFacts;
};

} // namespace Quilbran
