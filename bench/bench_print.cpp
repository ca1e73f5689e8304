// "Oui" on the print confirmation to the job handed to the printing system, against printing an
// empty A4 page through the same printer path.
//
// The report side runs the real print command (MainWindow::print) on the HAS-BLED sheet:
// the clock starts as "Oui" is clicked and stops when the command returns, that is after the report
// labels are written, the chart copied, the page drawn and the job ended. The empty side prints a
// report form without a band through ReportForm::print, which takes its printer from the same
// source and ends the job the same way.
//
// Printers: a PDF file in a temporary folder, or, when CUPS_SERVER is set, the scheduler's default
// queue (as the program would print).
//
// Prints "report_us=N empty_us=M ratio=R": medians over 31 rounds of several prints each.
#include "app/globalwindows.h"
#include "widgets/application.h"
#include "printing/reportform.h"
#include "ui/main/mainwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Quilbran;

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Answers the program's message boxes while a command runs: "Oui" to the confirmation, starting
// the clock as it does; any other box means the print failed.
class Answerer : public QObject
{
public:
    explicit Answerer(QElapsedTimer &clock)
        : m_clock(clock)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            if (box->objectName() == QLatin1String("ConfirmationBox")) {
                auto *yes = box->findChild<QAbstractButton *>(QStringLiteral("ButtonOui"));
                m_clock.start();
                yes->click();
            } else {
                failure = box->text();
                box->buttons().first()->click();
            }
        });
        m_timer.start(0);
    }

    QString failure;

private:
    QElapsedTimer &m_clock;
    QTimer m_timer;
};

} // namespace

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    QTemporaryDir folder;
    const bool toCups = qEnvironmentVariableIsSet("CUPS_SERVER");
    const QString pdf = folder.filePath(QStringLiteral("page.pdf"));
    ReportForm::setPrinterSource([toCups, pdf]() -> std::unique_ptr<QPrinter> {
        if (toCups)
            return ReportForm::defaultPrinter();
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return printer;
    });

    createWindows();
    mainWindow->show();
    QCoreApplication::processEvents();
    ReportForm empty;

    constexpr int kRounds = 31;
    const int perRound = toCups ? 2 : 4;
    std::vector<double> report, blank;
    QString failure;
    // The first round warms the fonts, the pictures and the printer set-up for both sides; it is
    // not counted.
    for (int round = 0; round <= kRounds && failure.isEmpty(); ++round) {
        double reportUs = 0, blankUs = 0;
        for (int i = 0; i < perRound && failure.isEmpty(); ++i) {
            QElapsedTimer clock;
            {
                Answerer answerer(clock);
                mainWindow->action(Command::Print)->trigger();
                reportUs += double(clock.nsecsElapsed()) / 1000.0;
                failure = answerer.failure;
            }
            clock.start();
            const ReportPrintResult result = empty.print();
            blankUs += double(clock.nsecsElapsed()) / 1000.0;
            if (!result.printed())
                failure = QStringLiteral("the empty page was not printed: %1").arg(result.reason);
        }
        if (round > 0) {
            report.push_back(reportUs / perRound);
            blank.push_back(blankUs / perRound);
        }
    }
    destroyWindows();
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "bench_print: %s\n", qPrintable(failure));
        return 1;
    }
    const double r = median(report), e = median(blank);
    std::printf("report_us=%.0f empty_us=%.0f ratio=%.3f\n", r, e, r / e);
    return 0;
}
