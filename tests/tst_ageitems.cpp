#include "testsupport.h"

#include "app/globalwindows.h"
#include "widgets/clickableimage.h"
#include "widgets/application.h"
#include "widgets/exportdialogs.h"
#include "printing/reportform.h"
#include "widgets/maskeddateedit.h"
#include "ui/main/mainwindow.h"
#include "ui/main/scoresheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>
#include <QCursor>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace Quilbran;

// The age items of every sheet follow the date of birth typed into the main window: typed keys,
// the field left by Tab, Enter or a click, the real radio buttons, the point fields and the chart.

namespace {

// The age item of each page: its row, and the age from which it is "oui".
struct AgeItem
{
    int page;
    int row;
    int minimumAge;
};

QList<AgeItem> ageItems()
{
    QList<AgeItem> items;
    for (int page = 0; page < MainWindow::kPageCount; ++page) {
        const ScoreDefinition &def = *sheetDefinitions()[std::size_t(page)];
        for (int row = 0; row < int(def.items.size()); ++row)
            if (def.items[std::size_t(row)].minimumAge > 0)
                items.append({page, row, def.items[std::size_t(row)].minimumAge});
    }
    return items;
}

void settle()
{
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents();
}

using TestSupport::pressKey;

void clickOn(QWidget *widget)
{
    QWidget *top = widget->window();
    // A click brings its window to the front, as the window manager does after a box closed.
    if (!top->isActiveWindow()) {
        top->activateWindow();
        if (!QTest::qWaitForWindowActive(top))
            qWarning("%s did not become active", qPrintable(top->objectName()));
    }
    const QPoint pos = widget->mapTo(top, widget->rect().center());
    QCursor::setPos(top->mapToGlobal(pos));
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, pos);
}

// Closes every message box with its first button and remembers its icon and text.
class BoxCloser : public QObject
{
public:
    QList<QPair<QMessageBox::Icon, QString>> seen;

    BoxCloser()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            seen.append({box->icon(), box->text()});
            box->buttons().first()->click();
        });
        m_timer.start(0);
    }

private:
    QTimer m_timer;
};

// A date of birth `years` before the examination date whose birthday falls `days` from it (-1 the day
// before, 0 on the day, 1 the day after). Where that day is 29 February of a year without it, the
// nearest day on the same side is taken.
QString birthDate(int years, int days)
{
    const QDate near = mainWindow->examinationDate().addDays(days);
    QDate birth(near.year() - years, near.month(), near.day());
    if (!birth.isValid())
        birth = days > 0 ? QDate(near.year() - years, 3, 1) : QDate(near.year() - years, 2, 28);
    return birth.toString(QStringLiteral("ddMMyyyy"));
}

QString answerLetters()
{
    QString letters;
    for (const AgeItem &item : ageItems()) {
        const Answer a = mainWindow->sheet(item.page)->answer(item.row);
        letters += a == Answer::Yes ? u'o' : a == Answer::No ? u'n' : u'-';
    }
    return letters;
}

QString noteLetters()
{
    QString letters;
    for (const AgeItem &item : ageItems())
        letters += mainWindow->sheet(item.page)->itemNote(item.row).isEmpty() ? u'.' : u'x';
    return letters;
}

} // namespace

class TestAgeItems : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startUp();
    void followDate_data();
    void followDate();
    void noteShownAsTooltip();
    void refusedDate_data();
    void refusedDate();

private:
    void step(const QString &step);
    BoxCloser *m_boxes = nullptr;
    QString m_typed; // the date of birth as typed, before the field was left
};

void TestAgeItems::initTestCase()
{
    TestSupport::quietenPlatform();
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // HAS-BLED, HEMORR2HAGES, Shireman, Ducrocq, Beyth, ORBIT, ATRIA: the order of the letters below.
    QList<int> thresholds;
    for (const AgeItem &item : ageItems())
        thresholds << item.minimumAge;
    QCOMPARE(thresholds, (QList<int>{66, 76, 70, 66, 65, 75, 75}));
}

void TestAgeItems::init()
{
    createWindows();
    mainWindow->show();
    mainWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mainWindow));
    settle();
    m_boxes = new BoxCloser;
}

void TestAgeItems::cleanup()
{
    delete m_boxes;
    m_boxes = nullptr;
    TestSupport::tearDownWindows();
}

// The sample patient, born 18/05/1965, starts with the sheets' own answers: nothing is answered
// from the date until the user enters one, and only HAS-BLED has been evaluated.
void TestAgeItems::startUp()
{
    QCOMPARE(mainWindow->birthDateEdit()->maskedText(), QStringLiteral("18/05/1965"));
    QCOMPARE(answerLetters(), QStringLiteral("nnnnnnn"));
    QCOMPARE(noteLetters(), QStringLiteral("......."));
    for (int page = 1; page < MainWindow::kPageCount; ++page)
        QCOMPARE(mainWindow->sheet(page)->evaluationCount(), 0);
    QCOMPARE(mainWindow->chartSeries()->point(0).value, 2.0);
    QCOMPARE(m_boxes->seen.size(), 0);
}

// One step of a case:
//   "N:D"       type the date of birth N years back whose birthday is D days from the examination
//               (D = -1, 0, 1), then Tab out of the field
//   "N:D:enter" the same, confirmed with Enter; "N:D:click" left by a click on the surname
//   "year:N"    type the year N years back, day and month left empty, then Tab
//   "text:T"    type the characters T into the emptied field, then Tab
//   "again"     click into the date field and Tab out of it without a change
//   "hand:P:A"  show page P ("Suivant"/"Précédent") and click its age item's answer A ("oui", "non")
//   "page:P"    show page P
//   "nouveau"   click "Nouveau"
void TestAgeItems::step(const QString &step)
{
    const QStringList parts = step.split(u':');
    const QString verb = parts.first();
    auto showPage = [](int page) {
        while (mainWindow->pageIndex() < page)
            clickOn(mainWindow->commandPicture(Command::Next));
        while (mainWindow->pageIndex() > page)
            clickOn(mainWindow->commandPicture(Command::Previous));
    };
    auto typeDate = [this](const QString &keys, const QString &leave) {
        MaskedDateEdit *field = mainWindow->birthDateEdit();
        clickOn(field);
        pressKey(Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier);
        pressKey(Qt::Key_Delete, QStringLiteral("\x7f"));
        for (const QChar c : keys)
            pressKey(c == u'/' ? int(Qt::Key_Slash) : Qt::Key_0 + (c.unicode() - u'0'), QString(c));
        m_typed = field->maskedText();
        if (leave == QLatin1String("enter"))
            pressKey(Qt::Key_Return, QStringLiteral("\r"));
        else if (leave == QLatin1String("click"))
            clickOn(mainWindow->surnameEdit());
        else
            pressKey(Qt::Key_Tab, QStringLiteral("\t"));
        settle();
    };
    if (verb == QLatin1String("year")) {
        typeDate(QStringLiteral("//%1").arg(mainWindow->examinationDate().year() - parts.at(1).toInt()), {});
    } else if (verb == QLatin1String("text")) {
        typeDate(parts.at(1), {});
    } else if (verb == QLatin1String("again")) {
        clickOn(mainWindow->birthDateEdit());
        pressKey(Qt::Key_Tab, QStringLiteral("\t"));
        settle();
    } else if (verb == QLatin1String("hand")) {
        showPage(parts.at(1).toInt());
        ScoreSheet *sheet = mainWindow->currentSheet();
        for (const AgeItem &item : ageItems()) {
            if (item.page == mainWindow->pageIndex())
                clickOn(parts.at(2) == QLatin1String("oui") ? static_cast<QWidget *>(sheet->yesButton(item.row))
                                                             : sheet->noButton(item.row));
        }
    } else if (verb == QLatin1String("page")) {
        showPage(parts.at(1).toInt());
    } else if (verb == QLatin1String("nouveau")) {
        clickOn(mainWindow->commandPicture(Command::New));
    } else {
        typeDate(birthDate(parts.at(0).toInt(), parts.at(1).toInt()), parts.value(2));
    }
}

void TestAgeItems::followDate_data()
{
    QTest::addColumn<QStringList>("steps");
    // The age answers on HAS-BLED (66), HEMORR2HAGES (76), Shireman (70), Ducrocq (66), Beyth (65),
    // ORBIT (75) and ATRIA (75), "o" or "n"; the items carrying a note ("x"); how many warnings came up.
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<int>("warnings");

    const QString none = QStringLiteral(".......");
    // At each threshold: the birthday the day before, on the day, the day after.
    QTest::newRow("65, birthday yesterday") << QStringList{"65:-1"} << "nnnnonn" << none << 0;
    QTest::newRow("65, birthday today") << QStringList{"65:0"} << "nnnnonn" << none << 0;
    QTest::newRow("65, birthday tomorrow") << QStringList{"65:1"} << "nnnnnnn" << none << 0;
    QTest::newRow("66, birthday yesterday") << QStringList{"66:-1"} << "onnoonn" << none << 0;
    QTest::newRow("66, birthday today") << QStringList{"66:0"} << "onnoonn" << none << 0;
    QTest::newRow("66, birthday tomorrow") << QStringList{"66:1"} << "nnnnonn" << none << 0;
    QTest::newRow("70, birthday yesterday") << QStringList{"70:-1"} << "onooonn" << none << 0;
    QTest::newRow("70, birthday today") << QStringList{"70:0"} << "onooonn" << none << 0;
    QTest::newRow("70, birthday tomorrow") << QStringList{"70:1"} << "onnoonn" << none << 0;
    QTest::newRow("75, birthday yesterday") << QStringList{"75:-1"} << "onooooo" << none << 0;
    QTest::newRow("75, birthday today") << QStringList{"75:0"} << "onooooo" << none << 0;
    QTest::newRow("75, birthday tomorrow") << QStringList{"75:1"} << "onooonn" << none << 0;
    QTest::newRow("76, birthday yesterday") << QStringList{"76:-1"} << "ooooooo" << none << 0;
    QTest::newRow("76, birthday today") << QStringList{"76:0"} << "ooooooo" << none << 0;
    QTest::newRow("76, birthday tomorrow") << QStringList{"76:1"} << "onooooo" << none << 0;

    // However the field is left.
    QTest::newRow("confirmed with Enter") << QStringList{"76:0:enter"} << "ooooooo" << none << 0;
    QTest::newRow("left by a click") << QStringList{"76:0:click"} << "ooooooo" << none << 0;

    // From older to younger: answers go back to "non".
    QTest::newRow("older, then younger") << QStringList{"80:0", "40:0"} << "nnnnnnn" << none << 0;
    // On another page than HAS-BLED: the chart stays the page's own.
    QTest::newRow("typed on the Beyth page") << QStringList{"page:4", "80:0"} << "ooooooo" << none << 0;
    QTest::newRow("typed on the ATRIA page") << QStringList{"page:6", "80:0"} << "ooooooo" << none << 0;
    QTest::newRow("typed on the Shireman page") << QStringList{"page:2", "68:0"} << "onnoonn" << none << 0;

    // The year only: what the year decides is answered; the rest is left as it was, with a note.
    QTest::newRow("year only, 64 or 65") << QStringList{"year:65"} << "nnnnnnn" << "....x.." << 0;
    QTest::newRow("year only, 65 or 66") << QStringList{"year:66"} << "nnnnonn" << "x..x..." << 0;
    QTest::newRow("year only, 65 or 66, after an older date") << QStringList{"80:0", "year:66"} << "onnoonn"
                                                              << "x..x..." << 0;
    QTest::newRow("year only, 69 or 70") << QStringList{"year:70"} << "onnoonn" << "..x...." << 0;
    QTest::newRow("year only, 74 or 75") << QStringList{"year:75"} << "onooonn" << ".....xx" << 0;
    QTest::newRow("year only, 75 or 76") << QStringList{"year:76"} << "onooooo" << ".x....." << 0;
    QTest::newRow("year only, 79 or 80") << QStringList{"year:80"} << "ooooooo" << none << 0;
    QTest::newRow("year only, then the full date") << QStringList{"year:66", "66:0"} << "onnoonn" << none << 0;

    // Over 120: nothing answered, a warning, the date kept. (A day the calendar lacks and a birth
    // after the examination are refused on leaving the field: refusedDate below.)
    QTest::newRow("121 years") << QStringList{"80:0", "121:0"} << "ooooooo" << none << 1;
    QTest::newRow("120 years") << QStringList{"120:0"} << "ooooooo" << none << 0;
    QTest::newRow("refused, then corrected") << QStringList{"121:0", "70:0"} << "onooonn" << none << 1;

    // The user's own answer stands until the date changes.
    QTest::newRow("changed by hand") << QStringList{"80:0", "hand:0:non"} << "noooooo" << none << 0;
    QTest::newRow("changed by hand, date left unchanged")
        << QStringList{"80:0", "hand:0:non", "hand:4:non", "page:0", "again"} << "nooonoo" << none << 0;
    QTest::newRow("changed by hand, then another date")
        << QStringList{"80:0", "hand:0:non", "hand:3:non", "81:0"} << "ooooooo" << none << 0;
    QTest::newRow("changed by hand, then the same date typed again")
        << QStringList{"80:0", "hand:0:non", "page:0", "80:0"} << "noooooo" << none << 0;
    QTest::newRow("changed by hand on ORBIT") << QStringList{"80:0", "hand:5:non"} << "ooooono" << none << 0;
    QTest::newRow("year only, answered by hand") << QStringList{"year:66", "hand:0:oui"} << "onnnonn" << "x..x..." << 0;

    // "Nouveau" answers "non" on every sheet and empties the date; the next date answers.
    QTest::newRow("Nouveau") << QStringList{"80:0", "nouveau"} << "nnnnnnn" << none << 0;
    QTest::newRow("Nouveau, then a date") << QStringList{"80:0", "nouveau", "80:0"} << "ooooooo" << none << 0;
    QTest::newRow("Nouveau takes the notes") << QStringList{"year:66", "nouveau"} << "nnnnnnn" << none << 0;
}

void TestAgeItems::followDate()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, answers);
    QFETCH(QString, notes);
    QFETCH(int, warnings);
    if (mainWindow->examinationDate().month() == 12 && mainWindow->examinationDate().day() == 31
        && steps.join(u' ').contains(QLatin1String("year:")))
        QSKIP("on 31 December the year alone gives the age");

    TestSupport::InvariantMemory memory;
    QString violation = TestSupport::checkInvariants(memory);
    QVERIFY2(violation.isEmpty(), qPrintable(violation));
    for (const QString &s : std::as_const(steps)) {
        // An entered date touches only the sheets whose age answer it changes, once each.
        QList<int> evaluations;
        QString before = answerLetters();
        for (int page = 0; page < MainWindow::kPageCount; ++page)
            evaluations << mainWindow->sheet(page)->evaluationCount();
        const int page = mainWindow->pageIndex();
        const qsizetype boxes = m_boxes->seen.size();
        step(s);
        // A refused date stays as typed.
        if (m_boxes->seen.size() > boxes)
            QCOMPARE(mainWindow->birthDateEdit()->maskedText(), m_typed);
        violation = TestSupport::checkInvariants(memory);
        QVERIFY2(violation.isEmpty(), qPrintable(s + QStringLiteral(": ") + violation));
        if (!s.at(0).isDigit() && !s.startsWith(QLatin1String("year")) && !s.startsWith(QLatin1String("text")))
            continue;
        QCOMPARE(mainWindow->pageIndex(), page);
        const QString after = answerLetters();
        const QList<AgeItem> items = ageItems();
        for (int i = 0; i < items.size(); ++i) {
            const int changed = before.at(i) != after.at(i) ? 1 : 0;
            QVERIFY2(mainWindow->sheet(items.at(i).page)->evaluationCount() == evaluations.at(items.at(i).page) + changed,
                     qPrintable(QStringLiteral("%1: page %2 evaluated %3 times, its age answer %4")
                                    .arg(s)
                                    .arg(items.at(i).page)
                                    .arg(mainWindow->sheet(items.at(i).page)->evaluationCount()
                                         - evaluations.at(items.at(i).page))
                                    .arg(changed ? QStringLiteral("changed") : QStringLiteral("did not change"))));
        }
    }
    QCOMPARE(answerLetters(), answers);
    QCOMPARE(noteLetters(), notes);
    QCOMPARE(int(m_boxes->seen.size()), warnings);
    for (const auto &box : std::as_const(m_boxes->seen)) {
        QCOMPARE(box.first, QMessageBox::Warning);
        QVERIFY2(box.second.contains(QStringLiteral("corrigez la date de naissance")), qPrintable(box.second));
    }

    // Every sheet's points, total and chart follow its answers: shown one after the other.
    for (int page = 0; page < MainWindow::kPageCount; ++page) {
        const ScoreSheet &sheet = *mainWindow->sheet(page);
        const ScoreDefinition &def = sheet.definition();
        while (mainWindow->pageIndex() != page)
            clickOn(mainWindow->commandPicture(mainWindow->pageIndex() < page ? Command::Next : Command::Previous));
        for (const AgeItem &item : ageItems()) {
            if (item.page != page)
                continue;
            const RiskItem &ri = def.items[std::size_t(item.row)];
            const bool yes = sheet.answer(item.row) == Answer::Yes;
            QCOMPARE(sheet.pointField(ri.field), yes ? ri.points : 0);
        }
        QCOMPARE(mainWindow->chartSeries()->point(0).label, QString::fromUtf8(def.chartLabel));
        QCOMPARE(mainWindow->chartSeries()->point(0).value, sheet.total());
        violation = TestSupport::checkInvariants(memory);
        QVERIFY2(violation.isEmpty(), qPrintable(violation));
    }
}

// The note says why, on the item's label and answer box, and goes when the date decides.
void TestAgeItems::noteShownAsTooltip()
{
    if (mainWindow->examinationDate().month() == 12 && mainWindow->examinationDate().day() == 31)
        QSKIP("on 31 December the year alone gives the age");
    step(QStringLiteral("year:66"));
    ScoreSheet *sheet = mainWindow->sheet(0);
    int row = -1;
    for (const AgeItem &item : ageItems())
        if (item.page == 0)
            row = item.row;
    const QString note = sheet->itemNote(row);
    QVERIFY2(note.contains(QStringLiteral("ni le jour ni le mois")) && note.contains(QStringLiteral("65 ou 66 ans")),
             qPrintable(note));
    const QString label = QString::fromLatin1(sheet->layout().items[std::size_t(row)].label);
    const QString box = QString::fromLatin1(sheet->layout().items[std::size_t(row)].box);
    QVERIFY(sheet->findChild<QLabel *>(label)->toolTip().contains(note));
    QVERIFY(sheet->findChild<QWidget *>(box)->toolTip().contains(note));

    step(QStringLiteral("66:0"));
    QCOMPARE(sheet->itemNote(row), QString());
    QVERIFY(!sheet->findChild<QLabel *>(label)->toolTip().contains(QStringLiteral("65 ou 66")));
}

void TestAgeItems::refusedDate_data()
{
    QTest::addColumn<QString>("keys");    // typed into the emptied field
    QTest::addColumn<QString>("message"); // the error box

    const QString impossible = CurrentAssessment::kImpossibleBirthDate;
    const QString later = CurrentAssessment::kBirthAfterExamination;
    QTest::newRow("99/99/1950") << "99991950" << impossible;
    QTest::newRow("00/00/1950") << "00001950" << impossible;
    QTest::newRow("29/02/1950, not a leap year") << "29021950" << impossible;
    QTest::newRow("31/04/1950") << "31041950" << impossible;
    QTest::newRow("day 00") << "00051950" << impossible;
    QTest::newRow("month 13, no day") << "/131950" << impossible;
    QTest::newRow("day 32, no month") << "32//1950" << impossible;
    const QDate exam = QDate::currentDate();
    QTest::newRow("born the day after the examination")
        << exam.addDays(1).toString(QStringLiteral("ddMMyyyy")) << later;
    QTest::newRow("born next year, year only") << QStringLiteral("//%1").arg(exam.year() + 1) << later;
}

// A date of birth no patient can have is refused on leaving the field as an incomplete year is: the
// error box, the focus kept, no age item answered from it, and no print, PDF or copy while the field
// holds it. Escape gives back the date it had, with the answers that date gave.
void TestAgeItems::refusedDate()
{
    QFETCH(QString, keys);
    QFETCH(QString, message);
    step(QStringLiteral("80:0"));
    QCOMPARE(answerLetters(), QStringLiteral("ooooooo"));
    const QString accepted = mainWindow->birthDateEdit()->maskedText();
    const double chartTotal = mainWindow->chartSeries()->point(0).value;

    step(QStringLiteral("text:") + keys);
    MaskedDateEdit *field = mainWindow->birthDateEdit();
    QCOMPARE(m_boxes->seen.size(), 1);
    QCOMPARE(m_boxes->seen.first().first, QMessageBox::Critical);
    QCOMPARE(m_boxes->seen.first().second, message);
    QCOMPARE(QApplication::focusWidget(), field);
    QCOMPARE(field->maskedText(), m_typed);
    QCOMPARE(answerLetters(), QStringLiteral("ooooooo"));
    QCOMPARE(noteLetters(), QStringLiteral("......."));
    QCOMPARE(mainWindow->chartSeries()->point(0).value, chartTotal);

    // Nothing goes out: no page, no PDF, no summary on the clipboard; each command says why.
    QTemporaryDir dir;
    int printers = 0;
    TestSupport::printToPdf(dir.filePath(QStringLiteral("page.pdf")), &printers);
    int saveDialogs = 0;
    ExportDialogs::setSaveFileNameProvider([&saveDialogs](QWidget *, const QString &) {
        ++saveDialogs;
        return QString();
    });
    QGuiApplication::clipboard()->setText(QStringLiteral("avant"));
    mainWindow->action(Command::Print)->trigger();
    mainWindow->action(Command::SaveAsPdf)->trigger();
    mainWindow->action(Command::CopyResult)->trigger();
    settle();
    ExportDialogs::setSaveFileNameProvider({});
    ReportForm::setPrinterSource({});
    QCOMPARE(printers, 0);
    QCOMPARE(saveDialogs, 0);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("avant"));
    QCOMPARE(m_boxes->seen.size(), 4);
    for (const auto &box : std::as_const(m_boxes->seen))
        QCOMPARE(box.second, message);
    QCOMPARE(QApplication::focusWidget(), field);

    pressKey(Qt::Key_Escape, QStringLiteral("\x1b"));
    QCOMPARE(field->maskedText(), accepted);
    pressKey(Qt::Key_Tab, QStringLiteral("\t"));
    settle();
    QVERIFY(QApplication::focusWidget() != field);
    QCOMPARE(m_boxes->seen.size(), 4);
    QCOMPARE(answerLetters(), QStringLiteral("ooooooo"));
}

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestAgeItems test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ageitems.moc"
