#pragma once

#include "scores/assessment.h"
#include "scores/assessmentmodel.h"
#include "scores/measurements.h"

#include <QDialog>
#include <QHash>
#include <QList>

#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;

namespace Quilbran {

class AssessmentReportForm;
class LabImport;
class MeasurementField;
class ScoreFigureWidget;
struct TakenLabValue;

// "Bilan du patient": each fact of the patient asked once, each allowed to stay "non renseigné", written
// to the assessment as it changes (the assessment answers every sheet from them); all scores side by
// side as the assessment counts them, as one figure and below it in words, the published REACH grid,
// the stroke score, the dose check of a direct anticoagulant, the modifiable factors; and the
// one-page "Bilan hémorragique" printed, saved as PDF, printed through the dialog or copied as a note.
// Modal, like the program's other windows.
class BilanWindow : public QDialog
{
    Q_OBJECT
public:
    // Over `parent`, on `model`.
    BilanWindow(AssessmentModel *model, QWidget *parent);
    ~BilanWindow() override;

    // Settles the hidden window's style and layout ahead of its first show.
    void prepare();

    // The facts as the window holds them, the age from the assessment's date of birth.
    PatientFacts facts() const;
    // Whether any fact is entered (the age alone is none).
    bool holdsFact() const;
    // The whole assessment as the page prints it: the answers the assessment counts.
    AssessmentReport assessment() const;

    // A new patient: every fact back to "non renseigné".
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

    // Lab results taken from the import ("Coller des résultats", "Ouvrir des résultats…", Ctrl+V, a
    // drop): each shown in its field, in the canonical unit, its sample date kept with it.
    void takeLabValues(const QList<TakenLabValue> &values);
    LabImport *labImport() const { return m_labImport; }

    // The editor of a fact, by object name (tests and the exerciser reach them so): a list, or the
    // text field of a measurement.
    QWidget *editor(const QString &objectName) const;
    // A measurement's field with its unit chooser and message, by the object name of its text field.
    MeasurementField *measurementField(const QString &objectName) const;
    // The line under the commands telling what the last one did ("Bilan copié : …").
    QLabel *statusLine() const { return m_status; }
    QTextBrowser *results() const { return m_results; }
    ScoreFigureWidget *figure() const { return m_figure; }
    AssessmentReportForm *report() const { return m_report; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildForm(QWidget *area);
    void buildDirectAnticoagulant(QWidget *area, QFormLayout *form);
    // A list of the form, labelled `label` (its access key included), named `name`, in `form`.
    QComboBox *addFact(QFormLayout *form, QComboBox *box, const QString &name, const QString &label);
    void factsChanged();
    // The form's own notes: the computed kidney measures, the direct anticoagulant's part, the
    // contradictions asked.
    void refreshForm(const PatientFacts &facts);
    void showContradictions(const PatientFacts &facts);
    void tell(const QString &outcome);
    // The keyboard to the first fact still empty after the first of `filled`.
    void focusAfter(const QList<QWidget *> &filled);
    MeasurementOrigins origins() const;
    std::optional<std::vector<InteractingDrug>> namedDrugs() const;
    Measure dose() const;
    // The assessment's facts changed: a form holding facts the assessment no longer holds is emptied.
    void followModel();
    void refresh();
    // The detail in m_results: only its parts that changed are rewritten (and laid out again).
    void showDetail(QStringList sections);
    AssessmentReportForm *filledReport();

    AssessmentModel *const m_model;
    QTextBrowser *const m_results;
    ScoreFigureWidget *const m_figure;
    QLabel *const m_doseVerdict;
    QLabel *const m_identity;
    QLabel *const m_age;
    QLabel *const m_computedGfr;
    QLabel *const m_computedClearance;
    QLabel *const m_status;
    AssessmentReportForm *const m_report;
    QHash<QString, QComboBox *> m_choices;   // by object name
    QHash<QString, MeasurementField *> m_measures;  // by the object name of the text field
    QGroupBox *m_contradictions = nullptr;
    QStringList m_questions;                  // those shown
    QGroupBox *m_direct = nullptr;            // the direct anticoagulant's molecule and dose
    QLineEdit *m_dose = nullptr;
    QLabel *m_doseMessage = nullptr;
    std::vector<std::pair<InteractingDrug, QCheckBox *>> m_drugs;
    QCheckBox *m_noDrug = nullptr;
    // The sample date and report line of each value taken from a lab report, until typed over.
    MeasurementOrigins m_labOrigins;
    LabImport *m_labImport = nullptr;
    // The parts of the detail m_results shows, each with the number of paragraphs it makes there.
    QStringList m_resultsSections;
    QList<int> m_sectionBlocks;
    bool m_updating = false;
    bool m_shownOnce = false;
};

} // namespace Quilbran
