#include "app/globalwindows.h"
#include "ui/info/referencewindow.h"
#include "ui/info/aboutwindow.h"
#include "ui/main/mainwindow.h"
#include "ui/main/bilanwindow.h"

#include "widgets/flatedit.h"
#include "ui/main/scoresheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTextBrowser>
#include <QTimer>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>

using namespace Quilbran;

// Start-up as the program does it: the main window is built with the sheet in view only, and the
// reference and about windows are created in their order; the rest is built after the main window's
// first frame, or sooner when it is needed. Either way the windows must end up exactly as windows
// built at once.
class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void hiddenWindowsCompleteAfterFirstFrame();
    void showingBeforeFirstFrameBuildsFirst_data();
    void showingBeforeFirstFrameBuildsFirst();
    void sheetsCompleteAfterFirstFrame();
    void bilanBuiltAfterFirstFrameOpensOnTheAssessment();
    void sheetsNeededBeforeFirstFrameAreBuilt_data();
    void sheetsNeededBeforeFirstFrameAreBuilt();
};

namespace {

// Every control below `root` in creation order, with what it shows and where (a notebook page takes
// the notebook's size whenever the notebook is next laid out, so its own geometry is left out).
QStringList tree(const QObject *root, const QString &indent = {})
{
    QStringList lines;
    for (const QObject *child : root->children()) {
        const auto *widget = qobject_cast<const QWidget *>(child);
        if (!widget || widget->isWindow()) // a window of its own (the main window's dialogs)
            continue;
        QString line = indent + QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ')
                       + widget->objectName();
        const QRect g = widget->geometry();
        if (!qobject_cast<const QStackedWidget *>(root))
            line += QStringLiteral(" %1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            line += QStringLiteral(" \"%1\" %2px").arg(label->text()).arg(label->font().pixelSize());
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            line += button->isChecked() ? QStringLiteral(" checked") : QString();
        if (widget->isHidden())
            line += QStringLiteral(" hidden");
        lines << line;
        lines << tree(widget, indent + QLatin1String("  "));
    }
    return lines;
}

QStringList referenceTree()
{
    ReferenceWindow built;
    return tree(&built);
}

QStringList aboutTree()
{
    AboutWindow built;
    return tree(&built);
}

// The controls the Tab key visits, in its order, from the window's first field round to it again.
QStringList tabSequence(const MainWindow *window)
{
    QStringList names;
    QWidget *const first = window->surnameEdit();
    QWidget *w = first;
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            names << w->objectName();
        w = w->nextInFocusChain();
    } while (w != first && names.size() < 1000);
    return names;
}

// The main window's controls, what each shows, and the Tab order.
QStringList mainWindowTree(const MainWindow *window)
{
    return tree(window) << QStringLiteral("tab:") + tabSequence(window).join(u' ');
}

QStringList builtMainWindowTree()
{
    MainWindow built;
    return mainWindowTree(&built);
}

} // namespace

void TestStartup::cleanup()
{
    destroyWindows();
}

void TestStartup::hiddenWindowsCompleteAfterFirstFrame()
{
    createWindows(Contents::Deferred);
    QVERIFY(referenceWindow && aboutWindow && reportWindow(6));
    QCOMPARE(referenceWindow->parentWidget(), mainWindow);
    QCOMPARE(aboutWindow->parentWidget(), mainWindow);
    mainWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mainWindow));
    QTRY_COMPARE(tree(referenceWindow), referenceTree());
    QTRY_COMPARE(tree(aboutWindow), aboutTree());
    QVERIFY(referenceWindow->isHidden());
    QVERIFY(aboutWindow->isHidden());

    // Opening them later builds nothing a second time.
    referenceWindow->show();
    aboutWindow->show();
    QCOMPARE(referenceWindow->pageStack()->count(), ReferenceWindow::kPageCount);
    QCOMPARE(referenceWindow->pageStack()->currentIndex(), 0);
    QCOMPARE(tree(referenceWindow), referenceTree());
    QCOMPARE(tree(aboutWindow), aboutTree());
}

void TestStartup::showingBeforeFirstFrameBuildsFirst_data()
{
    QTest::addColumn<bool>("about");
    QTest::newRow("reference window") << false;
    QTest::newRow("about window") << true;
}

void TestStartup::showingBeforeFirstFrameBuildsFirst()
{
    QFETCH(bool, about);
    createWindows(Contents::Deferred);
    QDialog *window = about ? static_cast<QDialog *>(aboutWindow) : static_cast<QDialog *>(referenceWindow);
    QStringList seen;
    // What the window holds when it first reaches the screen.
    struct ShowWatcher : QObject
    {
        QStringList *seen;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Show && seen->isEmpty())
                *seen = tree(watched);
            return false;
        }
    } watcher;
    watcher.seen = &seen;
    window->installEventFilter(&watcher);
    window->show();
    window->removeEventFilter(&watcher);
    QCOMPARE(seen, about ? aboutTree() : referenceTree());
    window->hide();
}

void TestStartup::sheetsCompleteAfterFirstFrame()
{
    createWindows(Contents::Deferred);
    QCOMPARE(mainWindow->notebook()->count(), 1);
    mainWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mainWindow));
    QTRY_COMPARE(mainWindow->notebook()->count(), MainWindow::kPageCount);
    QCOMPARE(mainWindowTree(mainWindow), builtMainWindowTree());
    for (int page = 0; page < MainWindow::kPageCount; ++page)
        QCOMPARE(mainWindow->notebook()->widget(page), mainWindow->sheet(page));
}

// The bilan is built hidden after the first frame, before the patient is typed: when opened, it shows
// the assessment as it stands then, not as it stood when it was built.
void TestStartup::bilanBuiltAfterFirstFrameOpensOnTheAssessment()
{
    createWindows(Contents::Deferred);
    QVERIFY(!mainWindow->bilan());
    mainWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mainWindow));
    QTRY_VERIFY(mainWindow->bilan());
    BilanWindow *bilan = mainWindow->bilan();
    QVERIFY(bilan->isHidden());

    mainWindow->surnameEdit()->setText(QStringLiteral("HEMORRAGIE"));
    QString identity, results;
    QTimer::singleShot(0, [&] {
        if (QApplication::activeModalWidget() == bilan) {
            identity = bilan->findChild<QLabel *>(QStringLiteral("BilanIdentity"))->text();
            results = bilan->results()->toPlainText();
            bilan->accept();
        }
    });
    mainWindow->action(Command::Bilan)->trigger();
    QVERIFY2(identity.contains(QStringLiteral("HEMORRAGIE")), qPrintable(identity));
    QVERIFY(!results.isEmpty());
    QCOMPARE(mainWindow->bilan(), bilan); // not built a second time
}

void TestStartup::sheetsNeededBeforeFirstFrameAreBuilt_data()
{
    QTest::addColumn<int>("need");
    QTest::newRow("a sheet read") << 0;
    QTest::newRow("Suivant") << 1;
    QTest::newRow("a point field read") << 2;
}

// Whatever reads a sheet or turns the page before the first frame finds every sheet, built as at once.
void TestStartup::sheetsNeededBeforeFirstFrameAreBuilt()
{
    QFETCH(int, need);
    createWindows(Contents::Deferred);
    switch (need) {
    case 0: QVERIFY(mainWindow->sheet(3)); break;
    case 1:
        mainWindow->action(Command::Next)->trigger();
        QCOMPARE(mainWindow->pageIndex(), 1);
        mainWindow->action(Command::Previous)->trigger();
        break;
    case 2: QCOMPARE(mainWindow->sheet(4)->sum(), 0); break;
    }
    QCOMPARE(mainWindow->notebook()->count(), MainWindow::kPageCount);
    QCOMPARE(mainWindowTree(mainWindow), builtMainWindowTree());
    mainWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mainWindow));
    QCOMPARE(mainWindowTree(mainWindow).size(), builtMainWindowTree().size());
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
