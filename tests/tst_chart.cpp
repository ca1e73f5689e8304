#include "widgets/chartwidget.h"
#include "base/picture.h"
#include "report/charttransfer.h"
#include "ui/main/riskchart.h"
#include "scores/scoredefinition.h"
#include "ui/main/mainwindow.h"
#include "base/colors.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

using namespace Quilbran;

// The risk chart: its marks, what it draws, its wheel and press behaviour, and the copy operations
// the report relies on.

namespace {

const QColor kOrange(255, 132, 9);
const QColor kGreen(0, 145, 0);
const QColor kMarkYellow(255, 255, 183);

bool near(QRgb pixel, const QColor &colour, int tolerance)
{
    return std::abs(qRed(pixel) - colour.red()) <= tolerance && std::abs(qGreen(pixel) - colour.green()) <= tolerance
           && std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

struct Run
{
    int first, last;
    int centre() const { return (first + last) / 2; }
    int width() const { return last - first + 1; }
};

// Horizontal stretches of row `y` whose pixels match.
QList<Run> runs(const QImage &image, int y, const std::function<bool(QRgb)> &match)
{
    QList<Run> found;
    for (int x = 0; x < image.width(); ++x) {
        if (!match(image.pixel(x, y)))
            continue;
        if (!found.isEmpty() && found.last().last == x - 1)
            found.last().last = x;
        else
            found.append({x, x});
    }
    return found;
}

// The bounding box of the pixels of exactly `colour` within `area`.
QRect boundsOf(const QImage &image, const QColor &colour, const QRect &area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) == colour.rgb())
                box |= QRect(x, y, 1, 1);
    return box;
}

// The highest row at column `x` in the bar colour: the top of the bar's top face.
int barTop(const QImage &image, int x, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y)
        if (near(image.pixel(x, y), colour, 10))
            return y;
    return -1;
}

QImage render(const ChartModel &model, QSize size = QSize(348, 297))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    model.render(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

void setBars(Chart &chart, double score, double risk, const QColor &colour)
{
    BarSeries &series = *chart.model()->series(0);
    series.clear();
    series.add(score, QStringLiteral("HAS BLED"), colour);
    series.add(risk, QStringLiteral("RISQUE"), colour);
}

// Records the presses and releases a widget receives.
class PressLog : public QObject
{
public:
    QList<QPair<QEvent::Type, Qt::MouseButton>> events;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
            events.append({event->type(), static_cast<QMouseEvent *>(event)->button()});
        return false;
    }
};

// Counts the wheel events a widget receives.
class WheelLog : public QObject
{
public:
    int wheels = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Wheel)
            ++wheels;
        return false;
    }
};

void sendWheel(QWidget *widget, int delta)
{
    const QPointF pos(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class TestChart : public QObject
{
    Q_OBJECT
private slots:
    void formatMark_data();
    void formatMark();

    void firstScreen();
    void zeroTotalKeepsItsMark();
    void renderScalesWithTheRect();
    void printLookAndBack();

    void wheelLeavesTheChart();
    void wheelEndsAtTheChart();

    void cloneCopiesStyleAndPoints();
    void assignCopiesSettings();
    void freeAllSeriesDeletes();

    void mouseDownClicksOnce_data();
    void mouseDownClicksOnce();

private:
    Chart *riskChart(QWidget *parent = nullptr)
    {
        auto *chart = new Chart(parent);
        chart->resize(348, 297);
        setupRiskChart(*chart);
        return chart;
    }
};

void TestChart::formatMark_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    const QLocale fr(QLocale::French, QLocale::France);
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("fr two decimals") << fr << 1.88 << "1,88";
    QTest::newRow("fr one decimal") << fr << 12.5 << "12,5";
    QTest::newRow("fr integer") << fr << 2.0 << "2";
    QTest::newRow("fr below one") << fr << 0.46 << "0,46";
    QTest::newRow("fr zero") << fr << 0.0 << "0";
    QTest::newRow("fr ten keeps its zero") << fr << 10.0 << "10";
    QTest::newRow("fr rounds to two decimals") << fr << 1.289 << "1,29";
    QTest::newRow("fr rounds up to an integer") << fr << 1.999 << "2";
    QTest::newRow("fr tiny negative reads 0") << fr << -0.001 << "0";
    QTest::newRow("fr negative") << fr << -3.5 << "-3,5";
    QTest::newRow("fr grouped") << fr << 1234.5 << QString(QStringLiteral("1") + fr.groupSeparator() + QStringLiteral("234,5"));
    QTest::newRow("en two decimals") << en << 1.88 << "1.88";
    QTest::newRow("en integer") << en << 8.0 << "8";
    QTest::newRow("en grouped") << en << 1234567.25 << "1,234,567.25";
}

void TestChart::formatMark()
{
    QFETCH(QLocale, locale);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QLocale::setDefault(locale);
    QCOMPARE(ChartModel::formatMark(value), expected);
    QLocale::setDefault(QLocale::c());
    QCOMPARE(ChartModel::formatMark(value, locale), expected);
}

// HAS-BLED as the first screen shows it: 2 and 1.88, both orange.
void TestChart::firstScreen()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    std::unique_ptr<Chart> chart(riskChart());
    const BandRow &row = bandFor(sheetDefinitions()[0]->bands, 2);
    writeBars(*chart->model()->series(0), CurrentAssessment::chartBars(QStringLiteral("HAS BLED"), 2.0, row));
    QCOMPARE(chart->model()->series(0)->point(1).value, 1.88);
    const QImage image = chart->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.size(), QSize(348, 297));
    QCOMPARE(image.pixel(1, 1), kWindowColor.rgb());

    // Near their tops both front faces show the band colour (they pale to white further down).
    const QList<Run> bars = runs(image, image.height() * 30 / 100, [](QRgb p) { return near(p, kOrange, 40); });
    QCOMPARE(bars.size(), 2);
    for (const Run &bar : bars)
        QVERIFY2(bar.width() > 60, qPrintable(QString::number(bar.width())));
    QVERIFY(bars[0].last < image.width() / 2 && bars[1].first > image.width() / 2);

    // One mark box above each bar; "1,88" is wider than "2", and its bar is lower.
    const QRect leftMark = boundsOf(image, kMarkYellow, QRect(0, 0, image.width() / 2, image.height()));
    const QRect rightMark = boundsOf(image, kMarkYellow, QRect(image.width() / 2, 0, image.width() / 2, image.height()));
    QVERIFY(!leftMark.isEmpty() && !rightMark.isEmpty());
    QVERIFY(leftMark.center().x() > bars[0].first && leftMark.center().x() < bars[0].last + 30);
    QVERIFY(rightMark.center().x() > bars[1].first && rightMark.center().x() < bars[1].last + 30);
    QVERIFY(rightMark.width() > leftMark.width());
    const int leftTop = barTop(image, leftMark.center().x(), kOrange);
    const int rightTop = barTop(image, rightMark.center().x(), kOrange);
    QVERIFY(leftMark.bottom() < leftTop && rightMark.bottom() < rightTop);
    QVERIFY(rightTop > leftTop);
    QVERIFY(leftMark.top() > 0); // the highest mark stays inside the panel

    // The disc picture, centred at its natural size: the gap between the bars shows it 1:1.
    const QImage disc = Picture::image(QStringLiteral("chart-disc"), QSize(280, 280)).convertToFormat(QImage::Format_RGB32);
    const QPoint offset((348 - 280) / 2, qRound((297 - 280) / 2.0));
    const int x = image.width() / 2;
    for (int y = offset.y(); y < image.height() * 3 / 4; y += 7)
        QCOMPARE(QColor(image.pixel(x, y)), QColor(disc.pixel(x - offset.x(), y - offset.y())));
}

void TestChart::zeroTotalKeepsItsMark()
{
    std::unique_ptr<Chart> chart(riskChart());
    setBars(*chart, 0.0, 1.13, kGreen);
    const QImage image = render(*chart->model());
    const QRect left(0, 0, image.width() / 2, image.height());
    const QRect mark = boundsOf(image, kMarkYellow, left);
    QVERIFY(!mark.isEmpty());
    // The flat bar itself is still drawn, under its mark, low in the chart.
    const int slab = barTop(image, mark.center().x(), kGreen);
    QVERIFY(slab > image.height() * 3 / 4);
    QVERIFY(mark.bottom() < slab);
}

// A report box is the same picture, larger: bars, marks and text grow with the rect.
void TestChart::renderScalesWithTheRect()
{
    std::unique_ptr<Chart> chart(riskChart());
    setBars(*chart, 2.0, 1.88, kOrange);
    const QImage small = render(*chart->model());
    const QImage large = render(*chart->model(), QSize(348 * 3, 297 * 3));
    const auto orange = [](QRgb p) { return near(p, kOrange, 40); };
    const QList<Run> smallBars = runs(small, small.height() * 85 / 100, orange);
    const QList<Run> largeBars = runs(large, large.height() * 85 / 100, orange);
    QCOMPARE(largeBars.size(), smallBars.size());
    for (int i = 0; i < smallBars.size(); ++i) {
        QVERIFY(std::abs(largeBars[i].first - 3 * smallBars[i].first) <= 6);
        QVERIFY(std::abs(largeBars[i].last - 3 * smallBars[i].last) <= 6);
    }
    const QRect smallMark = boundsOf(small, kMarkYellow, QRect(QPoint(0, 0), QSize(small.width() / 2, small.height())));
    const QRect largeMark = boundsOf(large, kMarkYellow, QRect(QPoint(0, 0), QSize(large.width() / 2, large.height())));
    QVERIFY2(std::abs(largeMark.height() - 3 * smallMark.height()) <= 6,
             qPrintable(QStringLiteral("%1 %2").arg(largeMark.height()).arg(smallMark.height())));
    QVERIFY(std::abs(largeMark.width() - 3 * smallMark.width()) <= 8);
}

void TestChart::printLookAndBack()
{
    std::unique_ptr<Chart> chart(riskChart());
    setBars(*chart, 2.0, 1.88, kOrange);
    ChartModel &model = *chart->model();
    const QImage before = render(model);

    applyPrintLook(model);
    QCOMPARE(model.settings().panelColor, QColor(Qt::white));
    QCOMPARE(model.settings().bottomAxis.labelColor, QColor(Qt::black));
    QVERIFY(model.settings().backgroundImage.isNull());
    const QImage print = render(model);
    QCOMPARE(print.pixel(print.width() / 2, print.height() / 2), QColor(Qt::white).rgb());
    QCOMPARE(runs(print, print.height() * 85 / 100, [](QRgb p) { return near(p, kOrange, 40); }).size(), 2);
    // Dark label text under the bars, where the screen look has light text.
    const QRect labels(0, print.height() - 20, print.width(), 20);
    const auto count = [&labels](const QImage &image, const QColor &ink) {
        int n = 0;
        for (int y = labels.top(); y <= labels.bottom(); ++y)
            n += int(runs(image, y, [&ink](QRgb p) { return near(p, ink, 60); }).size());
        return n;
    };
    QVERIFY(count(print, Qt::black) > 20);
    QVERIFY(count(before, Qt::white) > 20);

    applyScreenLook(model);
    QCOMPARE(render(model), before);
}

void TestChart::wheelLeavesTheChart()
{
    MainWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    Chart *chart = form.chart();
    const QImage before = chart->grab().toImage();
    sendWheel(chart, 120);
    sendWheel(chart, -360);
    QCOMPARE(chart->grab().toImage(), before);
}

// A turn of the wheel over the chart neither changes it nor reaches the widget beneath.
void TestChart::wheelEndsAtTheChart()
{
    QWidget parent;
    Chart *chart = riskChart(&parent);
    setBars(*chart, 2.0, 1.88, kOrange);
    WheelLog log;
    parent.installEventFilter(&log);
    const QImage before = chart->grab().toImage();
    sendWheel(chart, 120);
    sendWheel(chart, -240);
    QCOMPARE(log.wheels, 0);
    QCOMPARE(chart->grab().toImage(), before);
}

void TestChart::cloneCopiesStyleAndPoints()
{
    QObject owner;
    auto *source = new BarSeries(&owner);
    source->setObjectName(QStringLiteral("Series1"));
    source->marksBackground = Qt::cyan;
    source->barWidthPercent = 50;
    source->marksArrowLength = 7;
    source->gradient = false;
    source->add(4.0, QStringLiteral("DUCROCQ"), kGreen);
    source->add(0.46, QStringLiteral("RISQUE"), kGreen);

    BarSeries *copy = source->clone(&owner);
    QCOMPARE(copy->parent(), &owner);
    QCOMPARE(copy->objectName(), QStringLiteral("Series2"));
    QCOMPARE(copy->marksBackground, QColor(Qt::cyan));
    QCOMPARE(copy->barWidthPercent, 50);
    QCOMPARE(copy->marksArrowLength, 7);
    QCOMPARE(copy->gradient, false);
    QCOMPARE(copy->marksFont, source->marksFont);
    QCOMPARE(copy->count(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(copy->point(i).value, source->point(i).value);
        QCOMPARE(copy->point(i).label, source->point(i).label);
        QCOMPARE(copy->point(i).color, source->point(i).color);
    }
    // The copy owns its points: clearing the source leaves it whole.
    source->clear();
    QCOMPARE(copy->count(), 2);
    // Names stay unique, also after a gap.
    new QObject(&owner); // an unnamed child is no obstacle
    BarSeries *third = copy->clone(&owner);
    QCOMPARE(third->objectName(), QStringLiteral("Series3"));
    delete copy;
    QCOMPARE(source->clone(&owner)->objectName(), QStringLiteral("Series2"));
}

void TestChart::assignCopiesSettings()
{
    std::unique_ptr<Chart> chart(riskChart());
    setBars(*chart, 2.0, 1.88, kOrange);
    ChartModel target;
    auto *kept = new BarSeries(&target);
    target.addSeries(kept);

    target.assign(*chart->model());
    const ChartSettings &a = chart->model()->settings();
    const ChartSettings &b = target.settings();
    QCOMPARE(b.panelColor, a.panelColor);
    QCOMPARE(b.backgroundImage, a.backgroundImage);
    QCOMPARE(b.depthPercent, 12);
    QCOMPARE(b.bottomAxis.labelColor, QColor(Qt::white));
    QCOMPARE(b.bottomAxis.labelFont, a.bottomAxis.labelFont);
    // Settings only: the target keeps its own series.
    QCOMPARE(target.seriesCount(), 1);
    QCOMPARE(target.series(0), kept);

    // With a clone of the series attached, the copy draws what the chart draws.
    target.freeAllSeries();
    target.addSeries(chart->model()->series(0)->clone(&target));
    QCOMPARE(render(target), render(*chart->model()));
}

void TestChart::freeAllSeriesDeletes()
{
    ChartModel model;
    QPointer<BarSeries> first = new BarSeries(&model);
    QPointer<BarSeries> second = new BarSeries;
    model.addSeries(first);
    model.addSeries(second);
    QSignalSpy changed(&model, &ChartModel::changed);
    model.freeAllSeries();
    QVERIFY(first.isNull());
    QVERIFY(second.isNull());
    QCOMPARE(model.seriesCount(), 0);
    QVERIFY(changed.size() >= 1);

    // A series deleted elsewhere leaves the chart as well.
    auto *third = new BarSeries;
    model.addSeries(third);
    delete third;
    QCOMPARE(model.seriesCount(), 0);
    render(model); // and an empty chart still draws
}

void TestChart::mouseDownClicksOnce_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
    QTest::newRow("left") << Qt::LeftButton;
}

// Every press on the chart is followed by exactly one left click at the pointer, and the injected
// press does not inject another.
void TestChart::mouseDownClicksOnce()
{
    QFETCH(Qt::MouseButton, button);
    MainWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    Chart *chart = form.chart();
    const QPoint local(170, 120);
    QCursor::setPos(chart->mapToGlobal(local));
    QCOMPARE(QApplication::widgetAt(QCursor::pos()), chart);

    const QImage before = chart->grab().toImage();
    PressLog log;
    chart->installEventFilter(&log);
    QSignalSpy downs(chart, &Chart::mouseDown);
    for (int round = 0; round < 2; ++round) { // the guard lets the next press through again
        log.events.clear();
        downs.clear();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), QPointF(chart->mapToGlobal(local)), button,
                          button, Qt::NoModifier);
        QApplication::sendEvent(chart, &press);
        const QList<QPair<QEvent::Type, Qt::MouseButton>> expected{{QEvent::MouseButtonPress, button},
                                                                   {QEvent::MouseButtonPress, Qt::LeftButton},
                                                                   {QEvent::MouseButtonRelease, Qt::LeftButton}};
        QCOMPARE(log.events, expected);
        // The injected press is reported while the first one is still being handled, so first.
        QCOMPARE(downs.size(), 2);
        QCOMPARE(downs.at(0).at(0).value<Qt::MouseButton>(), Qt::LeftButton);
        QCOMPARE(downs.at(1).at(0).value<Qt::MouseButton>(), button);
    }
    // Pressing does not change the chart.
    QCOMPARE(chart->grab().toImage(), before);
    QCOMPARE(chart->model()->series(0)->count(), 2);
}

QTEST_MAIN(TestChart)
#include "tst_chart.moc"
