#pragma once

// Helpers shared by the stress tests (the random exerciser and the fault table): the invariants of
// the main window, a snapshot of the patient's data, the PDF printer the reports print to, and a
// report page drawn to an image.

#include "app/globalwindows.h"
#include "widgets/chartwidget.h"
#include "widgets/flatedit.h"
#include "widgets/maskeddateedit.h"
#include "printing/reportform.h"
#include "ui/main/bilanwindow.h"
#include "ui/main/riskchart.h"
#include "ui/main/scoresheet.h"
#include "ui/info/referencewindow.h"
#include "ui/main/mainwindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QAbstractButton>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QStackedWidget>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <QDate>

#include <array>
#include <memory>
#include <optional>

namespace Quilbran {

namespace TestSupport {

// The offscreen platform says at every pop-up and every activation that it cannot raise windows or
// grab the keyboard; those lines would bury the test's own output. quietenPlatform() filters them
// out until restoreMessages().
inline QtMessageHandler &previousMessageHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

inline void quietPlatformMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (QtMessageHandler previous = previousMessageHandler())
        previous(type, context, message);
}

inline void quietenPlatform()
{
    previousMessageHandler() = qInstallMessageHandler(quietPlatformMessages);
}

inline void restoreMessages()
{
    qInstallMessageHandler(previousMessageHandler());
}

// What the checks remember between two calls: the point fields as they were, since an unanswered
// item must keep the value its field had, and the examination date, which never changes.
struct InvariantMemory
{
    std::array<QList<std::int32_t>, MainWindow::kPageCount> points;
    QString examination;
    bool primed = false;
};

inline QString answerName(Answer answer)
{
    switch (answer) {
    case Answer::Yes: return QStringLiteral("oui");
    case Answer::No: return QStringLiteral("non");
    case Answer::Unanswered: return QStringLiteral("sans réponse");
    }
    return QString();
}

// A well-formed date field: ten characters, slashes at 2 and 5, a digit or a space elsewhere.
inline bool wellFormedDate(const QString &text)
{
    if (text.size() != MaskedDateEdit::kLength || text.at(2) != u'/' || text.at(5) != u'/')
        return false;
    for (int i = 0; i < text.size(); ++i) {
        if (i == 2 || i == 5)
            continue;
        const QChar c = text.at(i);
        if (c != u' ' && !(c >= u'0' && c <= u'9'))
            return false;
    }
    return true;
}

// What a date of birth, as the field reads it ("18/05/1965", "  /  /1965"), says of an item "oui from
// `minimumAge` years on" on `examination`: true or false when every birth date it allows says the
// same, nothing when the birthday could change it or the date is no patient's (born after the
// examination, over 120). A day or a month the calendar has not counts as not given. Worked out
// day by day over the year of birth, apart from the program's own reckoning.
inline std::optional<bool> expectedAgeAnswer(const QString &text, const QDate &examination, int minimumAge)
{
    if (text.size() != 10)
        return std::nullopt;
    auto part = [&text](int from, int length) {
        const QString digits = text.mid(from, length).trimmed();
        bool ok = false;
        const int value = digits.toInt(&ok);
        return ok && !digits.contains(u' ') ? value : -1;
    };
    const int year = part(6, 4);
    const int month = part(3, 2);
    const int day = part(0, 2);
    if (year < 0 || text.mid(6, 4).contains(u' '))
        return std::nullopt;
    const bool monthGiven = month >= 1 && month <= 12;
    bool dayGiven = false;
    for (QDate d(year, 1, 1); d.isValid() && d.year() == year; d = d.addDays(1))
        dayGiven = dayGiven || ((!monthGiven || d.month() == month) && d.day() == day);
    int youngest = 1 << 30;
    int oldest = -1;
    for (QDate d(year, 1, 1); d.isValid() && d.year() == year; d = d.addDays(1)) {
        if ((monthGiven && d.month() != month) || (dayGiven && d.day() != day) || d > examination)
            continue;
        QDate birthday(examination.year(), d.month(), d.day());
        if (!birthday.isValid())
            birthday = QDate(examination.year(), 3, 1); // 29 February in a common year
        const int age = examination.year() - year - (examination < birthday ? 1 : 0);
        youngest = qMin(youngest, age);
        oldest = qMax(oldest, age);
    }
    if (oldest < 0 || youngest > 120)
        return std::nullopt;
    if (youngest >= minimumAge)
        return true;
    if (oldest < minimumAge)
        return false;
    return std::nullopt;
}

// The name of the keyboard invariant, which checkInvariants() checks after all the others.
inline constexpr char kTabStopInvariant[] = "tabstop";

// The invariants of the running program. Returns an empty text when they hold, otherwise
// "<invariant>: <what was seen>"; the word before the colon names the invariant.
inline QString checkInvariants(InvariantMemory &memory)
{
    if (!mainWindow)
        return QStringLiteral("windows: the main window is gone");
    if (!mainWindow->isVisible())
        return QStringLiteral("windows: the main window is no longer shown");

    const int page = mainWindow->pageIndex();
    if (page < 0 || page >= MainWindow::kPageCount)
        return QStringLiteral("page: page index %1").arg(page);

    for (int p = 0; p < MainWindow::kPageCount; ++p) {
        const ScoreSheet &sheet = *mainWindow->sheet(p);
        const ScoreDefinition &def = sheet.definition();
        const QString name = QString::fromLatin1(def.fieldPrefix);
        QList<std::int32_t> now;
        std::int32_t sum = 0;
        for (int field = 1; field <= sheet.pointFieldCount(); ++field) {
            now << sheet.pointField(field);
            sum += sheet.pointField(field);
            if (mainWindow->pointField(name + QString::number(field)) != sheet.pointField(field))
                return QStringLiteral("points: %1%2 read by name differs").arg(name).arg(field);
        }
        if (sheet.sum() != sum)
            return QStringLiteral("total: %1 sum %2, point fields add up to %3").arg(QString::fromLatin1(def.totalName))
                .arg(sheet.sum())
                .arg(sum);
        if (sheet.total() != double(sum) / def.divisor)
            return QStringLiteral("total: %1 is %2 for a sum of %3").arg(QString::fromLatin1(def.totalName))
                .arg(sheet.total())
                .arg(sum);

        // A sheet's point fields hold its answers at its last evaluation; every change of an answer
        // evaluates it, but a sheet never shown has not been evaluated yet and all its fields are 0.
        // An unanswered item scores nothing.
        const bool evaluated = sheet.evaluationCount() > 0;
        for (int row = 0; row < sheet.rowCount(); ++row) {
            const RiskItem &item = def.items[std::size_t(row)];
            const std::int32_t value = sheet.pointField(item.field);
            const Answer answer = sheet.answer(row);
            std::int32_t expected = 0;
            if (!evaluated)
                expected = 0;
            else if (answer == Answer::Yes)
                expected = item.points;
            if (value != expected)
                return QStringLiteral("points: %1%2 (\"%3\", %4%5) is %6, expected %7")
                    .arg(name)
                    .arg(item.field)
                    .arg(QString::fromUtf8(item.caption), answerName(answer),
                         evaluated ? QString() : QStringLiteral(", sheet never evaluated"))
                    .arg(value)
                    .arg(expected);
        }

        // The sheet shows the assessment's answers, and its total is the assessment's.
        const std::vector<Answer> held = mainWindow->model()->answers(p);
        for (int row = 0; row < sheet.rowCount(); ++row) {
            if (sheet.answer(row) != held[std::size_t(row)])
                return QStringLiteral("model: %1 row %2 shows %3, the assessment holds %4")
                    .arg(name)
                    .arg(row)
                    .arg(answerName(sheet.answer(row)), answerName(held[std::size_t(row)]));
        }
        if (evaluated && mainWindow->model()->evaluation(p).sum != sheet.sum())
            return QStringLiteral("model: %1 totals %2, the assessment %3")
                .arg(name)
                .arg(sheet.sum())
                .arg(mainWindow->model()->evaluation(p).sum);

        int linkedYes = 0;
        for (int row = 0; row < sheet.rowCount(); ++row)
            if (def.items[std::size_t(row)].linked && sheet.answer(row) == Answer::Yes)
                ++linkedYes;
        if (linkedYes > 1)
            return QStringLiteral("linked: %1 linked items at \"oui\" on %2").arg(linkedYes).arg(name);
        memory.points[std::size_t(p)] = now;
    }

    // The chart shows the sheet in view. The zero-total bars of a new assessment are the same bars,
    // the sheet's total being 0 afterwards.
    ChartModel *model = mainWindow->chart()->model();
    if (model->seriesCount() != 1 || model->series(0) != mainWindow->chartSeries())
        return QStringLiteral("chart: the chart holds %1 series, not Series1 alone").arg(model->seriesCount());
    const ScoreSheet &shown = *mainWindow->sheet(page);
    const ScoreDefinition &def = shown.definition();
    const BandRow &band = bandFor(def.bands, shown.sum());
    const QColor colour = toQColor(bandColor(band.band));
    const BarSeries &series = *mainWindow->chartSeries();
    auto describe = [&series] {
        QStringList points;
        for (const ChartPoint &pt : series.points())
            points << QStringLiteral("%1=%2 %3").arg(pt.label).arg(pt.value).arg(pt.color.name());
        return points.join(QStringLiteral(", "));
    };
    if (series.count() != 2)
        return QStringLiteral("chart: %1 points [%2]").arg(series.count()).arg(describe());
    const ChartPoint &score = series.point(0);
    const ChartPoint &risk = series.point(1);
    if (score.label != QString::fromUtf8(def.chartLabel) || score.value != shown.total() || score.color != colour
        || risk.label != QLatin1String("RISQUE") || risk.value != band.risk || risk.color != colour)
        return QStringLiteral("chart: [%1] on page %2, expected %3=%4 and RISQUE=%5 in %6")
            .arg(describe())
            .arg(page)
            .arg(QString::fromUtf8(def.chartLabel))
            .arg(shown.total())
            .arg(band.risk)
            .arg(colour.name());

    const QString naissance = mainWindow->birthDateEdit()->maskedText();
    const QString examen = mainWindow->examinationDateEdit()->maskedText();
    if (!wellFormedDate(naissance))
        return QStringLiteral("date: EditNAISSANCE reads \"%1\"").arg(naissance);
    if (!wellFormedDate(examen))
        return QStringLiteral("date: EditEXAMEN reads \"%1\"").arg(examen);
    if (memory.primed && examen != memory.examination)
        return QStringLiteral("examination: EditEXAMEN changed from \"%1\" to \"%2\"").arg(memory.examination, examen);
    memory.examination = examen;

    const QString surname = mainWindow->surnameEdit()->text();
    if (surname != surname.toUpper())
        return QStringLiteral("surname: EditNOM holds lower-case letters: \"%1\"").arg(surname.left(80));

    if (referenceWindow) {
        const int reference = referenceWindow->pageStack()->currentIndex();
        if (reference < 0 || reference >= ReferenceWindow::kPageCount)
            return QStringLiteral("reference: FormuleForm shows page %1").arg(reference);
    }
    memory.primed = true;

    // Checked last, so that a slip here hides none of the checks above: only the checked button of
    // an item is reached with Tab; an unanswered item is reached at its "oui".
    for (int p = 0; p < MainWindow::kPageCount; ++p) {
        const ScoreSheet &sheet = *mainWindow->sheet(p);
        for (int row = 0; row < sheet.rowCount(); ++row) {
            const bool unanswered = sheet.answer(row) == Answer::Unanswered;
            for (const QRadioButton *button : {sheet.yesButton(row), sheet.noButton(row)}) {
                const bool stop = unanswered ? button == sheet.yesButton(row) : button->isChecked();
                if (bool(button->focusPolicy() & Qt::TabFocus) != stop)
                    return QStringLiteral("%1: %2 is %3checked but %4a tab stop")
                        .arg(QLatin1String(kTabStopInvariant), button->objectName(),
                             button->isChecked() ? QString() : QStringLiteral("not "),
                             button->isChecked() ? QStringLiteral("not ") : QString());
            }
        }
    }
    return QString();
}

// The patient's data as the rest of the program sees it: every answer, every point field, every
// total and the four identification fields.
struct Snapshot
{
    QList<QList<int>> answers;
    QList<QList<std::int32_t>> points;
    QList<double> totals;
    QStringList identification;
    int page = 0;

    bool operator==(const Snapshot &) const = default;

    QString describe() const
    {
        QStringList parts;
        for (int p = 0; p < answers.size(); ++p) {
            QString line;
            for (int a : answers.at(p))
                line += a == int(Answer::Yes) ? u'o' : a == int(Answer::No) ? u'n' : u'-';
            parts << QStringLiteral("%1 total %2").arg(line).arg(totals.at(p));
        }
        QStringList ids;
        for (const QString &id : identification)
            ids << QLatin1Char('"') + id.left(40) + (id.size() > 40 ? QStringLiteral("…\"") : QStringLiteral("\""));
        return parts.join(QStringLiteral(" | ")) + QStringLiteral(" | ") + ids.join(QLatin1Char(' '))
            + QStringLiteral(" | page %1").arg(page);
    }
};

inline Snapshot takeSnapshot()
{
    Snapshot s;
    for (int p = 0; p < MainWindow::kPageCount; ++p) {
        const ScoreSheet &sheet = *mainWindow->sheet(p);
        QList<int> answers;
        for (int row = 0; row < sheet.rowCount(); ++row)
            answers << int(sheet.answer(row));
        QList<std::int32_t> points;
        for (int field = 1; field <= sheet.pointFieldCount(); ++field)
            points << sheet.pointField(field);
        s.answers << answers;
        s.points << points;
        s.totals << sheet.total();
    }
    s.identification << mainWindow->surnameEdit()->text() << mainWindow->firstNameEdit()->text()
                     << mainWindow->birthDateEdit()->maskedText() << mainWindow->examinationDateEdit()->maskedText();
    s.page = mainWindow->pageIndex();
    return s;
}

// Every print goes to the PDF file `path` (overwritten each time); `count`, when given, counts the
// printers handed out.
inline void printToPdf(const QString &path, int *count = nullptr)
{
    ReportForm::setPrinterSource([path, count] {
        if (count)
            ++*count;
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        return printer;
    });
}

// A report page drawn on an A4 image of `pixelsPerMm` pixels a millimetre, over `ground` (the
// page's margins keep it).
// What `program` writes on its standard output (poppler's pdftotext, pdfinfo), empty when it does
// not finish within 30 s.
inline QString toolOutput(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline QImage renderedPage(const ReportForm &form, int pixelsPerMm, const QColor &ground = Qt::gray)
{
    QImage page(210 * pixelsPerMm, 297 * pixelsPerMm, QImage::Format_RGB32);
    page.setDotsPerMeterX(pixelsPerMm * 1000);
    page.setDotsPerMeterY(pixelsPerMm * 1000);
    page.fill(ground);
    QPainter painter(&page);
    form.renderPage(painter);
    painter.end();
    return page;
}

// A key pressed and released as the platform delivers it, through the main window.
inline void pressKey(int key, const QString &text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QPointer<QWindow> window = mainWindow->windowHandle();
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        if (!window)
            return;
        qt_handleKeyEvent(window, type, key, modifiers, text);
        QCoreApplication::processEvents();
    }
}

// Every print goes to a new PDF file `dir`/print-N.pdf, N counted in `count` from 1.
inline void printToNumberedPdfs(const QString &dir, int &count)
{
    count = 0;
    ReportForm::setPrinterSource([dir, &count] {
        auto printer = std::make_unique<QPrinter>();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QStringLiteral("%1/print-%2.pdf").arg(dir).arg(++count));
        return printer;
    });
}

// Turns the notebook to `page` and runs its evaluation, as the page commands do.
inline void showPage(int page)
{
    mainWindow->notebook()->setCurrentIndex(page);
    mainWindow->evaluatePage(page);
}

// True when QCoreApplication::exit() was called since the last reset: from then on every event loop
// returns at once, which is how the program ends.
inline bool quitRequested()
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&loop] { loop.exit(7); });
    return loop.exec() != 7;
}

// Lets event loops run again after a quit was requested (QCoreApplication::exec() clears the flag).
inline void clearQuitRequest()
{
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

// Answers every box that opens with the button `choice` ("Non"), or its first ("Oui", "OK").
struct BoxAnswerer
{
    QStringList texts;
    QTimer timer;
    explicit BoxAnswerer(const QString &choice = QString())
    {
        QObject::connect(&timer, &QTimer::timeout, [this, choice] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                texts << box->text();
                QAbstractButton *chosen = box->buttons().first();
                for (QAbstractButton *button : box->buttons()) {
                    if (button->text().remove(u'&') == choice)
                        chosen = button;
                }
                chosen->click();
            }
        });
        timer.start(0);
    }
};

// The main window's bilan, opened once by its command if it is not yet: the command opens it
// modally; it is closed at once and worked on directly.
inline BilanWindow *bilan()
{
    if (!mainWindow->bilan()) {
        QTimer::singleShot(0, [] {
            if (auto *open = qobject_cast<BilanWindow *>(QApplication::activeModalWidget()))
                open->accept();
        });
        mainWindow->action(Command::Bilan)->trigger();
    }
    return mainWindow->bilan();
}

// A new patient on the main window: "Nouveau" (its question, when the bilan holds facts, answered
// "Oui"), then DURAND Paule, born on 07/02/1948, the age items answered from the date.
inline void newPatient()
{
    {
        BoxAnswerer answerer;
        mainWindow->action(Command::New)->trigger();
    }
    mainWindow->surnameEdit()->setText(QStringLiteral("DURAND"));
    mainWindow->firstNameEdit()->setText(QStringLiteral("Paule"));
    mainWindow->birthDateEdit()->setMaskedText(QStringLiteral("07/02/1948"));
    mainWindow->answerAgeItems();
}

// Destroys the windows and whatever they left for later deletion (help windows).
inline void tearDownWindows()
{
    destroyWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace TestSupport

} // namespace Quilbran
