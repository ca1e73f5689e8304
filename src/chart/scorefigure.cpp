#include "chart/scorefigure.h"

#include "base/fonts.h"
#include "scores/evaluation.h"
#include "scores/numbertext.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace Quilbran {

double ScoreFigureRowGeometry::xOf(double total, double scaleMaximum) const
{
    if (!(scaleMaximum > 0))
        return track.left();
    return track.left() + std::clamp(total / scaleMaximum, 0.0, 1.0) * track.width();
}

namespace ScoreFigure {

namespace {

// The figure's sizes at its natural size, in millimetres.
constexpr double kPadMm = 1.0;          // around the figure
constexpr double kRowGapMm = 1.8;       // between two rows' texts
constexpr double kColumnGapMm = 2.5;    // between label, bar and text
constexpr double kGridIndentMm = 3.0;   // a grid row's label, under its score's
constexpr double kBracketGapMm = 0.7;   // between the bar and the range's bracket
constexpr double kTrackShare = 0.36;    // of the width after the labels
constexpr double kMmPerInch = 25.4;

const QColor kTrackFill(242, 242, 242);
const QColor kTrackEdge(160, 160, 160);
const QColor kClasslessFill(150, 150, 150);

QColor colorOf(Band band)
{
    const Rgb rgb = bandColor(band);
    return QColor(rgb.r, rgb.g, rgb.b);
}

// A colour over white: the part of the range the unknown facts may add.
QColor tintOf(const QColor &c)
{
    const auto mix = [](int v) { return int(std::lround(v * 0.35 + 255 * 0.65)); };
    return QColor(mix(c.red()), mix(c.green()), mix(c.blue()));
}

double dotsPerMm(const QPaintDevice *device)
{
    return device ? device->logicalDpiX() / kMmPerInch : 96 / kMmPerInch;
}

QFont figureFont(double pointSize, bool bold)
{
    QFont font = Fonts::arial(12, bold);
    font.setPointSizeF(pointSize);
    return font;
}

// Parallel lines across `area`, `spacing` apart, rising (slope 1) or falling (slope -1).
void hatch(QPainter &painter, const QRectF &area, double spacing, int slope)
{
    const double h = area.height();
    for (double x = area.left() - h; x < area.right() + h; x += spacing) {
        if (slope > 0)
            painter.drawLine(QPointF(x, area.bottom()), QPointF(x + h, area.top()));
        else
            painter.drawLine(QPointF(x, area.top()), QPointF(x + h, area.bottom()));
    }
}

// Fills `area` with `colour` and leaves the painter saved and clipped to it, for a pattern over the
// fill; false, with nothing done, for an empty area.
bool beginFill(QPainter &painter, const QRectF &area, const QColor &colour)
{
    if (area.width() <= 0 || area.height() <= 0)
        return false;
    painter.save();
    painter.fillRect(area, colour);
    painter.setClipRect(area, Qt::IntersectClip);
    return true;
}

// A class's fill: its colour, and a pattern of its own so that grey tones alone tell the classes
// apart — low plain, intermediate with light stripes (lighter), high cross-hatched dark (darker).
void fillClass(QPainter &painter, const QRectF &area, Band band, double mm)
{
    if (!beginFill(painter, area, colorOf(band)))
        return;
    switch (band) {
    case Band::Low:
        break;
    case Band::Mid:
        painter.setPen(QPen(Qt::white, 0.35 * mm, Qt::SolidLine, Qt::FlatCap));
        hatch(painter, area, 1.5 * mm, 1);
        break;
    case Band::High:
        painter.setPen(QPen(Qt::black, 0.22 * mm, Qt::SolidLine, Qt::FlatCap));
        hatch(painter, area, 1.6 * mm, 1);
        hatch(painter, area, 1.6 * mm, -1);
        break;
    }
    painter.restore();
}

// What the unknown facts may add: the highest class's colour (grey without a class), paler, hatched
// across the other way, inside a dashed edge.
void fillRange(QPainter &painter, const QRectF &area, const QColor &colour, double mm)
{
    if (!beginFill(painter, area, tintOf(colour)))
        return;
    painter.setPen(QPen(colour, 0.25 * mm, Qt::SolidLine, Qt::FlatCap));
    hatch(painter, area, 1.0 * mm, -1);
    painter.setClipping(false);
    QPen edge(colour, 0.3 * mm, Qt::DashLine, Qt::FlatCap);
    painter.setPen(edge);
    painter.setBrush(Qt::NoBrush);
    const double inset = 0.15 * mm;
    painter.drawRect(area.adjusted(inset, inset, -inset, -inset));
    painter.restore();
}

QString classWordsOf(const ScoreFigureRow &row)
{
    if (!row.classWords.isEmpty())
        return row.classWords;
    if (row.incomplete && row.lowestBand != row.highestBand)
        return QStringLiteral("%1 à %2").arg(QString::fromUtf8(bandWord(row.lowestBand)),
                                             QString::fromUtf8(bandWord(row.highestBand)));
    return QString::fromUtf8(bandWord(row.band));
}

struct Metrics
{
    double scale = 1;       // of the natural size
    double mm = 1;          // device units per millimetre at that scale
    QFont label;
    QFont grid;
    QFont head;
    QFont detail;
    double line = 0;        // line spacing of the texts
    double rowHeight = 0;
};

// Fonts measured on the device they are drawn on: a printer's resolution is not the screen's.
QFontMetricsF metricsOf(const QFont &font, const QPaintDevice *device)
{
    return device ? QFontMetricsF(font, const_cast<QPaintDevice *>(device)) : QFontMetricsF(font);
}

Metrics metricsFor(double scale, const QPaintDevice *device)
{
    Metrics m;
    m.scale = scale;
    m.mm = dotsPerMm(device) * scale;
    const double size = kPointSize * scale;
    m.label = figureFont(size, true);
    m.grid = figureFont(size, false);
    m.head = figureFont(size, true);
    m.detail = figureFont(size * 0.92, false);
    const double headLine = metricsOf(m.head, device).lineSpacing();
    const double detailLine = metricsOf(m.detail, device).lineSpacing();
    m.line = headLine;
    m.rowHeight = headLine + detailLine + kRowGapMm * m.mm;
    return m;
}

struct Placed
{
    Metrics metrics;
    QList<ScoreFigureRowGeometry> rows;
};

Placed place(const QRectF &rect, const QList<ScoreFigureRow> &rows, const QPaintDevice *device)
{
    Placed placed;
    const double natural = naturalHeight(int(rows.size()), device);
    const double scale = natural > 0 && rect.height() < natural ? rect.height() / natural : 1.0;
    const Metrics m = metricsFor(scale, device);
    placed.metrics = m;
    if (rows.isEmpty() || !(scale > 0))
        return placed;

    const double pad = kPadMm * m.mm;
    double labelWidth = 0;
    for (const ScoreFigureRow &row : rows) {
        const double indent = row.grid ? kGridIndentMm * m.mm : 0;
        labelWidth = std::max(labelWidth, indent + metricsOf(row.grid ? m.grid : m.label, device).horizontalAdvance(row.label));
    }
    const double left = rect.left() + pad;
    const double trackLeft = left + labelWidth + kColumnGapMm * m.mm;
    const double rest = rect.right() - pad - trackLeft;
    const double trackWidth = std::max(0.0, rest * kTrackShare);
    const double textLeft = trackLeft + trackWidth + kColumnGapMm * m.mm;
    const double trackHeight = m.line * 1.1;
    for (int i = 0; i < rows.size(); ++i) {
        ScoreFigureRowGeometry g;
        const double top = rect.top() + pad + i * m.rowHeight;
        g.row = QRectF(rect.left(), top, rect.width(), m.rowHeight);
        const double textTop = top + kRowGapMm * m.mm / 2;
        // The bar sits level with the two text lines, its bracket under it.
        const double trackTop = textTop + (m.rowHeight - kRowGapMm * m.mm - trackHeight) / 2 - kBracketGapMm * m.mm;
        g.track = QRectF(trackLeft, trackTop, trackWidth, trackHeight);
        g.text = QRectF(textLeft, textTop, std::max(0.0, rect.right() - pad - textLeft), m.rowHeight - kRowGapMm * m.mm);
        placed.rows << g;
    }
    return placed;
}

// The class sample before a row's texts, and the room left to them after it.
QRectF sampleOf(const ScoreFigureRowGeometry &g, const Metrics &m)
{
    const double swatch = m.line * 0.7;
    return QRectF(g.text.left(), g.text.top() + (m.line - swatch) / 2, swatch, swatch);
}

QRectF textRoomOf(const ScoreFigureRowGeometry &g, const Metrics &m)
{
    const double left = sampleOf(g, m).right() + 1.2 * m.mm;
    return QRectF(left, g.text.top(), std::max(0.0, g.text.right() - left), g.text.height());
}

} // namespace

QString totalText(const ScoreFigureRow &row, const QLocale &locale)
{
    const QString scale = Quilbran::riskText(row.scaleMaximum, locale);
    const QString words = classWordsOf(row);
    if (row.incomplete && row.minimum != row.maximum)
        return QStringLiteral("de %1 à %2 / %3 — %4 (incomplet)")
            .arg(Quilbran::riskText(row.minimum, locale), Quilbran::riskText(row.maximum, locale), scale, words);
    QString text = QStringLiteral("%1 / %2 — %3").arg(Quilbran::riskText(row.total, locale), scale, words);
    if (row.incomplete)
        text += QStringLiteral(" (incomplet)");
    return text;
}

QString riskText(const ScoreFigureRow &row)
{
    if (row.horizon.isEmpty())
        return row.risk;
    if (row.risk.isEmpty())
        return row.horizon;
    return row.risk + QLatin1Char(' ') + row.horizon;
}

double naturalHeight(int rowCount, const QPaintDevice *device)
{
    if (rowCount <= 0)
        return 0;
    const Metrics m = metricsFor(1.0, device);
    return rowCount * m.rowHeight + 2 * kPadMm * m.mm;
}

QList<ScoreFigureRowGeometry> layout(const QRectF &rect, const QList<ScoreFigureRow> &rows, const QPaintDevice *device)
{
    return place(rect, rows, device).rows;
}

bool textsFit(const QRectF &rect, const QList<ScoreFigureRow> &rows, const QPaintDevice *device, const QLocale &locale)
{
    const Placed placed = place(rect, rows, device);
    const Metrics &m = placed.metrics;
    for (int i = 0; i < placed.rows.size(); ++i) {
        const double width = textRoomOf(placed.rows.at(i), m).width();
        if (metricsOf(m.head, device).horizontalAdvance(totalText(rows.at(i), locale)) > width
            || metricsOf(m.detail, device).horizontalAdvance(riskText(rows.at(i))) > width)
            return false;
    }
    return true;
}

double naturalWidth(const QList<ScoreFigureRow> &rows, const QPaintDevice *device, const QLocale &locale)
{
    if (rows.isEmpty())
        return 0;
    // The widest text and label at the natural size; the bar takes its share of what the labels
    // leave, so the texts' room grows by (1 - that share) of any width added.
    const double height = naturalHeight(int(rows.size()), device);
    const double probe = 1000 * dotsPerMm(device);
    const Placed placed = place(QRectF(0, 0, probe, height), rows, device);
    const Metrics &m = placed.metrics;
    double needed = 0;
    for (const ScoreFigureRow &row : rows)
        needed = std::max({needed, metricsOf(m.head, device).horizontalAdvance(totalText(row, locale)),
                           metricsOf(m.detail, device).horizontalAdvance(riskText(row))});
    const double room = textRoomOf(placed.rows.front(), m).width();
    return std::ceil(probe - (room - needed) / (1 - kTrackShare)) + 1;
}

void render(QPainter &painter, const QRectF &rect, const QList<ScoreFigureRow> &rows, const QLocale &locale)
{
    const QPaintDevice *device = painter.device();
    const Placed placed = place(rect, rows, device);
    const Metrics &m = placed.metrics;
    if (placed.rows.isEmpty())
        return;
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

    for (int i = 0; i < rows.size(); ++i) {
        const ScoreFigureRow &row = rows.at(i);
        const ScoreFigureRowGeometry &g = placed.rows.at(i);
        const QRectF &track = g.track;

        // The label, level with the bar.
        const double indent = row.grid ? kGridIndentMm * m.mm : 0;
        painter.setPen(Qt::black);
        painter.setFont(row.grid ? m.grid : m.label);
        painter.drawText(QRectF(rect.left() + kPadMm * m.mm + indent, track.top(), track.left() - rect.left(), track.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, row.label);

        // The scale, the bar of the total in its class, what the unknown facts may add.
        painter.fillRect(track, kTrackFill);
        const double xTotal = g.xOf(row.total, row.scaleMaximum);
        const QRectF bar(QPointF(track.left(), track.top()), QPointF(xTotal, track.bottom()));
        if (row.classless)
            painter.fillRect(bar, kClasslessFill);
        else
            fillClass(painter, bar, row.band, m.mm);
        if (row.incomplete && row.maximum > row.minimum) {
            const double from = g.xOf(std::max(row.total, row.minimum), row.scaleMaximum);
            const double to = g.xOf(row.maximum, row.scaleMaximum);
            fillRange(painter, QRectF(QPointF(from, track.top()), QPointF(to, track.bottom())),
                      row.classless ? kClasslessFill : colorOf(row.highestBand), m.mm);
            // The bracket from the lowest to the highest total.
            const double low = g.xOf(row.minimum, row.scaleMaximum);
            const double y = track.bottom() + kBracketGapMm * m.mm;
            const double tick = 0.8 * m.mm;
            painter.setPen(QPen(Qt::black, 0.25 * m.mm, Qt::SolidLine, Qt::FlatCap));
            painter.setBrush(Qt::NoBrush);
            painter.drawPolyline(QPolygonF{QPointF(low, y - tick), QPointF(low, y), QPointF(to, y), QPointF(to, y - tick)});
        }
        // Whole points of a scale of points, as small marks along its foot.
        painter.setPen(QPen(kTrackEdge, 0.15 * m.mm));
        if (row.scaleMaximum <= 30 && row.scaleMaximum == std::floor(row.scaleMaximum)) {
            for (int v = 1; v < int(row.scaleMaximum); ++v) {
                const double x = g.xOf(v, row.scaleMaximum);
                painter.drawLine(QPointF(x, track.bottom()), QPointF(x, track.bottom() - 0.7 * m.mm));
            }
        }
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(kTrackEdge, 0.2 * m.mm));
        painter.drawRect(track);

        // The total and the class in words, a sample of the class's look before them; the risk under.
        const QRectF sample = sampleOf(g, m);
        if (row.classless) {
            painter.fillRect(sample, Qt::white);
        } else {
            fillClass(painter, sample, row.band, m.mm * 0.6);
            painter.setPen(QPen(Qt::black, 0.15 * m.mm));
            painter.drawRect(sample);
        }
        const QRectF room = textRoomOf(g, m);
        const double textLeft = room.left();
        const double width = room.width();
        painter.setPen(Qt::black);
        painter.setFont(m.head);
        const QString head = metricsOf(m.head, device).elidedText(totalText(row, locale), Qt::ElideRight, width);
        painter.drawText(QRectF(textLeft, g.text.top(), width, m.line), Qt::AlignLeft | Qt::AlignVCenter, head);
        painter.setFont(m.detail);
        const QString detail = metricsOf(m.detail, device).elidedText(riskText(row), Qt::ElideRight, width);
        painter.drawText(QRectF(textLeft, g.text.top() + m.line, width, g.text.height() - m.line),
                         Qt::AlignLeft | Qt::AlignTop, detail);
    }
    painter.restore();
}

} // namespace ScoreFigure

} // namespace Quilbran
