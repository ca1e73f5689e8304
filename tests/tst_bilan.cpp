#include "testsupport.h"

#include "app/globalwindows.h"
#include "widgets/clickableimage.h"
#include "widgets/exportdialogs.h"
#include "widgets/flatedit.h"
#include "widgets/maskeddateedit.h"
#include "widgets/scorefigurewidget.h"
#include "report/assessmentreport.h"
#include "ui/main/bilanwindow.h"
#include "ui/main/labimportdialog.h"
#include "ui/main/measurementfield.h"
#include "ui/main/yesnobox.h"
#include "scores/doacdose.h"
#include "scores/strokerisk.h"
#include "ui/main/mainwindow.h"
#include "ui/main/scoresheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>

#include <functional>

using namespace Quilbran;

// The bilan window on the real main window: its command, the sheets answered from the facts through
// their radio buttons, an answer changed by hand, a new patient, the page as PDF and the note.
class TestBilan : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void commandInFreeSpace();
    void opensByKeyAndPicture();
    void everyFactReachedByTab();
    void accessKeyReachesItsField_data();
    void accessKeyReachesItsField();
    void accessKeysUnique();
    void anticoagulantByFirstLetter_data();
    void anticoagulantByFirstLetter();
    void listLetterMovesOn_data();
    void listLetterMovesOn();
    void sheetsFollowTheFacts();
    void typingThroughAThreshold();
    void detailFollowsEveryChange_data();
    void detailFollowsEveryChange();
    void unknownFactLeavesItemAlone();
    void answerChangedByHand();
    void newPatientForgetsFacts_data();
    void newPatientForgetsFacts();
    void pageSavedAsPdf();
    void pagePrinted();
    void noteOnClipboard();
    void measurementInItsUnit_data();
    void measurementInItsUnit();
    void conversionChosen();
    void unitByArrows();
    void oneKeyRows_data();
    void oneKeyRows();
    void wheelNeverAnswers();
    void contradictionAsked_data();
    void contradictionAsked();
    void newFactsReachTheInputs();
    void computedKidneyMeasures();
    void yearOfBirthAlone();
    void labValuesTaken();
    void keyboardAfterLabValues_data();
    void keyboardAfterLabValues();
    void commandTold();
    void formLaidOut();
    void figureTextsWhole_data();
    void figureTextsWhole();
    void pastedWithCtrlV();
    void opensOnFirstFieldForANewPatient();
};

namespace {

using TestSupport::bilan;

void choose(const char *name, int index)
{
    auto *box = qobject_cast<QComboBox *>(bilan()->editor(QString::fromLatin1(name)));
    QVERIFY2(box, name);
    box->setCurrentIndex(index);
}

void type(const char *name, const QString &text)
{
    auto *edit = qobject_cast<QLineEdit *>(bilan()->editor(QString::fromLatin1(name)));
    QVERIFY2(edit, name);
    edit->setText(text);
}

// A 78-year-old woman on a vitamin-K antagonist with aspirin, a digestive bleeding before this stay,
// creatinine 150 µmol/l, systolic 172 mmHg; the rest "non".
void enterReferencePatient()
{
    choose("factSex", 2);
    type("factCreatinine", QStringLiteral("150"));
    type("factHaemoglobin", QStringLiteral("115"));
    type("factSystolicPressure", QStringLiteral("172"));
    type("factTimeInRange", QStringLiteral("52"));
    type("factPlatelets", QStringLiteral("210"));
    type("factHaematocrit", QStringLiteral("35"));
    choose("factAnticoagulant", 2);
    choose("factAspirin", 1);
    choose("factPreviousBleeding", 1);
    choose("factMajorBleeding", 1);
    choose("factGastrointestinalBleeding", 1);
    choose("factKnownHypertension", 1);
    bilan()->answerRestNo();
}

QString run(const QString &program, const QStringList &args)
{
    return TestSupport::toolOutput(program, args);
}


} // namespace

void TestBilan::initTestCase()
{
    TestSupport::quietenPlatform();
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    createWindows();
    mainWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mainWindow));
}

void TestBilan::cleanupTestCase()
{
    destroyWindows();
    TestSupport::restoreMessages();
}

void TestBilan::init()
{
    TestSupport::newPatient();
}

// Beside the eight commands, at their spacing, moving none of them.
void TestBilan::commandInFreeSpace()
{
    auto *picture = mainWindow->commandPicture(Command::Bilan);
    QVERIFY(picture);
    QCOMPARE(picture->geometry(), QRect(634, 360, 48, 48));
    QCOMPARE(picture->accessibleName(), QStringLiteral("Bilan"));
    QCOMPARE(picture->toolTip(), QStringLiteral("Bilan (Ctrl+B)"));
    auto *caption = mainWindow->findChild<QLabel *>(QStringLiteral("LabelBilan"));
    QVERIFY(caption);
    QCOMPARE(caption->text(), QStringLiteral("Bilan"));
    QCOMPARE(caption->geometry(), QRect(631, 408, 55, 18));
    auto *quit = mainWindow->commandPicture(Command::Quit);
    QCOMPARE(quit->geometry(), QRect(573, 360, 48, 48));
    QVERIFY(QRect(0, 0, 769, 566).contains(picture->geometry()));
    // Nothing else of the window lies under it (its top row meets the chart's last, as the eight
    // commands' do).
    for (QWidget *other : mainWindow->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (other != picture && other != caption && other->isVisible() && other->objectName() != QLatin1String("Image3")
            && other != mainWindow->chart())
            QVERIFY2(!other->geometry().intersects(picture->geometry()), qPrintable(other->objectName()));
    }
}

void TestBilan::opensByKeyAndPicture()
{
    for (int way = 0; way < 2; ++way) {
        QString opened;
        QTimer::singleShot(0, [&opened] {
            if (auto *open = qobject_cast<BilanWindow *>(QApplication::activeModalWidget())) {
                opened = open->windowTitle();
                QTest::keyClick(open, Qt::Key_Escape);
            }
        });
        if (way == 0) {
            mainWindow->activateWindow();
            QTest::keyClick(mainWindow, Qt::Key_B, Qt::ControlModifier);
        } else {
            auto *picture = mainWindow->commandPicture(Command::Bilan);
            QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier, QPoint(24, 24));
        }
        QCOMPARE(opened, QStringLiteral("Bilan du patient"));
        QVERIFY(!bilan()->isVisible());
    }
}

// Keyboard use: Tab from the first fact visits every fact, each named for assistive technology.
void TestBilan::everyFactReachedByTab()
{
    BilanWindow *window = bilan();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QWidget *first = window->editor(QStringLiteral("factSex"));
    first->setFocus();
    QSet<QWidget *> seen;
    QWidget *at = first;
    for (int step = 0; step < 200 && !seen.contains(at); ++step) {
        seen.insert(at);
        at = at->nextInFocusChain();
        while (!(at->focusPolicy() & Qt::TabFocus) || !at->isVisibleTo(window))
            at = at->nextInFocusChain();
    }
    for (QWidget *editor : window->findChildren<QWidget *>(QRegularExpression(QStringLiteral("^fact")))) {
        // The direct anticoagulant's part is shown only for a direct anticoagulant.
        // A unit is chosen from its field (tested in unitByArrows), not reached by Tab.
        if (editor->objectName().endsWith(QLatin1String("Unit")))
            continue;
        if ((qobject_cast<QComboBox *>(editor) || qobject_cast<QLineEdit *>(editor)) && editor->isVisibleTo(window)) {
            QVERIFY2(seen.contains(editor), qPrintable(editor->objectName()));
            QVERIFY2(!editor->accessibleName().isEmpty(), qPrintable(editor->objectName()));
        }
    }
    QVERIFY(seen.contains(window->results()));
    window->hide();
}

namespace {

// The letter of a label's, a group title's or a button's access key; null when it has none.
QChar accessKeyOf(const QString &text)
{
    const QKeySequence key = QKeySequence::mnemonic(text);
    return key.isEmpty() ? QChar() : QChar(key[0].key()).toLower();
}

// The text a widget of the window shows with its access key, if it is a kind that can have one.
std::optional<QString> accessKeyText(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *group = qobject_cast<QGroupBox *>(widget))
        return group->title();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    return std::nullopt;
}

// Every access key of the window: each field and group reached with Alt and its letter, each command
// button with the letter it shows.
struct AccessKey
{
    char letter;
    const char *reaches; // object name of the field or button
    bool button;
};
const AccessKey kAccessKeys[] = {
    {'x', "factSex", false},
    {'t', "factAnticoagulant", false},           // Traitements
    {'r', "factCreatinine", false},
    {'g', "factHaemoglobin", false},
    {'e', "factHaematocrit", false},
    {'q', "factPlatelets", false},
    {'y', "factSystolicPressure", false},
    {'z', "factTimeInRange", false},
    {'m', "factWeight", false},
    {'d', "factKidneyFunction", false},
    {'k', "factClearance", false},
    {'h', "factPreviousBleeding", false},        // Hémorragies
    {'a', "factKnownHypertension", false},       // Antécédents et habitudes
    {'o', "factLiver", false},                   // Foie
    {'b', "factBilirubin", false},
    {'s', "factTransaminases", false},
    {'l', "factAlkalinePhosphatase", false},
    {'u', "factAlbumin", false},
    {'n', "BilanRestNo", true},
    {'i', "BilanPrint", true},
    {'v', "BilanPrintDialog", true},
    {'p', "BilanSavePdf", true},
    {'c', "BilanCopy", true},
    {'f', "BilanClose", true},
};

// Runs `work` in the bilan window opened by its command, as the user has it (modal, active), then
// closes it.
void inOpenBilan(const std::function<void(BilanWindow *)> &work)
{
    mainWindow->activateWindow();
    if (!QTest::qWaitForWindowActive(mainWindow))
        qWarning("the main window did not become active");
    QTimer::singleShot(0, [&work] {
        auto *open = qobject_cast<BilanWindow *>(QApplication::activeModalWidget());
        if (!open)
            return;
        if (QTest::qWaitFor([open] { return QApplication::activeWindow() == open && open->focusWidget(); }))
            work(open);
        else
            qWarning("the bilan window did not become active");
        open->accept();
    });
    mainWindow->action(Command::Bilan)->trigger();
}

} // namespace

void TestBilan::accessKeyReachesItsField_data()
{
    QTest::addColumn<char>("letter");
    QTest::addColumn<QString>("reaches");
    for (const AccessKey &key : kAccessKeys) {
        if (!key.button)
            QTest::newRow((key.reaches + std::string(" Alt+") + key.letter).c_str()) << key.letter
                                                                                    << QString::fromLatin1(key.reaches);
    }
}

// Alt and the letter take the keyboard to the field, from anywhere in the window, and the facts'
// area shows it; the field is named for assistive technology without the "&".
void TestBilan::accessKeyReachesItsField()
{
    QFETCH(char, letter);
    QFETCH(QString, reaches);
    QWidget *focused = nullptr;
    QRect shown;
    QRect viewport;
    inOpenBilan([&](BilanWindow *window) {
        // From the far end of the window, so that the area has to scroll for some.
        window->findChild<QPushButton *>(QStringLiteral("BilanClose"))->setFocus();
        QTest::keyClick(window, Qt::Key(Qt::Key_A + (letter - 'a')), Qt::AltModifier);
        focused = QApplication::focusWidget();
        auto *scroll = window->findChild<QScrollArea *>(QStringLiteral("BilanFacts"));
        if (focused) {
            shown = QRect(focused->mapTo(scroll->viewport(), QPoint(0, 0)), focused->size());
            viewport = scroll->viewport()->rect();
        }
    });
    QWidget *field = bilan()->editor(reaches);
    QVERIFY(field);
    QCOMPARE(focused, field);
    QVERIFY2(viewport.contains(shown), qPrintable(QStringLiteral("%1: %2,%3 %4×%5 in %6×%7").arg(reaches).arg(shown.x()).arg(shown.y())
                                                      .arg(shown.width()).arg(shown.height()).arg(viewport.width()).arg(viewport.height())));
    QVERIFY(!field->accessibleName().contains(u'&'));
}

// No two labels, group titles or buttons share a letter; each measurement and each command has one;
// the table above holds every one the window has.
void TestBilan::accessKeysUnique()
{
    BilanWindow *window = bilan();
    QHash<QChar, QString> owner;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        const std::optional<QString> text = accessKeyText(widget);
        if (!text)
            continue;
        const QChar letter = accessKeyOf(*text);
        if (letter.isNull())
            continue;
        QVERIFY2(!owner.contains(letter), qPrintable(QStringLiteral("%1: %2 and %3").arg(letter, owner.value(letter), *text)));
        owner.insert(letter, *text);
        if (auto *label = qobject_cast<QLabel *>(widget))
            QVERIFY2(label->buddy(), qPrintable(*text));
    }
    for (const AccessKey &key : kAccessKeys)
        QVERIFY2(owner.remove(QChar::fromLatin1(key.letter)), key.reaches);
    QVERIFY2(owner.isEmpty(), qPrintable(QStringList(owner.values()).join(u',')));
    for (QWidget *widget : window->findChildren<QWidget *>(QRegularExpression(QStringLiteral("^fact")))) {
        if (MeasurementField *field = window->measurementField(widget->objectName())) {
            auto *form = qobject_cast<QFormLayout *>(field->parentWidget()->layout());
            QVERIFY(form);
            auto *label = qobject_cast<QLabel *>(form->labelForField(field));
            QVERIFY2(label && !accessKeyOf(label->text()).isNull(), qPrintable(widget->objectName()));
        }
    }
    for (const AccessKey &key : kAccessKeys) {
        if (key.button) {
            auto *button = window->findChild<QAbstractButton *>(QString::fromLatin1(key.reaches));
            QVERIFY2(button && accessKeyOf(button->text()) == QChar::fromLatin1(key.letter), key.reaches);
        }
    }
}

void TestBilan::anticoagulantByFirstLetter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Anticoagulant>("chosen");
    QTest::newRow("n: none") << "n" << Anticoagulant::None;
    QTest::newRow("a: vitamin-K antagonist") << "a" << Anticoagulant::VitaminKAntagonist;
    QTest::newRow("d: direct") << "d" << Anticoagulant::Direct;
}

// One letter picks each choice of the oral anticoagulant.
void TestBilan::anticoagulantByFirstLetter()
{
    QFETCH(QString, typed);
    QFETCH(Anticoagulant, chosen);
    // The letter alone, not appended to the row before's as a search of several letters.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QWidget *box = bilan()->editor(QStringLiteral("factAnticoagulant"));
    QTest::keyClicks(box, typed);
    QCOMPARE(bilan()->facts().anticoagulant, chosen);
}

void TestBilan::listLetterMovesOn_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("chosen");     // the list's index
    QTest::addColumn<QString>("focused"); // where the keyboard is after the letters
    QTest::newRow("f: Femme, on to the anticoagulant") << "factSex" << "f" << 2 << "factAnticoagulant";
    QTest::newRow("a: vitamin-K antagonist, on to the indication") << "factAnticoagulant" << "a" << 2 << "factIndication";
    QTest::newRow("j: never smoked, on to the liver") << "factSmoking" << "j" << 1 << "factLiver";
    QTest::newRow("c: chronic liver disease, one of two, stays") << "factLiver" << "c" << 2 << "factLiver";
    QTest::newRow("c twice: cirrhosis, stays") << "factLiver" << "cc" << 3 << "factLiver";
    QTest::newRow("i: ischaemic stroke, one of two, stays") << "factStroke" << "i" << 2 << "factStroke";
    QTest::newRow("a letter no choice begins with: nothing") << "factSex" << "x" << 0 << "factSex";
}

// A list's letter that begins one choice only answers and moves to the next row; a letter several
// choices begin with picks them in turn and keeps the keyboard on the list.
void TestBilan::listLetterMovesOn()
{
    QFETCH(QString, list);
    QFETCH(QString, typed);
    QFETCH(int, chosen);
    QFETCH(QString, focused);
    inOpenBilan([&](BilanWindow *window) {
        auto *box = qobject_cast<QComboBox *>(window->editor(list));
        QVERIFY(box);
        box->setFocus();
        // Each letter alone, not appended to the one before as a search of several letters.
        for (const QChar letter : typed) {
            QTest::qWait(QApplication::keyboardInputInterval() + 50);
            QTest::keyClick(QApplication::focusWidget(), letter.toLatin1());
        }
        QCOMPARE(box->currentIndex(), chosen);
        QCOMPARE(QApplication::focusWidget(), window->editor(focused));
    });
}

// Each sheet holds what the engine gives for the same facts, reached through its radio buttons.
void TestBilan::sheetsFollowTheFacts()
{
    std::vector<std::vector<Answer>> before;
    for (int page = 0; page < MainWindow::kPageCount; ++page)
        before.push_back(mainWindow->sheet(page)->answers());
    enterReferencePatient();
    const PatientFacts facts = bilan()->facts();
    QCOMPARE(facts.age->minimum, facts.age->maximum);
    for (int page = 0; page < MainWindow::kPageCount; ++page) {
        ScoreSheet *sheet = mainWindow->sheet(page);
        // An item the facts leave undecided is unanswered once the bilan holds facts.
        const std::vector<Answer> unanswered(before[std::size_t(page)].size(), Answer::Unanswered);
        const std::vector<Answer> expected = answersFromFacts(sheet->definition(), facts, unanswered);
        for (int row = 0; row < sheet->rowCount(); ++row)
            QVERIFY2(sheet->answer(row) == expected[std::size_t(row)],
                     qPrintable(QStringLiteral("%1 row %2").arg(sheet->definition().scoreName).arg(row)));
    }
    // HAS-BLED: hypertension 172, kidney < 200, no stroke, bleeding, INR (TTR 52 under VKA), age, aspirin.
    QCOMPARE(mainWindow->sheet(0)->sum(), 5);
    // Beyth: age, digestive bleeding, creatinine > 133 (haematocrit 35 is not < 30).
    QCOMPARE(mainWindow->sheet(4)->sum(), 3);
    // The chart shows the sheet in view.
    QCOMPARE(mainWindow->chartSeries()->count(), 2);
    QCOMPARE(mainWindow->chartSeries()->point(0).value, mainWindow->currentSheet()->total());

    const AssessmentReport report = bilan()->assessment();
    // Undecided, and only those: the liver (no test entered, so "all other facts to no" writes no liver
    // verdict), and with it HEMORR2HAGES' item, whose kidney half also waits for the weight (the
    // clearance).
    const QHash<QString, QStringList> undecided{
        {QStringLiteral("HAS-BLED"), {QStringLiteral("Dysfonction hépatique")}},
        {QStringLiteral("HEMORR2HAGES"), {QStringLiteral("Dysfonction hépatique ou rénale")}}};
    for (const ScoreLine &line : report.scores) {
        QVERIFY2(line.setByHand.isEmpty(), line.definition->scoreName);
        QCOMPARE(line.undecided, undecided.value(QString::fromUtf8(line.definition->scoreName)));
    }
    const QString shown = bilan()->results()->document()->toRawText();
    // The liver and the alcohol excess, which nothing entered decides, leave HAS-BLED a range.
    QVERIFY2(shown.contains(QStringLiteral("HAS-BLED de 5 à 6 / 9")), qPrintable(shown));
    QVERIFY(shown.contains(QStringLiteral("Grille publiée REACH")));
    QVERIFY(shown.contains(QStringLiteral("Pression artérielle au-dessus de la cible (PAS 172\u00a0mmHg)")));
    QVERIFY(shown.contains(kScoreCaution));
}

// Each key applies the facts as they stand: haematocrit typed "2", "8", Backspace twice, "3", "5" passes
// through 2 % (no patient's: refused, deciding nothing, the creatinine keeping Beyth's linked point),
// 28 %, which takes the linked point from the creatinine for a moment, and 3 % (refused again); at
// 35 % the creatinine has it.
void TestBilan::typingThroughAThreshold()
{
    enterReferencePatient();
    ScoreSheet *beyth = mainWindow->sheet(4);
    QCOMPARE(beyth->answer(5), Answer::Yes);
    auto *haematocrit = qobject_cast<QLineEdit *>(bilan()->editor(QStringLiteral("factHaematocrit")));
    haematocrit->clear();
    QTest::keyClicks(haematocrit, QStringLiteral("2"));
    QVERIFY(!bilan()->facts().haematocrit);
    QCOMPARE(beyth->answer(5), Answer::Yes);
    QVERIFY(bilan()->measurementField(QStringLiteral("factHaematocrit"))->message()->isVisibleTo(bilan()));
    QTest::keyClicks(haematocrit, QStringLiteral("8"));
    QCOMPARE(beyth->answer(4), Answer::Yes);
    QCOMPARE(beyth->answer(5), Answer::No);
    QTest::keyClick(haematocrit, Qt::Key_Backspace);
    QTest::keyClick(haematocrit, Qt::Key_Backspace);
    QTest::keyClicks(haematocrit, QStringLiteral("3"));
    QCOMPARE(beyth->answer(5), Answer::Yes);
    QTest::keyClicks(haematocrit, QStringLiteral("5"));
    QCOMPARE(beyth->answer(4), Answer::No);
    QCOMPARE(beyth->answer(5), Answer::Yes);
    QCOMPARE(mainWindow->sheet(4)->sum(), 3);
    QVERIFY(bilan()->assessment().scores.at(4).setByHand.isEmpty());
}

void TestBilan::detailFollowsEveryChange_data()
{
    // Steps: "name=text" sets a field's text, "name+keys" types keys at its end ("<" a Backspace),
    // "name#n" chooses a list's n-th entry, "!reference" enters the reference patient, "!rest" answers
    // the rest "no", "!hand" answers a sheet's item by hand, the bilan closed, "!clear" empties the bilan.
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("digits through the creatinine thresholds")
        << QStringList{"factSex#2", "factCreatinine+1", "factCreatinine+5", "factCreatinine+0", "factCreatinine+<",
                       "factCreatinine+<", "factCreatinine+2", "factCreatinine+5", "factCreatinine+0"};
    QTest::newRow("reference patient, then a fact taken back")
        << QStringList{"!reference", "factPreviousBleeding#0", "factSystolicPressure=120", "factSystolicPressure="};
    QTest::newRow("direct anticoagulant: the dose check comes and goes")
        << QStringList{"factSex#1", "factWeight=58", "factCreatinine=160", "factAnticoagulant#3", "factDoac#1",
                       "factDoseMg+5", "factAnticoagulant#2", "factAnticoagulant#3", "factAnticoagulant#0"};
    QTest::newRow("answer by hand, then another fact")
        << QStringList{"!reference", "!hand", "factPlatelets=60", "factPlatelets="};
    QTest::newRow("the rest no, then a new patient")
        << QStringList{"factSex#2", "factHaemoglobin=95", "!rest", "!clear", "factCreatinine+9"};
}

// However the facts change, the detail shown is the one written whole from the assessment.
void TestBilan::detailFollowsEveryChange()
{
    QFETCH(QStringList, steps);
    // Shown, as the physician types: hidden, the window follows the sheets only when it opens.
    bilan()->show();
    const auto hide = qScopeGuard([] { bilan()->hide(); });
    QTextDocument *shown = bilan()->results()->document();
    for (const QString &step : std::as_const(steps)) {
        if (step == QLatin1String("!reference")) {
            enterReferencePatient();
        } else if (step == QLatin1String("!rest")) {
            bilan()->answerRestNo();
        } else if (step == QLatin1String("!clear")) {
            bilan()->clearFacts();
        } else if (step == QLatin1String("!hand")) {
            // The bilan closed, an answer changed on a sheet, the bilan opened again.
            bilan()->hide();
            mainWindow->sheet(1)->noButton(6)->setChecked(true);
            bilan()->show();
        } else {
            const qsizetype at = step.indexOf(QRegularExpression(QStringLiteral("[=+#]")));
            const QString name = step.left(at);
            const QString value = step.mid(at + 1);
            QWidget *editor = bilan()->editor(name);
            if (!editor)
                editor = bilan()->findChild<QLineEdit *>(name);
            QVERIFY2(editor, qPrintable(name));
            if (step[at] == u'#') {
                qobject_cast<QComboBox *>(editor)->setCurrentIndex(value.toInt());
            } else if (step[at] == u'=') {
                qobject_cast<QLineEdit *>(editor)->setText(value);
            } else {
                auto *edit = qobject_cast<QLineEdit *>(editor);
                edit->end(false);
                for (QChar key : value) {
                    if (key == u'<')
                        QTest::keyClick(edit, Qt::Key_Backspace);
                    else
                        QTest::keyClick(edit, key.toLatin1());
                }
            }
        }
        QTextDocument whole;
        whole.setDefaultFont(shown->defaultFont());
        whole.setHtml(assessmentDetailHtml(bilan()->assessment()));
        // The same words and the same formats, paragraph by paragraph.
        QVERIFY2(shown->toPlainText() == whole.toPlainText(), qPrintable(step));
        QVERIFY2(shown->toHtml() == whole.toHtml(), qPrintable(step));
    }
}

// A fact left unknown leaves an item answered on its sheet as it was; an item nobody answered is
// unanswered once the bilan holds a fact, and the bilan says which.
void TestBilan::unknownFactLeavesItemAlone()
{
    ScoreSheet *hasBled = mainWindow->sheet(0);
    hasBled->noButton(0)->setChecked(true);
    hasBled->yesButton(0)->setChecked(true);
    choose("factSex", 1);
    type("factSystolicPressure", QString());
    QCOMPARE(hasBled->answer(0), Answer::Yes);
    const int alcohol = 8;
    QCOMPARE(hasBled->answer(alcohol), Answer::Unanswered);
    const AssessmentReport report = bilan()->assessment();
    QVERIFY(report.scores.front().incomplete());
    QVERIFY(!report.scores.front().undecided.contains(QStringLiteral("Hypertension artérielle")));
    QVERIFY(report.scores.front().undecided.contains(QStringLiteral("Prise de boissons alcoolisées")));
    QVERIFY(bilan()->results()->toPlainText().contains(QStringLiteral("incomplet")));
}

void TestBilan::answerChangedByHand()
{
    enterReferencePatient();
    ScoreSheet *hemorrhages = mainWindow->sheet(1);
    QCOMPARE(hemorrhages->answer(6), Answer::Yes); // hypertension, 172 mmHg
    hemorrhages->noButton(6)->setChecked(true);
    const AssessmentReport report = bilan()->assessment();
    QCOMPARE(report.scores.at(1).setByHand, QStringList{QStringLiteral("Hypertension artérielle")});
    // Another fact changing leaves the hand's answer alone.
    type("factPlatelets", QStringLiteral("60"));
    QCOMPARE(hemorrhages->answer(6), Answer::No);
    QVERIFY(bilan()->results()->toPlainText().contains(QStringLiteral("Réponse modifiée à la main sur la fiche")));
}

void TestBilan::newPatientForgetsFacts_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("Oui clears the bilan with the rest") << QStringLiteral("Oui") << true;
    QTest::newRow("Non leaves everything as it was") << QStringLiteral("Non") << false;
}

// "Nouveau" asks before it clears a bilan holding facts; without facts it asks nothing.
void TestBilan::newPatientForgetsFacts()
{
    QFETCH(QString, answer);
    QFETCH(bool, cleared);
    enterReferencePatient();
    const QString before = assessmentNote(bilan()->assessment(), QString());
    {
        TestSupport::BoxAnswerer answerer(answer);
        mainWindow->action(Command::New)->trigger();
        QCOMPARE(answerer.texts, QStringList{MainWindow::kClearBilanQuestion});
    }
    const PatientFacts facts = bilan()->facts();
    QCOMPARE(facts.sex == Sex::Unknown, cleared);
    QCOMPARE(!facts.systolicPressure, cleared);
    QCOMPARE(!facts.age, cleared);
    QCOMPARE(mainWindow->model()->holdsFacts(), !cleared);
    QCOMPARE(mainWindow->surnameEdit()->text().isEmpty(), cleared);
    if (!cleared) {
        QCOMPARE(assessmentNote(bilan()->assessment(), QString()), before);
        return;
    }
    // A bilan without facts: "Nouveau" as it always was, no question.
    TestSupport::BoxAnswerer answerer;
    mainWindow->action(Command::New)->trigger();
    QVERIFY(answerer.texts.isEmpty());
}

void TestBilan::pageSavedAsPdf()
{
#ifdef Q_OS_WIN
    QSKIP("the page is read back with poppler's Linux tools (pdfinfo, pdftotext): Linux's run checks it");
#endif
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    enterReferencePatient();
    QString proposed;
    const QString path = dir.filePath(QStringLiteral("bilan.pdf"));
    ExportDialogs::setSaveFileNameProvider([&](QWidget *, const QString &name) {
        proposed = name;
        return path;
    });
    bilan()->saveAsPdf();
    ExportDialogs::setSaveFileNameProvider({});
    const QString date = mainWindow->examinationDate().toString(QStringLiteral("yyyy-MM-dd"));
    QVERIFY2(proposed.endsWith(QStringLiteral("/QUILBRAN Bilan hémorragique DURAND Paule %1.pdf").arg(date)),
             qPrintable(proposed));
    QCOMPARE(bilan()->report()->page().title, QStringLiteral("QUILBRAN Bilan hémorragique DURAND Paule %1").arg(date));

    const QString info = run(QStringLiteral("pdfinfo"), {path});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("^Pages:\\s+1$"), QRegularExpression::MultilineOption)),
             qPrintable(info));
    const QString text = run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).simplified();
    for (const QString &expected :
         {QStringLiteral("Bilan hémorragique"), QStringLiteral("DURAND Paule, né(e) le 07/02/1948"),
          QStringLiteral("HAS-BLED de 5 à 6 / 9"), QStringLiteral("HEMORR2HAGES"), QStringLiteral("Shireman"),
          QStringLiteral("Beyth 3 / 4"), QStringLiteral("(Beyth 1998, d'après Fang 2011)"),
          QStringLiteral("grille de la fiche, non publiée"), QStringLiteral("Grille publiée REACH"), QStringLiteral("Facteurs modifiables"),
          QStringLiteral("INR mal équilibré sous AVK"), AssessmentReportForm::kSignature}) {
        QString wanted = expected;
        wanted.replace(QChar(0x00a0), u' ');
        QVERIFY2(text.contains(wanted), qPrintable(expected + QStringLiteral("\n") + text));
    }
}

// "Imprimer" asks, then prints one page on the printer; "Imprimer avec choix…" goes through the
// printer dialog and prints nothing when it is cancelled.
void TestBilan::pagePrinted()
{
#ifdef Q_OS_WIN
    QSKIP("the page is read back with poppler's Linux tools (pdfinfo, pdftotext): Linux's run checks it");
#endif
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    int printers = 0;
    TestSupport::printToPdf(path, &printers);
    enterReferencePatient();
    {
        TestSupport::BoxAnswerer answerer;
        bilan()->print();
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Imprimer le bilan hémorragique\u00a0?")});
    }
    const QString text = run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    QVERIFY2(text.contains(QStringLiteral("Bilan hémorragique")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Beyth 3 / 4")));
    QVERIFY(QFile::remove(path));

    bool asked = false;
    ExportDialogs::setPrinterChoiceProvider([&asked](QWidget *, QPrinter &) {
        asked = true;
        return false;
    });
    bilan()->printWithDialog();
    QVERIFY(asked);
    QVERIFY(!QFileInfo::exists(path));
    ExportDialogs::setPrinterChoiceProvider([](QWidget *, QPrinter &) { return true; });
    {
        TestSupport::BoxAnswerer answerer;
        bilan()->printWithDialog();
        QCOMPARE(answerer.texts, QStringList());
    }
    ExportDialogs::setPrinterChoiceProvider({});
    ReportForm::setPrinterSource({});
    QVERIFY(run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).contains(QStringLiteral("Facteurs modifiables")));
}

void TestBilan::noteOnClipboard()
{
    enterReferencePatient();
    bilan()->copyNote();
    const QString note = QGuiApplication::clipboard()->text();
    QVERIFY2(note.startsWith(QStringLiteral("Bilan hémorragique — DURAND Paule, né(e) le 07/02/1948 — examen du ")),
             qPrintable(note));
    // The liver, which nothing entered decides, leaves HAS-BLED a range.
    QVERIFY2(note.contains(QStringLiteral("HAS-BLED de 5 à 6 / 9 — élevé (incomplet)")), qPrintable(note));
    // Each figure cites where it comes from, as the sheet's own summary does.
    QVERIFY2(note.contains(QStringLiteral("d'hémorragies majeures à 12 mois (Beyth 1998, d'après Fang 2011)")), qPrintable(note));
    // The published REACH grid in the Ducrocq sheet's place; the sheet's own grid marked beneath it.
    QVERIFY2(note.contains(QStringLiteral("grille de la fiche, non publiée")), qPrintable(note));
    QVERIFY(note.contains(kNotComparable));
    QVERIFY(note.contains(kScoreCaution));
    QVERIFY(note.endsWith(kScoreCaution));
}

namespace {

// Chooses `unit` beside the measurement and types `text` in it.
void typeIn(const char *name, const QString &unit, const QString &text)
{
    MeasurementField *field = bilan()->measurementField(QString::fromLatin1(name));
    QVERIFY2(field, name);
    if (QComboBox *chooser = field->unitChooser()) {
        const int index = chooser->findText(unit);
        QVERIFY2(index >= 0, qPrintable(unit));
        chooser->setCurrentIndex(index);
    } else {
        QCOMPARE(QString::fromUtf8(field->unit().symbol), unit);
    }
    field->edit()->setText(text);
}

Measure PatientFacts::*memberOf(const QString &name)
{
    static const QHash<QString, Measure PatientFacts::*> members{
        {QStringLiteral("factCreatinine"), &PatientFacts::creatinine},
        {QStringLiteral("factHaemoglobin"), &PatientFacts::haemoglobin},
        {QStringLiteral("factHaematocrit"), &PatientFacts::haematocrit},
        {QStringLiteral("factPlatelets"), &PatientFacts::platelets},
        {QStringLiteral("factSystolicPressure"), &PatientFacts::systolicPressure},
        {QStringLiteral("factTimeInRange"), &PatientFacts::timeInRange},
        {QStringLiteral("factWeight"), &PatientFacts::weight},
        {QStringLiteral("factKidneyFunction"), &PatientFacts::egfr},
        {QStringLiteral("factClearance"), &PatientFacts::creatinineClearance},
        {QStringLiteral("factBilirubin"), &PatientFacts::bilirubin},
        {QStringLiteral("factTransaminases"), &PatientFacts::transaminases},
        {QStringLiteral("factAlkalinePhosphatase"), &PatientFacts::alkalinePhosphatase},
        {QStringLiteral("factAlbumin"), &PatientFacts::albumin},
    };
    return members.value(name);
}

} // namespace

void TestBilan::measurementInItsUnit_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");   // in the canonical unit; negative: nothing decided
    QTest::addColumn<QString>("message"); // part of the message under the field; empty: none
    auto row = [](const char *name, const char *field, const char *unit, const char *typed, double value,
                  const char *message = "") {
        QTest::newRow(name) << QString::fromLatin1(field) << QString::fromUtf8(unit) << QString::fromUtf8(typed) << value
                            << QString::fromUtf8(message);
    };
    // Every unit offered, at a value and at the bounds of its range.
    row("creatinine µmol/l", "factCreatinine", "µmol/l", "150", 150);
    row("creatinine µmol/l lowest", "factCreatinine", "µmol/l", "18", 18);
    row("creatinine µmol/l highest", "factCreatinine", "µmol/l", "2500", 2500);
    row("creatinine mg/l", "factCreatinine", "mg/l", "13,3", 13.3 * 8.842);
    row("creatinine mg/dl", "factCreatinine", "mg/dl", "1.5", 1.5 * 88.42);
    row("haemoglobin g/l", "factHaemoglobin", "g/l", "115", 115);
    row("haemoglobin g/dl", "factHaemoglobin", "g/dl", "11,5", 115);
    row("haematocrit %", "factHaematocrit", "%", "35", 35);
    row("haematocrit l/l", "factHaematocrit", "l/l", "0,35", 35);
    row("platelets G/l", "factPlatelets", "G/l", "210", 210);
    row("platelets /mm³ grouped", "factPlatelets", "/mm³", "210 000", 210);
    row("systolic mmHg", "factSystolicPressure", "mmHg", "172", 172);
    row("time in range %", "factTimeInRange", "%", "0", 0);
    row("time in range 100 %", "factTimeInRange", "%", "100", 100);
    row("weight kg", "factWeight", "kg", "50", 50);
    row("eGFR", "factKidneyFunction", "ml/min/1,73 m²", "48", 48);
    row("clearance", "factClearance", "ml/min", "29", 29);
    row("bilirubin × N", "factBilirubin", "× N", "1,2", 1.2);
    row("transaminases × N", "factTransaminases", "× N", "3", 3);
    row("alkaline phosphatase × N", "factAlkalinePhosphatase", "× N", "2", 2);
    row("albumin g/l", "factAlbumin", "g/l", "35", 35);
    row("albumin g/dl", "factAlbumin", "g/dl", "3,5", 35);
    // Another unit's value: told, with the conversion offered, deciding nothing until chosen.
    row("creatinine 1,5 µmol/l reads as mg/dl", "factCreatinine", "µmol/l", "1,5", -1, "mg/dl");
    row("creatinine 15 µmol/l reads as mg/l", "factCreatinine", "µmol/l", "15", -1, "mg/l");
    row("haemoglobin 15 g/l reads as g/dl", "factHaemoglobin", "g/l", "15", -1, "g/dl");
    row("platelets 210000 G/l reads as /mm³", "factPlatelets", "G/l", "210000", -1, "/mm³");
    // No living patient's, or no number: refused with the unit and the range, or the reason.
    row("creatinine 0", "factCreatinine", "µmol/l", "0", -1, "entre 18 et");
    row("creatinine 5000", "factCreatinine", "µmol/l", "5000", -1, "µmol/l");
    row("haemoglobin 0", "factHaemoglobin", "g/l", "0", -1, "g/l");
    row("platelets 0", "factPlatelets", "G/l", "0", -1, "G/l");
    row("haematocrit 9999", "factHaematocrit", "%", "9999", -1, "%");
    row("time in range 9999", "factTimeInRange", "%", "9999", -1, "%");
    row("weight 5", "factWeight", "kg", "5", -1, "kg");
    row("exponent", "factCreatinine", "µmol/l", "1e308", -1, "");
    row("sign", "factCreatinine", "µmol/l", "-1", -1, "");
    row("twenty nines", "factCreatinine", "µmol/l", "99999999999999999999", -1, "");
    row("full-width digits", "factCreatinine", "µmol/l", "１５０", -1, "");
    row("Arabic-Indic digits", "factCreatinine", "µmol/l", "١٥٠", -1, "");
    row("a bound is no value", "factKidneyFunction", "ml/min/1,73 m²", "> 90", -1, "borne");
}

// Through the real window: an accepted value reaches the assessment in the canonical unit with the
// unit chosen kept for the page; any other decides nothing, says why under the field, and the text
// stays as typed.
void TestBilan::measurementInItsUnit()
{
    QFETCH(QString, field);
    QFETCH(QString, unit);
    QFETCH(QString, typed);
    QFETCH(double, value);
    QFETCH(QString, message);
    typeIn(field.toLatin1().constData(), unit, typed);
    MeasurementField *edit = bilan()->measurementField(field);
    QCOMPARE(edit->edit()->text(), typed);
    const Measure held = mainWindow->model()->facts().*memberOf(field);
    const QString told = edit->message()->text();
    if (value >= 0) {
        QVERIFY2(held, qPrintable(told));
        QVERIFY2(qAbs(*held - value) < 1e-9, qPrintable(QString::number(*held)));
        QVERIFY2(edit->message()->isHidden(), qPrintable(told));
        QCOMPARE(mainWindow->model()->measurementOrigin(edit->quantity())->unit, unit);
        return;
    }
    QVERIFY2(!held, qPrintable(QString::number(held.value_or(-1))));
    QVERIFY(!(bilan()->facts().*memberOf(field)));
    QVERIFY(!mainWindow->model()->measurementOrigin(edit->quantity()));
    QVERIFY(!edit->message()->isHidden());
    QVERIFY(!told.isEmpty());
    QVERIFY2(told.contains(message), qPrintable(told));
    QCOMPARE(edit->edit()->accessibleDescription(), told);
}

// "1,5" in µmol/l decides nothing; its "mg/dl" button sets the unit, the text staying as typed, and
// the creatinine is then 132,6 µmol/l: under Beyth's 133.
void TestBilan::conversionChosen()
{
    enterReferencePatient();
    ScoreSheet *beyth = mainWindow->sheet(4);
    QCOMPARE(beyth->answer(5), Answer::Yes);
    typeIn("factCreatinine", QStringLiteral("µmol/l"), QStringLiteral("1,5"));
    QCOMPARE(beyth->answer(5), Answer::Unanswered);
    MeasurementField *field = bilan()->measurementField(QStringLiteral("factCreatinine"));
    QPushButton *chosen = nullptr;
    for (QPushButton *offer : field->findChildren<QPushButton *>(QStringLiteral("factCreatinineOffer"))) {
        if (!offer->isHidden() && offer->text().startsWith(QStringLiteral("En mg/dl")))
            chosen = offer;
    }
    QVERIFY(chosen);
    chosen->click();
    QCOMPARE(field->edit()->text(), QStringLiteral("1,5"));
    QCOMPARE(field->unitChooser()->currentText(), QStringLiteral("mg/dl"));
    QVERIFY(qAbs(*bilan()->facts().creatinine - 132.63) < 1e-9);
    QCOMPARE(beyth->answer(5), Answer::No);
    QVERIFY(field->message()->isHidden());
}

// The arrows in a measurement's field step through its units, the field named with the unit chosen;
// the text stays and is read again in the new unit.
void TestBilan::unitByArrows()
{
    MeasurementField *field = bilan()->measurementField(QStringLiteral("factCreatinine"));
    field->edit()->setText(QStringLiteral("12"));
    QVERIFY(!bilan()->facts().creatinine); // 12 µmol/l: no adult's
    QTest::keyClick(field->edit(), Qt::Key_Down);
    QCOMPARE(field->unitChooser()->currentText(), QStringLiteral("mg/l"));
    QCOMPARE(field->edit()->accessibleName(), QStringLiteral("Créatininémie, en mg/l"));
    QVERIFY(qAbs(*bilan()->facts().creatinine - 12 * 8.842) < 1e-9);
    QCOMPARE(mainWindow->model()->measurementOrigin(Quantity::Creatinine)->unit, QStringLiteral("mg/l"));
    QTest::keyClick(field->edit(), Qt::Key_Up);
    QTest::keyClick(field->edit(), Qt::Key_Up);
    QCOMPARE(field->unitChooser()->currentText(), QStringLiteral("µmol/l"));
    QCOMPARE(field->edit()->text(), QStringLiteral("12"));
    QVERIFY(!bilan()->facts().creatinine);
}

void TestBilan::oneKeyRows_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("answer"); // the list's index: 0 non renseigné, 1 oui, 2 non; -1: unchanged
    QTest::addColumn<bool>("moves");
    QTest::newRow("o: oui") << int(Qt::Key_O) << 1 << true;
    QTest::newRow("n: non") << int(Qt::Key_N) << 2 << true;
    QTest::newRow("r: non renseigné") << int(Qt::Key_R) << 0 << true;
    QTest::newRow("Suppr: non renseigné") << int(Qt::Key_Delete) << 0 << true;
    QTest::newRow("Retour arrière: non renseigné") << int(Qt::Key_Backspace) << 0 << true;
    QTest::newRow("another letter answers nothing") << int(Qt::Key_X) << -1 << false;
}

// One key answers a yes/no row and takes the keyboard to the next; the row tells its state as its
// value and its keys in its description.
void TestBilan::oneKeyRows()
{
    QFETCH(int, key);
    QFETCH(int, answer);
    QFETCH(bool, moves);
    inOpenBilan([&](BilanWindow *window) {
        auto *row = qobject_cast<YesNoBox *>(window->editor(QStringLiteral("factDiabetes")));
        QVERIFY(row);
        // From "oui" unless the key is for "oui".
        row->setCurrentIndex(answer == 1 ? 2 : 1);
        const int before = row->currentIndex();
        row->setFocus();
        QTest::keyClick(row, Qt::Key(key));
        QCOMPARE(row->currentIndex(), answer < 0 ? before : answer);
        QCOMPARE(QApplication::focusWidget() == window->editor(QStringLiteral("factHypercholesterolaemia")), moves);
        QCOMPARE(row->accessibleName(), QStringLiteral("Diabète"));
        QCOMPARE(row->accessibleDescription(), YesNoBox::kKeysText);
        QCOMPARE(bilan()->facts().diabetes, row->currentIndex() == 0 ? Fact() : Fact(row->currentIndex() == 1));
    });
}

// The wheel over a row scrolls the form and answers nothing, focused or not.
void TestBilan::wheelNeverAnswers()
{
    inOpenBilan([](BilanWindow *window) {
        auto *scroll = window->findChild<QScrollArea *>(QStringLiteral("BilanFacts"));
        auto *row = qobject_cast<QComboBox *>(window->editor(QStringLiteral("factFallRisk")));
        scroll->ensureWidgetVisible(row);
        const int scrolled = scroll->verticalScrollBar()->value();
        QWheelEvent wheel(QPointF(10, 5), row->mapToGlobal(QPointF(10, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(row, &wheel);
        QCOMPARE(row->currentIndex(), 0);
        QVERIFY(scroll->verticalScrollBar()->value() != scrolled);
    });
}

void TestBilan::contradictionAsked_data()
{
    QTest::addColumn<QStringList>("given");    // "name=index" of each list set
    QTest::addColumn<QString>("measure");      // "name=text", or empty
    QTest::addColumn<QString>("asked");        // the editor a "Corriger" button takes the keyboard to
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("undecided");    // the item left open while it is asked
    QTest::addColumn<QString>("answer");       // "name=index" that answers it
    QTest::newRow("haemorrhagic stroke, no bleeding")
        << QStringList{"factStroke=3", "factPreviousBleeding=2", "factBleedingThisStay=2"} << QString()
        << "factPreviousBleeding" << "HAS-BLED" << "hémorragiques" << "factPreviousBleeding=1";
    QTest::newRow("time in range 52 % under VKA, stable INR")
        << QStringList{"factAnticoagulant=2", "factUnstableInr=2"} << "factTimeInRange=52" << "factUnstableInr"
        << "HAS-BLED" << "INR" << "factUnstableInr=1";
    QTest::newRow("alcohol use disorder, fewer than 8 drinks")
        << QStringList{"factAlcoholAbuse=1", "factAlcoholExcess=2"} << QString() << "factAlcoholExcess" << "HAS-BLED"
        << "alcool" << "factAlcoholExcess=1";
}

// Facts that cannot all be true are asked in the form, with a button to each fact; the items they
// answer decide nothing until the physician corrects one.
void TestBilan::contradictionAsked()
{
    QFETCH(QStringList, given);
    QFETCH(QString, measure);
    QFETCH(QString, asked);
    QFETCH(QString, score);
    QFETCH(QString, undecided);
    QFETCH(QString, answer);
    auto set = [](const QString &pair) {
        const QStringList parts = pair.split(u'=');
        choose(parts.at(0).toLatin1().constData(), parts.at(1).toInt());
    };
    for (const QString &pair : given)
        set(pair);
    if (!measure.isEmpty())
        type(measure.section(u'=', 0, 0).toLatin1().constData(), measure.section(u'=', 1));
    auto *box = bilan()->findChild<QGroupBox *>(QStringLiteral("BilanContradictions"));
    QVERIFY(box && !box->isHidden());
    auto *button = box->findChild<QPushButton *>(QStringLiteral("BilanCorrect_") + asked);
    QVERIFY(button);
    auto open = [&](bool wanted) {
        for (const ScoreLine &line : bilan()->assessment().scores) {
            if (QString::fromUtf8(line.definition->scoreName) != score)
                continue;
            const bool listed = std::any_of(line.undecided.begin(), line.undecided.end(),
                                            [&](const QString &caption) { return caption.contains(undecided, Qt::CaseInsensitive); });
            QVERIFY2(listed == wanted, qPrintable(line.undecided.join(u';')));
        }
    };
    open(true);
    inOpenBilan([&](BilanWindow *window) {
        auto *shown = window->findChild<QGroupBox *>(QStringLiteral("BilanContradictions"))
                          ->findChild<QPushButton *>(QStringLiteral("BilanCorrect_") + asked);
        shown->click();
        QCOMPARE(QApplication::focusWidget(), window->editor(asked));
    });
    set(answer);
    QVERIFY(bilan()->findChild<QGroupBox *>(QStringLiteral("BilanContradictions"))->isHidden());
    open(false);
}

// The new facts reach what the stroke scores and the dose check read; the direct anticoagulant's part
// counts only while the anticoagulant is direct, and "aucun" is not "non renseigné".
void TestBilan::newFactsReachTheInputs()
{
    choose("factSex", 2);
    choose("factIndication", 1);
    choose("factKnownHypertension", 1);
    choose("factTransientAttack", 1);
    choose("factCoronaryOrAortic", 1);
    choose("factAnticoagulant", 3);
    choose("factDoac", 1);
    type("factDoseMg", QStringLiteral("2,5"));
    choose("factIntakes", 2);
    typeIn("factWeight", QStringLiteral("kg"), QStringLiteral("58"));
    typeIn("factCreatinine", QStringLiteral("mg/l"), QStringLiteral("15"));
    choose("factDigestiveDisease", 2);
    choose("factHighBleedingRisk", 1);
    QVERIFY(!bilan()->findChild<QGroupBox *>(QStringLiteral("BilanDirectAnticoagulant"))->isHidden());

    const StrokeRiskInput stroke = strokeRiskInput(bilan()->facts());
    QCOMPARE(stroke.indication, Indication::AtrialFibrillation);
    QCOMPARE(stroke.strokeOrEmbolism, Fact(true));
    QCOMPARE(stroke.vascularDisease, Fact(true));
    QCOMPARE(stroke.hypertension, Fact(true));

    DoacDoseInput dose = doacDoseInput(bilan()->facts());
    QCOMPARE(dose.molecule, Doac::Apixaban);
    QCOMPARE(dose.doseMg, Measure(2.5));
    QCOMPARE(dose.intakesPerDay, std::optional<int>(2));
    QCOMPARE(dose.weight, Measure(58));
    QVERIFY(qAbs(*dose.creatinine - 15 * 8.842) < 1e-9);
    QVERIFY(dose.clearance);
    QCOMPARE(dose.digestiveDisease, Fact(false));
    QCOMPARE(dose.highBleedingRisk, Fact(true));
    QVERIFY(!dose.drugs);

    auto *none = bilan()->findChild<QCheckBox *>(QStringLiteral("factNoNamedDrug"));
    none->setChecked(true);
    QVERIFY(bilan()->facts().namedInteractingDrugs && bilan()->facts().namedInteractingDrugs->empty());
    const InteractingDrug named = interactingDrugs()[2];
    auto *drug = bilan()->findChild<QCheckBox *>(QStringLiteral("factNamedDrug%1").arg(int(named)));
    QCOMPARE(drug->text(), drugName(named));
    drug->setChecked(true);
    QVERIFY(!none->isChecked());
    dose = doacDoseInput(bilan()->facts());
    QVERIFY(dose.drugs && *dose.drugs == std::vector<InteractingDrug>{named});

    // Under a vitamin-K antagonist the molecule, its dose and what it weighs are no facts.
    choose("factAnticoagulant", 2);
    const PatientFacts vka = bilan()->facts();
    QCOMPARE(vka.directAnticoagulant, Doac::Unknown);
    QVERIFY(!vka.doseMg && !vka.namedInteractingDrugs && !vka.highBleedingRisk);
    QVERIFY(bilan()->findChild<QGroupBox *>(QStringLiteral("BilanDirectAnticoagulant"))->isHidden());
}

// The 85-year-old woman of 50 kg with creatinine 100 µmol/l: each kidney measure shown as computed,
// in whole numbers, until typed; neither stands in for the other.
void TestBilan::computedKidneyMeasures()
{
    mainWindow->birthDateEdit()->setMaskedText(
        mainWindow->examinationDate().addYears(-85).addDays(-10).toString(QStringLiteral("dd/MM/yyyy")));
    mainWindow->answerAgeItems();
    choose("factSex", 2);
    typeIn("factCreatinine", QStringLiteral("µmol/l"), QStringLiteral("100"));
    auto *gfr = bilan()->findChild<QLabel *>(QStringLiteral("factComputedGfr"));
    auto *clearance = bilan()->findChild<QLabel *>(QStringLiteral("factComputedClearance"));
    QVERIFY(!gfr->isHidden());
    QVERIFY(clearance->isHidden()); // no weight yet
    QVERIFY(!Facts::creatinineClearance(bilan()->facts()));
    typeIn("factWeight", QStringLiteral("kg"), QStringLiteral("50"));
    const PatientFacts f = bilan()->facts();
    QCOMPARE(gfr->text(), QStringLiteral("calculé, CKD-EPI 2021\u00a0: %1\u00a0ml/min/1,73\u00a0m²").arg(*Facts::egfr(f)));
    QCOMPARE(clearance->text(), QStringLiteral("calculé, Cockcroft-Gault\u00a0: %1\u00a0ml/min").arg(*Facts::creatinineClearance(f)));
    QCOMPARE(*Facts::creatinineClearance(f), 29.0);
    QCOMPARE(*Facts::egfr(f), 48.0);
    typeIn("factClearance", QStringLiteral("ml/min"), QStringLiteral("31"));
    QVERIFY(clearance->isHidden());
    QVERIFY(!gfr->isHidden());
    QCOMPARE(*Facts::creatinineClearance(bilan()->facts()), 31.0);
}

// A year of birth alone, typed "1958" in the main window's date field: the identity and the page say
// "né(e) en 1958", the age a range of two.
void TestBilan::yearOfBirthAlone()
{
    mainWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mainWindow));
    MaskedDateEdit *birth = mainWindow->birthDateEdit();
    birth->clearMask();
    birth->setFocus(Qt::TabFocusReason);
    birth->setCursorPosition(0);
    QTest::keyClicks(birth, QStringLiteral("1958"));
    QTest::keyClick(birth, Qt::Key_Tab);
    QCOMPARE(birth->maskedText(), QStringLiteral("  /  /1958"));
    choose("factSex", 1);
    const int year = mainWindow->examinationDate().year();
    QVERIFY2(bilan()->assessment().identity.startsWith(QStringLiteral("DURAND Paule, né(e) en 1958 — examen du")),
             qPrintable(bilan()->assessment().identity));
    const std::optional<Age::AgeRange> age = bilan()->facts().age;
    QVERIFY(age);
    QCOMPARE(age->minimum, year - 1958 - 1);
    QCOMPARE(age->maximum, year - 1958);
    QVERIFY(bilan()->findChild<QLabel *>(QStringLiteral("factAge"))->text().startsWith(
        QStringLiteral("%1 ou %2").arg(year - 1959).arg(year - 1958)));
}

// Values taken from a lab report show in their fields, in the canonical unit, the sample date kept
// for the page until the value is typed over; ASAT and ALAT give the higher; the INR has no field.
void TestBilan::labValuesTaken()
{
    MeasurementField *creatinine = bilan()->measurementField(QStringLiteral("factCreatinine"));
    typeIn("factCreatinine", QStringLiteral("mg/l"), QStringLiteral("9"));
    const QDate sampled(2027, 1, 3);
    QList<TakenLabValue> values;
    values << TakenLabValue{Quantity::Creatinine, 150, Comparator::None, sampled, QStringLiteral("Créatinine 150 µmol/L")}
           << TakenLabValue{Quantity::Asat, 2.5, Comparator::None, sampled, QStringLiteral("ASAT 2,5 N")}
           << TakenLabValue{Quantity::Alat, 4, Comparator::None, sampled, QStringLiteral("ALAT 4 N")}
           << TakenLabValue{Quantity::Inr, 2.4, Comparator::None, sampled, QStringLiteral("INR 2,4")}
           << TakenLabValue{Quantity::Egfr, 90, Comparator::Above, sampled, QStringLiteral("DFG > 90")};
    bilan()->takeLabValues(values);
    QCOMPARE(creatinine->edit()->text(), QStringLiteral("150"));
    QCOMPARE(creatinine->unitChooser()->currentText(), QStringLiteral("µmol/l"));
    QCOMPARE(bilan()->facts().creatinine, Measure(150));
    QCOMPARE(bilan()->facts().transaminases, Measure(4));
    // A bound shows as the report gave it and decides nothing.
    QCOMPARE(bilan()->editor(QStringLiteral("factKidneyFunction"))->property("text").toString(), QStringLiteral("> 90"));
    QVERIFY(!bilan()->facts().egfr);
    const std::optional<MeasurementOrigin> origin = mainWindow->model()->measurementOrigin(Quantity::Creatinine);
    QVERIFY(origin);
    QCOMPARE(origin->sampleDate, sampled);
    QCOMPARE(origin->unit, QStringLiteral("µmol/l"));
    QCOMPARE(origin->source, QStringLiteral("Créatinine 150 µmol/L"));
    QCOMPARE(mainWindow->model()->measurementOrigin(Quantity::Asat)->source, QStringLiteral("ALAT 4 N"));
    // The page gives the date with the value, and a value printed in another unit in that unit first.
    QVERIFY2(bilan()->assessment().facts.join(u'\n').contains(QStringLiteral("créatinine 150\u00a0µmol/l le 03/01/2027")),
             qPrintable(bilan()->assessment().facts.join(u'\n')));
    bilan()->takeLabValues({TakenLabValue{Quantity::Haemoglobin, 125, Comparator::None, sampled,
                                          QStringLiteral("Hémoglobine 12,5 g/dL"), QStringLiteral("g/dl")}});
    QCOMPARE(bilan()->facts().haemoglobin, Measure(125));
    QCOMPARE(mainWindow->model()->measurementOrigin(Quantity::Haemoglobin)->unit, QStringLiteral("g/dl"));
    QVERIFY2(bilan()->assessment().facts.join(u'\n').contains(
                 QStringLiteral("hémoglobine 12,5\u00a0g/dl (125\u00a0g/l) le 03/01/2027")),
             qPrintable(bilan()->assessment().facts.join(u'\n')));
    // Typed over: the physician's value, no sample date.
    QTest::keyClick(creatinine->edit(), Qt::Key_Backspace);
    QVERIFY(!bilan()->facts().creatinine); // "15" µmol/l reads as mg/l: asked
    QTest::keyClicks(creatinine->edit(), QStringLiteral("2"));
    QCOMPARE(bilan()->facts().creatinine, Measure(152));
    QVERIFY(!mainWindow->model()->measurementOrigin(Quantity::Creatinine)->sampleDate.isValid());
}

void TestBilan::keyboardAfterLabValues_data()
{
    QTest::addColumn<QString>("typed");         // a measurement typed first, "name=text", or empty
    QTest::addColumn<QList<int>>("quantities"); // the values the report gives
    QTest::addColumn<QString>("focused");
    const int creatinine = int(Quantity::Creatinine);
    const int haemoglobin = int(Quantity::Haemoglobin);
    const int blood[] = {creatinine, haemoglobin, int(Quantity::Haematocrit), int(Quantity::Platelets)};
    const QList<int> count(std::begin(blood), std::end(blood));
    QTest::newRow("creatinine and haemoglobin: the haematocrit next")
        << QString() << QList<int>{haemoglobin, creatinine} << "factHaematocrit";
    QTest::newRow("blood count, creatinine and the lab's eGFR: the systolic pressure")
        << QString() << (count + QList<int>{int(Quantity::Egfr)}) << "factSystolicPressure";
    QTest::newRow("a fact typed below is passed over")
        << "factSystolicPressure=172" << count << "factTimeInRange";
    QTest::newRow("the form's last field: the keyboard stays") << QString() << QList<int>{int(Quantity::Albumin)}
                                                                << "factSex";
    QTest::newRow("only an INR, which has no field: the keyboard stays")
        << QString() << QList<int>{int(Quantity::Inr)} << "factSex";
}

// After the values of a lab report are taken, the keyboard is on the first fact still empty after
// the first of them: the one the physician types next.
void TestBilan::keyboardAfterLabValues()
{
    QFETCH(QString, typed);
    QFETCH(QList<int>, quantities);
    QFETCH(QString, focused);
    if (!typed.isEmpty())
        type(typed.section(u'=', 0, 0).toLatin1().constData(), typed.section(u'=', 1));
    inOpenBilan([&](BilanWindow *window) {
        window->editor(QStringLiteral("factSex"))->setFocus();
        QList<TakenLabValue> values;
        // A value each measurement takes, in its canonical unit.
        const QHash<Quantity, double> plausible{{Quantity::Creatinine, 150}, {Quantity::Haemoglobin, 115},
                                                {Quantity::Haematocrit, 35},  {Quantity::Platelets, 210},
                                                {Quantity::Egfr, 34},         {Quantity::Albumin, 38},
                                                {Quantity::Inr, 2.4}};
        for (const int quantity : quantities) {
            QVERIFY(plausible.contains(Quantity(quantity)));
            values << TakenLabValue{Quantity(quantity), plausible.value(Quantity(quantity)), Comparator::None,
                                    QDate(2027, 1, 4), QStringLiteral("lu")};
        }
        window->takeLabValues(values);
        QCOMPARE(QApplication::focusWidget(), window->editor(focused));
    });
}


// What a command did is told on the window's message line.
void TestBilan::commandTold()
{
    enterReferencePatient();
    QLabel *line = bilan()->statusLine();
    bilan()->copyNote();
    QVERIFY2(line->text().startsWith(QStringLiteral("Bilan copié")), qPrintable(line->text()));
    QCOMPARE(line->accessibleName(), QStringLiteral("Message"));
    QCOMPARE(line->accessibleDescription(), line->text());
}

// The form at the window's size: no field cut or over another, the labels readable; written to
// QUILBRAN_RENDER_DIR as PNG when it is set, to be looked at.
void TestBilan::formLaidOut()
{
    enterReferencePatient();
    choose("factAnticoagulant", 3);
    choose("factStroke", 3);
    typeIn("factCreatinine", QStringLiteral("µmol/l"), QStringLiteral("1,5"));
    bilan()->copyNote();
    inOpenBilan([](BilanWindow *window) {
        QTest::qWait(50);
        auto *scroll = window->findChild<QScrollArea *>(QStringLiteral("BilanFacts"));
        QWidget *area = scroll->widget();
        // Every visible field and label inside the width of the facts' column, none over another.
        QList<QWidget *> shown;
        for (QWidget *widget : area->findChildren<QWidget *>()) {
            if (!widget->isVisibleTo(area) || !(qobject_cast<QLabel *>(widget) || qobject_cast<QComboBox *>(widget)
                                                || qobject_cast<QLineEdit *>(widget) || qobject_cast<QAbstractButton *>(widget)))
                continue;
            const QRect at(widget->mapTo(area, QPoint(0, 0)), widget->size());
            // As tall as its text needs: a wrapped line not squashed into one.
            auto *label = qobject_cast<QLabel *>(widget);
            const int needed = label && label->wordWrap() ? label->heightForWidth(label->width()) : widget->minimumSizeHint().height();
            QVERIFY2(widget->height() >= needed, qPrintable(QStringLiteral("%1 %2: %3 < %4").arg(widget->objectName(),
                                                                                              widget->property("text").toString())
                                                                .arg(widget->height()).arg(needed)));
            QVERIFY2(at.right() < scroll->viewport()->width(), qPrintable(widget->objectName() + QStringLiteral(" ") + widget->property("text").toString()));
            for (QWidget *other : std::as_const(shown)) {
                const QRect there(other->mapTo(area, QPoint(0, 0)), other->size());
                QVERIFY2(!at.intersects(there) || widget->isAncestorOf(other) || other->isAncestorOf(widget),
                         qPrintable(widget->objectName() + QStringLiteral(" over ") + other->objectName()));
            }
            shown << widget;
        }
        const QString dir = qEnvironmentVariable("QUILBRAN_RENDER_DIR");
        if (!dir.isEmpty()) {
            window->grab().save(dir + QStringLiteral("/bilan.png"));
            area->grab().save(dir + QStringLiteral("/bilanform.png"));
        }
    });
}

// The figure's rows read whole at the window's size on a 1280×1024 screen, the longest texts (the
// ranges of an empty form) included; a narrow window cuts them, and the figure tells it.
void TestBilan::figureTextsWhole_data()
{
    QTest::addColumn<bool>("referencePatient");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("whole");
    const QSize onLargeScreen(1120, 940);
    QTest::newRow("empty form, 1280×1024") << false << onLargeScreen << true;
    QTest::newRow("reference patient, 1280×1024") << true << onLargeScreen << true;
    QTest::newRow("empty form, 800 wide") << false << QSize(800, 600) << false;
}

void TestBilan::figureTextsWhole()
{
    QFETCH(bool, referencePatient);
    QFETCH(QSize, size);
    QFETCH(bool, whole);
    if (referencePatient)
        enterReferencePatient();
    inOpenBilan([&](BilanWindow *window) {
        window->resize(size);
        QTest::qWait(50);
        ScoreFigureWidget *figure = window->figure();
        QVERIFY(!figure->rows().isEmpty());
        QCOMPARE(figure->textsWhole(), whole);
        QVERIFY(figure->height() >= int(ScoreFigure::naturalHeight(int(figure->rows().size()), figure)));
    });
}

// Ctrl+V with the keyboard on a list of the form reads the report on the clipboard; the values taken
// reach their fields, in the fields' units.
void TestBilan::pastedWithCtrlV()
{
    QFile report(QFINDTESTDATA("e2e/fixtures/collage-bilan.txt"));
    QVERIFY(report.open(QIODevice::ReadOnly));
    QGuiApplication::clipboard()->setText(QString::fromUtf8(report.readAll()));
    mainWindow->surnameEdit()->setText(QStringLiteral("HEMORRAGIE"));
    mainWindow->firstNameEdit()->setText(QStringLiteral("Jean Pierre"));
    mainWindow->birthDateEdit()->setMaskedText(QStringLiteral("18/05/1965"));
    bool shown = false;
    inOpenBilan([&](BilanWindow *window) {
        // The dialog, once it opens (after the key's delivery), is answered "Prendre ces valeurs";
        // any other window (a refusal) is closed, and the test fails on `shown`.
        QTimer answerer;
        QObject::connect(&answerer, &QTimer::timeout, [&shown, window] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal == window)
                return;
            if (modal->objectName() == QLatin1String("labImportDialog")) {
                shown = true;
                modal->findChild<QPushButton *>(QStringLiteral("takeButton"))->click();
            } else {
                modal->close();
            }
        });
        answerer.start(20);
        QWidget *sex = window->editor(QStringLiteral("factSex"));
        sex->setFocus();
        QTest::keyClick(sex, Qt::Key_V, Qt::ControlModifier);
        QTRY_VERIFY(shown);
    });
    QVERIFY(shown);
    QCOMPARE(bilan()->facts().creatinine, Measure(120));
    QCOMPARE(bilan()->facts().haemoglobin, Measure(115));
    QCOMPARE(bilan()->facts().platelets, Measure(210));
    QCOMPARE(bilan()->measurementField(QStringLiteral("factHaemoglobin"))->unitChooser()->currentText(), QStringLiteral("g/l"));
    QCOMPARE(mainWindow->model()->measurementOrigin(Quantity::Haemoglobin)->sampleDate, QDate(2027, 1, 4));
}

// A bilan holding facts opens where it was left; after "Nouveau", on its first fact.
void TestBilan::opensOnFirstFieldForANewPatient()
{
    QWidget *focused = nullptr;
    inOpenBilan([](BilanWindow *window) {
        QTest::keyClick(window, Qt::Key_R, Qt::AltModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("150"));
    });
    inOpenBilan([&focused](BilanWindow *) { focused = QApplication::focusWidget(); });
    QCOMPARE(focused, bilan()->editor(QStringLiteral("factCreatinine")));
    {
        TestSupport::BoxAnswerer answerer;
        mainWindow->action(Command::New)->trigger();
    }
    inOpenBilan([&focused](BilanWindow *) { focused = QApplication::focusWidget(); });
    QCOMPARE(focused, bilan()->editor(QStringLiteral("factSex")));
}

QTEST_MAIN(TestBilan)
#include "tst_bilan.moc"
