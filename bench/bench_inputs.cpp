// The inputs (keys and clicks) of the reference patient's full assessment (bench/referencepatient.h),
// today's way and the bilan's, both on the real windows from the first screen, both ending with every
// sheet holding the same answers. Only inputs are counted: reading a sheet's rows and comparing them
// with what is known of the patient is not an input, on either side.
//
// Today's way, for a new patient, is counted two ways and the fewer inputs kept:
// - "Nouveau" first (the first screen shows a sample patient), the date of birth typed again, then
//   on each sheet in turn a click on every answer that differs from the patient's and "Suivant";
// - the first screen's answers corrected where they differ, and "Suivant" from sheet to sheet.
// The bilan's way: Ctrl+B, the facts once (ReferencePatient::kPastedKeys: the lab values pasted from
// the lab's report with Ctrl+V and taken with Return, the rest typed), Escape. The report is put on
// the clipboard by the bench, uncounted, as the physician's copy of it from the lab's page. The same
// patient with every value typed (kFactKeys) must end with the same answers on every sheet. It needs
// no "Nouveau": the facts decide every item of every sheet (checked). The identity (name, first name,
// date of birth) is the same on both sides and counted on neither.
//
// Prints the figures of each way, then one line "before_clicks=N before_keys=0 after_clicks=0
// after_keys=M ratio=R digits=D moves=V lower_bound_ratio=L": R is M over N; D the digits of the
// measurements among the M keys, V the keys that only move the focus (Tab, access keys); L is D over
// N, the ratio no way of typing the measurements can go under. Or "mismatch" and the first sheet
// whose answers differ, or the items the bilan left undecided.
#include "referencepatient.h"

#include "app/globalwindows.h"
#include "widgets/application.h"
#include "widgets/clickableimage.h"
#include "widgets/maskeddateedit.h"
#include "ui/main/bilanwindow.h"
#include "ui/main/mainwindow.h"
#include "ui/main/scoresheet.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QKeySequence>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace Quilbran;

namespace {

using Answers = std::vector<std::vector<Answer>>;

Answers sheetAnswers()
{
    Answers all;
    for (int page = 0; page < MainWindow::kPageCount; ++page)
        all.push_back(mainWindow->sheet(page)->answers());
    return all;
}

// One key as xdotool names it ("Tab", "o", "alt+r"), sent to the widget with the focus.
// Through the window system's way in, as a keyboard's: shortcuts and mnemonics included.
void press(const QString &name)
{
    QWindow *window = QApplication::activeModalWidget()->windowHandle();
    if (name.size() == 1) {
        QTest::keyClick(window, name.at(0).toLatin1());
        return;
    }
    const QKeyCombination keys = QKeySequence::fromString(name, QKeySequence::PortableText)[0];
    QTest::keyClick(window, keys.key(), keys.keyboardModifiers());
}

struct BilanCount
{
    int keys = 0;
    int digits = 0;
    int moves = 0;
    QStringList undecided;
    Answers answers;
    QStringList totals; // each sheet's, as "HAS-BLED 4"
};

// The bilan's way with `keys`, in fresh windows. Each key is sent once the window that is to take it
// has the keyboard; a key opening a dialog (Ctrl+V and its lab results) returns only when the dialog
// closes, so the key after it is sent from inside.
template<std::size_t N>
BilanCount throughTheBilan(const std::array<const char *, N> &keys)
{
    BilanCount count;
    createWindows();
    mainWindow->show();
    QCoreApplication::processEvents();
    std::function<void(std::size_t)> send = [&](std::size_t at) {
        QWidget *modal = QApplication::activeModalWidget();
        // A dialog closed gives the keyboard back to the window below it: the window manager's doing
        // on a desktop, the bench's on a platform without one.
        if (!modal->isActiveWindow())
            modal->activateWindow();
        if (!QTest::qWaitForWindowActive(modal))
            std::printf("the window \"%s\" did not become active\n", qPrintable(modal->windowTitle()));
        if (at == keys.size()) {
            // A button's access key presses it for a moment before it acts, as on screen.
            QTest::qWait(300);
            auto *bilan = qobject_cast<BilanWindow *>(QApplication::activeModalWidget());
            for (const ScoreLine &line : bilan->assessment().scores) {
                for (const QString &caption : line.undecided)
                    count.undecided << QString::fromUtf8(line.definition->scoreName) + QStringLiteral(": ") + caption;
            }
            QTest::keyClick(bilan, Qt::Key_Escape);
            ++count.keys;
            return;
        }
        const QString key = QString::fromLatin1(keys[at]);
        ++count.keys;
        if (key.size() == 1 && key.at(0).isDigit())
            ++count.digits;
        // Keys that only take the focus elsewhere; Alt+N answers facts.
        else if (key == QLatin1String("Tab") || (key.startsWith(QLatin1String("alt+")) && key != QLatin1String("alt+n")))
            ++count.moves;
        if (key != QLatin1String(ReferencePatient::kDialogKey)) {
            press(key);
            QTimer::singleShot(0, [&send, at] { send(at + 1); });
            return;
        }
        // The dialog opens once the key is handled (perhaps before the key's sending returns), and
        // holds the keyboard until it closes: the next key goes to it from inside, once it is there.
        auto waited = std::make_shared<QElapsedTimer>();
        waited->start();
        auto wait = std::make_shared<std::function<void()>>();
        *wait = [&send, &keys, at, modal, waited, wait] {
            if (QApplication::activeModalWidget() != modal) {
                send(at + 1);
                *wait = nullptr;
            } else if (waited->elapsed() > 5000) {
                std::printf("no dialog opened after %s\n", keys[at]);
                send(keys.size());
                *wait = nullptr;
            } else {
                QTimer::singleShot(10, *wait);
            }
        };
        QTimer::singleShot(10, *wait);
        press(key);
    };
    QTimer::singleShot(0, [&send] { send(0); });
    mainWindow->activateWindow();
    QTest::keyClick(mainWindow, Qt::Key_B, Qt::ControlModifier);
    ++count.keys;
    count.answers = sheetAnswers();
    for (int page = 0; page < MainWindow::kPageCount; ++page)
        count.totals << QStringLiteral("%1 %2").arg(QString::fromUtf8(mainWindow->sheet(page)->definition().scoreName))
                            .arg(mainWindow->sheet(page)->total());
    destroyWindows();
    return count;
}

void click(QWidget *widget, QPoint at)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
}

// Today's way towards `wanted`: the number of clicks. With `startNew`, "Nouveau" first and the date of
// birth typed again (not counted: the bilan's way needs the patient's too).
int throughTheSheets(const Answers &wanted, bool startNew)
{
    int clicks = 0;
    if (startNew) {
        const QString birthDate = mainWindow->birthDateEdit()->maskedText();
        click(mainWindow->findChild<ClickableImage *>(QStringLiteral("Image5")), QPoint(24, 24));
        ++clicks;
        mainWindow->birthDateEdit()->setMaskedText(birthDate);
        mainWindow->answerAgeItems();
    }
    auto *next = mainWindow->findChild<ClickableImage *>(QStringLiteral("Image10"));
    for (int page = 0; page < MainWindow::kPageCount; ++page) {
        ScoreSheet *sheet = mainWindow->sheet(page);
        for (int row = 0; row < sheet->rowCount(); ++row) {
            const Answer answer = wanted[std::size_t(page)][std::size_t(row)];
            if (sheet->answer(row) == answer || answer == Answer::Unanswered)
                continue;
            QRadioButton *button = answer == Answer::Yes ? sheet->yesButton(row) : sheet->noButton(row);
            click(button, QPoint(6, button->height() / 2));
            ++clicks;
        }
        if (page + 1 < MainWindow::kPageCount) {
            click(next, QPoint(24, 24));
            ++clicks;
        }
    }
    return clicks;
}

// One way of the sheets in fresh windows; -1 when it does not end with `wanted`.
int sheetsWay(const Answers &wanted, bool startNew)
{
    createWindows();
    mainWindow->show();
    QCoreApplication::processEvents();
    const int clicks = throughTheSheets(wanted, startNew);
    const Answers reached = sheetAnswers();
    destroyWindows();
    for (std::size_t page = 0; page < wanted.size(); ++page) {
        if (reached[page] != wanted[page]) {
            std::printf("mismatch on sheet %zu (%s)\n", page, startNew ? "after Nouveau" : "from the first screen");
            return -1;
        }
    }
    return clicks;
}

} // namespace

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));

    // The lab's report on the clipboard, as the physician copied it from the lab's page: not counted.
    QFile report(QStringLiteral(QUILBRAN_BENCH_FIXTURES "/reference-patient-labs.txt"));
    if (!report.open(QIODevice::ReadOnly)) {
        std::printf("no lab report at %s\n", qPrintable(report.fileName()));
        return 1;
    }
    const QString reportText = QString::fromUtf8(report.readAll());

    // Every value typed: the facts the pasted run must reach.
    const BilanCount typed = throughTheBilan(ReferencePatient::kFactKeys);
    QGuiApplication::clipboard()->setText(reportText);
    const BilanCount bilan = throughTheBilan(ReferencePatient::kPastedKeys);
    const Answers wanted = bilan.answers;
    std::printf("through the bilan: %s\n", qPrintable(bilan.totals.join(QStringLiteral(", "))));
    if (!bilan.undecided.isEmpty() || !typed.undecided.isEmpty()) {
        std::printf("undecided by the facts: %s\n",
                    qPrintable((bilan.undecided.isEmpty() ? typed.undecided : bilan.undecided).join(QStringLiteral("; "))));
        return 1;
    }
    for (std::size_t page = 0; page < wanted.size(); ++page) {
        if (typed.answers[page] != wanted[page]) {
            std::printf("mismatch on sheet %zu (the values typed against the values pasted)\n", page);
            return 1;
        }
    }

    const int newPatient = sheetsWay(wanted, true);
    const int firstScreen = sheetsWay(wanted, false);
    if (newPatient < 0 || firstScreen < 0)
        return 1;
    const int clicks = std::min(newPatient, firstScreen);
    std::printf("today's way: %d clicks with \"Nouveau\" first, %d correcting the first screen's answers\n",
                newPatient, firstScreen);
    std::printf("the bilan, every value typed: %d keys, of which %d digits of measurements (ratio %.2f)\n", typed.keys,
                typed.digits, double(typed.keys) / double(clicks));
    std::printf("the bilan, the lab values pasted: %d keys, of which %d digits of measurements, %d keys that move "
                "the focus, %d that answer (Ctrl+B, Ctrl+V, Return and Escape included)\n",
                bilan.keys, bilan.digits, bilan.moves, bilan.keys - bilan.digits - bilan.moves);
    std::printf("before_clicks=%d before_keys=0 after_clicks=0 after_keys=%d ratio=%.2f digits=%d moves=%d "
                "lower_bound_ratio=%.2f\n",
                clicks, bilan.keys, double(bilan.keys) / double(clicks), bilan.digits, bilan.moves,
                double(bilan.digits) / double(clicks));
    return 0;
}
