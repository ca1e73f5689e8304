#include "app/windows.h"
#include "ui/info/formules.h"
#include "ui/info/propos.h"
#include "ui/main/programme.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTest>

// Start-up as the program does it: the reference and about windows are created in their order but
// finish building after the main window's first frame, or sooner when first shown. Either way they
// must end up exactly as windows built at once.
class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void hiddenWindowsCompleteAfterFirstFrame();
    void showingBeforeFirstFrameBuildsFirst_data();
    void showingBeforeFirstFrameBuildsFirst();
};

namespace {

// Every control below `root` in creation order, with what it shows and where (a notebook page takes
// the notebook's size whenever the notebook is next laid out, so its own geometry is left out).
QStringList tree(const QObject *root, const QString &indent = {})
{
    QStringList lines;
    for (const QObject *child : root->children()) {
        const auto *widget = qobject_cast<const QWidget *>(child);
        if (!widget)
            continue;
        QString line = indent + QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ')
                       + widget->objectName();
        const QRect g = widget->geometry();
        if (!qobject_cast<const QStackedWidget *>(root))
            line += QStringLiteral(" %1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            line += QStringLiteral(" \"%1\" %2px").arg(label->text()).arg(label->font().pixelSize());
        lines << line;
        lines << tree(widget, indent + QLatin1String("  "));
    }
    return lines;
}

QStringList referenceTree()
{
    TFormuleForm built;
    return tree(&built);
}

QStringList aboutTree()
{
    TProposForm built;
    return tree(&built);
}

} // namespace

void TestStartup::cleanup()
{
    destroyWindows();
}

void TestStartup::hiddenWindowsCompleteAfterFirstFrame()
{
    createWindows(Contents::Deferred);
    QVERIFY(FormuleForm && ProposForm && QuickReportImage4);
    QCOMPARE(FormuleForm->parentWidget(), programform);
    QCOMPARE(ProposForm->parentWidget(), programform);
    programform->show();
    QVERIFY(QTest::qWaitForWindowExposed(programform));
    QTRY_COMPARE(tree(FormuleForm), referenceTree());
    QTRY_COMPARE(tree(ProposForm), aboutTree());
    QVERIFY(FormuleForm->isHidden());
    QVERIFY(ProposForm->isHidden());

    // Opening them later builds nothing a second time.
    FormuleForm->show();
    ProposForm->show();
    QCOMPARE(FormuleForm->Notebook1->count(), TFormuleForm::kPageCount);
    QCOMPARE(FormuleForm->Notebook1->currentIndex(), 0);
    QCOMPARE(tree(FormuleForm), referenceTree());
    QCOMPARE(tree(ProposForm), aboutTree());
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
    QDialog *window = about ? static_cast<QDialog *>(ProposForm) : static_cast<QDialog *>(FormuleForm);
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

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
