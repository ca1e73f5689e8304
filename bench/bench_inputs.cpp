// The inputs (keys and clicks) of the reference patient's full assessment (bench/referencepatient.h),
// today's way and the bilan's, both on the real windows from the first screen, both ending with every
// sheet holding the same answers. Only inputs are counted: reading a sheet's rows and comparing them
// with what is known of the patient is not an input, on either side.
//
// Today's way, for a new patient, is counted two ways and the fewer inputs kept:
// - "Nouveau" first (the first screen shows a sample patient), the date of birth typed again, then
//   on each sheet in turn a click on every answer that differs from the patient's and "Suivant";
// - the first screen's answers corrected where they differ, and "Suivant" from sheet to sheet.
// The bilan's way: Ctrl+B, the facts typed once (ReferencePatient::kFactKeys), Escape. It needs no
// "Nouveau": the facts decide every item of every sheet (checked). The identity (name, first name,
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

#include <QKeySequence>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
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
};

// The bilan's way.
BilanCount throughTheBilan()
{
    BilanCount count;
    QTimer::singleShot(0, [&count] {
        // As a user's keys, once the window has the keyboard.
        if (!QTest::qWaitForWindowActive(QApplication::activeModalWidget()))
            std::printf("the bilan window did not become active\n");
        for (const char *name : ReferencePatient::kFactKeys) {
            const QString key = QString::fromLatin1(name);
            press(key);
            ++count.keys;
            if (key.size() == 1 && key.at(0).isDigit())
                ++count.digits;
            // Keys that only take the focus elsewhere; Alt+N answers facts.
            else if (key == QLatin1String("Tab") || (key.startsWith(QLatin1String("alt+")) && key != QLatin1String("alt+n")))
                ++count.moves;
        }
        // A button's access key presses it for a moment before it acts, as on screen.
        QTest::qWait(300);
        auto *bilan = qobject_cast<BilanWindow *>(QApplication::activeModalWidget());
        for (const ScoreLine &line : bilan->assessment().scores) {
            for (const QString &caption : line.undecided)
                count.undecided << QString::fromUtf8(line.definition->scoreName) + QStringLiteral(": ") + caption;
        }
        QTest::keyClick(bilan, Qt::Key_Escape);
        ++count.keys;
    });
    mainWindow->activateWindow();
    QTest::keyClick(mainWindow, Qt::Key_B, Qt::ControlModifier);
    ++count.keys;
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

    createWindows();
    mainWindow->show();
    QCoreApplication::processEvents();
    const BilanCount bilan = throughTheBilan();
    const Answers wanted = sheetAnswers();
    QStringList totals;
    for (int page = 0; page < MainWindow::kPageCount; ++page)
        totals << QStringLiteral("%1 %2").arg(QString::fromUtf8(mainWindow->sheet(page)->definition().scoreName))
                      .arg(mainWindow->sheet(page)->total());
    std::printf("through the bilan: %s\n", qPrintable(totals.join(QStringLiteral(", "))));
    destroyWindows();
    if (!bilan.undecided.isEmpty()) {
        std::printf("undecided by the facts: %s\n", qPrintable(bilan.undecided.join(QStringLiteral("; "))));
        return 1;
    }

    const int newPatient = sheetsWay(wanted, true);
    const int firstScreen = sheetsWay(wanted, false);
    if (newPatient < 0 || firstScreen < 0)
        return 1;
    const int clicks = std::min(newPatient, firstScreen);
    std::printf("today's way: %d clicks with \"Nouveau\" first, %d correcting the first screen's answers\n",
                newPatient, firstScreen);
    std::printf("the bilan: %d keys, of which %d digits of measurements, %d keys that move the focus, "
                "%d that answer (Ctrl+B and Escape included)\n",
                bilan.keys, bilan.digits, bilan.moves, bilan.keys - bilan.digits - bilan.moves);
    std::printf("before_clicks=%d before_keys=0 after_clicks=0 after_keys=%d ratio=%.2f digits=%d moves=%d "
                "lower_bound_ratio=%.2f\n",
                clicks, bilan.keys, double(bilan.keys) / double(clicks), bilan.digits, bilan.moves,
                double(bilan.digits) / double(clicks));
    return 0;
}
