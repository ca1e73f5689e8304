#include "testsupport.h"

#include "app/globalwindows.h"
#include "scores/assessmentmodel.h"
#include "ui/main/bilanwindow.h"
#include "ui/main/mainwindow.h"
#include "ui/main/riskchart.h"
#include "ui/main/scoresheet.h"
#include "widgets/chartwidget.h"
#include "widgets/flatedit.h"
#include "widgets/maskeddateedit.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QComboBox>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

using namespace Quilbran;
using TestSupport::pressKey;

// One patient at a time, through the real window: a name or a date of birth changed while the bilan
// holds facts asks whether it is the same patient before anything is shown under it; the wheel over
// the bilan's form scrolls it and never changes a field that has not the keyboard focus; the chart's
// accessible name tells the sheet in view whichever sheets the facts answered.
class TestOnePatient : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void newName_data();
    void newName();
    void wheelScrollsTheForm();
    void chartTellsTheSheetInView_data();
    void chartTellsTheSheetInView();
};

namespace {

using TestSupport::bilan;

QComboBox *choice(const char *name)
{
    return qobject_cast<QComboBox *>(bilan()->editor(QString::fromLatin1(name)));
}

void clickOn(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(widget->width() / 2, widget->height() / 2));
    QCoreApplication::processEvents();
}

// Types `text` over the whole content of `field`, as the keyboard does.
void typeOver(QWidget *field, const QString &text)
{
    clickOn(field);
    pressKey(Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier);
    pressKey(Qt::Key_Delete, QStringLiteral("\x7f"));
    for (const QChar c : text) {
        const int key = c.isDigit() ? Qt::Key_0 + (c.unicode() - u'0')
                        : c == u'/' ? int(Qt::Key_Slash)
                                    : Qt::Key_A + (c.toUpper().unicode() - u'A');
        pressKey(key, QString(c));
    }
}

void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(10);
    }
}

} // namespace

void TestOnePatient::initTestCase()
{
    TestSupport::quietenPlatform();
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    createWindows();
    mainWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mainWindow));
    mainWindow->activateWindow();
}

void TestOnePatient::cleanupTestCase()
{
    destroyWindows();
    TestSupport::restoreMessages();
}

void TestOnePatient::init()
{
    TestSupport::newPatient();
    TestSupport::showPage(0);
}

void TestOnePatient::newName_data()
{
    QTest::addColumn<QString>("field");   // surname, firstName, birthDate
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("leave");   // tab, or a command run with the focus still in the field
    QTest::addColumn<bool>("facts");      // the bilan holds facts before
    QTest::addColumn<QString>("answer");  // the button chosen, "Oui" or "Non"
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("kept");
    QTest::newRow("surname, same patient") << "surname" << "DURANT" << "tab" << true << "Oui" << true << true;
    QTest::newRow("surname, another patient") << "surname" << "MARTIN" << "tab" << true << "Non" << true << false;
    QTest::newRow("first name, another patient") << "firstName" << "Anne" << "tab" << true << "Non" << true << false;
    QTest::newRow("date of birth, another patient") << "birthDate" << "01/03/1950" << "tab" << true << "Non" << true << false;
    QTest::newRow("asked before the copy, focus still in the field")
        << "surname" << "MARTIN" << "copy" << true << "Non" << true << false;
    QTest::newRow("asked before the bilan opens under the name")
        << "surname" << "MARTIN" << "bilan" << true << "Non" << true << false;
    QTest::newRow("the same name in other letters asks nothing") << "firstName" << "PAULE" << "tab" << true << "Non" << false << true;
    QTest::newRow("no fact, no question") << "surname" << "MARTIN" << "tab" << false << "Non" << false << false;
}

void TestOnePatient::newName()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, leave);
    QFETCH(bool, facts);
    QFETCH(QString, answer);
    QFETCH(bool, asked);
    QFETCH(bool, kept);
    if (facts)
        choice("factSex")->setCurrentIndex(2);
    QCOMPARE(mainWindow->model()->holdsFacts(), facts);
    // The bilan has been open: the main window takes the keys again.
    mainWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mainWindow));
    QWidget *edit = field == QLatin1String("surname")     ? static_cast<QWidget *>(mainWindow->surnameEdit())
                    : field == QLatin1String("firstName") ? static_cast<QWidget *>(mainWindow->firstNameEdit())
                                                          : static_cast<QWidget *>(mainWindow->birthDateEdit());
    TestSupport::BoxAnswerer answerer(answer);
    typeOver(edit, typed);
    // Nothing of the new name reaches the assessment while it is typed.
    QVERIFY(mainWindow->model()->identity().surname != QStringLiteral("MARTIN"));
    QString shownUnder;
    if (leave == QLatin1String("tab")) {
        pressKey(Qt::Key_Tab, QStringLiteral("\t"));
    } else if (leave == QLatin1String("copy")) {
        mainWindow->action(Command::CopyResult)->trigger();
        shownUnder = QApplication::clipboard()->text();
    } else {
        // The question comes first; the bilan, once open, is closed at once.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (auto *open = qobject_cast<BilanWindow *>(QApplication::activeModalWidget()))
                open->accept();
        });
        closer.start(0);
        mainWindow->action(Command::Bilan)->trigger();
        shownUnder = assessmentNote(bilan()->assessment(), QString());
    }
    settle();
    QCOMPARE(answerer.texts, asked ? QStringList{MainWindow::kSamePatientQuestion} : QStringList());
    QCOMPARE(mainWindow->model()->holdsFacts(), kept);
    QCOMPARE(bilan()->facts().sex == Sex::Female, kept);
    if (field == QLatin1String("surname"))
        QCOMPARE(mainWindow->model()->identity().surname, typed);
    // What went out under the new name holds no fact of the patient before.
    if (!shownUnder.isEmpty() && !kept)
        QVERIFY2(!shownUnder.contains(QStringLiteral("femme")), qPrintable(shownUnder));
}

// Three notches over "Hémorragie digestive" while the focus is elsewhere: the form scrolls, the fact
// stays unknown.
void TestOnePatient::wheelScrollsTheForm()
{
    BilanWindow *window = bilan();
    window->resize(900, 500);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *scroll = window->findChild<QScrollArea *>(QStringLiteral("BilanFacts"));
    QVERIFY(scroll);
    QComboBox *box = choice("factGastrointestinalBleeding");
    scroll->ensureWidgetVisible(box);
    choice("factSex")->setFocus();
    const int before = scroll->verticalScrollBar()->value();
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    for (int notch = 0; notch < 3; ++notch) {
        const QPointF at(box->width() / 2.0, box->height() / 2.0);
        QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &wheel);
    }
    QCOMPARE(box->currentIndex(), 0);
    QVERIFY(!bilan()->facts().gastrointestinalBleeding);
    QVERIFY(scroll->verticalScrollBar()->value() > before);
    QVERIFY(!(box->focusPolicy() & Qt::WheelFocus & ~Qt::StrongFocus));
    window->hide();
}

void TestOnePatient::chartTellsTheSheetInView_data()
{
    QTest::addColumn<int>("page");
    for (int page = 0; page < MainWindow::kPageCount; ++page)
        QTest::addRow("%s", sheetDefinitions()[std::size_t(page)]->scoreName) << page;
}

// Facts answer every sheet; the chart's words are those of the sheet in view after each.
void TestOnePatient::chartTellsTheSheetInView()
{
    QFETCH(int, page);
    TestSupport::showPage(page);
    const auto check = [page] {
        const ScoreDefinition &def = *sheetDefinitions()[std::size_t(page)];
        QCOMPARE(mainWindow->chart()->accessibleName(), resultText(def, mainWindow->model()->evaluation(page)));
    };
    choice("factSex")->setCurrentIndex(2);
    check();
    choice("factAnticoagulant")->setCurrentIndex(2);
    check();
    qobject_cast<QLineEdit *>(bilan()->editor(QStringLiteral("factCreatinine")))->setText(QStringLiteral("250"));
    check();
    bilan()->answerRestNo();
    check();
}

QTEST_MAIN(TestOnePatient)
#include "tst_onepatient.moc"
