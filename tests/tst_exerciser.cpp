#include "testsupport.h"

#include "app/globalwindows.h"
#include "widgets/application.h"
#include "widgets/chartwidget.h"
#include "widgets/clickableimage.h"
#include "widgets/exportdialogs.h"
#include "widgets/flatedit.h"
#include "widgets/linklabel.h"
#include "widgets/maskeddateedit.h"
#include "scores/evaluation.h"
#include "ui/main/scoresheet.h"
#include "ui/info/referencewindow.h"
#include "ui/info/aboutwindow.h"
#include "ui/main/mainwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>

#include <functional>
#include <optional>
#include <random>

using namespace Quilbran;

// Random input for the whole program: clicks, keys, typing, pasting and the wheel, sent through the
// windows as the platform sends them, into the main window and into whichever modal window or box
// is open; every box and modal window is answered within a few events. After every event the
// invariants of the program are checked (tests/testsupport.h), and every age item agrees with the
// date of birth last entered unless the user answered it since. A failing seed is replayed on fresh
// windows and cut down to a short list of events that still fails, which is printed.

namespace {

// How many events each seed sends: QUILBRAN_EXERCISER_EVENTS, or 20,000 (8,000 under
// AddressSanitizer, where every event costs three times as much).
// Failures are cut down only while the program has run less than this, so that a run with failing
// seeds still ends within CTest's limit of 300 s.
constexpr qint64 kShrinkUntilMs = 150 * 1000;

QElapsedTimer &programClock()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock;
}

int eventsPerSeed()
{
    bool ok = false;
    const int configured = qEnvironmentVariableIntValue("QUILBRAN_EXERCISER_EVENTS", &ok);
    if (ok && configured > 0)
        return configured;
#if defined(__SANITIZE_ADDRESS__)
    return 8000;
#else
    return 20000;
#endif
}

// Opened addresses (the e-mail and web links) end up here instead of in the desktop's programs.
class UrlSink : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

struct Event
{
    enum Kind { Click, DoubleClick, Key, Type, Paste, Wheel, Answer, BirthDate, MinimiseRestore };
    Kind kind = Click;
    Qt::MouseButton button = Qt::LeftButton;
    Qt::KeyboardModifiers modifiers;
    QPoint pos;     // in the window that receives it
    int key = 0;
    QString text;   // of a key, or typed, or pasted
    int field = 0;  // surnameEdit, firstNameEdit, birthDateEdit, examinationDateEdit
    int delta = 0;  // wheel
    int choice = 0; // how a box or window is answered; how a date of birth is left
    QString note;   // what it aimed at when it was made, for the printed list
};

const char *const kFieldNames[] = {"EditNOM", "EditPRENOM", "EditNAISSANCE", "EditEXAMEN"};

QString visible(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else if (c == u'"' || c == u'\\')
            out += QLatin1Char('\\') + c;
        else
            out += c;
    }
    return out.size() > 60 ? out.left(60) + QStringLiteral("…(%1 characters)").arg(text.size()) : out;
}

QString modifierText(Qt::KeyboardModifiers m)
{
    QString s;
    if (m & Qt::ControlModifier)
        s += QStringLiteral("Ctrl+");
    if (m & Qt::AltModifier)
        s += QStringLiteral("Alt+");
    if (m & Qt::ShiftModifier)
        s += QStringLiteral("Shift+");
    return s;
}

QString describe(const Event &e)
{
    const QString at = QStringLiteral("(%1,%2)").arg(e.pos.x()).arg(e.pos.y());
    const QString note = e.note.isEmpty() ? QString() : QStringLiteral(" [%1]").arg(e.note);
    auto button = [&e] {
        switch (e.button) {
        case Qt::RightButton: return QStringLiteral("right");
        case Qt::MiddleButton: return QStringLiteral("middle");
        default: return QStringLiteral("left");
        }
    };
    switch (e.kind) {
    case Event::Click:
        return QStringLiteral("%1%2 click at %3%4").arg(modifierText(e.modifiers), button(), at, note);
    case Event::DoubleClick:
        return QStringLiteral("%1%2 double click at %3%4").arg(modifierText(e.modifiers), button(), at, note);
    case Event::Key:
        return QStringLiteral("key %1%2%3")
            .arg(modifierText(e.modifiers), QKeySequence(e.key).toString(QKeySequence::PortableText), note);
    case Event::Type:
        return QStringLiteral("type \"%1\" into %2").arg(visible(e.text), QLatin1String(kFieldNames[e.field]));
    case Event::Paste:
        return QStringLiteral("paste \"%1\" into %2 (Ctrl+V)").arg(visible(e.text), QLatin1String(kFieldNames[e.field]));
    case Event::Wheel:
        return QStringLiteral("%1wheel %2 at %3%4").arg(modifierText(e.modifiers)).arg(e.delta).arg(at, note);
    case Event::Answer:
        return QStringLiteral("answer the open window, choice %1%2").arg(e.choice).arg(note);
    case Event::BirthDate: {
        static const char *const leave[] = {", then Tab", ", then Enter", ""};
        return QStringLiteral("type the date of birth \"%1\" over EditNAISSANCE's content%2")
            .arg(e.text, QLatin1String(leave[e.choice % 3]));
    }
    case Event::MinimiseRestore:
        return QStringLiteral("minimise the main window and restore it");
    }
    return QString();
}

// The word before the colon: which invariant failed.
QString invariantOf(const QString &message)
{
    return message.section(QLatin1Char(':'), 0, 0);
}

// The chart shows the sheet in view: its two bars are those the engine evaluates from the sheet's
// answers as they stand (an unanswered item keeping its point field), whatever evaluated last.
QString chartShowsSheetInView()
{
    const ScoreSheet &sheet = *mainWindow->currentSheet();
    const ScoreDefinition &def = sheet.definition();
    std::vector<std::int32_t> fields;
    for (int field = 1; field <= sheet.pointFieldCount(); ++field)
        fields.push_back(sheet.pointField(field));
    const std::vector<Answer> answers = sheet.answers();
    const Evaluation expected = evaluate(def, answers, fields);
    const BarSeries &series = *mainWindow->chartSeries();
    const QString label = QString::fromUtf8(def.chartLabel);
    if (series.count() == 2 && series.point(0).label == label && series.point(0).value == expected.total()
        && series.point(1).label == QLatin1String("RISQUE") && series.point(1).value == expected.band.risk)
        return QString();
    QStringList bars;
    for (const ChartPoint &pt : series.points())
        bars << QStringLiteral("%1=%2").arg(pt.label).arg(pt.value);
    return QStringLiteral("chart: [%1] beside the %2 sheet, which evaluates to %3=%4 and RISQUE=%5")
        .arg(bars.join(QStringLiteral(", ")), label, label)
        .arg(expected.total())
        .arg(expected.band.risk);
}

// Delta debugging (ddmin): the smallest sublist of `input`, found by removing chunks, for which
// `fails` still holds. Stops early at `deadline`, returning the best list found so far.
template <typename T>
QList<T> shrink(QList<T> input, const std::function<bool(const QList<T> &)> &fails, const QDeadlineTimer &deadline)
{
    qsizetype n = 2;
    while (input.size() >= 2 && !deadline.hasExpired()) {
        const qsizetype chunk = (input.size() + n - 1) / n;
        QList<QList<T>> parts;
        for (qsizetype at = 0; at < input.size(); at += chunk)
            parts << input.mid(at, chunk);
        bool reduced = false;
        for (const QList<T> &part : std::as_const(parts)) {
            if (deadline.hasExpired())
                break;
            if (fails(part)) {
                input = part;
                n = 2;
                reduced = true;
                break;
            }
        }
        if (!reduced && parts.size() > 2) {
            for (qsizetype skip = 0; skip < parts.size() && !deadline.hasExpired(); ++skip) {
                QList<T> rest;
                for (qsizetype i = 0; i < parts.size(); ++i)
                    if (i != skip)
                        rest += parts.at(i);
                if (fails(rest)) {
                    input = rest;
                    n = qMax<qsizetype>(n - 1, 2);
                    reduced = true;
                    break;
                }
            }
        }
        if (!reduced) {
            if (n >= input.size())
                break;
            n = qMin(n * 2, input.size());
        }
    }
    return input;
}

bool isQuitQuestion(const QWidget *widget)
{
    const auto *box = qobject_cast<const QMessageBox *>(widget);
    return box && box->text().startsWith(QStringLiteral("Voulez-vous vraiment quitter"));
}

// The window that takes the user's input now: an open pop-up menu, else the top modal window or box,
// else the main window.
QWidget *currentTarget()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return mainWindow;
}

// Sends the events, records them (or replays a recorded list) and checks the invariants after each.
class Driver : public QObject
{
public:
    struct Result
    {
        bool failed = false;
        int index = -1;  // of the last event delivered when the failure was seen
        QString message;
    };

    Driver(quint32 seed, int count, const QString &pdf)
        : m_generate(true)
        , m_count(count)
        , m_pdf(pdf)
        , m_rng(seed)
    {
    }

    Driver(const QList<Event> &events, const QString &pdf)
        : m_generate(false)
        , m_count(int(events.size()))
        , m_pdf(pdf)
        , m_events(events)
    {
    }

    const QList<Event> &events() const { return m_events; }
    // How often each kind of modal window came up, and how often each page was in view.
    const QMap<QString, int> &shown() const { return m_shown; }
    const QList<int> &pageVisits() const { return m_pageVisits; }
    int printed() const { return m_printed; }
    int modalsAnswered() const { return m_modalsAnswered; }
    // How many dates of birth the field announced.
    int datesEntered() const { return m_datesEntered; }

    Result run()
    {
        createWindows();
        watchAgeItems();
        mainWindow->show();
        mainWindow->activateWindow();
        QCoreApplication::processEvents();
        TestSupport::printToPdf(m_pdf, &m_printed);
        // Qt's own dialogs are answered here, by turns yes and "Annuler": the file dialog opens a menu
        // of its own on a right click and waits in it for an answer no random input gives, and the
        // printer dialog lists the print service's queues, where random clicks would send real jobs
        // among the end-to-end tests' (the page stays on the test's PDF printer).
        ExportDialogs::setSaveFileNameProvider([this](QWidget *, const QString &) {
            ++m_shown[QStringLiteral("save question")];
            return m_shown.value(QStringLiteral("save question")) % 2 ? m_pdf + QStringLiteral(".saved.pdf") : QString();
        });
        ExportDialogs::setPrinterChoiceProvider([this](QWidget *, QPrinter &) {
            ++m_shown[QStringLiteral("printer question")];
            return m_shown.value(QStringLiteral("printer question")) % 2 == 1;
        });
        QGuiApplication::clipboard()->clear();
        QCursor::setPos(mainWindow->mapToGlobal(QPoint(-50, -50)));

        qApp->installEventFilter(this);
        QTimer watchdog;
        watchdog.setInterval(10000);
        QObject::connect(&watchdog, &QTimer::timeout, this, [this] { checkProgress(); });
        watchdog.start();

        check();
        while (!m_stop)
            step();

        // Whatever is still to come (a box posted from the event loop) is answered at once.
        for (int round = 0; round < 20; ++round) {
            QCoreApplication::processEvents();
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
            else if (!QApplication::activeModalWidget())
                break;
        }
        watchdog.stop();
        qApp->removeEventFilter(this);
        if (!m_result.failed)
            check();
        if (TestSupport::quitRequested()) {
            TestSupport::clearQuitRequest();
            if (!m_result.failed) {
                m_result.failed = true;
                m_result.index = m_delivered - 1;
                m_result.message = QStringLiteral("quit: the program was told to quit");
            }
        }
        ReportForm::setPrinterSource({});
        ExportDialogs::setSaveFileNameProvider({});
        ExportDialogs::setPrinterChoiceProvider({});
        TestSupport::tearDownWindows();
        return m_result.failed ? m_result : m_tabStop;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A modal window or box starts its own event loop: the events that follow go to it, from a
        // timer that runs inside that loop, until it is answered.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow() && !widget->isModal())
                ++m_shown[qobject_cast<QMenu *>(widget) ? QStringLiteral("pop-up menu") : widget->objectName()];
            // A menu may run a loop of its own too (a scroll bar's, a file dialog's): it is driven alike.
            const bool menu = qobject_cast<QMenu *>(widget) != nullptr;
            if (widget->isWindow() && (widget->isModal() || menu) && !isDriven(widget)) {
                if (!menu)
                    ++m_shown[kindOf(widget)];
                m_driven.append(widget);
                QTimer::singleShot(0, this, [this, w = QPointer<QWidget>(widget)] { driveModal(w); });
            }
        }
        return false;
    }

private:
    // An age item and what the date of birth last entered makes of it.
    struct AgeWatch
    {
        int page;
        int row;
        int minimumAge;
        std::optional<bool> expected; // "oui" or "non" from the date; nothing before any date or when it decides nothing
        bool answeredByUser = false;  // changed since the date was entered
        Answer before = Answer::Unanswered;
    };

    void watchAgeItems()
    {
        m_ages.clear();
        for (int page = 0; page < MainWindow::kPageCount; ++page) {
            ScoreSheet *sheet = mainWindow->sheet(page);
            for (int row = 0; row < sheet->rowCount(); ++row) {
                const int minimumAge = sheet->definition().items[std::size_t(row)].minimumAge;
                if (minimumAge > 0)
                    m_ages.append({page, row, minimumAge, std::nullopt, false, sheet->answer(row)});
            }
        }
        for (qsizetype i = 0; i < m_ages.size(); ++i) {
            ScoreSheet *sheet = mainWindow->sheet(m_ages.at(i).page);
            for (QRadioButton *button : {sheet->yesButton(m_ages.at(i).row), sheet->noButton(m_ages.at(i).row)}) {
                // The program's own answers come first, inside the date's announcement, which
                // clears this again afterwards; any later change is the user's (or "Nouveau").
                // `before` follows every change: a date that answers nothing must leave the answer
                // as it was, whichever way the date was entered (leaving the field, Enter, a command).
                QObject::connect(button, &QRadioButton::toggled, this, [this, i, sheet](bool checked) {
                    if (checked) {
                        m_ages[i].answeredByUser = true;
                        m_ages[i].before = sheet->answer(m_ages[i].row);
                    }
                });
            }
        }
        // Connected after the main window's own handler, so this runs once the answers are given.
        QObject::connect(mainWindow->birthDateEdit(), &MaskedDateEdit::dateEntered, this, [this] { dateEntered(); });
        // "Nouveau" empties the date of birth without entering one: what the date said no longer holds.
        QObject::connect(mainWindow->model(), &AssessmentModel::identityChanged, this, [this] {
            if (mainWindow->model()->identity().birthDate == m_lastEnteredDate)
                return;
            for (AgeWatch &w : m_ages)
                w.expected.reset();
        });
    }

    void dateEntered()
    {
        ++m_datesEntered;
        const QString date = mainWindow->birthDateEdit()->maskedText();
        m_lastEnteredDate = date;
        for (AgeWatch &w : m_ages) {
            const ScoreSheet *sheet = mainWindow->sheet(w.page);
            w.expected = TestSupport::expectedAgeAnswer(date, mainWindow->examinationDate(), w.minimumAge);
            w.answeredByUser = false;
            // A date that decides nothing leaves the answer as it was; once the bilan holds a fact, an
            // item it leaves open is unanswered unless a click on it still holds.
            const AssessmentModel &model = *mainWindow->model();
            const Answer open = model.holdsFacts() && model.origin(w.page, w.row) != AnswerOrigin::Click
                                    ? Answer::Unanswered
                                    : w.before;
            const Answer required = !w.expected ? open : *w.expected ? Answer::Yes : Answer::No;
            if (sheet->answer(w.row) != required && m_ageViolation.isEmpty())
                m_ageViolation = QStringLiteral("age: date of birth \"%1\" entered, \"%2\" is %3, expected %4")
                                     .arg(date, QString::fromUtf8(sheet->definition().items[std::size_t(w.row)].caption),
                                          TestSupport::answerName(sheet->answer(w.row)), TestSupport::answerName(required))
                                 + (w.expected ? QString() : QStringLiteral(" (left as it was)"));
        }
    }

    QString checkAgeItems() const
    {
        if (!m_ageViolation.isEmpty())
            return m_ageViolation;
        for (const AgeWatch &w : m_ages) {
            if (!w.expected || w.answeredByUser)
                continue;
            const ScoreSheet *sheet = mainWindow->sheet(w.page);
            const Answer required = *w.expected ? Answer::Yes : Answer::No;
            if (sheet->answer(w.row) != required)
                return QStringLiteral("age: \"%1\" on page %2 is %3, the date of birth \"%4\" says %5 and the user did not change it")
                    .arg(QString::fromUtf8(sheet->definition().items[std::size_t(w.row)].caption))
                    .arg(w.page)
                    .arg(TestSupport::answerName(sheet->answer(w.row)), mainWindow->birthDateEdit()->maskedText(),
                         TestSupport::answerName(required));
        }
        return QString();
    }

    void driveModal(QPointer<QWidget> modal)
    {
        while (modal && modal->isVisible() && !m_stop)
            step();
        if (modal && modal->isVisible())
            forceClose(modal);
        m_driven.removeAll(modal);
        m_driven.removeAll(QPointer<QWidget>());
    }

    static QString kindOf(const QWidget *widget)
    {
        if (isQuitQuestion(widget))
            return QStringLiteral("quit question");
        if (const auto *box = qobject_cast<const QMessageBox *>(widget))
            return box->objectName() == QLatin1String("ConfirmationBox")
                ? QStringLiteral("print question")
                : QStringLiteral("box \"%1\"").arg(box->text().section(QLatin1Char(' '), 0, 3));
        return widget->objectName();
    }

    bool isDriven(QWidget *widget) const
    {
        for (const QPointer<QWidget> &driven : m_driven)
            if (driven == widget)
                return true;
        return false;
    }

    void step()
    {
        Event e;
        if (m_generate) {
            if (m_delivered >= m_count) {
                m_stop = true;
                return;
            }
            e = generate();
            m_events.append(e);
        } else {
            if (m_delivered >= m_events.size()) {
                m_stop = true;
                return;
            }
            e = m_events.at(m_delivered);
        }
        ++m_delivered;
        deliver(e);
        ++m_pageVisits[mainWindow->pageIndex()];
        check();
    }

    void check()
    {
        if (m_result.failed)
            return;
        QString violation = TestSupport::checkInvariants(m_memory);
        if (violation.isEmpty() || invariantOf(violation) == QLatin1String(TestSupport::kTabStopInvariant)) {
            if (const QString age = checkAgeItems(); !age.isEmpty())
                violation = age;
            else if (const QString chart = chartShowsSheetInView(); !chart.isEmpty())
                violation = chart;
        }
        // QUILBRAN_EXERCISER_PLANT=1 adds a false invariant, to watch a failure being cut down.
        static const bool planted = qEnvironmentVariableIntValue("QUILBRAN_EXERCISER_PLANT") == 1;
        if (violation.isEmpty() && planted && mainWindow->sheet(4)->sum() >= 4)
            violation = QStringLiteral("planted: Beyth total %1").arg(mainWindow->sheet(4)->sum());
        if (violation.isEmpty())
            return;
        // A wrong tab stop leaves nothing else wrong: note the first one and go on, so that the
        // other invariants keep being checked; it is reported at the end if nothing worse comes.
        if (invariantOf(violation) == QLatin1String(TestSupport::kTabStopInvariant)) {
            if (!m_tabStop.failed)
                m_tabStop = Result{true, m_delivered - 1, violation};
            return;
        }
        m_result.failed = true;
        m_result.index = m_delivered - 1;
        m_result.message = violation;
        m_stop = true;
    }

    void checkProgress()
    {
        if (m_delivered != m_lastProgress) {
            m_lastProgress = m_delivered;
            return;
        }
        // No event for seconds: something runs an event loop the driver does not know.
        if (!m_result.failed) {
            m_result.failed = true;
            m_result.index = m_delivered - 1;
            m_result.message = QStringLiteral("stall: no event could be delivered for 10 s (an unknown modal loop?)");
        }
        m_stop = true;
        if (QWidget *target = currentTarget(); target && target != mainWindow)
            forceClose(target);
    }

    // --- making events ------------------------------------------------------------------------

    int random(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    bool chance(int percent) { return random(100) < percent; }

    QPoint randomPointIn(QWidget *target)
    {
        // Half the clicks aim at something that does something; the others fall anywhere.
        if (chance(50)) {
            const QList<QWidget *> aims = aimsIn(target);
            if (!aims.isEmpty()) {
                QWidget *aim = aims.at(random(int(aims.size())));
                const QRect r = aim->rect();
                const QPoint local(r.left() + random(qMax(1, r.width())), r.top() + random(qMax(1, r.height())));
                return aim->mapTo(target, local);
            }
            if (auto *menu = qobject_cast<QMenu *>(target); menu && !menu->actions().isEmpty()) {
                const QRect r = menu->actionGeometry(menu->actions().at(random(int(menu->actions().size()))));
                if (r.isValid())
                    return r.center();
            }
        }
        return QPoint(random(target->width()), random(target->height()));
    }

    QList<QWidget *> aimsIn(QWidget *target) const
    {
        QList<QWidget *> aims;
        if (target == mainWindow) {
            ScoreSheet *sheet = mainWindow->currentSheet();
            for (int row = 0; row < sheet->rowCount(); ++row)
                aims << sheet->yesButton(row) << sheet->noButton(row);
            for (ClickableImage *image : mainWindow->findChildren<ClickableImage *>())
                aims << image;
            aims << mainWindow->surnameEdit() << mainWindow->firstNameEdit() << mainWindow->birthDateEdit()
                 << mainWindow->examinationDateEdit() << mainWindow->chart() << mainWindow->examinationCaption();
            for (LinkLabel *link : mainWindow->findChildren<LinkLabel *>())
                aims << link;
            return aims;
        }
        if (qobject_cast<QMenu *>(target))
            return aims;
        for (QAbstractButton *b : target->findChildren<QAbstractButton *>())
            if (b->isVisible())
                aims << b;
        for (QLabel *label : target->findChildren<QLabel *>())
            if (label->isVisible() && (qobject_cast<ClickableImage *>(label) || qobject_cast<LinkLabel *>(label)))
                aims << label;
        return aims;
    }

    QString noteAt(QWidget *target, const QPoint &pos) const
    {
        QWidget *child = target->childAt(pos);
        QWidget *named = child;
        while (named && named != target && named->objectName().isEmpty())
            named = named->parentWidget();
        const QString where = target->objectName().isEmpty() ? QString::fromLatin1(target->metaObject()->className())
                                                              : target->objectName();
        if (!named || named == target)
            return where;
        return where + QLatin1Char('/') + named->objectName();
    }

    Qt::KeyboardModifiers randomModifiers(int percent)
    {
        if (!chance(percent))
            return Qt::NoModifier;
        const Qt::KeyboardModifiers choices[] = {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier,
                                                 Qt::ShiftModifier | Qt::ControlModifier};
        return choices[random(4)];
    }

    QString randomText(int maxLength)
    {
        static const QString alphabet = QStringLiteral(
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789//// -'éèêàçùôîÉßæœ");
        static const QString rare[] = {QStringLiteral("\u202E"), QStringLiteral("😀"), QStringLiteral("ش"),
                                       QStringLiteral("ש"), QStringLiteral("\t"), QStringLiteral("١")};
        QString text;
        const int length = 1 + random(maxLength);
        for (int i = 0; i < length; ++i)
            text += chance(4) ? rare[random(6)] : QString(alphabet.at(random(int(alphabet.size()))));
        return text;
    }

    QString randomPaste()
    {
        static const QString samples[] = {
            QStringLiteral("18/05/1965"), QStringLiteral("1/2/3"),       QStringLiteral("31/12/2099"),
            QStringLiteral("abc"),        QStringLiteral("12345678"),    QStringLiteral("99/99/9999"),
            QStringLiteral("  /  /    "), QStringLiteral("__/__/____"),  QStringLiteral("18.05.1965"),
            QStringLiteral("1965-05-18"), QStringLiteral("١٨/٠٥/١٩٦٥"), QStringLiteral("/ /1950"),
            QStringLiteral("DUPONT\nMARTIN"), QStringLiteral("jean-pierre"), QStringLiteral("😀😀"),
            QStringLiteral("\x01\x1b\x7f"), QStringLiteral("שלום עולם"), QStringLiteral("1965"),
        };
        if (chance(15))
            return QString(200 + random(800), QChar(u'a' + random(26)));
        if (chance(30))
            return randomText(20);
        return samples[random(int(std::size(samples)))];
    }

    // The keys of a date of birth typed over an emptied field: ages about the items' thresholds (the
    // day before, on and after the birthday), the year alone, the day or the month alone, 29 February,
    // days the calendar has not, dates after the examination and ages over 120.
    QString randomBirthDate()
    {
        static const int years[] = {0, 1, 40, 64, 65, 66, 67, 69, 70, 71, 74, 75, 76, 77, 90, 119, 120, 121, 130, -1, -30};
        const QDate exam = mainWindow->examinationDate();
        const int back = years[random(int(std::size(years)))];
        const int shift = chance(70) ? random(3) - 1 : random(800) - 400;
        QDate near = exam.addDays(shift);
        QDate birth(near.year() - back, near.month(), near.day());
        if (!birth.isValid())
            birth = QDate(near.year() - back, 3, 1);
        const QString year = QStringLiteral("%1").arg(qBound(0, birth.year(), 9999), 4, 10, QLatin1Char('0'));
        const QString day = birth.toString(QStringLiteral("dd"));
        const QString month = birth.toString(QStringLiteral("MM"));
        const int form = random(100);
        if (form < 65)
            return day + month + year;
        if (form < 80)
            return QStringLiteral("//") + year;
        if (form < 85)
            return QStringLiteral("/") + month + year;
        if (form < 90)
            return day + QStringLiteral("/") + year;
        if (form < 95) {
            // 29 February of a leap year near the age chosen.
            int leap = birth.year();
            while (!QDate::isLeapYear(leap))
                --leap;
            return QStringLiteral("2902%1").arg(qMax(0, leap), 4, 10, QLatin1Char('0'));
        }
        static const char *const impossible[] = {"3102", "3004", "2902", "9999", "0013", "0000"};
        return QLatin1String(impossible[random(int(std::size(impossible)))]) + year;
    }

    Event randomKey(bool inBox)
    {
        struct KeyChoice
        {
            Qt::Key key;
            const char *text;
        };
        static const KeyChoice keys[] = {
            {Qt::Key_Tab, "\t"},       {Qt::Key_Backtab, ""},     {Qt::Key_Left, ""},      {Qt::Key_Right, ""},
            {Qt::Key_Up, ""},          {Qt::Key_Down, ""},        {Qt::Key_Space, " "},    {Qt::Key_Slash, "/"},
            {Qt::Key_Return, "\r"},    {Qt::Key_Enter, "\r"},     {Qt::Key_Escape, "\x1b"}, {Qt::Key_F1, ""},
            {Qt::Key_Backspace, "\b"}, {Qt::Key_Delete, "\x7f"}, {Qt::Key_Home, ""},      {Qt::Key_End, ""},
            {Qt::Key_Menu, ""},
        };
        Event e;
        e.kind = Event::Key;
        const int pick = random(100);
        if (pick < 55) {
            const KeyChoice &k = keys[random(int(std::size(keys)))];
            e.key = k.key;
            e.text = QString::fromLatin1(k.text);
            if (e.key == Qt::Key_Backtab)
                e.modifiers = Qt::ShiftModifier;
            else if (e.key == Qt::Key_F1)
                e.modifiers = randomModifiers(50);
            else
                e.modifiers = randomModifiers(8);
        } else if (pick < 78) {
            const int digit = random(10);
            e.key = Qt::Key_0 + digit;
            e.text = QString(QChar(u'0' + digit));
        } else if (pick < 92 && !inBox) {
            // Letters in a box would press its buttons after a delay (animated click): kept for the main window.
            const int letter = random(26);
            e.key = Qt::Key_A + letter;
            const bool upper = chance(30);
            e.modifiers = upper ? Qt::ShiftModifier : Qt::NoModifier;
            e.text = QString(QChar((upper ? u'A' : u'a') + letter));
        } else {
            // The editing shortcuts: select all, copy, cut, paste, undo, redo.
            const Qt::Key shortcuts[] = {Qt::Key_A, Qt::Key_C, Qt::Key_X, Qt::Key_V, Qt::Key_Z, Qt::Key_Y};
            e.key = shortcuts[random(6)];
            e.modifiers = Qt::ControlModifier;
            e.text = QString(QChar(char16_t(e.key - Qt::Key_A + 1)));
        }
        return e;
    }

    Event generate()
    {
        QWidget *target = currentTarget();
        if (target != m_lastTarget) {
            m_lastTarget = target;
            m_eventsInTarget = 0;
            m_budget = 1 + random(12);
        }
        ++m_eventsInTarget;

        Event e;
        const bool main = target == mainWindow;
        if (isQuitQuestion(target) || (!main && m_eventsInTarget > m_budget)) {
            e.kind = Event::Answer;
            e.choice = random(12);
            e.note = noteAt(target, QPoint(-1, -1));
            return e;
        }
        // Now and then the window manager minimises the main window and the user restores it.
        if (main && chance(2)) {
            e.kind = Event::MinimiseRestore;
            return e;
        }
        // Now and then the user heads for a sheet chosen at random with "Précédent" or "Suivant", so
        // that the last sheets get their share of a run as well as the first.
        if (main && chance(3)) {
            if (mainWindow->pageIndex() == m_pageGoal)
                m_pageGoal = random(MainWindow::kPageCount);
            const bool back = m_pageGoal < mainWindow->pageIndex();
            auto *command = mainWindow->commandPicture(back ? Command::Previous : Command::Next);
            e.kind = Event::Click;
            e.button = Qt::LeftButton;
            e.pos = command->mapTo(mainWindow, command->rect().center());
            e.note = noteAt(target, e.pos);
            return e;
        }
        const bool inBox = qobject_cast<QMessageBox *>(target) != nullptr;
        const int pick = random(100);
        if (pick < 40) {
            const int how = random(100);
            e.kind = how < 10 ? Event::DoubleClick : Event::Click;
            e.button = how < 80 ? Qt::LeftButton : how < 94 ? Qt::RightButton : Qt::MiddleButton;
            e.modifiers = randomModifiers(10);
            e.pos = randomPointIn(target);
            e.note = noteAt(target, e.pos);
        } else if (pick < 72 || !main) {
            if (pick >= 92 && !main) {
                e.kind = Event::Wheel;
                e.pos = randomPointIn(target);
                e.delta = chance(50) ? 120 : -120;
                e.note = noteAt(target, e.pos);
                return e;
            }
            e = randomKey(inBox);
        } else if (pick < 77) {
            e.kind = Event::BirthDate;
            e.text = randomBirthDate();
            e.choice = random(100) < 60 ? 0 : random(100) < 50 ? 1 : 2;
        } else if (pick < 84) {
            e.kind = Event::Type;
            e.field = random(4);
            e.text = randomText(12);
        } else if (pick < 92) {
            e.kind = Event::Paste;
            e.field = random(4);
            e.text = randomPaste();
        } else {
            e.kind = Event::Wheel;
            const QRect chart = mainWindow->chart()->geometry();
            e.pos = chance(80) ? QPoint(chart.left() + random(chart.width()), chart.top() + random(chart.height()))
                               : randomPointIn(target);
            e.delta = (chance(50) ? 1 : -1) * 120 * (1 + random(3));
            e.modifiers = randomModifiers(20);
            e.note = noteAt(target, e.pos);
        }
        return e;
    }

    // --- sending events -----------------------------------------------------------------------

    static QPoint clamp(const QPoint &pos, const QWidget *target)
    {
        return QPoint(qBound(0, pos.x(), target->width() - 1), qBound(0, pos.y(), target->height() - 1));
    }

    // A real user's click on a window brings it to the front: the window manager's part.
    static void activate(QWidget *target)
    {
        if (qobject_cast<QMenu *>(target) || !target->windowHandle())
            return;
        if (QGuiApplication::focusWindow() != target->windowHandle()) {
            target->activateWindow();
            QCoreApplication::processEvents();
        }
    }

    static void click(QWidget *target, const QPoint &at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                      bool twice = false)
    {
        QPointer<QWidget> guard(target);
        QWindow *window = target->windowHandle();
        if (!window)
            return;
        const QPoint pos = clamp(at, target);
        QCursor::setPos(target->mapToGlobal(pos));
        if (twice)
            QTest::mouseDClick(window, button, modifiers, pos);
        else
            QTest::mouseClick(window, button, modifiers, pos);
    }

    static void clickWidget(QWidget *widget)
    {
        if (!widget || !widget->isVisible())
            return;
        QWidget *top = widget->window();
        click(top, widget->mapTo(top, widget->rect().center()), Qt::LeftButton, Qt::NoModifier);
    }

    // A key press and release, as the platform delivers them. Unlike QTest's helpers this stops when
    // the window goes away in between (a pop-up menu deletes itself when it closes).
    static void key(QWidget *target, int key, const QString &text, Qt::KeyboardModifiers modifiers)
    {
        QPointer<QWindow> window = target->windowHandle();
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            if (!window)
                return;
            qt_handleKeyEvent(window, type, key, modifiers, text);
            QCoreApplication::processEvents();
        }
    }

    static Qt::Key keyOf(QChar c)
    {
        if (c >= u'0' && c <= u'9')
            return Qt::Key(Qt::Key_0 + (c.unicode() - u'0'));
        const QChar upper = c.toUpper();
        if (upper >= u'A' && upper <= u'Z')
            return Qt::Key(Qt::Key_A + (upper.unicode() - u'A'));
        if (c == u'/')
            return Qt::Key_Slash;
        if (c == u' ')
            return Qt::Key_Space;
        if (c == u'\t')
            return Qt::Key_Tab;
        if (c.unicode() >= 0x20 && c.unicode() <= 0xff)
            return Qt::Key(c.toUpper().unicode());
        return Qt::Key_unknown;
    }

    void deliver(const Event &e)
    {
        QWidget *target = currentTarget();
        // Random input never says "Oui" to quitting: whatever the event, the question is answered.
        if (e.kind == Event::Answer || isQuitQuestion(target)) {
            answer(target, e.choice);
            return;
        }
        switch (e.kind) {
        case Event::Click:
        case Event::DoubleClick:
            activate(target);
            click(target, e.pos, e.button, e.modifiers, e.kind == Event::DoubleClick);
            break;
        case Event::Key:
            activate(target);
            key(target, e.key, e.text, e.modifiers);
            break;
        case Event::Type:
        case Event::Paste: {
            // Into the main window, through a click on the field: blocked like any input while a
            // modal window is open.
            QWidget *field = mainWindow->findChild<QWidget *>(QLatin1String(kFieldNames[e.field]));
            if (target == mainWindow)
                activate(mainWindow);
            click(mainWindow, field->geometry().center(), Qt::LeftButton, Qt::NoModifier);
            if (e.kind == Event::Paste) {
                QGuiApplication::clipboard()->setText(e.text);
                key(mainWindow, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
                break;
            }
            for (qsizetype i = 0; i < e.text.size(); ++i) {
                QString unit(e.text.at(i));
                if (e.text.at(i).isHighSurrogate() && i + 1 < e.text.size())
                    unit += e.text.at(++i);
                if (currentTarget() != mainWindow)
                    break; // a box is up: the rest of the word is not typed into it
                const QChar c = unit.at(0);
                const bool upper = c.isUpper() && c.unicode() < 0x80;
                key(mainWindow, keyOf(c), unit, upper ? Qt::ShiftModifier : Qt::NoModifier);
            }
            break;
        }
        case Event::Wheel: {
            activate(target);
            const QPoint pos = clamp(e.pos, target);
            QWidget *child = target->childAt(pos);
            if (!child)
                child = target;
            const QPointF global = target->mapToGlobal(QPointF(pos));
            QWheelEvent wheel(child->mapFromGlobal(global), global, QPoint(), QPoint(0, e.delta), Qt::NoButton,
                              e.modifiers, Qt::NoScrollPhase, false);
            QCursor::setPos(global.toPoint());
            QApplication::sendEvent(child, &wheel);
            QCoreApplication::processEvents();
            break;
        }
        case Event::BirthDate: {
            if (target != mainWindow)
                break; // the main window takes no input while a box or a window is open
            activate(mainWindow);
            click(mainWindow, mainWindow->birthDateEdit()->geometry().center(), Qt::LeftButton, Qt::NoModifier);
            key(mainWindow, Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier);
            key(mainWindow, Qt::Key_Delete, QStringLiteral("\x7f"), Qt::NoModifier);
            for (const QChar c : e.text) {
                if (currentTarget() != mainWindow)
                    break;
                key(mainWindow, keyOf(c), QString(c), Qt::NoModifier);
            }
            if (currentTarget() != mainWindow)
                break;
            if (e.choice % 3 == 0)
                key(mainWindow, Qt::Key_Tab, QStringLiteral("\t"), Qt::NoModifier);
            else if (e.choice % 3 == 1)
                key(mainWindow, Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier);
            break;
        }
        case Event::Answer:
            break;
        case Event::MinimiseRestore:
            if (target == mainWindow) {
                ++m_shown[QStringLiteral("minimise and restore")];
                minimiseAndRestore();
            }
            break;
        }
    }

    // As a window manager does it: the window's state set to minimised and back, the hide, show and
    // state-change events that follow delivered, the window active again.
    static void minimiseAndRestore()
    {
        mainWindow->setWindowState(mainWindow->windowState() | Qt::WindowMinimized);
        QCoreApplication::processEvents();
        mainWindow->setWindowState(mainWindow->windowState() & ~Qt::WindowMinimized);
        QCoreApplication::processEvents();
        activate(mainWindow);
    }

    void answer(QWidget *target, int choice)
    {
        if (!target || target == mainWindow)
            return;
        ++m_modalsAnswered;
        QPointer<QWidget> guard(target);
        if (auto *menu = qobject_cast<QMenu *>(target)) {
            if (choice % 3 == 0)
                key(menu, Qt::Key_Escape, QStringLiteral("\x1b"), Qt::NoModifier);
            else if (choice % 3 == 1 && !menu->actions().isEmpty())
                click(menu, menu->actionGeometry(menu->actions().at(choice % menu->actions().size())).center(),
                      Qt::LeftButton, Qt::NoModifier);
            else
                menu->close();
        } else if (auto *box = qobject_cast<QMessageBox *>(target)) {
            if (isQuitQuestion(box)) {
                // "Oui" is answered "Non": the test process must go on.
                switch (choice % 3) {
                case 0: clickWidget(box->findChild<QAbstractButton *>(QStringLiteral("ButtonNon"))); break;
                case 1: key(box, Qt::Key_Escape, QStringLiteral("\x1b"), Qt::NoModifier); break;
                default: box->close(); break;
                }
            } else {
                const QList<QAbstractButton *> buttons = box->buttons();
                switch (choice % 4) {
                case 0:
                    if (!buttons.isEmpty())
                        clickWidget(buttons.at((choice / 4) % buttons.size()));
                    break;
                case 1: key(box, Qt::Key_Escape, QStringLiteral("\x1b"), Qt::NoModifier); break;
                case 2: key(box, Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier); break;
                default: box->close(); break;
                }
            }
        } else if (auto *dialog = qobject_cast<QDialog *>(target)) {
            switch (choice % 3) {
            case 0:
                click(dialog, QPoint(dialog->width() * (choice + 1) / 13, dialog->height() * (12 - choice) / 13),
                      Qt::RightButton, Qt::NoModifier);
                break;
            case 1: key(dialog, Qt::Key_Escape, QStringLiteral("\x1b"), Qt::NoModifier); break;
            default: dialog->reject(); break;
            }
        } else {
            target->close();
        }
        if (guard && guard->isVisible() && currentTarget() == guard)
            forceClose(guard);
    }

    static void forceClose(QWidget *target)
    {
        if (auto *box = qobject_cast<QMessageBox *>(target)) {
            if (isQuitQuestion(box)) {
                if (auto *no = box->findChild<QAbstractButton *>(QStringLiteral("ButtonNon")))
                    no->click();
            } else if (QAbstractButton *escape = box->escapeButton()) {
                escape->click();
            } else {
                box->reject();
            }
        } else if (auto *dialog = qobject_cast<QDialog *>(target)) {
            dialog->reject();
        } else {
            target->close();
        }
    }

    const bool m_generate;
    const int m_count;
    const QString m_pdf;
    std::mt19937 m_rng;
    QList<Event> m_events;
    int m_delivered = 0;
    int m_lastProgress = -1;
    bool m_stop = false;
    Result m_result;
    Result m_tabStop;
    TestSupport::InvariantMemory m_memory;
    QList<AgeWatch> m_ages;
    QString m_ageViolation;
    int m_datesEntered = 0;
    QString m_lastEnteredDate;  // as the date of birth field gave it when last entered
    QList<QPointer<QWidget>> m_driven;
    QPointer<QWidget> m_lastTarget;
    int m_eventsInTarget = 0;
    int m_budget = 0;
    int m_pageGoal = 0; // the sheet the page commands head for
    int m_printed = 0;
    int m_modalsAnswered = 0;
    QMap<QString, int> m_shown;
    QList<int> m_pageVisits = QList<int>(MainWindow::kPageCount, 0);
};

} // namespace

class TestExerciser : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void shrinkFindsTheFailingEvents();
    void randomInput_data();
    void randomInput();

private:
    QTemporaryDir m_dir;
    UrlSink m_urls;
};

void TestExerciser::initTestCase()
{
    TestSupport::quietenPlatform();
    programClock();
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QVERIFY(m_dir.isValid());
    for (const char *scheme : {"mailto", "http", "https"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_urls, "open");
}

void TestExerciser::cleanupTestCase()
{
    TestSupport::restoreMessages();
    for (const char *scheme : {"mailto", "http", "https"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void TestExerciser::shrinkFindsTheFailingEvents()
{
    // The failure needs 13, then 42, then 77, in that order, somewhere among 300 events.
    QList<int> events;
    for (int i = 0; i < 300; ++i)
        events << i;
    int runs = 0;
    const std::function<bool(const QList<int> &)> fails = [&runs](const QList<int> &list) {
        ++runs;
        const qsizetype a = list.indexOf(13), b = list.indexOf(42), c = list.indexOf(77);
        return a >= 0 && b > a && c > b;
    };
    QCOMPARE(shrink(events, fails, QDeadlineTimer(QDeadlineTimer::Forever)), (QList<int>{13, 42, 77}));
    QVERIFY2(runs < 300, qPrintable(QString::number(runs)));
}

void TestExerciser::randomInput_data()
{
    QTest::addColumn<quint32>("seed");
    // QUILBRAN_EXERCISER_SEEDS="5,6,7" explores other seeds; the suite runs the four fixed ones.
    QList<quint32> seeds{1u, 20240517u, 3141592653u, 777u};
    if (const QString chosen = qEnvironmentVariable("QUILBRAN_EXERCISER_SEEDS"); !chosen.isEmpty()) {
        seeds.clear();
        for (const QString &seed : chosen.split(QLatin1Char(','), Qt::SkipEmptyParts))
            seeds << seed.trimmed().toUInt();
    }
    for (quint32 seed : std::as_const(seeds))
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

void TestExerciser::randomInput()
{
    QFETCH(quint32, seed);
    const QString pdf = m_dir.filePath(QStringLiteral("exerciser.pdf"));
    const int count = eventsPerSeed();

    QElapsedTimer clock;
    clock.start();
    Driver driver(seed, count, pdf);
    const Driver::Result result = driver.run();
    QStringList shown;
    for (auto it = driver.shown().cbegin(); it != driver.shown().cend(); ++it)
        shown << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    QStringList visits;
    for (int v : driver.pageVisits())
        visits << QString::number(v);
    qInfo("seed %u: %d events in %lld ms; %d pages printed; %d dates of birth entered; shown: %s; events per page: %s",
          seed, int(driver.events().size()), qint64(clock.elapsed()), driver.printed(), driver.datesEntered(),
          qPrintable(shown.join(QStringLiteral(", "))), qPrintable(visits.join(QLatin1Char(' '))));
    if (!result.failed) {
        // A driver that stopped reaching the program would pass for nothing: with enough events every
        // sheet, the three modal windows and both questions must have come up.
        if (count >= 8000) {
            for (int page = 0; page < MainWindow::kPageCount; ++page)
                QVERIFY2(driver.pageVisits().at(page) > 0, qPrintable(QStringLiteral("page %1 never in view").arg(page)));
            for (const char *kind :
                 {"FormuleForm", "ProposForm", "BilanForm", "quit question", "print question", "minimise and restore"})
                QVERIFY2(driver.shown().value(QLatin1String(kind)) > 0, kind);
            QVERIFY2(driver.datesEntered() > 0, "no date of birth was ever entered");
        }
        return;
    }

    // Replay on fresh windows and cut the list down to the events that still make the same invariant fail.
    const QString invariant = invariantOf(result.message);
    qWarning("seed %u fails after event %d: %s", seed, result.index + 1, qPrintable(result.message));
    const QList<Event> prefix = driver.events().mid(0, result.index + 1);
    int replays = 0;
    const std::function<bool(const QList<Event> &)> fails = [&](const QList<Event> &events) {
        ++replays;
        Driver replay(events, pdf);
        const Driver::Result r = replay.run();
        return r.failed && invariantOf(r.message) == invariant;
    };
    QList<Event> smallest = prefix;
    if (fails(prefix)) {
        // Cutting down takes many replays; the whole program keeps within the test's time limit.
        const qint64 left = kShrinkUntilMs - programClock().elapsed();
        smallest = shrink(prefix, fails, QDeadlineTimer(qBound(qint64(0), left, qint64(90 * 1000))));
        Driver last(smallest, pdf);
        const Driver::Result r = last.run();
        qWarning("shortest event list found (%d events, %d replays) that fails with: %s", int(smallest.size()),
                 replays, qPrintable(r.message));
    } else {
        qWarning("the failure did not come back on replay; the %d events up to it follow", int(prefix.size()));
    }
    for (qsizetype i = 0; i < smallest.size(); ++i)
        qWarning("  %3lld. %s", qlonglong(i + 1), qPrintable(describe(smallest.at(i))));
    QFAIL(qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(result.message)));
}

int main(int argc, char *argv[])
{
    // The program's own application object, which reports an error a handler lets escape.
    Application app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestExerciser test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_exerciser.moc"
