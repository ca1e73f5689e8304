// A click on "oui" to the repainted chart, against repainting the chart alone.
//
// Prints "click_ns=N paint_ns=M ratio=R": the median time of one answer change followed by a
// synchronous repaint of the chart, and of one synchronous repaint of the chart alone.
#include "app/globalwindows.h"
#include "widgets/application.h"
#include "widgets/chartwidget.h"
#include "ui/main/scoresheet.h"
#include "ui/main/mainwindow.h"

#include <QElapsedTimer>
#include <QRadioButton>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Quilbran;

namespace {

qint64 median(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    createWindows();
    mainWindow->show();
    QCoreApplication::processEvents();

    ScoreSheet *sheet = mainWindow->sheet(0);
    QRadioButton *yes = sheet->yesButton(1);
    QRadioButton *no = sheet->noButton(1);
    constexpr int kRounds = 31;
    constexpr int kPerRound = 200;
    std::vector<qint64> click, paint;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kPerRound; ++i) {
            (i % 2 ? no : yes)->click();
            mainWindow->chart()->repaint();
        }
        click.push_back(t.nsecsElapsed() / kPerRound);
        t.restart();
        for (int i = 0; i < kPerRound; ++i)
            mainWindow->chart()->repaint();
        paint.push_back(t.nsecsElapsed() / kPerRound);
    }
    const qint64 c = median(click), p = median(paint);
    std::printf("click_ns=%lld paint_ns=%lld ratio=%.3f\n", static_cast<long long>(c), static_cast<long long>(p),
                double(c) / double(p));
    destroyWindows();
    return 0;
}
