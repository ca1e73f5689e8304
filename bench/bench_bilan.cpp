// The bilan window's two figures.
//
// "open": Ctrl+B on the main window to the end of the bilan's first painted frame (the form filled,
// the scores side by side), against a bare dialog of the same size with one label, from its exec() to
// the end of its first frame. Each round starts from fresh windows created as the program creates
// them, the work it puts off after the first frame done (the hidden sheets, the bilan window built
// hidden): what a physician meets, the program up, Ctrl+B pressed. Every bilan is a first one shown.
// "digit": one digit typed in the bilan's creatinine field (the facts written to the assessment, every
// sheet answered again, the chart and the scores side by side rewritten) and every view painted where
// it changed (the posted paint requests delivered at once), against one synchronous repaint of the
// whole bilan alone.
//
// Prints "open_us=A bare_us=B open_ratio=R digit_us=C repaint_us=D digit_ratio=S", medians.
#include "app/globalwindows.h"
#include "widgets/application.h"
#include "widgets/chartwidget.h"
#include "ui/main/bilanwindow.h"
#include "ui/main/mainwindow.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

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

// Ends the dialog that opens next once its first frame is painted, and tells when that was.
class FirstFrame : public QObject
{
public:
    explicit FirstFrame(const QElapsedTimer &clock)
        : m_clock(clock)
    {
        qApp->installEventFilter(this);
    }
    ~FirstFrame() override { qApp->removeEventFilter(this); }
    qint64 paintedNs() const { return m_painted; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || m_seen)
            return false;
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (!dialog)
            return false;
        m_seen = true;
        // After the whole frame: the dialog's children paint in the same pass, before queued events.
        QTimer::singleShot(0, dialog, [this, dialog] {
            m_painted = m_clock.nsecsElapsed();
            dialog->accept();
        });
        return false;
    }

private:
    const QElapsedTimer &m_clock;
    bool m_seen = false;
    qint64 m_painted = 0;
};

// Fresh windows, the main window shown; as the program starts, with the work put off after its first
// frame done.
void freshWindows()
{
    createWindows(Contents::Deferred);
    mainWindow->show();
    QElapsedTimer waited;
    waited.start();
    while (!mainWindow->bilan() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!mainWindow->bilan())
        qFatal("the bilan window was not built after the first frame");
    // Under a window system, the shortcut reaches an active window only (with no window manager to
    // give it the focus, it takes it).
    mainWindow->activateWindow();
    if (!QTest::qWaitForWindowActive(mainWindow))
        qFatal("the main window did not become active");
    QCoreApplication::processEvents();
}

// The bilan opened by its command and closed at once; it stays built.
BilanWindow *builtBilan()
{
    QTimer::singleShot(0, [] {
        if (auto *open = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            open->accept();
    });
    mainWindow->action(Command::Bilan)->trigger();
    return mainWindow->bilan();
}

qint64 openBilan()
{
    freshWindows();
    QElapsedTimer clock;
    FirstFrame frame(clock);
    clock.start();
    QTest::keyClick(mainWindow, Qt::Key_B, Qt::ControlModifier);
    const qint64 ns = frame.paintedNs();
    destroyWindows();
    return ns;
}

qint64 openBare(const QSize &size)
{
    freshWindows();
    QElapsedTimer clock;
    FirstFrame frame(clock);
    clock.start();
    {
        QDialog bare(mainWindow);
        auto *layout = new QVBoxLayout(&bare);
        layout->addWidget(new QLabel(QStringLiteral("Bilan du patient"), &bare));
        bare.resize(size);
        bare.exec();
    }
    const qint64 ns = frame.paintedNs();
    destroyWindows();
    return ns;
}

} // namespace

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));

    // The bilan's size, as it opens.
    freshWindows();
    const QSize size = builtBilan()->size();
    destroyWindows();

    constexpr int kRounds = 15;
    std::vector<qint64> open, bare;
    for (int round = 0; round < kRounds; ++round) {
        open.push_back(openBilan());
        bare.push_back(openBare(size));
    }

    freshWindows();
    BilanWindow *bilan = builtBilan();
    bilan->show();
    QCoreApplication::processEvents();
    auto *creatinine = qobject_cast<QLineEdit *>(bilan->editor(QStringLiteral("factCreatinine")));
    creatinine->setFocus();
    constexpr int kPerRound = 24;
    std::vector<qint64> digit, repaint;
    for (int round = 0; round < 31; ++round) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kPerRound; ++i) {
            // "2", "25", "250", then "25" and "2" again by Backspace: each key a new fact for every sheet.
            static const char *const kKeys = "250";
            const int at = i % 6;
            if (at < 3)
                QTest::keyClick(creatinine, kKeys[at]);
            else
                QTest::keyClick(creatinine, Qt::Key_Backspace);
            // Every view painted where it changed, as the event loop paints them.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
        }
        digit.push_back(t.nsecsElapsed() / kPerRound);
        t.restart();
        for (int i = 0; i < kPerRound; ++i)
            bilan->repaint();
        repaint.push_back(t.nsecsElapsed() / kPerRound);
    }
    bilan->hide();
    destroyWindows();

    const qint64 o = median(open), b = median(bare), d = median(digit), r = median(repaint);
    std::printf("open_us=%.1f bare_us=%.1f open_ratio=%.3f digit_us=%.1f repaint_us=%.1f digit_ratio=%.3f\n",
                o / 1000.0, b / 1000.0, double(o) / double(b), d / 1000.0, r / 1000.0, double(d) / double(r));
    return 0;
}
