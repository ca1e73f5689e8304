#include "widgets/chartwidget.h"
#include "widgets/clickableimage.h"
#include "widgets/flatedit.h"
#include "widgets/maskeddateedit.h"
#include "report/printcommand.h"
#include "ui/main/mainwindow.h"
#include "ui/main/riskchart.h"
#include "ui/main/scoresheet.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace Quilbran;

// What assistive technology and the keyboard get from the main window: names, roles and states of
// its controls, the result in words, the commands' shortcuts and tooltips, the keyboard answer of an
// unanswered item, and the window moved by a drag on its background. Read through Qt's accessibility
// interfaces, as the platform's bridge reads them.

namespace {


QAccessibleInterface *accessible(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    if (!iface)
        qFatal("no accessible interface for %s", qPrintable(object->objectName()));
    return iface;
}

// Runs `during` once the next modal window is open, then closes it with Escape. Bounded: gives up
// after five seconds.
class ModalWatcher : public QObject
{
public:
    explicit ModalWatcher(std::function<void(QWidget *)> during)
        : m_during(std::move(during))
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalWatcher::poll);
        m_timer.start(10);
        m_deadline.setRemainingTime(5000);
    }
    QString seenClass;
    QString seenText;

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            if (m_deadline.hasExpired())
                m_timer.stop();
            return;
        }
        m_timer.stop();
        seenClass = QString::fromLatin1(modal->metaObject()->className());
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            seenText = box->text();
        if (m_during)
            m_during(modal);
        QTest::keyClick(modal, Qt::Key_Escape);
    }

    std::function<void(QWidget *)> m_during;
    QTimer m_timer;
    QDeadlineTimer m_deadline;
};

} // namespace

class TestKeyboardAccess : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void answerButtonsNamed();
    void fieldsNamed();
    void commandPictures_data();
    void commandPictures();
    void keyboardOnlyCommands_data();
    void keyboardOnlyCommands();
    void pressActionRunsCommand();
    void mainWindowFrame();
    void resultInWords_data();
    void resultInWords();
    void resultFollowsAnswer();

    void shortcuts_data();
    void shortcuts();
    void shortcutsOpenModal_data();
    void shortcutsOpenModal();
    void shortcutsIdleWhileModal();
    void unansweredItemByKeyboard();
    void tabGoesDownTheSheetThenToTheCommands_data();
    void tabGoesDownTheSheetThenToTheCommands();

    void dragOnBackground_data();
    void dragOnBackground();

private:
    template <typename T = QWidget>
    T *child(const char *name) const
    {
        auto *w = m_form->findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }

    std::unique_ptr<QDialog> m_results;
    std::unique_ptr<QDialog> m_about;
    MainWindow *m_form = nullptr;
};

void TestKeyboardAccess::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void TestKeyboardAccess::init()
{
    m_results = std::make_unique<QDialog>();
    m_results->setObjectName(QStringLiteral("FormuleForm"));
    m_about = std::make_unique<QDialog>();
    m_about->setObjectName(QStringLiteral("ProposForm"));
    m_form = new MainWindow;
    m_form->setCompanions(m_results.get(), m_about.get(), {});
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form));
}

void TestKeyboardAccess::cleanup()
{
    delete m_form;
    m_form = nullptr;
    m_results.reset();
    m_about.reset();
}

// Every one of the 110 buttons is named with its item and its answer, and is a radio button.
void TestKeyboardAccess::answerButtonsNamed()
{
    int buttons = 0;
    for (int page = 0; page < MainWindow::kPageCount; ++page) {
        const ScoreSheet *sheet = m_form->sheet(page);
        const auto items = sheet->definition().items;
        for (int row = 0; row < sheet->rowCount(); ++row) {
            const QString caption = QString::fromUtf8(items[std::size_t(row)].caption).trimmed();
            const QString definition = QString::fromUtf8(items[std::size_t(row)].definition);
            for (QRadioButton *button : {sheet->yesButton(row), sheet->noButton(row)}) {
                QAccessibleInterface *iface = accessible(button);
                QCOMPARE(iface->role(), QAccessible::RadioButton);
                QCOMPARE(iface->text(QAccessible::Name), caption + QStringLiteral(" : ") + button->text());
                if (!definition.isEmpty())
                    QCOMPARE(iface->text(QAccessible::Description), definition);
                QCOMPARE(iface->state().checked, button->isChecked());
                ++buttons;
            }
        }
    }
    QCOMPARE(buttons, 110);
    // The caption's trailing blank is not read out.
    QCOMPARE(accessible(m_form->sheet(0)->yesButton(1))->text(QAccessible::Name),
             QStringLiteral("Dysfonction hépatique : oui"));
}

// The four fields carry their captions; the examination date is read-only and not editable.
void TestKeyboardAccess::fieldsNamed()
{
    const std::pair<QWidget *, QString> fields[] = {
        {m_form->surnameEdit(), QStringLiteral("Nom")},
        {m_form->firstNameEdit(), QStringLiteral("Prénom")},
        {m_form->birthDateEdit(), QStringLiteral("Date de naissance")},
        {m_form->examinationDateEdit(), QStringLiteral("Date de l' examen")},
    };
    for (const auto &[field, name] : fields) {
        QAccessibleInterface *iface = accessible(field);
        QCOMPARE(iface->role(), QAccessible::EditableText);
        QCOMPARE(iface->text(QAccessible::Name), name);
        const bool examination = field == m_form->examinationDateEdit();
        QCOMPARE(bool(iface->state().readOnly), examination);
        QCOMPARE(bool(iface->state().editable), !examination);
        QVERIFY(iface->textInterface());
        QCOMPARE(iface->textInterface()->text(0, iface->textInterface()->characterCount()),
                 qobject_cast<QLineEdit *>(field)->text());
        QCOMPARE(iface->editableTextInterface() != nullptr, !examination);
        // Labelled by the caption on screen.
        const auto labels = iface->relations(QAccessible::Label);
        QVERIFY2(!labels.isEmpty(), qPrintable(name));
        QCOMPARE(labels.first().first->text(QAccessible::Name), name);
    }
    // Still reached by Tab, still refusing a typed digit, still showing the date.
    QVERIFY(m_form->examinationDateEdit()->focusPolicy() & Qt::TabFocus);
    const QString before = m_form->examinationDateEdit()->maskedText();
    m_form->examinationDateEdit()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(m_form->examinationDateEdit(), QStringLiteral("1"));
    QCOMPARE(m_form->examinationDateEdit()->maskedText(), before);
}

void TestKeyboardAccess::commandPictures_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("Nouveau") << Command::New << "Nouveau" << "Nouveau (Ctrl+N)";
    QTest::newRow("Précédent") << Command::Previous << "Précédent" << "Précédent (Alt+Gauche / Ctrl+Page précédente)";
    QTest::newRow("Suivant") << Command::Next << "Suivant" << "Suivant (Alt+Droite / Ctrl+Page suivante)";
    QTest::newRow("Imprimer") << Command::Print << "Imprimer" << "Imprimer (Ctrl+P)";
    QTest::newRow("Résultats") << Command::Results << "Résultats" << "Résultats (Ctrl+R)";
    QTest::newRow("A propos") << Command::About << "A propos" << "";
    QTest::newRow("Aide") << Command::Help << "Aide" << "";
    QTest::newRow("Quitter") << Command::Quit << "Quitter" << "Quitter (Ctrl+Q)";
}

// Each picture is a push button named after its caption, with a press action, reached with Tab only.
void TestKeyboardAccess::commandPictures()
{
    QFETCH(Command, command);
    QFETCH(QString, caption);
    QFETCH(QString, tooltip);
    ClickableImage *image = m_form->commandPicture(command);
    QVERIFY(image);
    QAccessibleInterface *iface = accessible(image);
    QCOMPARE(iface->role(), QAccessible::Button);
    QCOMPARE(iface->text(QAccessible::Name), caption);
    QVERIFY(iface->actionInterface());
    QVERIFY(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    QCOMPARE(image->toolTip(), tooltip);
    QCOMPARE(image->focusPolicy(), Qt::TabFocus);
}

void TestKeyboardAccess::keyboardOnlyCommands_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("Bilan") << Command::Bilan << "Bilan (Ctrl+B)";
    QTest::newRow("Enregistrer en PDF") << Command::SaveAsPdf << "Enregistrer en PDF (Ctrl+S)";
    QTest::newRow("Imprimer…") << Command::PrintWithDialog << "Imprimer… (Ctrl+Maj+P)";
    QTest::newRow("Copier le résultat") << Command::CopyResult << "Copier le résultat (Ctrl+Maj+C)";
}

// The commands that take the result out of the program name their keys as the French keyboard
// does; only "Bilan" has a picture.
void TestKeyboardAccess::keyboardOnlyCommands()
{
    QFETCH(Command, command);
    QFETCH(QString, tooltip);
    QCOMPARE(m_form->action(command)->toolTip(), tooltip);
    QVERIFY(m_form->actions().contains(m_form->action(command)));
    QCOMPARE(m_form->commandPicture(command) != nullptr, command == Command::Bilan);
    if (command == Command::Bilan)
        QCOMPARE(m_form->commandPicture(command)->toolTip(), tooltip);
}

// The press action of "Suivant" turns the page, once, after the call has returned.
void TestKeyboardAccess::pressActionRunsCommand()
{
    QAccessibleInterface *iface = accessible(m_form->commandPicture(Command::Next));
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(m_form->pageIndex(), 0);
    QTRY_COMPARE(m_form->pageIndex(), 1);
    QTest::qWait(50);
    QCOMPARE(m_form->pageIndex(), 1);
}

void TestKeyboardAccess::mainWindowFrame()
{
    QAccessibleInterface *iface = accessible(m_form);
    QCOMPARE(iface->role(), QAccessible::Window);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("QUILBRAN"));
    QAccessibleInterface *chart = accessible(m_form->chart());
    QCOMPARE(chart->role(), QAccessible::Chart);
    QCOMPARE(chart->parent()->object(), m_form);
}

void TestKeyboardAccess::resultInWords_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("text");
    QTest::newRow("HAS-BLED") << 0 << "Score HAS-BLED 2 ; risque hémorragique 1,88 % : intermédiaire";
    QTest::newRow("HEMORR2HAGES") << 1 << "Score HEMORR2HAGES 2 ; risque hémorragique 5,3 % : intermédiaire";
    QTest::newRow("Shireman") << 2 << "Score Shireman 1,29 ; risque hémorragique 2 % : intermédiaire";
    QTest::newRow("Ducrocq") << 3 << "Score Ducrocq (REACH) 4 ; risque hémorragique 0,46 % : faible";
    QTest::newRow("Beyth") << 4 << "Score Beyth 2 ; risque hémorragique 8 % : intermédiaire";
    QTest::newRow("ORBIT") << 5 << "Score ORBIT 0 ; risque hémorragique 2,4 % : faible";
    QTest::newRow("ATRIA") << 6 << "Score ATRIA 0 ; risque hémorragique 0,76 % : faible";
}

// The chart of each sheet at its first visit, in words, as its accessible name and its tooltip.
void TestKeyboardAccess::resultInWords()
{
    QFETCH(int, page);
    QFETCH(QString, text);
    for (int i = 0; i < page; ++i)
        m_form->action(Command::Next)->trigger();
    QCOMPARE(m_form->pageIndex(), page);
    QCOMPARE(accessible(m_form->chart())->text(QAccessible::Name), text);
    QCOMPARE(m_form->chart()->toolTip(), text);
}

// An answer changes the words at once; so does a new assessment. The numbers follow the chart's own
// locale, as its marks do. (That assistive technology is told is seen by the end-to-end test, through
// the platform's bridge.)
void TestKeyboardAccess::resultFollowsAnswer()
{
    QTest::mouseClick(m_form->sheet(0)->yesButton(1), Qt::LeftButton, {}, QPoint(5, 8));
    QCOMPARE(m_form->chart()->toolTip(), QStringLiteral("Score HAS-BLED 3 ; risque hémorragique 3,74 % : élevé"));
    QCOMPARE(accessible(m_form->chart())->text(QAccessible::Name), m_form->chart()->toolTip());

    m_form->action(Command::New)->trigger();
    QCOMPARE(m_form->chart()->toolTip(), QStringLiteral("Score HAS-BLED 0 ; risque hémorragique 1,13 % : faible"));

    const Evaluation result = m_form->sheet(0)->result();
    QCOMPARE(resultText(m_form->sheet(0)->definition(), result, QLocale::c()),
             QStringLiteral("Score HAS-BLED 0 ; risque hémorragique 1.13 % : faible"));
}

void TestKeyboardAccess::shortcuts_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("startPage");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("identityCleared");
    QTest::newRow("Alt+Right in the surname") << QKeySequence(Qt::ALT | Qt::Key_Right) << "EditNOM" << 0 << 1 << false;
    QTest::newRow("Ctrl+PgDown on an answer") << QKeySequence(Qt::CTRL | Qt::Key_PageDown) << "RadioButton7" << 0 << 1 << false;
    QTest::newRow("Alt+Right on the last sheet") << QKeySequence(Qt::ALT | Qt::Key_Right) << "" << 6 << 6 << false;
    QTest::newRow("Alt+Right from Beyth") << QKeySequence(Qt::ALT | Qt::Key_Right) << "" << 4 << 5 << false;
    QTest::newRow("Alt+Left in the birth date") << QKeySequence(Qt::ALT | Qt::Key_Left) << "EditNAISSANCE" << 2 << 1 << false;
    QTest::newRow("Ctrl+PgUp on the examination date") << QKeySequence(Qt::CTRL | Qt::Key_PageUp) << "EditEXAMEN" << 1 << 0 << false;
    QTest::newRow("Alt+Left on the first sheet") << QKeySequence(Qt::ALT | Qt::Key_Left) << "" << 0 << 0 << false;
    QTest::newRow("Ctrl+N in the first name") << QKeySequence(Qt::CTRL | Qt::Key_N) << "EditPRENOM" << 3 << 3 << true;
}

// The page and new-assessment shortcuts work wherever the focus is, and run the command itself.
void TestKeyboardAccess::shortcuts()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, focus);
    QFETCH(int, startPage);
    QFETCH(int, page);
    QFETCH(bool, identityCleared);
    for (int i = 0; i < startPage; ++i)
        m_form->action(Command::Next)->trigger();
    QWidget *target = focus.isEmpty() ? m_form->examinationCaption() : m_form->findChild<QWidget *>(focus);
    QVERIFY(target);
    if (!focus.isEmpty()) {
        target->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), target);
    }
    const int evaluations = m_form->sheet(page)->evaluationCount();
    const QString birth = m_form->birthDateEdit()->maskedText();
    QTest::keySequence(m_form->focusWidget() ? m_form->focusWidget() : m_form, keys);
    QCOMPARE(m_form->pageIndex(), page);
    QCOMPARE(m_form->surnameEdit()->text().isEmpty(), identityCleared);
    QCOMPARE(m_form->birthDateEdit()->maskedText() == QStringLiteral("  /  /    "), identityCleared);
    if (!identityCleared) {
        QCOMPARE(m_form->birthDateEdit()->maskedText(), birth);
        // The page commands evaluate the sheet in view, as their pictures do.
        QVERIFY(m_form->sheet(page)->evaluationCount() > evaluations);
    } else {
        QCOMPARE(m_form->focusWidget(), m_form->surnameEdit());
        for (int row = 0; row < m_form->sheet(page)->rowCount(); ++row)
            QCOMPARE(m_form->sheet(page)->answer(row), Answer::No);
    }
}

void TestKeyboardAccess::shortcutsOpenModal_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("modal");
    QTest::addColumn<QString>("text");
    QTest::newRow("Ctrl+P") << QKeySequence(Qt::CTRL | Qt::Key_P) << "QMessageBox" << PrintCommand::kQuestion;
    QTest::newRow("Ctrl+Q") << QKeySequence(Qt::CTRL | Qt::Key_Q) << "QMessageBox"
                            << "Voulez-vous vraiment quitter le programme ?           ";
    QTest::newRow("Ctrl+R") << QKeySequence(Qt::CTRL | Qt::Key_R) << "QDialog" << "";
}

// Print, quit and the reference window: each opens its window; Escape leaves everything as it was.
void TestKeyboardAccess::shortcutsOpenModal()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, modal);
    QFETCH(QString, text);
    m_form->surnameEdit()->setFocus(Qt::TabFocusReason);
    ModalWatcher watcher(nullptr);
    QTest::keySequence(m_form->surnameEdit(), keys);
    QCOMPARE(watcher.seenClass, modal);
    QCOMPARE(watcher.seenText, text);
    QCOMPARE(m_form->surnameEdit()->text(), QStringLiteral("HEMORRAGIE"));
    QVERIFY(m_form->isVisible());
}

// While a modal window is open the main window's shortcuts do nothing, even when sent to it.
void TestKeyboardAccess::shortcutsIdleWhileModal()
{
    int nested = 0;
    ModalWatcher watcher([this, &nested](QWidget *) {
        QTest::keySequence(m_form->surnameEdit(), QKeySequence(Qt::CTRL | Qt::Key_N));
        QTest::keySequence(m_form->surnameEdit(), QKeySequence(Qt::ALT | Qt::Key_Right));
        QTest::keySequence(m_form->surnameEdit(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        for (QWidget *w : QApplication::topLevelWidgets())
            nested += w->isVisible() && qobject_cast<QMessageBox *>(w);
    });
    QTest::keySequence(m_form->surnameEdit(), QKeySequence(Qt::CTRL | Qt::Key_R));
    QCOMPARE(watcher.seenClass, QStringLiteral("QDialog"));
    QCOMPARE(nested, 0);
    QCOMPARE(m_form->surnameEdit()->text(), QStringLiteral("HEMORRAGIE"));
    QCOMPARE(m_form->pageIndex(), 0);
}

// "Facteurs génétiques " starts unanswered: Tab reaches it at "oui" and Space answers it. The boxes
// before and after it keep their order.
void TestKeyboardAccess::unansweredItemByKeyboard()
{
    m_form->action(Command::Next)->trigger();
    // "Anémie", just before "Facteurs génétiques" in tab order: its checked button.
    constexpr int kAnaemia = 7;
    constexpr int kGenetics = 8;
    ScoreSheet *sheet = m_form->sheet(1);
    auto *before = sheet->answer(kAnaemia) == Answer::Yes ? sheet->yesButton(kAnaemia) : sheet->noButton(kAnaemia);
    auto *yes = sheet->yesButton(kGenetics);
    auto *no = sheet->noButton(kGenetics);
    QVERIFY(before->isChecked());
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), yes);
    QTest::keyClick(yes, Qt::Key_Space);
    QVERIFY(yes->isChecked());
    QCOMPARE(m_form->sheet(1)->answer(8), Answer::Yes);
    QCOMPARE(m_form->sheet(1)->sum(), 3);
    QCOMPARE(m_form->chart()->toolTip(), QStringLiteral("Score HEMORR2HAGES 3 ; risque hémorragique 8,4 % : élevé"));
    // Answered, it follows the rule of every box: only the checked button is a tab stop.
    QTest::keyClick(yes, Qt::Key_Right);
    QVERIFY(no->isChecked());
    QVERIFY(!(yes->focusPolicy() & Qt::TabFocus));
    QVERIFY(no->focusPolicy() & Qt::TabFocus);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), child("RadioButton28"));
}

void TestKeyboardAccess::tabGoesDownTheSheetThenToTheCommands_data()
{
    QTest::addColumn<int>("page");
    for (int page = 0; page < MainWindow::kPageCount; ++page)
        QTest::addRow("%s", sheetDefinitions()[std::size_t(page)]->scoreName) << page;
}

// From the examination date, Tab visits each answer box of the sheet in view from the top row down,
// then the eight commands from left to right; Space on "Suivant" turns the page.
void TestKeyboardAccess::tabGoesDownTheSheetThenToTheCommands()
{
    QFETCH(int, page);
    for (int p = 0; p < page; ++p)
        m_form->action(Command::Next)->trigger();
    ScoreSheet *sheet = m_form->currentSheet();
    m_form->examinationDateEdit()->setFocus(Qt::TabFocusReason);
    for (int row = 0; row < sheet->rowCount(); ++row) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(focus == sheet->yesButton(row) || focus == sheet->noButton(row),
                 qPrintable(QStringLiteral("row %1: %2").arg(row).arg(focus ? focus->objectName() : QString())));
    }
    for (Command command : {Command::New, Command::Previous, Command::Next, Command::Print, Command::Results,
                            Command::About, Command::Help, Command::Quit}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), m_form->commandPicture(command));
    }
    // Back to "Suivant", and Space runs it.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), m_form->commandPicture(Command::Next));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(m_form->pageIndex(), std::min(page + 1, MainWindow::kPageCount - 1));
}

void TestKeyboardAccess::dragOnBackground_data()
{
    QTest::addColumn<QString>("under");
    QTest::addColumn<QPoint>("at"); // in the control under the press
    QTest::addColumn<bool>("moves");
    QTest::newRow("window background") << "" << QPoint(5, 300) << true;
    QTest::newRow("caption label") << "Label3" << QPoint(5, 5) << true;
    QTest::newRow("banner band") << "GradPan1" << QPoint(30, 5) << true;
    QTest::newRow("sheet background") << "Image12" << QPoint(5, 5) << true;
    QTest::newRow("answer box") << "FlatGroupBox9" << QPoint(102, 9) << false;
    QTest::newRow("surname field") << "EditNOM" << QPoint(5, 5) << false;
    QTest::newRow("command picture") << "Image5" << QPoint(24, 24) << false;
}

// A left-button drag on the background moves the window (here, where the window system cannot move
// it, by following the pointer); on a control it does not. The right button keeps its quit question.
void TestKeyboardAccess::dragOnBackground()
{
    QFETCH(QString, under);
    QFETCH(QPoint, at);
    QFETCH(bool, moves);
    QWidget *target = under.isEmpty() ? m_form : m_form->findChild<QWidget *>(under);
    QVERIFY(target);
    QVERIFY(target->isVisible());
    QCOMPARE(QApplication::widgetAt(target->mapToGlobal(at)), target);
    const QPoint start = m_form->pos();
    const QPoint global = target->mapToGlobal(at);
    const QPoint delta(-37, 23);
    // Mouse events reach the control under the pointer first; what it ignores goes to its parents.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(global), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(at + delta), QPointF(global + delta), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at + delta), QPointF(global + delta), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
    QCOMPARE(m_form->pos(), moves ? start + delta : start);
}

QTEST_MAIN(TestKeyboardAccess)
#include "tst_keyboardaccess.moc"
