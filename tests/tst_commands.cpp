#include "app/globalwindows.h"
#include "widgets/clickableimage.h"
#include "widgets/chartwidget.h"
#include "widgets/flatedit.h"
#include "widgets/maskeddateedit.h"
#include "ui/main/riskchart.h"
#include "ui/main/scoresheet.h"
#include "ui/main/mainwindow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>

using namespace Quilbran;

// The commands of the main window: "Nouveau", "Précédent", "Suivant", the quit question and the
// window's context menu, on a real main window.

namespace {

const QString kQuitText = QStringLiteral("Voulez-vous vraiment quitter le programme ?           ");
const QColor kLow(0, 145, 0);


// What a modal message box showed while it was open.
struct BoxSeen
{
    int count = 0;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
    QString escapeButton;
    Qt::WindowModality modality = Qt::NonModal;
    QPoint centreOffset; // box centre minus screen centre
};

// Answers the next modal message box from inside its own event loop: records what it shows, runs
// `during` while it is still open, then gives the answer.
class BoxAnswerer : public QObject
{
public:
    enum How { ClickOui, ClickNon, PressEnter, PressEscape, CloseBox };

    explicit BoxAnswerer(How how, std::function<void()> during = {})
        : m_how(how)
        , m_during(std::move(during))
    {
        connect(&m_timer, &QTimer::timeout, this, &BoxAnswerer::poll);
        m_timer.start(0);
    }

    BoxSeen seen;

private:
    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        m_timer.stop();
        ++seen.count;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton *b : box->buttons())
            seen.buttons << b->text();
        seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        seen.escapeButton = box->escapeButton() ? box->escapeButton()->text() : QString();
        seen.modality = box->windowModality();
        if (QScreen *screen = box->screen())
            seen.centreOffset = box->frameGeometry().center() - screen->availableGeometry().center();
        if (m_during)
            m_during();
        switch (m_how) {
        case ClickOui:
        case ClickNon:
            for (QAbstractButton *b : box->buttons()) {
                if (b->text() == (m_how == ClickOui ? QLatin1String("&Oui") : QLatin1String("&Non")))
                    QTest::mouseClick(b, Qt::LeftButton);
            }
            break;
        case PressEnter:
            QTest::keyClick(box, Qt::Key_Return);
            break;
        case PressEscape:
            QTest::keyClick(box, Qt::Key_Escape);
            break;
        case CloseBox:
            box->close();
            break;
        }
    }

    How m_how;
    std::function<void()> m_during;
    QTimer m_timer;
};

// True when nobody has told the application to end: a local loop then runs until it is left.
bool quitNotRequested()
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&loop] { loop.exit(7); });
    return loop.exec() == 7;
}

// The program's quit path in a process of its own: the quit question answered "Oui" (by a click or
// by Enter) must end the running event loop, after the handler has returned.
int runQuitChild(const QString &how)
{
    MainWindow form;
    form.show();
    bool handlerReturned = false;
    BoxAnswerer answerer(how == QLatin1String("enter") ? BoxAnswerer::PressEnter : BoxAnswerer::ClickOui);
    QTimer::singleShot(0, &form, [&] {
        form.action(Command::Quit)->trigger();
        handlerReturned = true;
    });
    const int result = QApplication::exec();
    std::printf("exec=%d handlerReturned=%d boxes=%d\n", result, int(handlerReturned), answerer.seen.count);
    return 0;
}

} // namespace

class TestCommands : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void navigationEnds_data();
    void navigationEnds();
    void walkOverSheets();
    void answersPersistAcrossPages();
    void focusFollowsPage();
    void doubleClickRunsOnce();

    void newAssessment_data();
    void newAssessment();
    void newAssessmentAllNo();
    void newAssessmentIdentity();
    void newAssessmentWhileTypingBirthDate();

    void quitQuestion();
    void quitDeclined_data();
    void quitDeclined();
    void quitAccepted_data();
    void quitAccepted();

    void contextMenu_data();
    void contextMenu();
    void contextMenuKey();
    void shiftF10_data();
    void shiftF10();
    void editMenuIsFrench();

    void stress();
    void commandsWhileQuitQuestionOpen();

private:
    QWidget *child(const char *name) const;
    QString answers(int page) const;
    QString snapshot() const;
    void verifyBars(const QString &label, double total, const QColor &colour, double risk) const;
    void verifySheetBars(int page) const;
    void verifyConsistent() const;

    MainWindow *m_form = nullptr;
};

void TestCommands::init()
{
    m_form = new MainWindow;
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form));
}

void TestCommands::cleanup()
{
    delete m_form;
    m_form = nullptr;
}

QWidget *TestCommands::child(const char *name) const
{
    auto *w = m_form->findChild<QWidget *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

QString TestCommands::answers(int page) const
{
    QString text;
    const ScoreSheet *sheet = m_form->sheet(page);
    for (int row = 0; row < sheet->rowCount(); ++row) {
        const Answer a = sheet->answer(row);
        text += a == Answer::Yes ? QLatin1Char('o') : a == Answer::No ? QLatin1Char('n') : QLatin1Char('-');
    }
    return text;
}

// Everything a command could change, as one readable line.
QString TestCommands::snapshot() const
{
    QStringList parts;
    parts << QStringLiteral("page %1").arg(m_form->pageIndex());
    for (int page = 0; page < MainWindow::kPageCount; ++page) {
        const ScoreSheet *sheet = m_form->sheet(page);
        QStringList fields;
        for (int f = 1; f <= sheet->pointFieldCount(); ++f)
            fields << QString::number(sheet->pointField(f));
        parts << QStringLiteral("%1 [%2] sum %3 evaluated %4")
                     .arg(answers(page), fields.join(u','))
                     .arg(sheet->sum())
                     .arg(sheet->evaluationCount());
    }
    for (const ChartPoint &p : m_form->chartSeries()->points())
        parts << QStringLiteral("%1=%2 %3").arg(p.label).arg(p.value, 0, 'g', 17).arg(p.color.name());
    parts << m_form->surnameEdit()->text() << m_form->firstNameEdit()->text() << m_form->birthDateEdit()->maskedText()
          << m_form->examinationDateEdit()->maskedText();
    return parts.join(QStringLiteral(" | "));
}

void TestCommands::verifyBars(const QString &label, double total, const QColor &colour, double risk) const
{
    const BarSeries &series = *m_form->chartSeries();
    QCOMPARE(series.count(), 2);
    QCOMPARE(series.point(0).label, label);
    QCOMPARE(series.point(0).value, total);
    QCOMPARE(series.point(0).color, colour);
    QCOMPARE(series.point(1).label, QStringLiteral("RISQUE"));
    QCOMPARE(series.point(1).value, risk);
    QCOMPARE(series.point(1).color, colour);
}

// The chart shows `page` as its own evaluation draws it for the answers it holds now.
void TestCommands::verifySheetBars(int page) const
{
    const ScoreSheet *sheet = m_form->sheet(page);
    const ScoreDefinition &def = sheet->definition();
    const BandRow &row = bandFor(def.bands, sheet->sum());
    verifyBars(QString::fromUtf8(def.chartLabel), sheet->total(), toQColor(bandColor(row.band)), row.risk);
}

// Every sheet evaluated so far has point fields and a total that agree with its answers, the Beyth
// links hold, and the chart shows the sheet in view.
void TestCommands::verifyConsistent() const
{
    for (int page = 0; page < MainWindow::kPageCount; ++page) {
        const ScoreSheet *sheet = m_form->sheet(page);
        if (sheet->evaluationCount() == 0)
            continue; // not shown yet: its fields are still those of creation
        const ScoreDefinition &def = sheet->definition();
        std::int32_t sum = 0;
        int linkedYes = 0;
        for (int row = 0; row < sheet->rowCount(); ++row) {
            const RiskItem &item = def.items[row];
            const std::int32_t expected = sheet->answer(row) == Answer::Yes ? item.points : 0;
            QCOMPARE(sheet->pointField(item.field), expected);
            sum += expected;
            linkedYes += item.linked && sheet->answer(row) == Answer::Yes;
        }
        QCOMPARE(sheet->sum(), sum);
        QVERIFY(linkedYes <= 1);
    }
    verifySheetBars(m_form->pageIndex());
}

void TestCommands::navigationEnds_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("next");
    QTest::newRow("Précédent on HAS-BLED") << 0 << false;
    QTest::newRow("Suivant on ATRIA, the last sheet") << MainWindow::kPageCount - 1 << true;
}

// A request past either end leaves the page, says nothing, and still redraws the chart from the
// sheet's answers.
void TestCommands::navigationEnds()
{
    QFETCH(int, page);
    QFETCH(bool, next);
    m_form->notebook()->setCurrentIndex(page);
    m_form->evaluatePage(page);
    // Change an answer without its click, so only a fresh evaluation can bring the sheet up to date.
    ScoreSheet *sheet = m_form->sheet(page);
    QRadioButton *other = sheet->yesButton(0)->isChecked() ? sheet->noButton(0) : sheet->yesButton(0);
    {
        const QSignalBlocker blocker(other);
        other->setChecked(true);
    }
    m_form->evaluatePage(3); // the chart now shows another sheet
    const int count = m_form->sheet(page)->evaluationCount();

    QTest::mouseClick(m_form->commandPicture(next ? Command::Next : Command::Previous), Qt::LeftButton);
    QCOMPARE(m_form->pageIndex(), page);
    QCOMPARE(m_form->sheet(page)->evaluationCount(), count + 1);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    verifyConsistent();
}

// "Suivant" shows each sheet in turn with its own chart; once more stays on the last. Back again the
// same way.
void TestCommands::walkOverSheets()
{
    const struct
    {
        const char *label;
        double total;
        QColor colour;
        double risk;
    } firstVisit[] = {
        {"HAS BLED", 2, QColor(255, 132, 9), 1.88},   {"HEMORR2HAGES", 2, QColor(255, 132, 9), 5.3},
        {"SHIREMAN", 1.29, QColor(255, 132, 9), 2},   {"DUCROCQ", 4, kLow, 0.46},
        {"BEYTH", 2, QColor(255, 132, 9), 8},         {"ORBIT", 0, kLow, 2.4},
        {"ATRIA", 0, kLow, 0.76},
    };
    constexpr int last = MainWindow::kPageCount - 1;
    static_assert(std::size(firstVisit) == MainWindow::kPageCount);
    QCOMPARE(m_form->pageIndex(), 0);
    verifyBars(QString::fromLatin1(firstVisit[0].label), firstVisit[0].total, firstVisit[0].colour,
               firstVisit[0].risk);
    for (int step = 1; step <= last + 1; ++step) {
        QTest::mouseClick(m_form->commandPicture(Command::Next), Qt::LeftButton);
        const int page = qMin(step, last);
        QCOMPARE(m_form->pageIndex(), page);
        QCOMPARE(m_form->notebook()->currentWidget(), m_form->sheet(page));
        const auto &v = firstVisit[page];
        verifyBars(QString::fromLatin1(v.label), v.total, v.colour, v.risk);
    }
    for (int step = 1; step <= last + 1; ++step) {
        QTest::mouseClick(m_form->commandPicture(Command::Previous), Qt::LeftButton);
        const int page = qMax(last - step, 0);
        QCOMPARE(m_form->pageIndex(), page);
        const auto &v = firstVisit[page];
        verifyBars(QString::fromLatin1(v.label), v.total, v.colour, v.risk);
    }
    // Each sheet was evaluated once per visit; HAS-BLED also by the show event.
    QCOMPARE(m_form->sheet(0)->evaluationCount(), 3);
    for (int page = 1; page <= last; ++page)
        QCOMPARE(m_form->sheet(page)->evaluationCount(), 2);
}

void TestCommands::answersPersistAcrossPages()
{
    m_form->action(Command::Next)->trigger();
    constexpr int kOver75 = 3; // HEMORR2HAGES "Age supérieur à 75 ans"
    QTest::mouseClick(m_form->sheet(1)->yesButton(kOver75), Qt::LeftButton, Qt::NoModifier, QPoint(12, 8));
    QCOMPARE(m_form->sheet(1)->sum(), 3);
    QCOMPARE(m_form->model()->answer(1, kOver75), Answer::Yes);
    QCOMPARE(m_form->model()->origin(1, kOver75), AnswerOrigin::Click);
    m_form->action(Command::Previous)->trigger();
    verifySheetBars(0);
    m_form->action(Command::Next)->trigger();
    QCOMPARE(answers(1), QStringLiteral("nononnno-nn"));
    verifyBars(QStringLiteral("HEMORR2HAGES"), 3, QColor(168, 0, 0), 8.4);
}

// With the focus on the page being left, it moves to the first tab stop of the new page; elsewhere
// it stays where it is.
void TestCommands::focusFollowsPage()
{
    auto focusName = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
    m_form->findChild<QRadioButton *>(QStringLiteral("RadioButton7"))->setFocus(Qt::MouseFocusReason);
    // The checked button of each sheet's top row: Tab goes from the top down.
    const char *const firstStops[] = {"RadioButton7",  "FlatRadioButton8", "RadioButton82", "RadioButton30",
                                      "RadioButton54", "RadioButton84",    "RadioButton94"};
    static_assert(std::size(firstStops) == MainWindow::kPageCount);
    for (int page = 1; page < MainWindow::kPageCount; ++page) {
        QTest::mouseClick(m_form->commandPicture(Command::Next), Qt::LeftButton);
        QCOMPARE(focusName(), QString::fromLatin1(firstStops[page]));
    }
    QTest::mouseClick(m_form->commandPicture(Command::Next), Qt::LeftButton); // no page change: focus untouched
    QCOMPARE(focusName(), QStringLiteral("RadioButton94"));
    QTest::mouseClick(m_form->commandPicture(Command::Previous), Qt::LeftButton);
    QCOMPARE(focusName(), QStringLiteral("RadioButton84"));

    m_form->firstNameEdit()->setFocus(Qt::MouseFocusReason);
    for (int page = MainWindow::kPageCount - 3; page >= 2; --page) {
        QTest::mouseClick(m_form->commandPicture(Command::Previous), Qt::LeftButton);
        QCOMPARE(m_form->pageIndex(), page);
        QCOMPARE(focusName(), QStringLiteral("EditPRENOM"));
    }

    // Not the control that last had the focus on the new page: the first one in tab order.
    QTest::mouseClick(m_form->commandPicture(Command::Previous), Qt::LeftButton);
    m_form->findChild<QRadioButton *>(QStringLiteral("RadioButton3"))->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(m_form->commandPicture(Command::Previous), Qt::LeftButton);
    QCOMPARE(focusName(), QStringLiteral("RadioButton7"));
    QTest::mouseClick(m_form->commandPicture(Command::Next), Qt::LeftButton);
    QCOMPARE(focusName(), QStringLiteral("FlatRadioButton8"));
}

// A double-click on a command picture is one command: "Suivant" moves one page, not two.
void TestCommands::doubleClickRunsOnce()
{
    QWidget *next = m_form->commandPicture(Command::Next);
    // What the window system delivers for a double-click.
    const QPointF at(next->rect().center());
    const QPointF global(next->mapToGlobal(at));
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(next, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    QCOMPARE(m_form->pageIndex(), 1);
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(m_form->pageIndex(), 2);
}

void TestCommands::newAssessment_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("evaluations");
    QTest::addColumn<QString>("label");
    QTest::addColumn<double>("risk");
    QTest::newRow("HAS-BLED at start") << 0 << "" << 2 << "HAS BLED" << 1.13;
    QTest::newRow("HAS-BLED every item oui") << 0 << "ooooooooo" << 9 << "HAS BLED" << 1.13;
    // "Facteurs génétiques" is left unanswered.
    QTest::newRow("HEMORR2HAGES at start, one unanswered") << 1 << "" << 2 << "HEMORR2HAGES" << 1.9;
    QTest::newRow("HEMORR2HAGES every item oui") << 1 << "ooooooooooo" << 11 << "HEMORR2HAGES" << 1.9;
    QTest::newRow("Shireman at start") << 2 << "" << 2 << "SHIREMAN" << 0.9;
    QTest::newRow("Shireman every item oui") << 2 << "oooooooo" << 8 << "SHIREMAN" << 0.9;
    QTest::newRow("Ducrocq at start") << 3 << "" << 3 << "DUCROCQ" << 0.46;
    QTest::newRow("Ducrocq every item oui") << 3 << "oooooooooo" << 10 << "DUCROCQ" << 0.46;
    QTest::newRow("Beyth at start") << 4 << "" << 2 << "BEYTH" << 3.0;
    QTest::newRow("Beyth, diabetes the linked oui") << 4 << "ooonnno" << 4 << "BEYTH" << 3.0;
    QTest::newRow("ORBIT at start") << 5 << "" << 0 << "ORBIT" << 2.4;
    QTest::newRow("ORBIT every item oui") << 5 << "ooooo" << 5 << "ORBIT" << 2.4;
    QTest::newRow("ATRIA at start") << 6 << "" << 0 << "ATRIA" << 0.76;
    QTest::newRow("ATRIA every item oui") << 6 << "ooooo" << 5 << "ATRIA" << 0.76;
}

// "Nouveau" answers "non" everywhere on the sheet in view: one nested evaluation per item that was
// not "non" (an unanswered item stays so), then the zero-total bars. The other sheets are answered
// "non" as well: nothing of the patient before stays on any of them.
void TestCommands::newAssessment()
{
    QFETCH(int, page);
    QFETCH(QString, setup);
    QFETCH(int, evaluations);
    QFETCH(QString, label);
    QFETCH(double, risk);
    for (int p = 1; p <= page; ++p)
        m_form->action(Command::Next)->trigger();
    ScoreSheet *sheet = m_form->sheet(page);
    for (int row = 0; row < setup.size(); ++row)
        (setup.at(row) == QLatin1Char('o') ? sheet->yesButton(row) : sheet->noButton(row))->setChecked(true);
    QCOMPARE(answers(page).count(QLatin1Char('o')), evaluations);

    // Answers of the patient before on the other sheets too: none of them may survive.
    m_form->sheet((page + 1) % MainWindow::kPageCount)->noButton(0)->setChecked(true);
    m_form->sheet((page + 1) % MainWindow::kPageCount)->yesButton(1)->setChecked(true);
    QStringList others;
    for (int p = 0; p < MainWindow::kPageCount; ++p)
        others << answers(p);
    const QString examen = m_form->examinationDateEdit()->maskedText();
    const int count = sheet->evaluationCount();

    QTest::mouseClick(m_form->commandPicture(Command::New), Qt::LeftButton);

    QCOMPARE(sheet->evaluationCount() - count, evaluations);
    QString reset = others.at(page);
    for (QChar &c : reset) {
        if (c != QLatin1Char('-'))
            c = QLatin1Char('n');
    }
    QCOMPARE(answers(page), reset);
    for (int f = 1; f <= sheet->pointFieldCount(); ++f)
        QCOMPARE(sheet->pointField(f), 0);
    QCOMPARE(sheet->sum(), 0);
    QCOMPARE(sheet->total(), 0.0);
    verifyBars(label, 0, kLow, risk);
    QCOMPARE(m_form->pageIndex(), page);
    QCOMPARE(m_form->examinationDateEdit()->maskedText(), examen);
    // Every other sheet "non" throughout, but for an item nobody had answered, which stays so.
    for (int p = 0; p < MainWindow::kPageCount; ++p) {
        if (p == page)
            continue;
        QString expected = others.at(p);
        for (QChar &c : expected) {
            if (c != QLatin1Char('-'))
                c = QLatin1Char('n');
        }
        QCOMPARE(answers(p), expected);
        QCOMPARE(m_form->sheet(p)->sum(), 0);
    }
    QCOMPARE(QApplication::focusWidget(), m_form->surnameEdit());
    verifyConsistent();
}

// On a sheet already all "non" nothing is evaluated, yet the chart is rewritten with the zero bars.
void TestCommands::newAssessmentAllNo()
{
    m_form->action(Command::Next)->trigger();
    m_form->action(Command::Next)->trigger();
    m_form->action(Command::New)->trigger();
    const int count = m_form->sheet(2)->evaluationCount();
    m_form->evaluatePage(0); // the chart shows HAS-BLED meanwhile
    QSignalSpy redraws(m_form->chartSeries(), &BarSeries::changed);

    QTest::mouseClick(m_form->commandPicture(Command::New), Qt::LeftButton);
    QCOMPARE(m_form->sheet(2)->evaluationCount(), count);
    QVERIFY(redraws.count() > 0);
    verifyBars(QStringLiteral("SHIREMAN"), 0, kLow, 0.9);
}

void TestCommands::newAssessmentIdentity()
{
    const QString examen = m_form->examinationDateEdit()->maskedText();
    QCOMPARE(m_form->surnameEdit()->text(), QStringLiteral("HEMORRAGIE"));
    QTest::mouseClick(m_form->commandPicture(Command::New), Qt::LeftButton);
    QCOMPARE(m_form->surnameEdit()->text(), QString());
    QCOMPARE(m_form->firstNameEdit()->text(), QString());
    QCOMPARE(m_form->birthDateEdit()->maskedText(), QStringLiteral("  /  /    "));
    QCOMPARE(m_form->examinationDateEdit()->maskedText(), examen);
    QCOMPARE(QApplication::focusWidget(), m_form->surnameEdit());
    // A second time changes nothing more.
    const QString before = snapshot();
    QTest::mouseClick(m_form->commandPicture(Command::New), Qt::LeftButton);
    QCOMPARE(snapshot(), before);
}

// A date of birth half typed when "Nouveau" is clicked is emptied by the command itself: leaving the
// field for the surname is no user change to check, so no error box comes up.
void TestCommands::newAssessmentWhileTypingBirthDate()
{
    m_form->birthDateEdit()->setFocus(Qt::MouseFocusReason);
    m_form->birthDateEdit()->setCursorPosition(6);
    QTest::keyClick(m_form->birthDateEdit(), Qt::Key_Delete);
    QCOMPARE(m_form->birthDateEdit()->maskedText(), QStringLiteral("18/05/ 965"));
    BoxAnswerer answerer(BoxAnswerer::PressEscape);
    QTest::mouseClick(m_form->commandPicture(Command::New), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(answerer.seen.count, 0);
    QCOMPARE(QApplication::focusWidget(), m_form->surnameEdit());
    QCOMPARE(m_form->birthDateEdit()->maskedText(), QStringLiteral("  /  /    "));
}

void TestCommands::quitQuestion()
{
    BoxAnswerer answerer(BoxAnswerer::ClickNon);
    QTest::mouseClick(m_form->commandPicture(Command::Quit), Qt::LeftButton);
    QCOMPARE(answerer.seen.count, 1);
    QCOMPARE(answerer.seen.title, QStringLiteral("Confirmation"));
    QCOMPARE(answerer.seen.text, kQuitText);
    QVERIFY(answerer.seen.text.endsWith(QStringLiteral("?           ")));
    QCOMPARE(answerer.seen.icon, QMessageBox::Question);
    QCOMPARE(answerer.seen.buttons, QStringList({QStringLiteral("&Oui"), QStringLiteral("&Non")}));
    QCOMPARE(answerer.seen.defaultButton, QStringLiteral("&Oui"));
    QCOMPARE(answerer.seen.escapeButton, QStringLiteral("&Non"));
    QCOMPARE(answerer.seen.modality, Qt::ApplicationModal);
    QVERIFY2(qAbs(answerer.seen.centreOffset.x()) <= 1 && qAbs(answerer.seen.centreOffset.y()) <= 1,
             qPrintable(QStringLiteral("off centre by %1, %2")
                            .arg(answerer.seen.centreOffset.x())
                            .arg(answerer.seen.centreOffset.y())));
}

void TestCommands::quitDeclined_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("Non") << int(BoxAnswerer::ClickNon);
    QTest::newRow("Escape") << int(BoxAnswerer::PressEscape);
    QTest::newRow("box closed") << int(BoxAnswerer::CloseBox);
}

void TestCommands::quitDeclined()
{
    QFETCH(int, how);
    m_form->action(Command::Next)->trigger();
    const QString before = snapshot();
    BoxAnswerer answerer{BoxAnswerer::How(how)};
    m_form->action(Command::Quit)->trigger();
    QCOMPARE(answerer.seen.count, 1);
    QCOMPARE(snapshot(), before);
    QVERIFY(m_form->isVisible());
    QVERIFY(quitNotRequested());
}

void TestCommands::quitAccepted_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Oui clicked") << "click";
    QTest::newRow("Enter, the default button") << "enter";
}

// "Oui" ends the event loop once the handler has returned. Run in a child process, so the test's own
// event loop is left alone.
void TestCommands::quitAccepted()
{
    QFETCH(QString, how);
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--quit-child"), how});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).trimmed(),
             QStringLiteral("exec=0 handlerReturned=1 boxes=1"));
}

void TestCommands::contextMenu_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QPoint>("offset"); // from the control's top-left corner; (-1,-1) for its centre
    QTest::addColumn<bool>("asks");
    QTest::newRow("window background") << "programform" << QPoint(5, 5) << true;
    QTest::newRow("sheet item label") << "Label65" << QPoint(-1, -1) << true;
    QTest::newRow("sheet radio button") << "RadioButton8" << QPoint(-1, -1) << true;
    QTest::newRow("sheet background") << "Image12" << QPoint(150, 250) << true;
    QTest::newRow("chart") << "Chart1" << QPoint(-1, -1) << true;
    QTest::newRow("command picture") << "Image9" << QPoint(-1, -1) << true;
    QTest::newRow("command caption") << "Label36" << QPoint(-1, -1) << true;
    QTest::newRow("banner band") << "GradPan1" << QPoint(30, 30) << true;
    QTest::newRow("credit line") << "Label38" << QPoint(-1, -1) << true;
    QTest::newRow("Date de l' examen") << "Panel1" << QPoint(-1, -1) << true;
    QTest::newRow("surname field") << "EditNOM" << QPoint(-1, -1) << false;
    QTest::newRow("first-name field") << "EditPRENOM" << QPoint(-1, -1) << false;
    QTest::newRow("birth-date field") << "EditNAISSANCE" << QPoint(-1, -1) << false;
    QTest::newRow("examination-date field") << "EditEXAMEN" << QPoint(-1, -1) << false;
}

// A real right-click, through the window system: everywhere on the window it asks the quit question,
// except on the four identification fields, which show the edit menu.
void TestCommands::contextMenu()
{
    QFETCH(QString, control);
    QFETCH(QPoint, offset);
    QFETCH(bool, asks);
    QWidget *target = control == QLatin1String("programform") ? m_form : child(qPrintable(control));
    const QPoint local = offset == QPoint(-1, -1) ? target->rect().center() : offset;
    const QPoint inWindow = target->mapTo(m_form, local);
    // The point is on the control itself, not on something drawn over it.
    QWidget *hit = m_form->childAt(inWindow);
    QVERIFY(target == m_form ? hit == nullptr : (hit == target || target->isAncestorOf(hit)));

    const QString before = snapshot();
    BoxAnswerer answerer(BoxAnswerer::ClickNon);
    QTest::mouseClick(m_form->windowHandle(), Qt::RightButton, Qt::NoModifier, inWindow);
    QCOMPARE(answerer.seen.count, asks ? 1 : 0);
    if (asks) {
        QCOMPARE(answerer.seen.text, kQuitText);
        QVERIFY(!QApplication::activePopupWidget());
    } else {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        menu->close();
    }
    QCOMPARE(snapshot().section(QStringLiteral(" | "), 0, 5), before.section(QStringLiteral(" | "), 0, 5));
}

// The context-menu key does the same for the control that has the focus.
void TestCommands::contextMenuKey()
{
    const struct
    {
        QWidget *focus;
        bool asks;
    } cases[] = {
        {m_form->sheet(0)->yesButton(0), true},
        {m_form->examinationCaption(), true},
        {m_form->surnameEdit(), false},
    };
    for (const auto &c : cases) {
        c.focus->setFocus(Qt::OtherFocusReason);
        BoxAnswerer answerer(BoxAnswerer::ClickNon);
        QContextMenuEvent event(QContextMenuEvent::Keyboard, c.focus->rect().center(),
                                c.focus->mapToGlobal(c.focus->rect().center()));
        QApplication::sendEvent(c.focus, &event);
        QCOMPARE(answerer.seen.count, c.asks ? 1 : 0);
        if (auto *menu = QApplication::activePopupWidget())
            menu->close();
    }
}

void TestCommands::shiftF10_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("editMenu");
    QTest::newRow("answer button") << "RadioButton7" << Qt::KeyboardModifiers(Qt::ShiftModifier) << 1 << false;
    QTest::newRow("Date de l' examen") << "Panel1" << Qt::KeyboardModifiers(Qt::ShiftModifier) << 1 << false;
    QTest::newRow("surname field") << "EditNOM" << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0 << true;
    QTest::newRow("birth-date field") << "EditNAISSANCE" << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0 << true;
    QTest::newRow("F10 alone") << "Panel1" << Qt::KeyboardModifiers() << 0 << false;
    QTest::newRow("Ctrl+Shift+F10") << "Panel1" << Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier) << 0
                                    << false;
}

// Shift+F10, the keyboard's other way to a context menu, does what the context-menu key does for the
// control that has the focus.
void TestCommands::shiftF10()
{
    QFETCH(QString, focus);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, questions);
    QFETCH(bool, editMenu);
    child(qPrintable(focus))->setFocus(Qt::OtherFocusReason);
    const QString before = snapshot();
    BoxAnswerer answerer(BoxAnswerer::PressEscape);
    QTest::keyClick(m_form->windowHandle(), Qt::Key_F10, modifiers);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QCOMPARE(answerer.seen.count, questions);
    if (questions)
        QCOMPARE(answerer.seen.text, kQuitText);
    QCOMPARE(menu != nullptr, editMenu);
    if (menu)
        menu->close();
    QCOMPARE(snapshot(), before);
}

// The program loads Qt's French texts at start-up, so the fields' edit menu reads in French.
void TestCommands::editMenuIsFrench()
{
    createWindows();
    QVERIFY(mainWindow);
    QMenu *menu = mainWindow->surnameEdit()->createStandardContextMenu();
    QStringList texts;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text().section(QLatin1Char('\t'), 0, 0);
    }
    delete menu;
    destroyWindows();
    QCOMPARE(texts, QStringList({"&Annuler", "&Rétablir", "Co&uper", "Cop&ier", "Co&ller", "Supprimer",
                                 "Tout sélectionner"}));
}

// A long run of clicks on the commands and the answers of the sheet in view, in a fixed random order,
// double-clicks included: after every step each sheet agrees with its answers.
void TestCommands::stress()
{
    QRandomGenerator random(20240615);
    const Command commands[] = {Command::New, Command::Previous, Command::Next};
    for (int step = 0; step < 600; ++step) {
        const quint32 choice = random.bounded(10);
        if (choice < 5) {
            ScoreSheet *sheet = m_form->currentSheet();
            const int row = int(random.bounded(quint32(sheet->rowCount())));
            QRadioButton *b = random.bounded(2) ? sheet->yesButton(row) : sheet->noButton(row);
            if (choice == 4)
                QTest::mouseDClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(12, 8));
            else
                QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(12, 8));
        } else if (choice < 8) {
            QTest::mouseClick(m_form->commandPicture(commands[random.bounded(3)]), Qt::LeftButton);
        } else if (choice == 8) {
            QTest::mouseDClick(m_form->commandPicture(commands[random.bounded(3)]), Qt::LeftButton);
        } else {
            BoxAnswerer answerer(BoxAnswerer::ClickNon);
            QTest::mouseClick(m_form->commandPicture(Command::Quit), Qt::LeftButton);
            QCOMPARE(answerer.seen.count, 1);
        }
        verifyConsistent();
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("after step %1: %2").arg(step).arg(snapshot())));
    }
    QVERIFY(quitNotRequested());
}

// Commands reaching the window while the quit question is open (and a second question on top of it)
// leave every sheet consistent, and "Non" still changes nothing else.
void TestCommands::commandsWhileQuitQuestionOpen()
{
    int inner = 0;
    BoxAnswerer outer(BoxAnswerer::ClickNon, [&] {
        m_form->action(Command::Next)->trigger();
        m_form->action(Command::Next)->trigger();
        m_form->action(Command::New)->trigger();
        m_form->action(Command::Previous)->trigger();
        BoxAnswerer second(BoxAnswerer::PressEscape, [&] { m_form->action(Command::Next)->trigger(); });
        m_form->action(Command::Quit)->trigger();
        inner = second.seen.count;
    });
    QTest::mouseClick(m_form->commandPicture(Command::Quit), Qt::LeftButton);
    QCOMPARE(outer.seen.count, 1);
    QCOMPARE(inner, 1);
    QCOMPARE(m_form->pageIndex(), 2);
    QCOMPARE(answers(2), QStringLiteral("nnnnnnnn"));
    verifyConsistent();
    QVERIFY(quitNotRequested());
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--quit-child"))
        return runQuitChild(arguments.at(2));
    TestCommands test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_commands.moc"
