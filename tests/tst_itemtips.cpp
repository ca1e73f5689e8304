#include "widgets/itemtip.h"
#include "testsupport.h"
#include "ui/main/mainwindow.h"
#include "ui/main/scoresheet.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>
#include <QToolTip>

using namespace Quilbran;

// Each item's definition shown as a tooltip where the item is answered: on its caption, its answer
// box and both buttons; never over the row it explains, and changing nothing of the sheet.

namespace {

enum class Target { Caption, Box, Yes, No };

const char *targetName(Target target)
{
    switch (target) {
    case Target::Caption: return "caption";
    case Target::Box: return "box";
    case Target::Yes: return "oui";
    case Target::No: return "non";
    }
    return "";
}

QRect globalRect(const QWidget *widget)
{
    return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
}

} // namespace

class TestItemTips : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::quietenPlatform(); }
    void cleanupTestCase() { TestSupport::restoreMessages(); }
    void init();
    void cleanup();

    void placement_data();
    void placement();
    void everyItemShowsItsDefinition_data();
    void everyItemShowsItsDefinition();
    void aboveTheRowAtTheScreensFoot();
    void noteAfterTheDefinition();
    void sheetUnchangedByTips();

private:
    QLabel *caption(int page, int row) const;
    QWidget *target(int page, int row, Target which) const;
    // Hovers `widget` at its centre, as the application does once the mouse rests there.
    void hover(QWidget *widget) const;

    MainWindow *m_form = nullptr;
};

void TestItemTips::init()
{
    m_form = new MainWindow;
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
}

void TestItemTips::cleanup()
{
    QToolTip::hideText();
    delete m_form;
    m_form = nullptr;
}

QLabel *TestItemTips::caption(int page, int row) const
{
    ScoreSheet *sheet = m_form->sheet(page);
    return sheet->findChild<QLabel *>(QString::fromLatin1(sheet->layout().items[std::size_t(row)].label),
                                      Qt::FindDirectChildrenOnly);
}

QWidget *TestItemTips::target(int page, int row, Target which) const
{
    ScoreSheet *sheet = m_form->sheet(page);
    switch (which) {
    case Target::Caption: return caption(page, row);
    case Target::Box: return sheet->yesButton(row)->parentWidget();
    case Target::Yes: return sheet->yesButton(row);
    case Target::No: return sheet->noButton(row);
    }
    return nullptr;
}

void TestItemTips::hover(QWidget *widget) const
{
    // Over the box itself, not over one of its buttons: just inside its bottom edge.
    const QPoint local = qobject_cast<QRadioButton *>(widget) || qobject_cast<QLabel *>(widget)
                             ? widget->rect().center()
                             : QPoint(widget->width() / 2, widget->height() - 1);
    QHelpEvent event(QEvent::ToolTip, local, widget->mapToGlobal(local));
    QApplication::sendEvent(widget, &event);
}

void TestItemTips::placement_data()
{
    QTest::addColumn<QRect>("row");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("expected");
    QTest::addColumn<bool>("clear");  // the tip covers nothing of the row
    const QRect screen(0, 0, 800, 600);
    const QSize tip(300, 50);
    QTest::newRow("room below: just under the row, at its left")
        << QRect(100, 200, 351, 20) << tip << screen << QPoint(100, 222) << true;
    QTest::newRow("tip ends on the screen's last line")
        << QRect(100, 400, 351, 20) << QSize(300, 178) << screen << QPoint(100, 422) << true;
    QTest::newRow("one line short below: just above the row")
        << QRect(100, 400, 351, 20) << QSize(300, 179) << screen << QPoint(100, 219) << true;
    QTest::newRow("tip starts on the screen's first line")
        << QRect(100, 400, 351, 20) << QSize(300, 398) << screen << QPoint(100, 0) << true;
    QTest::newRow("row at the screen's foot") << QRect(100, 570, 351, 20) << tip << screen << QPoint(100, 518) << true;
    QTest::newRow("near the right edge: moved left")
        << QRect(600, 200, 351, 20) << tip << screen << QPoint(500, 222) << true;
    QTest::newRow("row partly off the left edge")
        << QRect(-40, 200, 351, 20) << tip << screen << QPoint(0, 222) << true;
    QTest::newRow("tip wider than the screen: its left edge shown")
        << QRect(100, 200, 351, 20) << QSize(900, 50) << screen << QPoint(0, 222) << true;
    QTest::newRow("second screen, offset")
        << QRect(900, 1000, 351, 20) << tip << QRect(800, 0, 1024, 1024) << QPoint(900, 948) << true;
    QTest::newRow("no room either side, more above: at the top")
        << QRect(100, 300, 351, 20) << QSize(300, 590) << screen << QPoint(100, 0) << false;
    QTest::newRow("no room either side, more below: at the foot")
        << QRect(100, 200, 351, 20) << QSize(300, 590) << screen << QPoint(100, 10) << false;
}

void TestItemTips::placement()
{
    QFETCH(QRect, row);
    QFETCH(QSize, size);
    QFETCH(QRect, screen);
    QFETCH(QPoint, expected);
    QFETCH(bool, clear);
    const QPoint at = ItemTip::position(row, size, screen);
    QCOMPARE(at, expected);
    const QRect tip(at, size);
    if (size.width() <= screen.width())
        QVERIFY(screen.contains(tip));
    QCOMPARE(!tip.intersects(row), clear);
}

void TestItemTips::everyItemShowsItsDefinition_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("target");
    for (int page = 0; page < MainWindow::kPageCount; ++page) {
        const ScoreDefinition &def = *sheetDefinitions()[page];
        for (int row = 0; row < int(def.items.size()); ++row) {
            for (Target t : {Target::Caption, Target::Box, Target::Yes, Target::No})
                QTest::addRow("%s: %s, %s", def.chartLabel, def.items[std::size_t(row)].caption, targetName(t))
                    << page << row << int(t);
        }
    }
}

void TestItemTips::everyItemShowsItsDefinition()
{
    QFETCH(int, page);
    QFETCH(int, row);
    QFETCH(int, target);
    m_form->notebook()->setCurrentIndex(page);
    const RiskItem &item = m_form->sheet(page)->definition().items[std::size_t(row)];
    const QString definition = QString::fromUtf8(item.definition);
    QVERIFY(!definition.isEmpty());

    hover(this->target(page, row, Target(target)));
    QCOMPARE(QToolTip::text(), definition);
    QWidget *tip = ItemTip::visibleTip();
    QVERIFY(tip);

    // Every line of the definition is a line of the tip.
    const qsizetype lines = definition.count(u'\n') + 1;
    QVERIFY2(tip->height() >= lines * tip->fontMetrics().lineSpacing(), qPrintable(QString::number(tip->height())));

    // Clear of the answer box and of the caption it explains, and whole on the screen.
    const QRect box = globalRect(this->target(page, row, Target::Box));
    const QRect label = globalRect(caption(page, row));
    QVERIFY2(!tip->geometry().intersects(box), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                              .arg(tip->x()).arg(tip->y())
                                                              .arg(tip->width()).arg(tip->height())));
    QVERIFY(!tip->geometry().intersects(label));
    QVERIFY(tip->screen()->geometry().contains(tip->geometry()));
    // Close under the row: the rows below it are covered first, not some far part of the window.
    if (tip->y() > box.y())
        QVERIFY(tip->y() - box.bottom() <= 4);
}

// At the foot of the screen the tip opens above the row.
void TestItemTips::aboveTheRowAtTheScreensFoot()
{
    const QRect screen = m_form->screen()->availableGeometry();
    const int page = 1;
    const int row = m_form->sheet(page)->rowCount() - 1;
    m_form->notebook()->setCurrentIndex(page);
    const QRect box = globalRect(target(page, row, Target::Box));
    // The last row's box three pixels above the screen's bottom edge.
    m_form->move(m_form->pos() + QPoint(0, screen.bottom() - 3 - box.bottom()));
    QTRY_COMPARE(globalRect(target(page, row, Target::Box)).bottom(), screen.bottom() - 3);

    hover(target(page, row, Target::Yes));
    QWidget *tip = ItemTip::visibleTip();
    QVERIFY(tip);
    const QRect rowRect = globalRect(caption(page, row)).united(globalRect(target(page, row, Target::Box)));
    QVERIFY(tip->geometry().bottom() < rowRect.top());
    QVERIFY(screen.contains(tip->geometry()));
    QCOMPARE(QToolTip::text(), QString::fromUtf8(m_form->sheet(page)->definition().items.back().definition));
}

// A note on the item (why an age item was left as it was) follows the definition after a blank line,
// wherever the row is hovered, and goes with the note.
void TestItemTips::noteAfterTheDefinition()
{
    const int page = 4;
    const int row = 0;
    m_form->notebook()->setCurrentIndex(page);
    ScoreSheet *sheet = m_form->sheet(page);
    const QString definition = QString::fromUtf8(sheet->definition().items[0].definition);
    const QString note = QStringLiteral("Une note sur l'item.");
    sheet->setItemNote(row, note);
    for (Target t : {Target::Caption, Target::Box, Target::Yes, Target::No}) {
        hover(target(page, row, t));
        QCOMPARE(QToolTip::text(), definition + QStringLiteral("\n\n") + note);
        QVERIFY(!ItemTip::visibleTip()->geometry().intersects(globalRect(target(page, row, Target::Box))));
    }
    sheet->setItemNote(row, QString());
    hover(target(page, row, Target::Caption));
    QCOMPARE(QToolTip::text(), definition);
}

// Showing the tips changes nothing of the sheet: no widget moves, no pixel changes. Set
// QUILBRAN_RENDER_DIR to keep a picture of the window with a tip.
void TestItemTips::sheetUnchangedByTips()
{
    for (int page = 0; page < MainWindow::kPageCount; ++page) {
        m_form->notebook()->setCurrentIndex(page);
        ScoreSheet *sheet = m_form->sheet(page);
        QList<QRect> before;
        // The tip is a window of its own, whatever its parent.
        for (const QWidget *child : sheet->findChildren<QWidget *>()) {
            if (!child->isWindow())
                before << child->geometry();
        }
        const QImage picture = sheet->grab().toImage();
        for (int row = 0; row < sheet->rowCount(); ++row) {
            for (Target t : {Target::Caption, Target::Box, Target::Yes, Target::No})
                hover(target(page, row, t));
        }
        QVERIFY(ItemTip::visibleTip());
        QList<QRect> after;
        for (const QWidget *child : sheet->findChildren<QWidget *>()) {
            if (!child->isWindow())
                after << child->geometry();
        }
        QCOMPARE(after, before);
        QCOMPARE(sheet->grab().toImage(), picture);

        const QString renderDir = qEnvironmentVariable("QUILBRAN_RENDER_DIR");
        if (!renderDir.isEmpty()) {
            QWidget *tip = ItemTip::visibleTip();
            QImage window = m_form->grab().toImage();
            QPainter painter(&window);
            painter.drawImage(tip->pos() - m_form->mapToGlobal(QPoint(0, 0)), tip->grab().toImage());
            painter.end();
            window.save(QDir(renderDir).filePath(QStringLiteral("tip-page%1.png").arg(page)));
        }
    }
}

QTEST_MAIN(TestItemTips)
#include "tst_itemtips.moc"
