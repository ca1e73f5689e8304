#pragma once

#include "base/firstframe.h"
#include "scores/assessmentmodel.h"
#include "scores/scoredefinition.h"
#include "ui/main/commands.h"
#include "ui/main/currentassessment.h"

#include <QDate>
#include <QList>
#include <QWidget>

#include <array>
#include <cstdint>

class QDialog;
class QLabel;
class QStackedWidget;

namespace Quilbran {

class BarSeries;
class BilanWindow;
class Chart;
class ClickableImage;
class FilledPanel;
class FlatEdit;
class MaskedDateEdit;
class ScoreReport;
class ScoreSheet;
class HelpLauncher;

// The main window: identification area, the notebook of the score sheets, the risk chart, the
// command bar, the banner band and the credit line. With Contents::Deferred only the sheet in view
// is built with the window; the others right after its first frame, or as soon as anything
// reads them or turns the page, whichever comes first.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr, Contents sheets = Contents::Built);
    ~MainWindow() override;

    static constexpr int kPageCount = int(kSheetCount);

    // The assessment the window shows: its sheets, chart and bilan read it and follow its signals.
    AssessmentModel *model() const { return m_model; }

    // The action of a command: its picture, its shortcuts and a trigger() all run it.
    CommandAction *action(Command command) const;

    // The windows the commands open and the report forms that print the sheets, once they exist.
    void setCompanions(QDialog *results, QDialog *about, const QList<ScoreReport *> &reports);
    // The report form that prints notebook page `page` (from 0), or null.
    ScoreReport *reportOfPage(int page) const;
    // The report of the sheet on screen, filled with what the window shows now, as it prints; null
    // if none.
    ScoreReport *filledReport();
    // The examination date: today's, set at start and taken again by "Nouveau" and by the first
    // command after the day has changed.
    QDate examinationDate() const { return m_model->examinationDate(); }

    // The bilan window, once built: at start-up right after the first frame and the sheets, or by the
    // command if it comes sooner.
    BilanWindow *bilan() const { return m_bilan; }
    // Builds the bilan window, hidden, if it is not yet; the command then only fills and shows it.
    void prepareBilan();

    // Answers every age item of every sheet from the date of birth, as the user entered it.
    void answerAgeItems();

    // Runs the evaluation of the sheet of `page`; the chart shows the sheet in view.
    void evaluatePage(int page);
    int pageIndex() const;

    ScoreSheet *sheet(int page) const;
    ScoreSheet *currentSheet() const { return sheet(pageIndex()); }

    // Point fields of the current assessment, by their names ("HasBledItem9").
    std::int32_t pointField(const QString &name) const;

    // The controls other parts of the program use.
    FlatEdit *surnameEdit() const { return m_surnameEdit; }
    FlatEdit *firstNameEdit() const { return m_firstNameEdit; }
    MaskedDateEdit *birthDateEdit() const { return m_birthDateEdit; }
    MaskedDateEdit *examinationDateEdit() const { return m_examinationDateEdit; }
    // What those fields hold, as the bilan window reads them.
    QString surnameText() const;
    QString firstNameText() const;
    QString birthDateText() const;
    QString examinationDateText() const;
    // "Date de l' examen", the caption that holds the focus when the window is first shown.
    QLabel *examinationCaption() const { return m_examinationCaption; }
    // The notebook of the score sheets, one page a sheet.
    QStackedWidget *notebook() const { return m_notebook; }
    // The risk chart and its one series, the two bars of the sheet in view.
    Chart *chart() const { return m_chart; }
    BarSeries *chartSeries() const { return m_chartSeries; }
    // The picture of a command of the command bar; null for the keyboard-only commands.
    ClickableImage *commandPicture(Command command) const { return m_pictures.at(std::size_t(command)); }
    HelpLauncher *helpLauncher() const { return m_helpLauncher; }

    // Asked when a name or the date of birth changes while the bilan holds facts: "Oui" keeps them.
    static inline const QString kSamePatientQuestion = QStringLiteral(
        "Le nom ou la date de naissance a changé alors que le bilan contient des données.\n"
        "S'agit-il du même patient ?\n\n« Oui » garde les données du bilan, « Non » les efface.");
    // Asked by "Nouveau" when the bilan holds facts: "Oui" clears them with everything else.
    static inline const QString kClearBilanQuestion = QStringLiteral(
        "Le bilan contient des données du patient. Les effacer pour commencer une nouvelle évaluation ?");

signals:
    // "Nouveau" emptied the identity: what was known of the previous patient is forgotten.
    void assessmentCleared();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    // A left-button drag on the window's background moves the window.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The commands, each run by its action.
    void newAssessment();   // Nouveau
    void previousSheet();   // Précédent
    void nextSheet();       // Suivant
    void print();           // Imprimer
    void showReference();   // Résultats
    void showAbout();       // A propos
    void showHelp();        // Aide
    void askToQuit();       // Quitter, and a right click on the window
    void showBilan();       // Bilan du patient
    void saveAsPdf();       // Enregistrer en PDF
    void printWithDialog(); // Imprimer…
    void copyResult();      // Copier le résultat
    void run(Command command);
    // A press on the chart is followed at once by a full left click at the pointer.
    void clickAtPointer();

    void prepareFirstScreen();
    void buildEcgPicture();
    void buildAuthorLink();
    void buildIdentification();
    void buildAuthorCredit();
    void buildActions();
    void buildCommandBar();
    void buildBanner();
    void buildNotebook(Contents sheets);
    void buildChart();
    void buildTabOrder();
    // Builds the sheets not built yet; nothing if all are.
    void buildSheets();
    void buildSheet(int page);
    // Every sheet, built first if it is not yet.
    const std::array<ScoreSheet *, kPageCount> &sheets() const;
    // The date fields checked as on leaving them; false (and the error box shown) when refused.
    bool identityAccepted();
    // Takes today's date as the examination date when the day has changed; true if it did.
    bool followToday();
    // Evaluates the sheet of `page`; the chart shows the sheet in view.
    void showResult(int page);
    // The sheet of `page` shows the answers the assessment holds now.
    void showAnswers(int page);
    // The identification fields as the assessment's identity: the names as they are typed, the date
    // of birth once it is entered (`birthDate`), as the age items take it.
    void takeIdentity(bool birthDate = false);

    FlatEdit *const m_surnameEdit;
    FlatEdit *const m_firstNameEdit;
    MaskedDateEdit *const m_birthDateEdit;
    MaskedDateEdit *const m_examinationDateEdit;
    QLabel *const m_examinationCaption;
    QStackedWidget *const m_notebook;
    Chart *const m_chart;
    BarSeries *m_chartSeries = nullptr;
    HelpLauncher *m_helpLauncher = nullptr;
    FilledPanel *m_banner = nullptr;
    std::array<CommandAction *, kCommandCount> m_actions{};
    std::array<ClickableImage *, kCommandCount> m_pictures{};
    std::array<ScoreSheet *, kPageCount> m_sheets{};
    AssessmentModel *const m_model;
    bool m_shown = false;
    bool m_tabOrderBuilt = false;
    bool m_injectingClick = false;
    bool m_askingPatient = false;
    QDialog *m_results = nullptr;
    QDialog *m_about = nullptr;
    BilanWindow *m_bilan = nullptr;
    QList<ScoreReport *> m_reports;
    // A background drag that the window system does not move: the window follows the pointer.
    bool m_dragging = false;
    QPoint m_dragOffset; // pointer minus window position at the press
};

} // namespace Quilbran
