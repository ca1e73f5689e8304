// The help as the user meets it: "Aide" and F1 on the real main window, the viewer's window with its
// two tabs and topics read from the compiled file, its messages for files it cannot show, and the
// closing of help windows with the main window.
#include "helpviewer/helpviewer.h"
#include "ui/info/helplauncher.h"
#include "ui/main/mainwindow.h"

#include "widgets/flatedit.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>

using namespace Quilbran;

namespace {

QString builtHelpFile()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quilbran.chm"));
}

QString fixture(const QString &name)
{
    return QStringLiteral(QUILBRAN_HELP_FIXTURE_DIR "/") + name + QStringLiteral(".chm");
}

QList<HelpWindow *> helpWindows()
{
    QList<HelpWindow *> windows;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *help = qobject_cast<HelpWindow *>(w); help && help->isVisible())
            windows << help;
    }
    return windows;
}

// Answers the message boxes that come up, from a timer, and keeps their texts.
class BoxAnswerer : public QObject
{
public:
    BoxAnswerer()
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                texts << box->text();
                titles << box->windowTitle();
                icons << box->icon();
                box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->buttons().first()->click();
            }
        });
        m_timer.start();
    }
    QStringList texts;
    QStringList titles;
    QList<QMessageBox::Icon> icons;

private:
    QTimer m_timer;
};

// Keeps the current directory of the test as it was.
class CurrentDir
{
public:
    explicit CurrentDir(const QString &path)
        : m_old(QDir::currentPath())
    {
        QDir::setCurrent(path);
    }
    ~CurrentDir() { QDir::setCurrent(m_old); }

private:
    QString m_old;
};

} // namespace

class TestHelpViewer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void aideOpensTheIndexTab();
    void indexKeywordFindsEntries_data();
    void indexKeywordFindsEntries();
    void topicsLinksAndStyleComeFromTheFile();
    void f1OpensTheDefaultTopicFromTheExecutablesFolder();
    void aideAndF1OpenOnlyTheInstalledFile();
    void damagedOrForeignFileIsRefused_data();
    void damagedOrForeignFileIsRefused();
    void modifiedF1IsNotIntercepted_data();
    void modifiedF1IsNotIntercepted();
    void f1WhileAModalWindowIsOpenDoesNothing();
    void onlyF1IsTaken();
    void unusableFileGivesAMessage_data();
    void unusableFileGivesAMessage();
    void destroyingTheMainWindowClosesHelp();
    void closingTheMainWindowEndsTheProgramWithHelpOpen();

private:
    MainWindow *showMainWindow();
    void pressF1(MainWindow *form, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    MainWindow *m_form = nullptr;
};

void TestHelpViewer::initTestCase()
{
    // The program's own file, as the help component declares it.
    HelpViewer::setShippedDigest(HelpLauncher::shippedDigest());
    QVERIFY2(QFile::exists(builtHelpFile()), qPrintable(builtHelpFile()));
}

void TestHelpViewer::cleanup()
{
    HelpViewer::htmlHelp(nullptr, QString(), HelpViewer::Command::CloseAll, 0);
    delete m_form;
    m_form = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(helpWindows().isEmpty());
}

MainWindow *TestHelpViewer::showMainWindow()
{
    m_form = new MainWindow;
    m_form->show();
    m_form->activateWindow();
    if (!QTest::qWaitForWindowActive(m_form))
        qWarning("main window not active");
    m_form->surnameEdit()->setFocus(Qt::OtherFocusReason);
    return m_form;
}

void TestHelpViewer::pressF1(MainWindow *form, Qt::KeyboardModifiers modifiers)
{
    // Where the platform delivers a key: the window's focus widget.
    QWidget *target = form->focusWidget() ? form->focusWidget() : form;
    QTest::keyClick(target, Qt::Key_F1, modifiers);
}

void TestHelpViewer::aideOpensTheIndexTab()
{
    CurrentDir here(QCoreApplication::applicationDirPath());
    MainWindow *form = showMainWindow();
    form->action(Command::Help)->trigger();

    QList<HelpWindow *> windows = helpWindows();
    QCOMPARE(windows.size(), 1);
    HelpWindow *help = windows.first();
    QCOMPARE(help->windowTitle(), QStringLiteral("Aide de QUILBRAN"));
    QCOMPARE(help->tabs()->count(), 2);
    QCOMPARE(help->tabs()->tabText(0), QStringLiteral("Sommaire"));
    QCOMPARE(help->tabs()->tabText(1), QStringLiteral("Index"));
    QCOMPARE(help->currentTab(), int(HelpWindow::IndexTab));
    QVERIFY(help->keywordEdit()->text().isEmpty());
    QVERIFY(help->indexList()->count() > 40);
    QVERIFY(help->contentsTree()->topLevelItemCount() > 5);
    QCOMPARE(help->currentTopic(), QStringLiteral("/accueil.html"));
    QCOMPARE(help->filePath(), QFileInfo(builtHelpFile()).canonicalFilePath());
    QVERIFY(!help->isModal());

    // Asking again brings the same window back on its index tab.
    help->tabs()->setCurrentIndex(HelpWindow::ContentsTab);
    form->action(Command::Help)->trigger();
    QCOMPARE(helpWindows(), QList<HelpWindow *>{help});
    QCOMPARE(help->currentTab(), int(HelpWindow::IndexTab));

    // And F1 too, on the contents tab and the default topic.
    help->showTopic(QStringLiteral("beyth.html"));
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    form->surnameEdit()->setFocus(Qt::OtherFocusReason);
    pressF1(form);
    QCOMPARE(helpWindows(), QList<HelpWindow *>{help});
    QCOMPARE(help->currentTab(), int(HelpWindow::ContentsTab));
    QCOMPARE(help->currentTopic(), QStringLiteral("/accueil.html"));
}

void TestHelpViewer::indexKeywordFindsEntries_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("topic");
    QTest::newRow("accented") << "Hémato" << "Hématocrite inférieur à 30 %" << "/beyth.html";
    QTest::newRow("without accents, any case") << "HEMATO" << "Hématocrite inférieur à 30 %" << "/beyth.html";
    QTest::newRow("score") << "shire" << "Shireman (score de)" << "/shireman.html";
    QTest::newRow("inside a keyword") << "génétiques" << "Facteurs génétiques" << "/hemorr2hages.html";
}

void TestHelpViewer::indexKeywordFindsEntries()
{
    QFETCH(QString, typed);
    QFETCH(QString, selected);
    QFETCH(QString, topic);
    auto *help = qobject_cast<HelpWindow *>(
        HelpViewer::htmlHelp(nullptr, builtHelpFile(), HelpViewer::Command::showIndex, 0));
    QVERIFY(help);
    // Qt Test types Latin letters only; accented ones go in as a typed-in insertion.
    for (const QChar c : typed) {
        if (c.unicode() < 0x80)
            QTest::keyClick(help->keywordEdit(), c.toLatin1());
        else
            help->keywordEdit()->insert(QString(c));
    }
    QListWidgetItem *current = help->indexList()->currentItem();
    QVERIFY(current);
    QCOMPARE(current->text().trimmed(), selected);
    int visible = 0;
    for (int row = 0; row < help->indexList()->count(); ++row)
        visible += help->indexList()->item(row)->isHidden() ? 0 : 1;
    QVERIFY(visible >= 1 && visible < help->indexList()->count());
    QTest::keyClick(help->keywordEdit(), Qt::Key_Return);
    QCOMPARE(help->currentTopic(), topic);
}

void TestHelpViewer::topicsLinksAndStyleComeFromTheFile()
{
    auto *help = qobject_cast<HelpWindow *>(
        HelpViewer::htmlHelp(nullptr, builtHelpFile(), HelpViewer::Command::HelpContext, 0));
    QVERIFY(help);
    QTextBrowser *browser = help->browser();
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Bienvenue dans QUILBRAN")));

    // A link of the page leads to another topic; the contents follow.
    emit browser->anchorClicked(QUrl(QStringLiteral("hasbled.html")));
    QCOMPARE(help->currentTopic(), QStringLiteral("/hasbled.html"));
    const QString text = browser->toPlainText();
    QVERIFY(text.contains(QStringLiteral("Hypertension artérielle")));
    QVERIFY(text.contains(QStringLiteral("Pisters")));
    QCOMPARE(help->contentsTree()->currentItem()->text(0), QStringLiteral("Score HAS-BLED"));

    // The style sheet, read from the file too, colours the heading.
    const QTextBlock heading = browser->document()->begin();
    QCOMPARE(heading.text(), QStringLiteral("Score HAS-BLED"));
    QCOMPARE(heading.charFormat().foreground().color(), QColor(0xae, 0x00, 0x00));

    // A contents entry shows its topic.
    QTreeWidgetItem *entry = help->contentsTree()->findItems(QStringLiteral("Score de Ducrocq"),
                                                             Qt::MatchExactly | Qt::MatchRecursive).value(0);
    QVERIFY(entry);
    help->contentsTree()->setCurrentItem(entry);
    QCOMPARE(help->currentTopic(), QStringLiteral("/ducrocq.html"));
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Anticoagulant oral (AVK ou AOD)")));

    // Back goes to the page before; a topic the file lacks says so instead of a blank page.
    browser->backward();
    QCOMPARE(help->currentTopic(), QStringLiteral("/hasbled.html"));
    help->showTopic(QStringLiteral("absente.html"));
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Rubrique introuvable")));
}

void TestHelpViewer::f1OpensTheDefaultTopicFromTheExecutablesFolder()
{
    // The current directory holds no help file: F1 still finds the one beside the executable.
    QTemporaryDir elsewhere;
    CurrentDir cd(elsewhere.path());
    MainWindow *form = showMainWindow();
    QCOMPARE(form->helpLauncher()->fileName(), QStringLiteral("quilbran.chm"));
    QCOMPARE(form->helpLauncher()->installedPath(),
             QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + QDir::separator()
                 + QStringLiteral("quilbran.chm"));

    BoxAnswerer boxes;
    pressF1(form);
    QList<HelpWindow *> windows = helpWindows();
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows.first()->currentTab(), int(HelpWindow::ContentsTab));
    QCOMPARE(windows.first()->currentTopic(), QStringLiteral("/accueil.html"));
    QCOMPARE(windows.first()->filePath(), QFileInfo(builtHelpFile()).canonicalFilePath());
    // F1 went no further than the help component.
    QCOMPARE(form->surnameEdit()->text(), QStringLiteral("HEMORRAGIE"));
    QTest::qWait(20);
    QVERIFY(boxes.texts.isEmpty());
}

void TestHelpViewer::aideAndF1OpenOnlyTheInstalledFile()
{
    // A well-formed help file of the same name planted in the current directory: "Aide" and F1 both
    // open the one beside the executable, and say nothing.
    QTemporaryDir elsewhere;
    QVERIFY(QFile::copy(fixture(QStringLiteral("foreign")),
                        QDir(elsewhere.path()).filePath(QStringLiteral("quilbran.chm"))));
    CurrentDir cd(elsewhere.path());
    MainWindow *form = showMainWindow();

    BoxAnswerer boxes;
    form->action(Command::Help)->trigger();
    QCOMPARE(helpWindows().size(), 1);
    QCOMPARE(helpWindows().first()->filePath(), QFileInfo(builtHelpFile()).canonicalFilePath());
    QCOMPARE(helpWindows().first()->currentTab(), int(HelpWindow::IndexTab));

    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    form->surnameEdit()->setFocus(Qt::OtherFocusReason);
    pressF1(form);
    QCOMPARE(helpWindows().size(), 1);
    QCOMPARE(helpWindows().first()->filePath(), QFileInfo(builtHelpFile()).canonicalFilePath());
    QTest::qWait(20);
    QVERIFY(boxes.texts.isEmpty());

    // Asked for by a relative path, the planted file is not looked for at all.
    QCOMPARE(HelpViewer::resolveFile(QStringLiteral("./quilbran.chm")), QString());
    QCOMPARE(HelpViewer::resolveFile(QStringLiteral("quilbran.chm")), QFileInfo(builtHelpFile()).canonicalFilePath());
}

void TestHelpViewer::modifiedF1IsNotIntercepted_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Shift+F1") << Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("Ctrl+F1") << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Alt+F1") << Qt::KeyboardModifiers(Qt::AltModifier);
    QTest::newRow("Ctrl+Shift+F1") << (Qt::ControlModifier | Qt::ShiftModifier);
}

void TestHelpViewer::modifiedF1IsNotIntercepted()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    MainWindow *form = showMainWindow();
    // The key goes on to the focused control, which sees it.
    bool reachedControl = false;
    struct Probe : QObject
    {
        bool *seen;
        explicit Probe(bool *s) : seen(s) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1)
                *seen = true;
            return false;
        }
    } filter(&reachedControl);
    form->surnameEdit()->installEventFilter(&filter);
    pressF1(form, modifiers);
    form->surnameEdit()->removeEventFilter(&filter);
    QVERIFY(reachedControl);
    QTest::qWait(10);
    QVERIFY(helpWindows().isEmpty());
}

void TestHelpViewer::f1WhileAModalWindowIsOpenDoesNothing()
{
    MainWindow *form = showMainWindow();
    QDialog modal(form);
    modal.setObjectName(QStringLiteral("modal"));
    auto *field = new QLineEdit(&modal);
    bool pressed = false;
    QTimer::singleShot(0, &modal, [&] {
        field->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(field, Qt::Key_F1);
        // Even a key that reached a control of the main window while the modal window is up.
        QTest::keyClick(form->surnameEdit(), Qt::Key_F1);
        pressed = true;
        modal.reject();
    });
    modal.exec();
    QVERIFY(pressed);
    QTest::qWait(10);
    QVERIFY(helpWindows().isEmpty());
}

void TestHelpViewer::onlyF1IsTaken()
{
    QWidget form;
    auto *edit = new QLineEdit(&form);
    // The presses the field and the window see, in order.
    struct Press
    {
        QObject *receiver;
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    struct Recorder : QObject
    {
        QList<Press> presses;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::KeyPress) {
                const auto *press = static_cast<QKeyEvent *>(event);
                presses.append({watched, press->key(), press->modifiers()});
            }
            return false;
        }
    } recorder;
    edit->installEventFilter(&recorder);
    form.installEventFilter(&recorder);
    new HelpLauncher(&form, QStringLiteral("quilbran.chm"));
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    edit->setFocus(Qt::OtherFocusReason);

    // An ordinary key: passed on, not consumed; one the line edit ignores goes on to the window.
    QTest::keyClick(edit, Qt::Key_A);
    QCOMPARE(edit->text(), QStringLiteral("a"));
    QTest::keyClick(edit, Qt::Key_F2);
    QCOMPARE(recorder.presses.size(), 3);
    QCOMPARE(recorder.presses.at(0).receiver, edit);
    QCOMPARE(recorder.presses.at(0).key, int(Qt::Key_A));
    QCOMPARE(recorder.presses.at(1).key, int(Qt::Key_F2));
    QCOMPARE(recorder.presses.at(2).receiver, &form);
    QCOMPARE(recorder.presses.at(2).key, int(Qt::Key_F2));

    // F1: taken before the field sees it, and the help opens on its default topic.
    QTest::keyClick(edit, Qt::Key_F1);
    QCOMPARE(recorder.presses.size(), 3);
    QCOMPARE(helpWindows().size(), 1);
    QCOMPARE(helpWindows().first()->currentTopic(), QStringLiteral("/accueil.html"));

    // Shift+F1: left alone, the field sees the Shift key go down, then F1 with Shift.
    recorder.presses.clear();
    QTest::keyClick(edit, Qt::Key_F1, Qt::ShiftModifier);
    QVERIFY(recorder.presses.size() >= 2);
    QCOMPARE(recorder.presses.at(0).receiver, edit);
    QCOMPARE(recorder.presses.at(0).key, int(Qt::Key_Shift));
    const auto f1 = std::find_if(recorder.presses.cbegin(), recorder.presses.cend(),
                                 [](const Press &press) { return press.key == Qt::Key_F1; });
    QVERIFY(f1 != recorder.presses.cend());
    QCOMPARE(f1->receiver, edit);
    QCOMPARE(f1->modifiers, Qt::KeyboardModifiers(Qt::ShiftModifier));
    QCOMPARE(helpWindows().size(), 1);

    // Whichever control has the focus, F1 comes back to the same topic: the help file maps no
    // control to a topic of its own.
    helpWindows().first()->showTopic(QStringLiteral("ducrocq.html"));
    QCOMPARE(helpWindows().first()->currentTopic(), QStringLiteral("/ducrocq.html"));
    edit->clearFocus();
    QTest::keyClick(&form, Qt::Key_F1);
    QCOMPARE(helpWindows().size(), 1);
    QCOMPARE(helpWindows().first()->currentTopic(), QStringLiteral("/accueil.html"));
}

void TestHelpViewer::unusableFileGivesAMessage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // null: no file at all
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << "absent.chm" << QByteArray() << "est introuvable";
    QTest::newRow("empty") << "vide.chm" << QByteArray("") << "ne peut pas être ouvert";
    QTest::newRow("not a CHM") << "texte.chm" << QByteArray("<html>Pas compilé</html>").repeated(30)
                               << "ne peut pas être ouvert";
}

void TestHelpViewer::unusableFileGivesAMessage()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QTemporaryDir dir;
    CurrentDir cd(dir.path());
    if (!content.isNull()) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QWidget form;
    auto *component = new HelpLauncher(&form, name);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    // Named by its full path, the file is found and judged.
    BoxAnswerer boxes;
    HelpViewer::htmlHelp(&form, QDir(dir.path()).filePath(name), HelpViewer::Command::showIndex, 0);
    QVERIFY(helpWindows().isEmpty());
    QTRY_COMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts.first().contains(message), qPrintable(boxes.texts.first()));
    QVERIFY(boxes.texts.first().contains(name));
    QCOMPARE(boxes.icons.first(), QMessageBox::Warning);

    // "Aide" and F1 look in the executable's folder only, which holds none of these files.
    component->showIndex();
    QTRY_COMPARE(boxes.texts.size(), 2);
    QTest::keyClick(&form, Qt::Key_F1);
    QTRY_COMPARE(boxes.texts.size(), 3);
    for (const QString &text : boxes.texts.mid(1)) {
        QVERIFY2(text.contains(QStringLiteral("est introuvable")), qPrintable(text));
        QVERIFY(text.contains(QDir::toNativeSeparators(component->installedPath())));
        QVERIFY(!text.contains(QStringLiteral("dossier courant")));
    }
    QVERIFY(helpWindows().isEmpty());
}

void TestHelpViewer::damagedOrForeignFileIsRefused_data()
{
    QTest::addColumn<QString>("path");
    QFile list(QStringLiteral(QUILBRAN_HELP_FIXTURE_DIR "/variants.txt"));
    QVERIFY(list.open(QIODevice::ReadOnly | QIODevice::Text));
    for (const QByteArray &line : list.readAll().split('\n')) {
        if (!line.isEmpty())
            QTest::newRow(line.constData()) << fixture(QString::fromLatin1(line));
    }
    // A folder where the file should be: a damaged help directory.
    QTest::newRow("folder") << QString();
}

void TestHelpViewer::damagedOrForeignFileIsRefused()
{
    // Each crafted file (a zero LZX window, an index chunk that leads to itself, a block length
    // that overruns its buffer, a file the build did not make…) gives the "damaged" message, with no
    // crash, no hang and no help window.
    QFETCH(QString, path);
    QTemporaryDir dir;
    const QString target = QDir(dir.path()).filePath(QStringLiteral("quilbran.chm"));
    if (path.isEmpty())
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("quilbran.chm")));
    else
        QVERIFY(QFile::copy(path, target));
    QWidget form;
    BoxAnswerer boxes;
    QVERIFY(!HelpViewer::htmlHelp(&form, target, HelpViewer::Command::showIndex, 0));
    QTRY_COMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts.first().contains(QStringLiteral("endommagé")), qPrintable(boxes.texts.first()));
    QVERIFY(helpWindows().isEmpty());
}

void TestHelpViewer::destroyingTheMainWindowClosesHelp()
{
    CurrentDir here(QCoreApplication::applicationDirPath());
    MainWindow *form = showMainWindow();
    form->action(Command::Help)->trigger();
    QPointer<HelpWindow> help = helpWindows().value(0);
    QVERIFY(help);
    delete m_form;
    m_form = nullptr;
    QVERIFY(!help || !help->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!help);
}

void TestHelpViewer::closingTheMainWindowEndsTheProgramWithHelpOpen()
{
    CurrentDir here(QCoreApplication::applicationDirPath());
    MainWindow *form = showMainWindow();
    form->action(Command::Help)->trigger();
    QCOMPARE(helpWindows().size(), 1);
    // The open help window does not keep the program alive: closing the main window ends the
    // event loop, after which the windows are destroyed and help goes with them.
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    QTimer::singleShot(0, form, [form] { form->close(); });
    bool hung = false;
    QTimer::singleShot(3000, qApp, [&hung] {
        hung = true;
        QCoreApplication::exit(1);
    });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!hung);
    QCOMPARE(lastClosed.count(), 1);
}

QTEST_MAIN(TestHelpViewer)
#include "tst_helpviewer.moc"
