#include "app/globalwindows.h"
#include "widgets/clickableimage.h"
#include "widgets/justifiedlabel.h"
#include "base/picture.h"
#include "report/scorereports.h"
#include "ui/info/referencewindow.h"
#include "ui/main/mainwindow.h"
#include "ui/main/scoresheet.h"
#include "base/colors.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

using namespace Quilbran;

// The score reference window as the program creates it: second at start-up, opened by "Résultats".
class TestReferenceWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void firstOpeningShowsHasBled();
    void stepping();
    void pageKeptAcrossClosing();
    void rightClickCloses_data();
    void rightClickCloses();
    void textsFitTheirBoxes();
    void opaqueFactorTexts();
    void captionsAgreeEverywhere_data();
    void captionsAgreeEverywhere();
    void readByScreenReaders();
    void pointsAgreeWithSheet_data();
    void pointsAgreeWithSheet();

private:
    QWidget *child(const char *name) const;
    // Runs "Résultats"; `whileOpen` runs inside the modal loop and must close the window.
    bool runResults(const std::function<void()> &whileOpen);
    void rightClick(QWidget *widget, QPoint pos = {});
};

QWidget *TestReferenceWindow::child(const char *name) const
{
    auto *widget = referenceWindow->findChild<QWidget *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no control named %s", name);
    return widget;
}

bool TestReferenceWindow::runResults(const std::function<void()> &whileOpen)
{
    bool ran = false;
    QTimer::singleShot(0, this, [&] {
        ran = QApplication::activeModalWidget() == referenceWindow;
        whileOpen();
        // Never leave a modal loop running if the step under test failed to close the window.
        if (referenceWindow->isVisible()) {
            ran = false;
            referenceWindow->reject();
        }
    });
    mainWindow->action(Command::Results)->trigger();
    return ran && !referenceWindow->isVisible();
}

// A real right-click through the window, so the context-menu request arises as it does for the user.
void TestReferenceWindow::rightClick(QWidget *widget, QPoint pos)
{
    if (pos.isNull())
        pos = widget->rect().center();
    QWindow *window = widget->window()->windowHandle();
    QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, window->mapFromGlobal(widget->mapToGlobal(pos)));
}

void TestReferenceWindow::initTestCase()
{
    createWindows();
    mainWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mainWindow));
}

void TestReferenceWindow::cleanupTestCase()
{
    destroyWindows();
}

void TestReferenceWindow::firstOpeningShowsHasBled()
{
    QVERIFY(referenceWindow);
    QVERIFY(referenceWindow->isHidden());
    QCOMPARE(referenceWindow->size(), QSize(722, 505));
    mainWindow->action(Command::Next)->trigger();
    mainWindow->action(Command::Next)->trigger();
    QCOMPARE(mainWindow->pageIndex(), 2);
    int shown = -1;
    QVERIFY(runResults([&] {
        shown = referenceWindow->pageStack()->currentIndex();
        rightClick(referenceWindow, QPoint(10, 495));
    }));
    QCOMPARE(shown, 0);
}

void TestReferenceWindow::stepping()
{
    referenceWindow->pageStack()->setCurrentIndex(0);
    referenceWindow->open();
    QVERIFY(QTest::qWaitForWindowExposed(referenceWindow));
    QStackedWidget *notebook = referenceWindow->pageStack();

    QTest::mouseClick(referenceWindow->previousButton(), Qt::LeftButton);
    QCOMPARE(notebook->currentIndex(), 0);
    constexpr int last = ReferenceWindow::kPageCount - 1;
    QCOMPARE(notebook->count(), MainWindow::kPageCount);
    for (int page = 1; page <= last; ++page) {
        QTest::mouseClick(referenceWindow->nextButton(), Qt::LeftButton);
        QCOMPARE(notebook->currentIndex(), page);
        QCOMPARE(notebook->currentWidget()->objectName(), QStringLiteral("Page%1").arg(page));
    }
    QTest::mouseClick(referenceWindow->nextButton(), Qt::LeftButton);
    QCOMPARE(notebook->currentIndex(), last);
    for (int page = last - 1; page >= 3; --page) {
        QTest::mouseClick(referenceWindow->previousButton(), Qt::LeftButton);
        QCOMPARE(notebook->currentIndex(), page);
    }

    // Left clicks on anything but the arrows change nothing.
    QTest::mouseClick(child("Page3Factor1"), Qt::LeftButton);
    QTest::mouseClick(child("Page3Disc"), Qt::LeftButton);
    QTest::mouseClick(referenceWindow, Qt::LeftButton, Qt::NoModifier, QPoint(10, 495));
    QVERIFY(referenceWindow->isVisible());
    QCOMPARE(notebook->currentIndex(), 3);

    // Nothing reaches the main window.
    const int mainPage = mainWindow->pageIndex();
    referenceWindow->reject();
    QVERIFY(referenceWindow->isHidden());
    QCOMPARE(mainWindow->pageIndex(), mainPage);
}

void TestReferenceWindow::pageKeptAcrossClosing()
{
    referenceWindow->pageStack()->setCurrentIndex(0);
    QVERIFY(runResults([&] {
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(referenceWindow->nextButton(), Qt::LeftButton);
        rightClick(child("Page3Heading"));
    }));
    QCOMPARE(referenceWindow->pageStack()->currentIndex(), 3);

    // The main window moves on and starts a new assessment; the reference window does not follow.
    mainWindow->action(Command::Previous)->trigger();
    mainWindow->action(Command::New)->trigger();
    int shown = -1;
    QVERIFY(runResults([&] {
        shown = referenceWindow->pageStack()->currentIndex();
        rightClick(referenceWindow->previousButton());
    }));
    QCOMPARE(shown, 3);
    QCOMPARE(referenceWindow->pageStack()->currentIndex(), 3);
}

void TestReferenceWindow::rightClickCloses_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QPoint>("pos");
    QTest::newRow("factor text") << 0 << "Page0Factor7" << QPoint(5, 10);
    QTest::newRow("points value") << 2 << "Page2Points1" << QPoint(60, 8);
    QTest::newRow("paragraph") << 1 << "Page1Description" << QPoint(300, 10);
    QTest::newRow("opaque factor text") << 1 << "Page1Factor10" << QPoint(200, 10);
    QTest::newRow("disc") << 4 << "Page4Disc" << QPoint(160, 300);
    QTest::newRow("left arrow") << 2 << "Image9" << QPoint();
    QTest::newRow("right arrow") << 2 << "Image10" << QPoint();
    QTest::newRow("notebook background") << 3 << "Page3" << QPoint(660, 400);
    QTest::newRow("window background") << 3 << "FormuleForm" << QPoint(700, 480);
}

void TestReferenceWindow::rightClickCloses()
{
    QFETCH(int, page);
    QFETCH(QString, target);
    QFETCH(QPoint, pos);
    referenceWindow->pageStack()->setCurrentIndex(page);
    bool menuSeen = true;
    QVERIFY(runResults([&] {
        QWidget *widget = target == referenceWindow->objectName()
                              ? static_cast<QWidget *>(referenceWindow)
                              : referenceWindow->findChild<QWidget *>(target);
        QVERIFY(widget && widget->isVisible());
        rightClick(widget, pos);
        menuSeen = QApplication::activePopupWidget() != nullptr;
    }));
    QVERIFY(!menuSeen);
    // A right-click on an arrow closes and does not step.
    QCOMPARE(referenceWindow->pageStack()->currentIndex(), page);
}

// A clipped factor, value or paragraph would hide part of a scoring rule.
void TestReferenceWindow::textsFitTheirBoxes()
{
    const int pointsLeft = child("Page0Points1")->x();
    for (int page = 0; page < ReferenceWindow::kPageCount; ++page) {
        QWidget *pageWidget = referenceWindow->pageStack()->widget(page);
        for (QLabel *label : pageWidget->findChildren<QLabel *>()) {
            if (label->text().isEmpty())
                continue;
            const QString name = label->objectName();
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(), qPrintable(name));
            QVERIFY2(label->fontMetrics().height() <= label->height(), qPrintable(name));
            if (name.contains(QLatin1String("Points")))
                QCOMPARE(label->geometry().right() + 1, 633);
            else
                QVERIFY2(label->geometry().right() < pointsLeft, qPrintable(name));
        }
        for (JustifiedLabel *paragraph : pageWidget->findChildren<JustifiedLabel *>()) {
            const JustifiedLabel::Line last = paragraph->lines().constLast();
            QVERIFY2(last.y + paragraph->fontMetrics().height() <= paragraph->height(),
                     qPrintable(paragraph->objectName()));
        }
    }
}

// The last two HEMORR2HAGES factors cut a window-coloured band into the disc; every other text lets
// the disc show through. Set QUILBRAN_RENDER_DIR to keep a picture of each page.
void TestReferenceWindow::opaqueFactorTexts()
{
    const QString renderDir = qEnvironmentVariable("QUILBRAN_RENDER_DIR");
    QImage hemorrhages;
    for (int page = 0; page < ReferenceWindow::kPageCount; ++page) {
        referenceWindow->pageStack()->setCurrentIndex(page);
        const QImage image = referenceWindow->grab().toImage();
        if (page == 1)
            hemorrhages = image;
        if (!renderDir.isEmpty())
            image.save(QDir(renderDir).filePath(QStringLiteral("formules-page%1.png").arg(page)));
    }
    referenceWindow->pageStack()->setCurrentIndex(0);
    // Points of the page right of the text, over the disc; the grab is in window coordinates
    // (notebook at 21,16), the disc picture in its own (at 180,49 on this page).
    const QPoint notebook(21, 16), disc(180, 49);
    const QImage picture = Picture::image(QStringLiteral("ref-disc"), QSize(320, 320));
    const QPoint opaque[] = {{270, 330}, {276, 353}};
    for (const QPoint &p : opaque) {
        QVERIFY(picture.pixelColor(p - disc) != kInfoBack);
        QCOMPARE(hemorrhages.pixelColor(p + notebook), kInfoBack);
    }
    const QPoint transparent(270, 306);
    QVERIFY(picture.pixelColor(transparent - disc) != kInfoBack);
    QCOMPARE(hemorrhages.pixelColor(transparent + notebook), picture.pixelColor(transparent - disc));
}

void TestReferenceWindow::captionsAgreeEverywhere_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("factor");   // the row of the reference window
    QTest::addColumn<QString>("caption");  // as the sheet, the printed page and the reference window show it
    QTest::addColumn<int>("minimumAge");
    // Abuse of alcohol or other substances: anti-inflammatory drugs are no part of the score.
    QTest::newRow("Shireman 0.71") << 2 << 2 << "Page2Factor2" << "Abus d'alcool ou de drogues" << 0;
    // The index counts a patient of 65.
    QTest::newRow("Beyth age") << 4 << 1 << "Page4Factor1" << "Age de 65 ans ou plus" << 65;
    // Any oral anticoagulant, a direct one as well as a vitamin K antagonist (Ducrocq 2010).
    QTest::newRow("Ducrocq oral anticoagulant") << 3 << 10 << "Page3Factor10" << "Anticoagulant oral (AVK ou AOD)" << 0;
    // The index's threshold is 30 % (Fang 2011, Table 1); no source gives 33 %.
    QTest::newRow("Beyth haematocrite") << 4 << 5 << "Page4Factor5" << "Hématocrite inférieur à 30 %" << 0;
    // Recent metastatic cancer, as the authors' own table defines it.
    QTest::newRow("HEMORR2HAGES cancer") << 1 << 3 << "Page1Factor3" << "Cancer métastatique récent" << 0;
    QTest::newRow("ORBIT age") << 5 << 1 << "Page5Factor1" << "Âge de 75 ans ou plus" << 75;
    QTest::newRow("ORBIT bleeding") << 5 << 3 << "Page5Factor3" << "Antécédent hémorragique digestif ou cérébral" << 0;
    QTest::newRow("ATRIA age") << 6 << 3 << "Page6Factor3" << "Âge de 75 ans ou plus" << 75;
    QTest::newRow("ATRIA hypertension") << 6 << 5 << "Page6Factor5" << "Hypertension artérielle connue" << 0;
}

// An item's criterion reads the same on the sheet, on paper and in the reference window.
void TestReferenceWindow::captionsAgreeEverywhere()
{
    QFETCH(int, page);
    QFETCH(int, field);
    QFETCH(QString, factor);
    QFETCH(QString, caption);
    QFETCH(int, minimumAge);

    ScoreSheet *sheet = mainWindow->sheet(page);
    const RiskItem *item = nullptr;
    const ItemWidgets *widgets = nullptr;
    for (std::size_t row = 0; row < sheet->definition().items.size(); ++row) {
        if (sheet->definition().items[row].field == field) {
            item = &sheet->definition().items[row];
            widgets = &sheet->layout().items[row];
        }
    }
    QVERIFY(item);
    QCOMPARE(item->minimumAge, minimumAge);
    auto *label = sheet->findChild<QLabel *>(QString::fromLatin1(widgets->label));
    QVERIFY(label);
    QCOMPARE(label->text(), caption);

    const ScoreReport *report = reportWindow(page);
    QVERIFY(report);
    const char *printed = nullptr;
    const ReportDefinition &definition = report->definition();
    for (std::size_t i = 0; i < definition.rows.size(); ++i) {
        if (definition.rows[i].field == field)
            printed = definition.places[i].captionName;
    }
    QVERIFY(printed);
    QCOMPARE(report->label(QString::fromLatin1(printed))->caption(), caption);

    // The reference window joins Beyth's linked items with "ou".
    auto *reference = qobject_cast<QLabel *>(child(qPrintable(factor)));
    QVERIFY(reference);
    QVERIFY2(reference->text() == caption || reference->text() == caption + QStringLiteral(" ou"),
             qPrintable(reference->text()));
}

// A screen reader names the window, its two arrows, and reads every paragraph of every page.
void TestReferenceWindow::readByScreenReaders()
{
    referenceWindow->completeContents();
    QCOMPARE(referenceWindow->windowTitle(), QStringLiteral("Résultats"));
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(referenceWindow);
    QVERIFY(window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Résultats"));
    for (const auto &[arrow, name] : {std::pair{referenceWindow->previousButton(), "Page précédente"},
                                      std::pair{referenceWindow->nextButton(), "Page suivante"}}) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(arrow);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::Button);
        QCOMPARE(iface->text(QAccessible::Name), QString::fromUtf8(name));
    }
    const QList<JustifiedLabel *> paragraphs = referenceWindow->findChildren<JustifiedLabel *>();
    QCOMPARE(paragraphs.size(), 2 * ReferenceWindow::kPageCount);
    for (JustifiedLabel *paragraph : paragraphs) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(paragraph);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::StaticText);
        QVERIFY(!paragraph->text().trimmed().isEmpty());
        QCOMPARE(iface->text(QAccessible::Name), paragraph->text().simplified());
    }
}

void TestReferenceWindow::pointsAgreeWithSheet_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("letters"); // the letter column, empty where the page has none
    QTest::newRow("Beyth") << 4 << QString();
    QTest::newRow("ORBIT") << 5 << QStringLiteral("ORBIT");
    QTest::newRow("ATRIA") << 6 << QString();
}

// On the pages with one row per item, each row shows the points its item scores on the sheet, in
// the sheet's order; the ORBIT letters spell its name.
void TestReferenceWindow::pointsAgreeWithSheet()
{
    QFETCH(int, page);
    QFETCH(QString, letters);
    const ScoreDefinition &definition = *sheetDefinitions()[std::size_t(page)];
    QString spelt;
    for (std::size_t row = 0; row < definition.items.size(); ++row) {
        const QString suffix = QString::number(row + 1);
        auto *points = referenceWindow->findChild<QLabel *>(QStringLiteral("Page%1Points%2").arg(page).arg(suffix));
        QVERIFY(points);
        QCOMPARE(points->text(), QString::number(definition.items[row].points));
        if (auto *letter = referenceWindow->findChild<QLabel *>(QStringLiteral("Page%1Letter%2").arg(page).arg(suffix)))
            spelt += letter->text();
    }
    QVERIFY(!referenceWindow->findChild<QLabel *>(
        QStringLiteral("Page%1Points%2").arg(page).arg(definition.items.size() + 1)));
    QCOMPARE(spelt, letters);
}

QTEST_MAIN(TestReferenceWindow)
#include "tst_referencewindow.moc"
