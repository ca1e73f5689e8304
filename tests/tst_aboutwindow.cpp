/*
 * These tests drive the about window through synthetic events and check what it shows, what it
 * opens and how it closes. Before the first test, a recorder is registered as the desktop's URL
 * handler, so link clicks end up in a list that can be compared. Most tests build their own window
 * on the stack, while the last goes through the main window's command and the global pointer.
 * Where the window runs modally, the closing input is queued on a timer beforehand, because the
 * opening call blocks until the window is closed.
 */
#include "base/authors.h"
#include "app/globalwindows.h"
#include "widgets/filledpanel.h"
#include "widgets/linklabel.h"
#include "widgets/textfader.h"
#include "scores/scoredefinition.h"
#include "ui/info/aboutwindow.h"
#include "ui/main/mainwindow.h"
#include "base/colors.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <iterator>

using namespace Quilbran;

// Catches what the window hands to the desktop, so no browser or mail program is started.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this by the name "open" through the meta-object system, so it must
    // stay a slot taking a QUrl.
    void open(const QUrl &url) { urls << url; }
};

// The about window: its links, and closing it by asking for its (empty) context menu anywhere.
class TestAboutWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void linkHoverLookIsRestored_data();
    void linkHoverLookIsRestored();
    void linkClickOpensTrimmedAddress_data();
    void linkClickOpensTrimmedAddress();
    void rightClickAnywhereCloses_data();
    void rightClickAnywhereCloses();
    void otherInputLeavesItOpen();
    void qualificationsCountTheSheets();
    void aboutCommandShowsItModally();

private:
    // Shared by all tests and data rows, so whoever compares its list must clear it first.
    UrlRecorder m_recorder;
};

namespace {

// findChild searches descendants only, so the form's own name has to be compared first. An unknown
// name gives null, which the caller checks.
QWidget *child(AboutWindow &form, const QString &name)
{
    if (name == form.objectName())
        return &form;
    return form.findChild<QWidget *>(name);
}

// sendEvent delivers synchronously, so the event can live on the stack. Qt passes a context menu
// event that a widget ignores on to its parent, which lets a request on a plain label reach the
// window.
void sendContextMenu(QWidget *target)
{
    const QPoint pos = target->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, target->mapToGlobal(pos));
    QApplication::sendEvent(target, &event);
}

} // namespace

void TestAboutWindow::initTestCase()
{
    // Handlers are registered per scheme: the web link may use either of the first two, the e-mail
    // link uses the third.
    for (const char *scheme : {"http", "https", "mailto"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_recorder, "open");
}

void TestAboutWindow::cleanupTestCase()
{
    for (const char *scheme : {"http", "https", "mailto"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void TestAboutWindow::linkHoverLookIsRestored_data()
{
    QTest::addColumn<bool>("mail"); // the e-mail link, else the web site's
    QTest::addColumn<int>("alignment");
    QTest::newRow("web site") << false << int(Qt::AlignLeft | Qt::AlignTop);
    QTest::newRow("e-mail") << true << int(Qt::AlignLeft | Qt::AlignVCenter);
}

void TestAboutWindow::linkHoverLookIsRestored()
{
    QFETCH(bool, mail);
    QFETCH(int, alignment);
    AboutWindow form;
    LinkLabel *link = mail ? form.mailLink() : form.siteLink();
    QVERIFY(link);
    // Taken before any hovering, so that each later look is compared with the initial text.
    const QString text = link->text();
    QVERIFY(!text.isEmpty());
    const auto checkLook = [&](const QColor &color, bool underlined) {
        QCOMPARE(link->palette().color(QPalette::WindowText), color);
        QCOMPARE(link->font().underline(), underlined);
        QCOMPARE(link->font().pixelSize(), 16);
        QVERIFY(!link->font().bold());
        QCOMPARE(link->text(), text);
        QCOMPARE(int(link->alignment()), alignment);
        QVERIFY(!link->autoFillBackground());
        // The whole address must be readable in its box.
        QVERIFY(link->fontMetrics().horizontalAdvance(text) <= link->width());
    };
    checkLook(Qt::white, false);

    const QPointF inside(5, 5);
    // The event wants the same point in link, window and screen coordinates. Sending it directly
    // means the test depends neither on the real cursor nor on the form being shown.
    QEnterEvent enter(inside, link->mapTo(&form, inside), link->mapToGlobal(inside));
    QApplication::sendEvent(link, &enter);
    QVERIFY(link->isHovered());
    checkLook(kInfoGold, true);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link, &leave);
    QVERIFY(!link->isHovered());
    checkLook(Qt::white, false);
}

void TestAboutWindow::linkClickOpensTrimmedAddress_data()
{
    QTest::addColumn<bool>("mail"); // the e-mail link, else the web site's
    QTest::addColumn<QString>("url"); // empty: as the window sets it
    QTest::addColumn<QString>("expected");
    QTest::newRow("web site") << false << QString() << kWebSite;
    QTest::newRow("e-mail") << true << QString() << QStringLiteral("mailto:") + kAuthorEmail;
    QTest::newRow("blanks around the address") << false << QStringLiteral("  \t") + kWebSite + QStringLiteral(" ")
                                               << kWebSite;
}

void TestAboutWindow::linkClickOpensTrimmedAddress()
{
    QFETCH(bool, mail);
    QFETCH(QString, url);
    QFETCH(QString, expected);
    AboutWindow form;
    LinkLabel *link = mail ? form.mailLink() : form.siteLink();
    QVERIFY(link);
    if (!url.isEmpty())
        link->setUrl(url);
    form.show();
    // Without this, the second row would still find the first row's address and the one-element
    // comparison below would fail.
    m_recorder.urls.clear();
    QSignalSpy opened(link, &LinkLabel::opened);

    // The other buttons come first, while the count is still 0, so the single opening counted
    // afterwards can only come from the left click.
    QTest::mouseClick(link, Qt::RightButton);
    QTest::mouseClick(link, Qt::MiddleButton);
    QCOMPARE(opened.count(), 0);

    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.at(0).at(0).toString(), expected);
    // The signal alone would not prove that the address was handed to the desktop; the recorder
    // shows it arrived, and exactly once.
    QCOMPARE(m_recorder.urls, QList<QUrl>{QUrl(expected)});
    QVERIFY(form.isVisible()); // the window stays open
}

void TestAboutWindow::rightClickAnywhereCloses_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"GradPan1", "Image1", "ProposForm", "Image2", "Label6", "Label5", "Label2", "TextFader1",
                             "Label4", "AsUrlLabel3", "Label1", "AsUrlLabel2"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestAboutWindow::rightClickAnywhereCloses()
{
    QFETCH(QString, name);
    AboutWindow form;
    QWidget *target = child(form, name);
    QVERIFY(target);
    bool wasModal = false;
    // Both timers must be queued before exec(), which blocks; they fire once its event loop runs.
    // Capturing locals by reference works because exec() returns before they go out of scope.
    QTimer::singleShot(0, &form, [&] {
        wasModal = QApplication::activeModalWidget() == &form;
        sendContextMenu(target);
    });
    // Should the request not close it, end the modal loop anyway with a result the test rejects.
    QTimer::singleShot(0, &form, [&] {
        if (form.isVisible())
            form.done(42);
    });
    // Rejected is 0, so the 42 from the fallback timer cannot pass for a normal close.
    QCOMPARE(form.exec(), int(QDialog::Rejected));
    QVERIFY(wasModal);
    QVERIFY(!form.isVisible());
}

void TestAboutWindow::otherInputLeavesItOpen()
{
    // Left-clicks off the links do nothing; Escape closes it, as it does the reference window.
    AboutWindow form;
    form.show();
    for (const char *name : {"GradPan1", "Image1", "Image2", "Label5", "TextFader1", "Label4"})
        QTest::mouseClick(form.findChild<QWidget *>(QString::fromLatin1(name)), Qt::LeftButton);
    QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(form.isVisible());
    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(!form.isVisible());
}

void TestAboutWindow::qualificationsCountTheSheets()
{
    // A line that counts the published scores counts the sheets the program has.
    static const char *const kCounts[] = {"", "Un", "Deux", "Trois", "Quatre", "Cinq", "Six", "Sept", "Huit", "Neuf"};
    // The ten entries cover indexes 0 to 9; a tenth sheet stops the build here until another word
    // is added.
    static_assert(kSheetCount < std::size(kCounts));
    AboutWindow form;
    const TextFader *fader = form.qualificationsFader();
    QVERIFY(fader);
    const QStringList counting = fader->lines().filter(QStringLiteral("scores de risque"));
    QCOMPARE(counting.size(), 1);
    // The trailing space makes the whole word match: for 7 sheets the line must begin with "Sept
    // ", and "Un" would not accept "Une".
    QVERIFY2(counting.first().startsWith(QLatin1String(kCounts[kSheetCount]) + QLatin1Char(' ')),
             qPrintable(counting.first()));
}

void TestAboutWindow::aboutCommandShowsItModally()
{
    // The command shows the window created at start-up, centred on the screen wherever the main
    // window is, and returns once it is closed; the same object serves the next opening.
    MainWindow main;
    main.move(0, 0);
    main.show();
    aboutWindow = new AboutWindow(&main);
    main.setCompanions(nullptr, aboutWindow, {});
    // The second pass shows that closing leaves the object usable. Single-shot timers fire once,
    // so each pass queues its own pair.
    for (int opening = 0; opening < 2; ++opening) {
        QPoint centre;
        bool wasModal = false;
        QTimer::singleShot(0, aboutWindow, [&] {
            wasModal = QApplication::activeModalWidget() == aboutWindow;
            // Read while the window is still open, before the next line closes it.
            centre = aboutWindow->geometry().center();
            sendContextMenu(aboutWindow->band());
        });
        QTimer::singleShot(0, aboutWindow, [] {
            if (aboutWindow->isVisible())
                aboutWindow->done(42);
        });
        main.action(Command::About)->trigger();
        QVERIFY(wasModal);
        QVERIFY(!aboutWindow->isVisible());
        // Integer halving can shift a centre by a pixel. The tolerance is for both axes together:
        // 1 across and 0 down passes, 1 and 1 does not.
        QVERIFY((centre - aboutWindow->screen()->geometry().center()).manhattanLength() <= 1);
    }
    // Deleted before its parent goes out of scope, which also removes it from the parent's
    // children, so it is not destroyed twice. The global is then cleared so that it does not
    // dangle.
    delete aboutWindow;
    aboutWindow = nullptr;
}

QTEST_MAIN(TestAboutWindow)
#include "tst_aboutwindow.moc"
