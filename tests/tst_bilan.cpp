#include "testsupport.h"

#include "app/globalwindows.h"
#include "widgets/clickableimage.h"
#include "widgets/exportdialogs.h"
#include "widgets/flatedit.h"
#include "widgets/maskeddateedit.h"
#include "report/assessmentreport.h"
#include "ui/main/bilanwindow.h"
#include "ui/main/mainwindow.h"
#include "ui/main/scoresheet.h"

#include <QApplication>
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
#include <QScrollArea>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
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
    void sheetsFollowTheFacts();
    void typingThroughAThreshold();
    void unknownFactLeavesItemAlone();
    void answerChangedByHand();
    void newPatientForgetsFacts_data();
    void newPatientForgetsFacts();
    void pageSavedAsPdf();
    void pagePrinted();
    void noteOnClipboard();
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
        if (qobject_cast<QComboBox *>(editor) || qobject_cast<QLineEdit *>(editor)) {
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
    {'m', "factCreatinine", false},              // Mesures
    {'r', "factCreatinine", false},
    {'g', "factHaemoglobin", false},
    {'e', "factHaematocrit", false},
    {'q', "factPlatelets", false},
    {'y', "factSystolicPressure", false},
    {'z', "factTimeInRange", false},
    {'d', "factKidneyFunction", false},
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
        if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            auto *form = qobject_cast<QFormLayout *>(edit->parentWidget()->layout());
            QVERIFY(form);
            auto *label = qobject_cast<QLabel *>(form->labelForField(edit));
            QVERIFY2(label && !accessKeyOf(label->text()).isNull(), qPrintable(edit->objectName()));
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
    // verdict), and what the window has no field for yet: the alcohol excess, the creatinine clearance.
    const QHash<QString, QStringList> undecided{
        {QStringLiteral("HAS-BLED"), {QStringLiteral("Dysfonction hépatique"), QStringLiteral("Prise de boissons alcoolisées")}},
        {QStringLiteral("HEMORR2HAGES"), {QStringLiteral("Dysfonction hépatique ou rénale")}}};
    for (const ScoreLine &line : report.scores) {
        QVERIFY2(line.setByHand.isEmpty(), line.definition->scoreName);
        QCOMPARE(line.undecided, undecided.value(QString::fromUtf8(line.definition->scoreName)));
    }
    const QString shown = bilan()->results()->document()->toRawText();
    // The liver and the alcohol excess, which nothing entered decides, leave HAS-BLED a range.
    QVERIFY2(shown.contains(QStringLiteral("HAS-BLED de 5 à 7 / 9")), qPrintable(shown));
    QVERIFY(shown.contains(QStringLiteral("Grille publiée REACH")));
    QVERIFY(shown.contains(QStringLiteral("Pression artérielle au-dessus de la cible (PAS 172\u00a0mmHg)")));
    QVERIFY(shown.contains(kScoreCaution));
}

// Each key applies the facts as they stand: haematocrit typed "3" then "35" passes through 3 %, which
// takes Beyth's linked point from the creatinine for a moment; at 35 % the creatinine has it back.
void TestBilan::typingThroughAThreshold()
{
    enterReferencePatient();
    ScoreSheet *beyth = mainWindow->sheet(4);
    QCOMPARE(beyth->answer(5), Answer::Yes);
    auto *haematocrit = qobject_cast<QLineEdit *>(bilan()->editor(QStringLiteral("factHaematocrit")));
    haematocrit->clear();
    QTest::keyClicks(haematocrit, QStringLiteral("3"));
    QCOMPARE(beyth->answer(4), Answer::Yes);
    QCOMPARE(beyth->answer(5), Answer::No);
    QTest::keyClicks(haematocrit, QStringLiteral("5"));
    QCOMPARE(beyth->answer(4), Answer::No);
    QCOMPARE(beyth->answer(5), Answer::Yes);
    QCOMPARE(mainWindow->sheet(4)->sum(), 3);
    QVERIFY(bilan()->assessment().scores.at(4).setByHand.isEmpty());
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
          QStringLiteral("HAS-BLED de 5 à 7 / 9"), QStringLiteral("HEMORR2HAGES"), QStringLiteral("Shireman"),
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
    // The liver and the alcohol excess, which nothing entered decides, leave HAS-BLED a range.
    QVERIFY2(note.contains(QStringLiteral("HAS-BLED de 5 à 7 / 9 — élevé (incomplet)")), qPrintable(note));
    // Each figure cites where it comes from, as the sheet's own summary does.
    QVERIFY2(note.contains(QStringLiteral("d'hémorragies majeures à 12 mois (Beyth 1998, d'après Fang 2011)")), qPrintable(note));
    // The published REACH grid in the Ducrocq sheet's place; the sheet's own grid marked beneath it.
    QVERIFY2(note.contains(QStringLiteral("grille de la fiche, non publiée")), qPrintable(note));
    QVERIFY(note.contains(kNotComparable));
    QVERIFY(note.contains(kScoreCaution));
    QVERIFY(note.endsWith(kScoreCaution));
}

QTEST_MAIN(TestBilan)
#include "tst_bilan.moc"
