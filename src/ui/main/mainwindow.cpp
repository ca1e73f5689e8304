#include "ui/main/mainwindow.h"

#include "base/authors.h"
#include "widgets/chartwidget.h"
#include "base/clock.h"
#include "widgets/clickableimage.h"
#include "widgets/filledpanel.h"
#include "widgets/flatgroupbox.h"
#include "widgets/flatedit.h"
#include "base/fonts.h"
#include "widgets/labels.h"
#include "widgets/linklabel.h"
#include "widgets/maskeddateedit.h"
#include "widgets/messagebox.h"
#include "base/picture.h"
#include "base/windowplacement.h"
#include "printing/reportform.h"
#include "report/printcommand.h"
#include "report/scorereports.h"
#include "ui/info/helplauncher.h"
#include "ui/main/bilanwindow.h"
#include "ui/main/commands.h"
#include "ui/main/currentassessment.h"
#include "ui/main/exportcommands.h"
#include "ui/main/riskchart.h"
#include "ui/main/scoresheet.h"
#include "base/colors.h"
#include "scores/assessmentmodel.h"
#include "scores/summary.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QCursor>
#include <QDate>
#include <QGuiApplication>
#include <QKeySequence>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QWindow>

namespace Quilbran {

namespace {

constexpr int kClientWidth = 769;
constexpr int kClientHeight = 566;

// The panel carrying "Date de l' examen": a caption that holds the focus when the window is first
// shown. A label that takes the focus makes itself a text control and from then on draws its text
// through it, one pixel higher: this one keeps drawing it as a plain caption.
class CaptionPanel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void focusInEvent(QFocusEvent *event) override { QFrame::focusInEvent(event); }
    void focusOutEvent(QFocusEvent *event) override { QFrame::focusOutEvent(event); }
};

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, const QRect &geometry,
                  const QFont &font, const QColor &color, Qt::Alignment alignment)
{
    return Labels::make(parent, QString::fromLatin1(name), text, geometry, font, color, alignment);
}

// The commands: their French names and keyboard shortcuts. The shortcuts work wherever the focus is
// in the main window, and each is shown in the tooltip of its command's picture. F1 belongs to the
// help launcher. The last three commands take the result out of the program and have no picture:
// keyboard only.
struct CommandDefinition
{
    Command command;
    const char *text;
    QKeyCombination keys[2]; // the second one, or both, may be left out
};

const CommandDefinition kCommandDefinitions[] = {
    {Command::New, "Nouveau", {Qt::CTRL | Qt::Key_N}},
    {Command::Previous, "Précédent", {Qt::ALT | Qt::Key_Left, Qt::CTRL | Qt::Key_PageUp}},
    {Command::Next, "Suivant", {Qt::ALT | Qt::Key_Right, Qt::CTRL | Qt::Key_PageDown}},
    {Command::Print, "Imprimer", {Qt::CTRL | Qt::Key_P}},
    {Command::Results, "Résultats", {Qt::CTRL | Qt::Key_R}},
    {Command::About, "A propos", {}},
    {Command::Help, "Aide", {}},
    {Command::Quit, "Quitter", {Qt::CTRL | Qt::Key_Q}},
    {Command::Bilan, "Bilan", {Qt::CTRL | Qt::Key_B}},
    {Command::SaveAsPdf, "Enregistrer en PDF", {Qt::CTRL | Qt::Key_S}},
    {Command::PrintWithDialog, "Imprimer…", {Qt::CTRL | Qt::SHIFT | Qt::Key_P}},
    {Command::CopyResult, "Copier le résultat", {Qt::CTRL | Qt::SHIFT | Qt::Key_C}},
};
static_assert(std::size(kCommandDefinitions) == std::size_t(kCommandCount));

// The object names the window's controls keep from the form the window once was: tests and
// assistive technology find the controls by them. The sheets' controls are named by their layout.
struct ObjectNames
{
    const char *window = "programform";
    const char *ecg = "Image3";
    const char *authorLink = "AsUrlLabel1";
    const char *authorCredit = "Label38";
    const char *surnameCaption = "Label3";
    const char *firstNameCaption = "Label39";
    const char *birthDateCaption = "Label40";
    const char *examinationCaption = "Panel1";
    const char *surnameEdit = "EditNOM";
    const char *firstNameEdit = "EditPRENOM";
    const char *birthDateEdit = "EditNAISSANCE";
    const char *examinationDateEdit = "EditEXAMEN";
    const char *banner = "GradPan1";
    const char *wordmark = "Image1";
    const char *trademark = "Image4";
    const char *notebook = "Notebook1";
    const char *chart = "Chart1";
    // The command bar's pictures and their captions, in command order.
    const char *commandPictures[9] = {"Image5", "Image9", "Image10", "Image11", "Image2",
                                      "Image7", "Image8", "Image6", "ImageBilan"};
    const char *commandCaptions[9] = {"Label30", "Label2", "Label36", "Label12", "Label27",
                                      "Label25", "Label26", "Label19", "LabelBilan"};
};
constexpr ObjectNames kNames;

QString nameOf(const char *name)
{
    return QString::fromLatin1(name);
}

// The command bar: the command, its picture's left and artwork, its caption's left and width; the
// caption shows the command's name.
struct CommandPicture
{
    Command command;
    int left;
    const char *artwork;
    int captionLeft;
    int captionWidth;
};

const CommandPicture kCommandPictures[] = {
    {Command::New, 146, "cmd-new", 141, 57},
    {Command::Previous, 207, "cmd-prev", 203, 55},
    {Command::Next, 268, "cmd-next", 264, 55},
    {Command::Print, 329, "cmd-print", 326, 55},
    {Command::Results, 390, "cmd-results", 387, 55},
    {Command::About, 451, "cmd-about", 448, 55},
    {Command::Help, 512, "cmd-help", 508, 55},
    {Command::Quit, 573, "cmd-quit", 570, 55},
    // In the free space right of the eight commands, at their spacing: nothing of theirs moves.
    {Command::Bilan, 634, "cmd-bilan", 631, 55},
};
static_assert(std::size(kCommandPictures) == std::size(kNames.commandPictures)
              && std::size(kCommandPictures) == std::size(kNames.commandCaptions));

// A press on these, or inside them, is meant for a control; anywhere else it is on the window's
// background.
bool isControl(const QWidget *widget)
{
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QLineEdit *>(widget)
           || qobject_cast<const ClickableImage *>(widget) || qobject_cast<const FlatGroupBox *>(widget)
           || qobject_cast<const Chart *>(widget);
}

// The main window is a frame named after the program to assistive technology.
QAccessibleInterface *mainWindowAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String(MainWindow::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

MainWindow::MainWindow(QWidget *parent, Contents sheets)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_surnameEdit(new FlatEdit(this))
    , m_firstNameEdit(new FlatEdit(this))
    , m_birthDateEdit(new MaskedDateEdit(this))
    , m_examinationDateEdit(new MaskedDateEdit(this))
    , m_examinationCaption(new CaptionPanel(this))
    , m_notebook(new QStackedWidget(this))
    , m_chart(new Chart(this))
    , m_model(new AssessmentModel(this))
{
    static const bool accessibleFrame = [] {
        QAccessible::installFactory(mainWindowAccessible);
        return true;
    }();
    Q_UNUSED(accessibleFrame);
    setObjectName(nameOf(kNames.window));
    setWindowTitle(kApplicationTitle);
    setAccessibleName(QStringLiteral("QUILBRAN"));
    setFixedSize(kClientWidth, kClientHeight);
    setFont(Fonts::msSansSerif());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kWindowColor);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    // In this order: each control is drawn above those built before it.
    buildEcgPicture();
    buildAuthorLink();
    buildIdentification();
    buildAuthorCredit();
    buildActions();
    buildCommandBar();
    buildBanner();
    buildNotebook(sheets);
    buildChart();

    // Windowed controls are drawn above the labels and pictures.
    for (QWidget *w : std::initializer_list<QWidget *>{m_surnameEdit, m_firstNameEdit, m_birthDateEdit,
                                                      m_examinationDateEdit, m_examinationCaption, m_banner,
                                                      m_notebook, m_chart})
        w->raise();
    buildTabOrder();
    if (sheets == Contents::Deferred)
        FirstFrame::after(this, [this] {
            buildSheets();
            // The bilan next, in an event of its own so that a key pressed meanwhile is not kept waiting.
            QTimer::singleShot(0, this, &MainWindow::prepareBilan);
        });

    // Centred on the screen; on a screen too small for it, its top-left corner (the patient's name)
    // stays in view.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(WindowPlacement::centred(screen->geometry(), size(), screen->availableGeometry()));

    // The help launcher is made once the controls exist, before the first screen is prepared.
    m_helpLauncher = new HelpLauncher(this, QStringLiteral("quilbran.chm"));

    prepareFirstScreen();
    takeIdentity(true);
    // A name is the assessment's once it is typed (the field left, Enter, a command): after the event
    // that left the field, so that no question opens inside a focus change.
    for (FlatEdit *edit : {m_surnameEdit, m_firstNameEdit})
        connect(edit, &QLineEdit::editingFinished, this, [this] { QTimer::singleShot(0, this, [this] { takeIdentity(); }); });
    connect(m_examinationDateEdit, &QLineEdit::textChanged, this, [this] { takeIdentity(); });
    connect(m_model, &AssessmentModel::answersChanged, this, &MainWindow::showAnswers);
}

MainWindow::~MainWindow() = default;

namespace {

bool hasDigit(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

// Whether `now` names someone else than `held`: a name or a date of birth that was given and is now
// another. A name given for the first time is the same patient's.
bool anotherPatient(const Identity &held, const Identity &now)
{
    auto changed = [](const QString &before, const QString &after) {
        return !before.trimmed().isEmpty() && before.trimmed().compare(after.trimmed(), Qt::CaseInsensitive) != 0;
    };
    return changed(held.surname, now.surname) || changed(held.firstName, now.firstName)
           || (hasDigit(held.birthDate) && held.birthDate != now.birthDate);
}

} // namespace

void MainWindow::takeIdentity(bool birthDate)
{
    const Identity now{surnameText(), firstNameText(), birthDate ? birthDateText() : m_model->identity().birthDate,
                       examinationDateText()};
    if (m_askingPatient || now == m_model->identity())
        return;
    if (m_model->holdsFacts() && anotherPatient(m_model->identity(), now)) {
        m_askingPatient = true;
        const bool same = MessageBox::confirm(this, kSamePatientQuestion);
        m_askingPatient = false;
        if (!same)
            m_model->clearFacts();
    }
    m_model->setIdentity(now);
}

void MainWindow::showAnswers(int page)
{
    ScoreSheet *built = m_sheets.at(std::size_t(page));
    // A sheet not built yet is built from the assessment; one that shows the answers already (the
    // click that changed them) has nothing to follow.
    const std::vector<Answer> held = m_model->answers(page);
    if (!built || built->answers() == held)
        return;
    built->setAnswers(held);
    if (page == pageIndex())
        writeResult(*m_chart, built->definition(), built->result());
}

void MainWindow::buildEcgPicture()
{
    // Drawn first, so under everything else.
    auto *ecg = new QLabel(this);
    ecg->setObjectName(nameOf(kNames.ecg));
    ecg->setGeometry(48, 56, 307, 320);
    ecg->setPixmap(Picture::pixmap(QStringLiteral("ecg"), QSize(307, 320)));
}

void MainWindow::buildAuthorLink()
{
    auto *link = new LinkLabel(this);
    link->setObjectName(nameOf(kNames.authorLink));
    link->setGeometry(271, 532, 227, 22);
    link->setText(kAuthorEmail);
    link->setAlignment(Qt::AlignCenter);
    QFont hover = Fonts::arial(19);
    hover.setUnderline(true);
    link->setNormalLook(Fonts::arial(19), kCreditColor);
    link->setHoverLook(hover, kLinkHoverColor);
    link->setUrl(QStringLiteral("mailto:") + kAuthorEmail);
}

void MainWindow::buildAuthorCredit()
{
    makeLabel(this, kNames.authorCredit, kAuthorCredit, QRect(128, 512, 513, 25), Fonts::arial(19), kCreditColor,
              Qt::AlignHCenter | Qt::AlignTop);
}

void MainWindow::buildNotebook(Contents sheets)
{
    m_notebook->setObjectName(nameOf(kNames.notebook));
    m_notebook->setGeometry(16, 66, 369, 295);
    m_notebook->setAutoFillBackground(true);
    if (sheets == Contents::Built)
        buildSheets();
    else
        buildSheet(0);
    m_notebook->setCurrentIndex(0);
    connect(m_birthDateEdit, &MaskedDateEdit::dateEntered, this, &MainWindow::answerAgeItems);
    // A day the calendar lacks, or a birth after the examination, is refused on leaving the field
    // as an incomplete year is: it never answers the age items and never goes out.
    m_birthDateEdit->setContentCheck([this](const QString &text) { return CurrentAssessment::birthDateProblem(text, examinationDate()); });
}

void MainWindow::buildChart()
{
    m_chart->setObjectName(nameOf(kNames.chart));
    m_chart->setGeometry(400, 64, 348, 297);
    setupRiskChart(*m_chart);
    m_chartSeries = m_chart->model()->series(0);
    connect(m_chart, &Chart::mouseDown, this, &MainWindow::clickAtPointer);
}

void MainWindow::buildIdentification()
{
    const Qt::Alignment vcentre = Qt::AlignLeft | Qt::AlignVCenter;
    QLabel *surname = makeLabel(this, kNames.surnameCaption, QStringLiteral("Nom"), QRect(26, 19, 55, 20), Fonts::arial(11),
                                Qt::white, vcentre);
    QLabel *firstName = makeLabel(this, kNames.firstNameCaption, QStringLiteral("Prénom"), QRect(26, 43, 55, 20),
                                  Fonts::arial(11), Qt::white, vcentre);
    QLabel *birth = makeLabel(this, kNames.birthDateCaption, QStringLiteral("Date de naissance"), QRect(402, 19, 111, 20),
                              Fonts::arial(11), Qt::white, vcentre);

    m_examinationCaption->setObjectName(nameOf(kNames.examinationCaption));
    m_examinationCaption->setText(QStringLiteral("Date de l' examen"));
    m_examinationCaption->setGeometry(400, 43, 97, 20);
    m_examinationCaption->setFont(Fonts::msSansSerif());
    m_examinationCaption->setAlignment(vcentre);
    m_examinationCaption->setAutoFillBackground(true);
    m_examinationCaption->setFocusPolicy(Qt::NoFocus);
    Labels::setTextColor(m_examinationCaption, Qt::white);

    m_surnameEdit->setObjectName(nameOf(kNames.surnameEdit));
    m_surnameEdit->setGeometry(272, 19, 105, 19);
    m_surnameEdit->setCharCase(FlatEdit::CharCase::Upper);
    m_surnameEdit->setText(QStringLiteral("HEMORRAGIE"));

    m_firstNameEdit->setObjectName(nameOf(kNames.firstNameEdit));
    m_firstNameEdit->setGeometry(272, 43, 105, 19);
    m_firstNameEdit->setText(QStringLiteral("Jean Pierre"));

    m_birthDateEdit->setObjectName(nameOf(kNames.birthDateEdit));
    m_birthDateEdit->setGeometry(640, 19, 105, 19);

    m_examinationDateEdit->setObjectName(nameOf(kNames.examinationDateEdit));
    m_examinationDateEdit->setGeometry(640, 43, 105, 19);
    m_examinationDateEdit->setDisplayOnly(true);

    for (FlatEdit *edit : {m_surnameEdit, m_firstNameEdit, static_cast<FlatEdit *>(m_birthDateEdit),
                           static_cast<FlatEdit *>(m_examinationDateEdit)})
        edit->setFont(Fonts::msSansSerif());

    // Each field is labelled by its caption for assistive technology; the captions carry no access
    // key, so the buddies change nothing for the keyboard.
    const std::pair<QLabel *, FlatEdit *> captions[] = {
        {surname, m_surnameEdit}, {firstName, m_firstNameEdit}, {birth, m_birthDateEdit}, {m_examinationCaption, m_examinationDateEdit}};
    for (const auto &[caption, edit] : captions) {
        caption->setBuddy(edit);
        edit->setAccessibleName(caption->text());
    }
}

void MainWindow::buildActions()
{
    for (const CommandDefinition &definition : kCommandDefinitions) {
        QList<QKeySequence> shortcuts;
        for (QKeyCombination keys : definition.keys) {
            if (keys.key() != Qt::Key_unknown)
                shortcuts << QKeySequence(keys);
        }
        auto *action = new CommandAction(QString::fromUtf8(definition.text), shortcuts, this);
        m_actions[std::size_t(definition.command)] = action;
        connect(action, &QAction::triggered, this, [this, command = definition.command] { run(command); });
        addAction(action);
    }
}

CommandAction *MainWindow::action(Command command) const
{
    return m_actions.at(std::size_t(command));
}

void MainWindow::run(Command command)
{
    switch (command) {
    case Command::New: newAssessment(); break;
    case Command::Previous: previousSheet(); break;
    case Command::Next: nextSheet(); break;
    case Command::Print: print(); break;
    case Command::Results: showReference(); break;
    case Command::About: showAbout(); break;
    case Command::Help: showHelp(); break;
    case Command::Quit: askToQuit(); break;
    case Command::Bilan: showBilan(); break;
    case Command::SaveAsPdf: saveAsPdf(); break;
    case Command::PrintWithDialog: printWithDialog(); break;
    case Command::CopyResult: copyResult(); break;
    }
}

void MainWindow::buildCommandBar()
{
    for (const CommandPicture &c : kCommandPictures) {
        CommandAction *command = action(c.command);
        auto *picture = new ClickableImage(this);
        m_pictures[std::size_t(c.command)] = picture;
        picture->setObjectName(nameOf(kNames.commandPictures[std::size_t(c.command)]));
        picture->setGeometry(c.left, 360, 48, 48);
        picture->setPixmap(Picture::pixmap(QString::fromLatin1(c.artwork), QSize(48, 48)));
        connect(picture, &ClickableImage::clicked, command, &QAction::trigger);
        const QString caption = command->text();
        picture->setAccessibleName(caption);
        // Reached with Tab after the sheet's answers; a click leaves the focus where it is.
        picture->setFocusPolicy(Qt::TabFocus);
        if (!command->shortcutText().isEmpty())
            picture->setToolTip(command->toolTip());
        makeLabel(this, kNames.commandCaptions[std::size_t(c.command)], caption, QRect(c.captionLeft, 408, c.captionWidth, 18), Fonts::arial(11),
                  Qt::white, Qt::AlignCenter);
    }
}

void MainWindow::buildBanner()
{
    auto *band = new FilledPanel(this);
    m_banner = band;
    band->setObjectName(nameOf(kNames.banner));
    band->setGeometry(-8, 432, 785, 73);
    band->setColor(kDarkRed);

    auto *wordmark = new QLabel(band);
    wordmark->setObjectName(nameOf(kNames.wordmark));
    wordmark->setGeometry(160, 7, 465, 59);
    wordmark->setPixmap(Picture::pixmap(QStringLiteral("wordmark"), QSize(465, 59)));

    auto *mark = new QLabel(band);
    mark->setObjectName(nameOf(kNames.trademark));
    mark->setGeometry(550, 8, 105, 105);
    mark->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mark->setPixmap(Picture::pixmap(QStringLiteral("trademark"), QSize(107, 37)));
}

void MainWindow::buildSheet(int page)
{
    auto *sheet = new ScoreSheet(*sheetDefinitions()[std::size_t(page)], m_notebook);
    m_sheets[std::size_t(page)] = sheet;
    // The pages are built in their order: each one's index is its page.
    m_notebook->addWidget(sheet);
    connect(sheet, &ScoreSheet::answered, this, [this, page] { evaluatePage(page); });
    connect(sheet, &ScoreSheet::answerChosen, m_model,
            [this, page](int row, Answer answer) { m_model->click(page, row, answer); });
    // A sheet built after the assessment changed shows it as it stands.
    const std::vector<Answer> held = m_model->answers(page);
    if (held != sheet->answers())
        sheet->setAnswers(held);
}

void MainWindow::buildSheets()
{
    if (m_sheets.back())
        return;
    for (int page = m_notebook->count(); page < kPageCount; ++page)
        buildSheet(page);
    if (m_tabOrderBuilt)
        buildTabOrder();
}

const std::array<ScoreSheet *, MainWindow::kPageCount> &MainWindow::sheets() const
{
    // Building a sheet read for the first time changes nothing a caller can see but its existence.
    if (!m_sheets.back())
        const_cast<MainWindow *>(this)->buildSheets();
    return m_sheets;
}

ScoreSheet *MainWindow::sheet(int page) const
{
    ScoreSheet *built = m_sheets.at(std::size_t(page));
    return built ? built : sheets().at(std::size_t(page));
}

void MainWindow::buildTabOrder()
{
    m_tabOrderBuilt = true;
    QList<QWidget *> chain{m_surnameEdit, m_firstNameEdit, m_birthDateEdit, m_examinationDateEdit, m_examinationCaption};
    for (ScoreSheet *sheet : m_sheets) {
        if (sheet)
            chain += sheet->tabChain();
    }
    // Then the commands, left to right.
    for (const CommandPicture &c : kCommandPictures)
        chain += commandPicture(c.command);
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1), chain.at(i));
}

void MainWindow::prepareFirstScreen()
{
    m_birthDateEdit->setMaskedText(QStringLiteral("18/05/1965"));
    m_model->takeExaminationDate(Clock::today());
    m_examinationDateEdit->setMaskedText(MaskedDateEdit::shortDateText(examinationDate(), QLocale()));
}

bool MainWindow::followToday()
{
    if (!m_model->takeExaminationDate(Clock::today()))
        return false;
    m_examinationDateEdit->setMaskedText(MaskedDateEdit::shortDateText(examinationDate(), QLocale()));
    // A birthday may have passed with the day: the age items follow the new date. A date still
    // being typed is left to its own check.
    if (!m_birthDateEdit->hasFocus() && m_birthDateEdit->contentProblem().isEmpty())
        answerAgeItems();
    return true;
}

void MainWindow::answerAgeItems()
{
    takeIdentity(true);
    const std::optional<CurrentAssessment::AgeAnswers> decided =
        CurrentAssessment::ageAnswers(m_birthDateEdit->maskedText(), examinationDate(), pageIndex());
    if (!decided)
        return;
    for (const CurrentAssessment::AgeAnswer &item : decided->items) {
        sheets()[std::size_t(item.page)]->setItemNote(item.row, item.note);
        // Each sheet whose answers change shows them at once, its evaluation nested.
        m_model->answerFromBirthDate(item.page, item.row, item.answer);
    }

    if (!decided->refusal.isEmpty()) {
        // After the event that left the field, so that no box opens inside a focus change.
        QTimer::singleShot(0, this, [this, refusal = decided->refusal] { MessageBox::warning(this, refusal); });
    }
}

void MainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window's first showing evaluates HAS-BLED, the sheet in view then. Later show events (a
    // restore after minimising) leave the chart alone: it shows the sheet in view already.
    if (m_shown)
        return;
    m_shown = true;
    m_examinationCaption->setFocus(Qt::OtherFocusReason);
    evaluatePage(0);
}

int MainWindow::pageIndex() const
{
    return m_notebook->currentIndex();
}

QString MainWindow::surnameText() const
{
    return m_surnameEdit->text();
}

QString MainWindow::firstNameText() const
{
    return m_firstNameEdit->text();
}

QString MainWindow::birthDateText() const
{
    return m_birthDateEdit->maskedText();
}

QString MainWindow::examinationDateText() const
{
    return m_examinationDateEdit->maskedText();
}

void MainWindow::evaluatePage(int page)
{
    showResult(page);
}

void MainWindow::showResult(int page)
{
    sheet(page)->evaluate();
    // Nested evaluations (linked items) have run already; the chart tells the sheet in view, whichever
    // sheet was evaluated.
    const ScoreSheet &inView = *currentSheet();
    writeResult(*m_chart, inView.definition(), inView.result());
}

std::int32_t MainWindow::pointField(const QString &name) const
{
    for (const ScoreSheet *sheet : sheets()) {
        const QString prefix = QString::fromLatin1(sheet->definition().fieldPrefix);
        if (!name.startsWith(prefix))
            continue;
        bool ok = false;
        const int field = name.mid(prefix.size()).toInt(&ok);
        if (ok && field >= 1 && field <= sheet->pointFieldCount())
            return sheet->pointField(field);
    }
    qFatal("no point field named %s", qPrintable(name));
}

void MainWindow::newAssessment()
{
    // A bilan holding facts is the physician's work: it goes only when they say so.
    if (m_model->holdsFacts() && !MessageBox::confirm(this, kClearBilanQuestion))
        return;
    followToday();
    // Every sheet, not only the one in view: no answer of the patient before may reach the next one's
    // page, PDF or summary; no fact either.
    ScoreSheet *sheet = currentSheet();
    sheets();
    m_model->newAssessment();
    m_surnameEdit->clear();
    m_firstNameEdit->clear();
    m_birthDateEdit->clearMask();
    takeIdentity(true);
    // The notes on age items spoke of the date just emptied.
    for (ScoreSheet *each : sheets()) {
        for (int row = 0; row < each->rowCount(); ++row)
            each->setItemNote(row, QString());
    }
    // The zero-total bars, both green, whatever the evaluations above left in the chart.
    writeResult(*m_chart, sheet->definition(), zeroEvaluation(sheet->definition()));
    m_surnameEdit->setFocus(Qt::OtherFocusReason);
    emit assessmentCleared();
}

namespace {

void showPage(QStackedWidget *notebook, int target)
{
    if (target < 0 || target >= notebook->count() || target == notebook->currentIndex())
        return;
    QWidget *leaving = notebook->currentWidget();
    // The window's own focus widget, so the rule holds while another application is active too.
    QWidget *focus = notebook->window()->focusWidget();
    const bool focusOnLeavingPage = focus && leaving->isAncestorOf(focus);
    notebook->setCurrentIndex(target);
    if (focusOnLeavingPage) {
        // The first control of the new page that can take the focus, in tab order.
        QWidget *page = notebook->currentWidget();
        if (auto *sheet = qobject_cast<ScoreSheet *>(page)) {
            for (QWidget *w : sheet->tabChain()) {
                if (w->focusPolicy() & Qt::TabFocus) {
                    w->setFocus(Qt::TabFocusReason);
                    break;
                }
            }
        }
    }
}

} // namespace

void MainWindow::previousSheet()
{
    followToday();
    buildSheets();
    showPage(m_notebook, pageIndex() - 1);
    evaluatePage(pageIndex());
}

void MainWindow::nextSheet()
{
    followToday();
    buildSheets();
    showPage(m_notebook, pageIndex() + 1);
    evaluatePage(pageIndex());
}

void MainWindow::setCompanions(QDialog *results, QDialog *about, const QList<ScoreReport *> &reports)
{
    m_results = results;
    m_about = about;
    m_reports = reports;
}

ScoreReport *MainWindow::reportOfPage(int page) const
{
    if (page < 0 || page >= kPageCount)
        return nullptr;
    // The forms come in notebook page order, one per sheet.
    return m_reports.value(page);
}

bool MainWindow::identityAccepted()
{
    // A command picture or a shortcut leaves the focus where it is: a date still being typed is
    // checked here as it would be on leaving its field.
    followToday();
    if (!m_birthDateEdit->acceptEdit() || !m_examinationDateEdit->acceptEdit())
        return false;
    // Nothing is shown under a new name before it is known whose facts the bilan holds.
    takeIdentity(true);
    return true;
}

ScoreReport *MainWindow::filledReport()
{
    const int page = pageIndex();
    ScoreReport *report = reportOfPage(page);
    if (report)
        report->fill({m_model->identity(), sheet(page)->result(), m_chart, m_model->hasUndecided(page),
                      m_model->answers(page)});
    return report;
}

void MainWindow::print()
{
    if (!identityAccepted())
        return;
    if (!MessageBox::confirm(this, PrintCommand::kQuestion))
        return;
    ScoreReport *report = filledReport();
    if (!report)
        return;
    ExportCommands::tellPrintOutcome(report->print(), this);
}

void MainWindow::saveAsPdf()
{
    if (!identityAccepted() || !reportOfPage(pageIndex()))
        return;
    ExportCommands::saveAsPdf(reportFileName(currentSheet()->definition(), m_model->identity()),
                              [this] { return filledReport(); }, this);
}

void MainWindow::printWithDialog()
{
    if (!identityAccepted() || !reportOfPage(pageIndex()))
        return;
    ExportCommands::printThroughDialog([this] { return filledReport(); }, this);
}

void MainWindow::copyResult()
{
    if (!identityAccepted())
        return;
    const int page = pageIndex();
    const ScoreSheet &sheet = *currentSheet();
    ExportCommands::copyText(resultSummary(sheet.definition(), m_model->answers(page), sheet.result(), m_model->identity(),
                                           kApplicationTitle.trimmed(), m_model->hasUndecided(page)));
}

void MainWindow::prepareBilan()
{
    if (m_bilan)
        return;
    m_bilan = new BilanWindow(m_model, this);
    m_bilan->prepare();
}

void MainWindow::showBilan()
{
    if (!identityAccepted())
        return;
    prepareBilan();
    m_bilan->exec();
}

void MainWindow::showReference()
{
    followToday();
    if (m_results)
        m_results->exec();
}

void MainWindow::showAbout()
{
    followToday();
    if (m_about)
        m_about->exec();
}

void MainWindow::showHelp()
{
    followToday();
    m_helpLauncher->showIndex();
}

void MainWindow::askToQuit()
{
    if (MessageBox::confirm(nullptr, QStringLiteral("Voulez-vous vraiment quitter le programme ?           ")))
        QCoreApplication::exit(0);
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    // Shift+F10 is the keyboard's other way to a context menu: like the context-menu key, it opens
    // the menu of the control that has the focus (an identification field's edit menu; elsewhere the
    // window's, which asks the quit question).
    if (event->key() == Qt::Key_F10 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
        event->accept();
        QWidget *target = focusWidget() ? focusWidget() : this;
        const QPoint pos = target->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, pos, target->mapToGlobal(pos), event->modifiers());
        QCoreApplication::sendEvent(target, &menu);
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainWindow::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    askToQuit();
}

void MainWindow::mousePressEvent(QMouseEvent *event)
{
    m_dragging = false;
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    for (const QWidget *w = childAt(event->position().toPoint()); w && w != this; w = w->parentWidget()) {
        if (isControl(w)) {
            QWidget::mousePressEvent(event);
            return;
        }
    }
    event->accept();
    // The window system moves the window (X11 and Wayland); where it cannot, the window follows.
    QWindow *handle = windowHandle();
    if (handle && handle->startSystemMove())
        return;
    m_dragging = true;
    m_dragOffset = event->globalPosition().toPoint() - pos();
}

void MainWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - m_dragOffset);
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void MainWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragging && event->button() == Qt::LeftButton) {
        m_dragging = false;
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void MainWindow::clickAtPointer()
{
    // The injected press, on the chart, reaches this function again; the guard keeps it from
    // injecting another.
    if (m_injectingClick)
        return;
    m_injectingClick = true;
    const QPoint global = QCursor::pos();
    if (QWidget *target = QApplication::widgetAt(global)) {
        const QPointF local = target->mapFromGlobal(QPointF(global));
        QMouseEvent press(QEvent::MouseButtonPress, local, QPointF(global), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, QPointF(global), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    }
    m_injectingClick = false;
}

} // namespace Quilbran
