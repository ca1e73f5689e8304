/*
 * Paints score rows into images at a chosen resolution and reads the pixels back, so the painted
 * result is tested along with the computed geometry. Small builders make the rows, rendered()
 * paints them and hands back their places, and barOf(), pixels() and share() turn a place into a
 * measured share of one colour. This works only as long as render() and layout() agree for the
 * same rectangle, rows and device. One test sends the rows through a printed form and its PDF, and
 * the last one compares the text of a total without painting.
 */
#include "chart/scorefigure.h"
#include "printing/reportform.h"
#include "printing/reportscorefigure.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace Quilbran;

// Lets QTest carry a row in a data column and QFETCH take it out again. It has to stand at global
// scope, ahead of the first addColumn that names the type.
Q_DECLARE_METATYPE(Quilbran::ScoreFigureRow)

// The scores figure: every class in its colour, the classes apart in grey, the range of an
// incomplete score drawn, the same figure on a screen and on a page.

namespace {

// The class colours are matched exactly, pixel by pixel, so a changed shade in the figure fails
// until these constants follow. By qGray they come to 72, 155 and 57, which puts low and high only
// 15 levels apart as flat colours.
const QColor kLow(0, 145, 0);
const QColor kMid(255, 132, 9);
const QColor kHigh(168, 0, 0);
const QColor kTrack(242, 242, 242);

QColor colorOf(Band band)
{
    return band == Band::Low ? kLow : band == Band::Mid ? kMid : kHigh;
}

// A complete score: the three totals share one value and the three bands one band, so maximum >
// minimum is false and the row has no range. The risk and horizon are placeholder words that
// worded() replaces where a row needs its own.
ScoreFigureRow row(const QString &label, double total, double scale, Band band)
{
    ScoreFigureRow r;
    r.label = label;
    r.total = r.minimum = r.maximum = total;
    r.scaleMaximum = scale;
    r.band = r.lowestBand = r.highestBand = band;
    r.risk = QStringLiteral("3,74 hémorragies majeures pour 100 patients-années");
    r.horizon = QStringLiteral("(Pisters 2010)");
    return r;
}

// Starts from row() and overwrites the range, so whatever is not named here stays as in a complete
// score. Nothing derives a band from a total: the caller must pass three bands that fit the three
// totals. The incomplete flag is set even when minimum and maximum are equal.
ScoreFigureRow range(const QString &label, double total, double minimum, double maximum, double scale, Band band,
                     Band lowest, Band highest)
{
    ScoreFigureRow r = row(label, total, scale, band);
    r.minimum = minimum;
    r.maximum = maximum;
    r.lowestBand = lowest;
    r.highestBand = highest;
    r.incomplete = true;
    return r;
}

// A white image at `dpi` holding the figure, `widthMm` wide and as high as the rows need.
QImage rendered(const QList<ScoreFigureRow> &rows, int dpi, double widthMm, QList<ScoreFigureRowGeometry> *geometry)
{
    // An inch is 25.4 mm, so 96 dpi gives about 3.78 dots per millimetre and a figure 180 mm wide
    // gets ceil(680.3) = 681 pixels.
    const double dotsPerMm = dpi / 25.4;
    // One pixel high because the height is not known yet; this first image only carries the
    // resolution that naturalHeight() measures with.
    QImage image(int(std::ceil(widthMm * dotsPerMm)), 1, QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    const int height = int(std::ceil(ScoreFigure::naturalHeight(int(rows.size()), &image)));
    // A new QImage starts with the default resolution, so both settings are made again. Without
    // them the rows would be painted for another resolution than the one their height was measured
    // at.
    image = QImage(image.width(), height, QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    // The pixels of a new QImage are uninitialised, and the tests count on a white background.
    image.fill(Qt::white);
    QPainter painter(&image);
    const QRectF rect(0, 0, image.width(), image.height());
    ScoreFigure::render(painter, rect, rows, QLocale(QLocale::French, QLocale::France));
    painter.end();
    // The layout is asked for the same rectangle, rows and device as the painting, which is what
    // lets a caller find a bar's pixels through the returned places. A null pointer skips it.
    if (geometry)
        *geometry = ScoreFigure::layout(rect, rows, &image);
    // Kept for a look when asked: QUILBRAN_FIGURE_PNG names a folder.
    if (const QString folder = qEnvironmentVariable("QUILBRAN_FIGURE_PNG"); !folder.isEmpty())
        image.save(QDir(folder).filePath(QStringLiteral("%1-%2dpi.png").arg(QTest::currentDataTag()).arg(dpi)));
    return image;
}

// The pixels of `area` (inset by two pixels, away from antialiased edges).
QList<QRgb> pixels(const QImage &image, const QRectF &area)
{
    QList<QRgb> out;
    // The area is first rounded outwards to whole pixels, then inset. One that is four pixels wide
    // or less leaves nothing, and the list comes back empty. QRect counts its right and bottom
    // edges as inside, hence the <= in both loops.
    const QRect inner = area.toAlignedRect().adjusted(2, 2, -2, -2);
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            out << image.pixel(x, y);
    return out;
}

double share(const QList<QRgb> &all, const QColor &colour)
{
    // An empty sample gives 0 instead of dividing by zero. That also looks like "none of this
    // colour", so a caller that wants to prove absence has to check the sample's size first.
    if (all.isEmpty())
        return 0;
    return double(std::count(all.begin(), all.end(), colour.rgb())) / all.size();
}

double meanGrey(const QList<QRgb> &all)
{
    // The result lies between 0 and 255 for a real sample; -1 stands for an empty one and cannot
    // be mistaken for black.
    double sum = 0;
    for (QRgb p : all)
        sum += qGray(p);
    return all.isEmpty() ? -1 : sum / all.size();
}

// The stretch of a row's track between two values of its scale. When both values are equal it has
// no width, and pixels() then returns nothing.
QRectF barOf(const ScoreFigureRowGeometry &g, double from, double to, double scale)
{
    return QRectF(QPointF(g.xOf(from, scale), g.track.top()), QPointF(g.xOf(to, scale), g.track.bottom()));
}

} // namespace

class TestScoreFigure : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    void classesShowInColourAndGrey_data();
    void classesShowInColourAndGrey();
    void incompleteRangeIsDrawn_data();
    void incompleteRangeIsDrawn();
    void samePlacesOnScreenAndPage();
    void pageHoldsTheFigure();
    void totalText_data();
    void totalText();
};

namespace {

ScoreFigureRow worded(ScoreFigureRow r, const char *risk, const char *horizon)
{
    r.risk = QString::fromUtf8(risk);
    r.horizon = QString::fromUtf8(horizon);
    return r;
}

// One patient's seven scores and the REACH grid, some of his facts unknown.
QList<ScoreFigureRow> sevenScores()
{
    // Eight rows picked for variety: HAS-BLED is the only one whose own total is in the high
    // class, ORBIT has a total of 0 and so no bar, and the three incomplete rows reach into the
    // high class only with their maximum.
    return {worded(row(QStringLiteral("HAS-BLED"), 3, 9, Band::High), "3,74 hémorragies majeures pour 100 patients-années", "(Pisters 2010)"),
            worded(row(QStringLiteral("HEMORR2HAGES"), 2, 12, Band::Mid), "5,3 hémorragies pour 100 patients-années sous warfarine", "(Gage 2006)"),
            worded(range(QStringLiteral("Shireman"), 1.29, 1.29, 2.46, 4.17, Band::Mid, Band::Mid, Band::High),
                   "2 % de patients avec hémorragie majeure hospitalisée", "(Shireman 2006)"),
            worded(row(QStringLiteral("Ducrocq"), 4, 17, Band::Low), "0,46 % d'hémorragies graves à 2 ans", "(Ducrocq 2010)"),
            [] {
                ScoreFigureRow grid = worded(range(QStringLiteral("grille REACH"), 9, 9, 13, 23, Band::Mid, Band::Mid, Band::High),
                                             "1,25 % d'hémorragies graves à 2 ans", "(Ducrocq 2010)");
                // range() has no argument for this flag, so a lambda sets it on the finished row
                // and the list can stay one initialiser.
                grid.grid = true;
                return grid;
            }(),
            worded(row(QStringLiteral("Beyth"), 2, 4, Band::Mid), "8 % d'hémorragies majeures à 12 mois", "(Beyth 1998)"),
            worded(row(QStringLiteral("ORBIT"), 0, 7, Band::Low), "2,4 hémorragies majeures pour 100 patients-années", "(O'Brien 2015)"),
            worded(range(QStringLiteral("ATRIA"), 1, 1, 5, 10, Band::Low, Band::Low, Band::High),
                   "0,76 % d'hémorragies majeures par an", "(Fang 2011)")};
}

} // namespace

void TestScoreFigure::classesShowInColourAndGrey_data()
{
    QTest::addColumn<QList<ScoreFigureRow>>("rows");
    QTest::addColumn<int>("dpi");
    // The totals fill about two thirds of their scales, which leaves both a filled and an empty
    // stretch wide enough to sample in each row.
    const QList<ScoreFigureRow> three{row(QStringLiteral("ORBIT"), 5, 7, Band::Low),
                                      row(QStringLiteral("HEMORR2HAGES"), 8, 12, Band::Mid),
                                      row(QStringLiteral("HAS-BLED"), 6, 9, Band::High)};
    QTest::newRow("three classes, screen") << three << 96;
    QTest::newRow("three classes, page") << three << 300;
    QTest::newRow("seven scores, screen") << sevenScores() << 96;
    QTest::newRow("seven scores, page") << sevenScores() << 300;
}

// Each bar is filled with its class's colour, and no other class's; converted to grey, the three
// classes still differ clearly in tone.
void TestScoreFigure::classesShowInColourAndGrey()
{
    QFETCH(QList<ScoreFigureRow>, rows);
    QFETCH(int, dpi);
    QList<ScoreFigureRowGeometry> places;
    const QImage image = rendered(rows, dpi, 180, &places);
    QCOMPARE(places.size(), rows.size());
    // The way back to RGB32 gives pixels with three equal channels, so pixels() and qGray() can
    // read the grey picture just like the coloured one.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB32);
    QList<double> tones;
    for (int i = 0; i < rows.size(); ++i) {
        // Pushed before the row can be skipped, so that tones keeps one entry per row and the same
        // index serves both lists.
        tones << -1;
        if (rows[i].total == 0)
            continue;  // no bar: the sample before the words still shows the class
        const QList<QRgb> bar = pixels(image, barOf(places[i], 0, rows[i].total, rows[i].scaleMaximum));
        // Guards the loop below: with an empty sample the share of a foreign colour would be 0 and
        // the check for it would pass without having looked at anything.
        QVERIFY(bar.size() > 100);
        // A quarter of the bar in its own colour is enough, which leaves room for other pixels in
        // the fill. A foreign class colour must not occur in a single pixel.
        for (Band band : {Band::Low, Band::Mid, Band::High}) {
            const double found = share(bar, colorOf(band));
            if (band == rows[i].band)
                QVERIFY2(found > 0.25, qPrintable(QStringLiteral("%1: %2").arg(rows[i].label).arg(found)));
            else
                QCOMPARE(found, 0.0);
        }
        // Past the total the scale stays empty.
        const QList<QRgb> empty = pixels(image, barOf(places[i], rows[i].total, rows[i].scaleMaximum, rows[i].scaleMaximum));
        // An incomplete row has its extension in this stretch, so only complete rows can be asked
        // for an empty scale here.
        if (!rows[i].incomplete)
            QVERIFY(share(empty, kTrack) > 0.8);
        tones.last() = meanGrey(pixels(grey, barOf(places[i], 0, rows[i].total, rows[i].scaleMaximum)));
    }
    // Pairs of one class and rows without a bar are left out. The 35 levels asked for are more
    // than the 15 that separate the flat low and high colours by qGray, so those two fills must
    // differ by more than their plain colour.
    for (int i = 0; i < tones.size(); ++i)
        for (int j = i + 1; j < tones.size(); ++j)
            if (tones[i] >= 0 && tones[j] >= 0 && rows[i].band != rows[j].band)
                QVERIFY2(std::abs(tones[i] - tones[j]) >= 35,
                         qPrintable(QStringLiteral("%1 %2 / %3 %4").arg(rows[i].label).arg(tones[i]).arg(rows[j].label).arg(tones[j])));
}

void TestScoreFigure::incompleteRangeIsDrawn_data()
{
    QTest::addColumn<ScoreFigureRow>("figureRow");
    QTest::newRow("complete") << row(QStringLiteral("ATRIA"), 3, 10, Band::Low);
    QTest::newRow("low to high") << range(QStringLiteral("ATRIA"), 1, 1, 5, 7, Band::Low, Band::Low, Band::High);
    QTest::newRow("within one class") << range(QStringLiteral("Beyth"), 2, 2, 3, 4, Band::Mid, Band::Mid, Band::Mid);
    // Total and minimum are 0 and the maximum is the full scale of 23: the extension covers the
    // whole track and nothing is left beyond it.
    QTest::newRow("nothing known") << range(QStringLiteral("grille REACH"), 0, 0, 23, 23, Band::Low, Band::Low, Band::High);
    // The total of 1.29 lies inside the range from 0.49 to 2.46, so the extension starts at the
    // total while the bracket starts further left, at the minimum.
    QTest::newRow("total above the lowest")
        << range(QStringLiteral("Shireman"), 1.29, 0.49, 2.46, 4.28, Band::Mid, Band::Low, Band::High);
}

// Between the total and the highest total the unknown facts allow, the scale holds a paler, hatched
// extension in the highest class's hue, told apart from the empty scale in grey too; a bracket runs
// under the bar from the lowest total to the highest; past the highest the scale is empty.
void TestScoreFigure::incompleteRangeIsDrawn()
{
    QFETCH(ScoreFigureRow, figureRow);
    QList<ScoreFigureRowGeometry> places;
    const QImage image = rendered({figureRow}, 300, 160, &places);
    const ScoreFigureRowGeometry &g = places.first();
    const double scale = figureRow.scaleMaximum;
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB32);

    // Taken from the two totals and not from the incomplete flag, because equal totals leave no
    // stretch to draw whatever the flag says.
    const bool hasRange = figureRow.maximum > figureRow.minimum;
    const QRectF extension = barOf(g, figureRow.total, figureRow.maximum, scale);
    if (hasRange) {
        const QList<QRgb> added = pixels(image, extension);
        QVERIFY(added.size() > 100);
        QCOMPARE(share(added, kTrack), 0.0);
        QCOMPARE(share(added, colorOf(figureRow.highestBand)) < 0.5, true);  // paler than the class itself
        // The channels are summed over the sample, so the comparison with 10 * added.size() asks
        // for a mean lead of 10 levels. A mean is needed because the hatching mixes several tones.
        double red = 0, green = 0, blue = 0;
        for (QRgb p : added) {
            red += qRed(p);
            green += qGreen(p);
            blue += qBlue(p);
        }
        const QColor hue = colorOf(figureRow.highestBand);
        // The hue of the highest class: its strongest channel leads.
        if (hue == kHigh || hue == kMid)
            QVERIFY(red > green + 10 * added.size() && red > blue + 10 * added.size());
        else
            QVERIFY(green > red + 10 * added.size() && green > blue + 10 * added.size());
        // The empty track has a grey level of 242, so the mean of the extension must stay below
        // 222.
        const double tone = meanGrey(pixels(grey, extension));
        QVERIFY2(tone < qGray(kTrack.rgb()) - 20, qPrintable(QString::number(tone)));

        // The bracket: dark along the whole range, just under the bar.
        const int y = int(std::lround(g.track.bottom() + 0.7 * 300 / 25.4));
        // The line looked at lies 0.7 mm under the bar, about 8 pixels at 300 dpi. span counts the
        // columns examined and dark those with a pixel darker than 100 at most two pixels above or
        // below that line, so equal counts mean a bracket without a gap.
        int dark = 0, span = 0;
        for (int x = int(std::ceil(g.xOf(figureRow.minimum, scale))) + 1; x < int(g.xOf(figureRow.maximum, scale)) - 1; ++x, ++span) {
            bool found = false;
            for (int dy = -2; dy <= 2; ++dy)
                found = found || qGray(image.pixel(x, y + dy)) < 100;
            dark += found;
        }
        // Without this, a range too narrow to hold a column would pass as 0 equal to 0.
        QVERIFY(span > 0);
        QCOMPARE(dark, span);
    } else {
        // Nothing under the bar of a complete score.
        const QRectF under(g.track.left(), g.track.bottom() + 2, g.track.width(), 0.7 * 300 / 25.4 + 2);
        // The outward adjustment cancels the inset made by pixels(), so the strip is read right to
        // its edges. It starts two pixels below the bar to keep clear of the bar's own edge.
        for (QRgb p : pixels(image, under.adjusted(-2, -2, 2, 2)))
            QCOMPARE(QColor(p), QColor(Qt::white));
    }
    // A maximum at the end of the scale leaves no stretch to sample, and the share of an empty
    // sample would fail the check.
    if (figureRow.maximum < scale) {
        const QList<QRgb> beyond = pixels(image, barOf(g, figureRow.maximum, scale, scale));
        QVERIFY(share(beyond, kTrack) > 0.8);
    }
}

// The figure has one set of physical sizes: its bars stand at the same millimetres on a screen and
// on a 1200 dpi page.
void TestScoreFigure::samePlacesOnScreenAndPage()
{
    const QList<ScoreFigureRow> rows{row(QStringLiteral("HAS-BLED"), 3, 9, Band::High),
                                     row(QStringLiteral("grille REACH"), 9, 23, Band::Mid)};
    QList<QRectF> tracks[2];
    const int dpis[] = {96, 1200};
    // Nothing is painted on these small images; they only tell the layout its resolution. The
    // results come in device dots, and dividing them by the dots per millimetre makes the two
    // resolutions comparable.
    for (int k = 0; k < 2; ++k) {
        QImage device(10, 10, QImage::Format_RGB32);
        device.setDotsPerMeterX(int(std::lround(dpis[k] / 0.0254)));
        device.setDotsPerMeterY(int(std::lround(dpis[k] / 0.0254)));
        const double mm = dpis[k] / 25.4;
        const double height = ScoreFigure::naturalHeight(int(rows.size()), &device);
        for (const ScoreFigureRowGeometry &g : ScoreFigure::layout(QRectF(0, 0, 150 * mm, height), rows, &device))
            tracks[k] << QRectF(g.track.topLeft() / mm, g.track.size() / mm);
    }
    QCOMPARE(tracks[0].size(), 2);
    for (int i = 0; i < 2; ++i) {
        // A pixel at 96 dpi is about 0.26 mm, so the tolerances of 1.5 mm and 1 mm allow for a few
        // pixels of rounding on the screen side.
        QVERIFY2(std::abs(tracks[0][i].left() - tracks[1][i].left()) < 1.5
                     && std::abs(tracks[0][i].width() - tracks[1][i].width()) < 1.5
                     && std::abs(tracks[0][i].top() - tracks[1][i].top()) < 1.0,
                 qPrintable(QStringLiteral("%1 mm / %2 mm").arg(tracks[0][i].left()).arg(tracks[1][i].left())));
    }

    // A box lower than the figure's natural height gets the whole figure, scaled down.
    QImage device(10, 10, QImage::Format_RGB32);
    // Height and layout are taken on the same device, so the result does not depend on its
    // resolution.
    const double natural = ScoreFigure::naturalHeight(int(rows.size()), &device);
    const QList<ScoreFigureRowGeometry> squeezed = ScoreFigure::layout(QRectF(0, 0, 500, natural / 2), rows, &device);
    QVERIFY(squeezed.last().row.bottom() <= natural / 2 + 0.01);
}

// On the printed page the figure fills its box, every class in its colour, nothing outside it; the
// PDF the page is saved as holds it too.
void TestScoreFigure::pageHoldsTheFigure()
{
    const QList<ScoreFigureRow> rows = sevenScores();
    ReportForm form;
    form.createBand(QStringLiteral("Band"), QSizeF(190, 277));
    const double height = ReportScoreFigure::naturalHeightMm(int(rows.size()));
    QVERIFY(height > 8 * 5 && height < 8 * 15);  // millimetres for eight rows
    // The rectangle is in millimetres from the band's corner. With the 10 mm margin, 30 mm down
    // the band is 40 mm down the page, which is where the box below is expected.
    auto *figure = new ReportScoreFigure(QStringLiteral("Scores"), QRectF(0, 30, 190, height), form.band());
    figure->setRows(rows);
    form.band()->addElement(figure);

    constexpr int kDpi = 150;
    const double mm = kDpi / 25.4;
    // An A4 page at 150 dpi, 1240 by 1753 pixels after truncation.
    QImage page(int(210 * mm), int(297 * mm), QImage::Format_RGB32);
    page.setDotsPerMeterX(int(std::lround(kDpi / 0.0254)));
    page.setDotsPerMeterY(int(std::lround(kDpi / 0.0254)));
    page.fill(Qt::white);
    QPainter painter(&page);
    form.renderPage(painter);
    painter.end();
    const QRectF box(10 * mm, 40 * mm, 190 * mm, height * mm);  // the page's 10 mm margins
    // Counts the pixels of each colour inside the box, with one pixel of tolerance around it, and
    // the painted ones outside. The figure is the only element added to the band, so its overflow
    // would show in the second count.
    QHash<QRgb, int> inside;
    int outside = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QRgb p = page.pixel(x, y);
            if (box.adjusted(-1, -1, 1, 1).contains(x, y))
                ++inside[p];
            else if (p != QColor(Qt::white).rgb())
                ++outside;
        }
    }
    QCOMPARE(outside, 0);
    for (const QColor &colour : {kLow, kMid, kHigh})
        QVERIFY2(inside.value(colour.rgb()) > 200, qPrintable(colour.name()));
    // The last row ends inside the box: the figure is not cut.
    const QList<ScoreFigureRowGeometry> places = ScoreFigure::layout(box, rows, &page);
    QVERIFY(places.last().row.bottom() <= box.bottom() + 1);

    // The folder goes away with its contents when the function ends, so a PDF wanted for a look
    // has to be copied out before that.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("figure.pdf"));
    QVERIFY(form.savePdf(pdf).saved);
    QFile saved(pdf);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The five bytes that open a PDF file; together with the saved flag they are what is checked
    // of the file.
    QVERIFY(saved.read(5) == "%PDF-");
    if (const QString folder = qEnvironmentVariable("QUILBRAN_FIGURE_PNG"); !folder.isEmpty())
        QFile::copy(pdf, QDir(folder).filePath(QStringLiteral("page.pdf")));
}

void TestScoreFigure::totalText_data()
{
    QTest::addColumn<ScoreFigureRow>("figureRow");
    QTest::addColumn<QString>("text");
    QTest::newRow("complete") << row(QStringLiteral("HAS-BLED"), 3, 9, Band::High) << QStringLiteral("3 / 9 — élevé");
    QTest::newRow("weighted") << row(QStringLiteral("Shireman"), 1.29, 4.28, Band::Mid)
                              << QStringLiteral("1,29 / 4,28 — intermédiaire");
    QTest::newRow("range across classes")
        << range(QStringLiteral("ATRIA"), 1, 1, 5, 7, Band::Low, Band::Low, Band::High)
        << QStringLiteral("de 1 à 5 / 7 — faible à élevé (incomplet)");
    QTest::newRow("range in one class") << range(QStringLiteral("Beyth"), 2, 2, 3, 4, Band::Mid, Band::Mid, Band::Mid)
                                        << QStringLiteral("de 2 à 3 / 4 — intermédiaire (incomplet)");
    // Unknown facts that change nothing still say the score is incomplete.
    QTest::newRow("unknowns without weight") << range(QStringLiteral("ORBIT"), 2, 2, 2, 7, Band::Low, Band::Low, Band::Low)
                                             << QStringLiteral("2 / 7 — faible (incomplet)");
    // From its two bands the text would read "intermédiaire à élevé", in the pattern of the ATRIA
    // row above. Words given with the row take the place of the derived ones.
    ScoreFigureRow worded = range(QStringLiteral("grille REACH"), 9, 9, 13, 23, Band::Mid, Band::Mid, Band::High);
    worded.classWords = QStringLiteral("intermédiaire ou élevé");
    QTest::newRow("words given") << worded << QStringLiteral("de 9 à 13 / 23 — intermédiaire ou élevé (incomplet)");
}

void TestScoreFigure::totalText()
{
    QFETCH(ScoreFigureRow, figureRow);
    QFETCH(QString, text);
    QCOMPARE(ScoreFigure::totalText(figureRow, QLocale(QLocale::French, QLocale::France)), text);
}

// The test class is declared in a .cpp file, so the code moc generates for it has to be included
// below, after the class.
QTEST_MAIN(TestScoreFigure)
#include "tst_scorefigure.moc"
