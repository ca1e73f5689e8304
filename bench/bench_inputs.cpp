// The keys and clicks of the reference patient's full assessment (bench/referencepatient.h), today's
// way and the bilan's, both on the real windows from the first screen, both ending with every sheet
// holding the same answers.
//
// Today's way: on each sheet in turn, a click on every answer that differs from the patient's, and
// "Suivant" to the next sheet. The bilan's: Ctrl+B, the facts typed once, Escape.
//
// Prints "before_clicks=N before_keys=0 after_clicks=0 after_keys=M ratio=R" (R: after over before),
// or "mismatch" and the first sheet whose answers differ.
#include "referencepatient.h"

#include "app/windows.h"
#include "widgets/application.h"
#include "widgets/clickableimage.h"
#include "ui/main/bilanwindow.h"
#include "ui/main/mainwindow.h"
#include "ui/main/scoresheet.h"

#include <QKeySequence>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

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

// One key as xdotool names it ("Tab", "o", "alt+m"), sent to the widget with the focus.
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

// The bilan's way: the number of keys.
int throughTheBilan()
{
    int keys = 0;
    QTimer::singleShot(0, [&keys] {
        // As a user's keys, once the window has the keyboard.
        if (!QTest::qWaitForWindowActive(QApplication::activeModalWidget()))
            std::printf("the bilan window did not become active\n");
        for (const char *name : ReferencePatient::kFactKeys) {
            press(QString::fromLatin1(name));
            ++keys;
        }
        // A button's access key presses it for a moment before it acts, as on screen.
        QTest::qWait(300);
        QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape);
        ++keys;
    });
    mainWindow->activateWindow();
    QTest::keyClick(mainWindow, Qt::Key_B, Qt::ControlModifier);
    return keys + 1;
}

// Today's way towards `wanted`: the number of clicks.
int throughTheSheets(const Answers &wanted)
{
    int clicks = 0;
    auto *next = mainWindow->findChild<ClickableImage *>(QStringLiteral("Image10"));
    for (int page = 0; page < MainWindow::kPageCount; ++page) {
        ScoreSheet *sheet = mainWindow->sheet(page);
        for (int row = 0; row < sheet->rowCount(); ++row) {
            const Answer answer = wanted[std::size_t(page)][std::size_t(row)];
            if (sheet->answer(row) == answer || answer == Answer::Unanswered)
                continue;
            QRadioButton *button = answer == Answer::Yes ? sheet->yesButton(row) : sheet->noButton(row);
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
            ++clicks;
        }
        if (page + 1 < MainWindow::kPageCount) {
            QTest::mouseClick(next, Qt::LeftButton, Qt::NoModifier, QPoint(24, 24));
            ++clicks;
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
    const int keys = throughTheBilan();
    const Answers wanted = sheetAnswers();
    QStringList totals;
    for (int page = 0; page < MainWindow::kPageCount; ++page)
        totals << QStringLiteral("%1 %2").arg(QString::fromUtf8(mainWindow->sheet(page)->definition().scoreName))
                      .arg(mainWindow->sheet(page)->total());
    std::printf("through the bilan: %s\n", qPrintable(totals.join(QStringLiteral(", "))));
    destroyWindows();

    createWindows();
    mainWindow->show();
    QCoreApplication::processEvents();
    const int clicks = throughTheSheets(wanted);
    const Answers reached = sheetAnswers();
    destroyWindows();

    for (std::size_t page = 0; page < wanted.size(); ++page) {
        if (reached[page] != wanted[page]) {
            std::printf("mismatch on sheet %zu\n", page);
            return 1;
        }
    }
    std::printf("before_clicks=%d before_keys=0 after_clicks=0 after_keys=%d ratio=%.2f\n", clicks, keys,
                double(keys) / double(clicks));
    return 0;
}
