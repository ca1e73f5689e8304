#include "chart/chart.h"

#include "scores/numbertext.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace Quilbran {

BarSeries::BarSeries(QObject *owner)
    : QObject(owner)
{
}

void BarSeries::clear()
{
    m_points.clear();
    emit changed();
}

int BarSeries::add(double value, const QString &label, const QColor &color)
{
    m_points.append({value, label, color.isValid() ? color : seriesColor});
    emit changed();
    return int(m_points.size()) - 1;
}

BarSeries *BarSeries::clone(QObject *owner) const
{
    auto *copy = new BarSeries(owner);
    static_cast<BarStyle &>(*copy) = *this;
    copy->m_points = m_points;
    if (owner) {
        int n = 1;
        QString name;
        do {
            name = QStringLiteral("Series%1").arg(n++);
        } while (owner->findChild<QObject *>(name, Qt::FindDirectChildrenOnly));
        copy->setObjectName(name);
    }
    return copy;
}

ChartModel::ChartModel(QObject *parent)
    : QObject(parent)
{
}

void ChartModel::setSettings(const ChartSettings &settings)
{
    m_settings = settings;
    emit changed();
}

void ChartModel::assign(const ChartModel &other)
{
    setSettings(other.m_settings);
}

void ChartModel::addSeries(BarSeries *series)
{
    m_series.append(series);
    connect(series, &BarSeries::changed, this, &ChartModel::changed);
    connect(series, &QObject::destroyed, this, [this, series] {
        m_series.removeAll(series);
        emit changed();
    });
    emit changed();
}

void ChartModel::freeAllSeries()
{
    const QList<BarSeries *> all = m_series;
    m_series.clear();
    qDeleteAll(all);
    emit changed();
}

QString ChartModel::formatMark(double value, const QLocale &locale)
{
    return riskText(value, locale);
}

namespace {

// Layout of the on-screen chart, in its own pixels; other sizes scale the whole picture.
constexpr double kSideMargin = 10;
constexpr double kTopMargin = 10;
constexpr double kBottomMargin = 6;
constexpr double kTickLength = 4;
constexpr double kLabelGap = 3;
constexpr double kMarkPadX = 4;
constexpr double kMarkPadY = 1;
constexpr double kObliqueScale = 0.7071067811865476; // depth is drawn at 45 degrees

QColor inkOn(const QColor &background)
{
    return background.lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black);
}

// Hinted glyphs are made for one pixel size; a scaled picture (a printer, a report box) needs the
// plain outlines so text keeps the width it was measured with.
QFont fontFor(QFont font, bool scaled)
{
    if (scaled)
        font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// A box in oblique projection: `front` is its front face, `depth` the offset of its back face.
void drawBox(QPainter &painter, const QRectF &front, QPointF depth, const QColor &color, const BarStyle &style)
{
    const double x0 = front.left(), x1 = front.right(), top = front.top(), bottom = front.bottom();
    painter.setPen(Qt::NoPen);
    if (!depth.isNull()) {
        // Top and side faces filled as one outline, so no seam of background shows where they meet.
        const QPolygonF silhouette{QPointF(x0, bottom), QPointF(x0, top),      QPointF(x0, top) + depth,
                                   QPointF(x1, top) + depth, QPointF(x1, bottom) + depth, QPointF(x1, bottom)};
        painter.setBrush(color);
        painter.drawPolygon(silhouette);
    }
    if (front.height() > 0) {
        if (style.gradient) {
            // The band colour at the top, where the eye meets the bar and its mark, paling to white.
            QLinearGradient shade(0, top, 0, bottom);
            shade.setColorAt(0, color);
            shade.setColorAt(1, Qt::white);
            painter.setBrush(shade);
        } else {
            painter.setBrush(color);
        }
        painter.drawRect(front);
    }
}

} // namespace

void ChartModel::render(QPainter &painter, const QRectF &rect, const QLocale &locale) const
{
    const double scale = std::min(rect.width() / kScreenSize.width(), rect.height() / kScreenSize.height());
    if (!(scale > 0))
        return;
    const ChartSettings &s = m_settings;

    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.fillRect(rect, s.panelColor);
    painter.translate(rect.topLeft());
    painter.scale(scale, scale);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const bool scaled = painter.deviceTransform().isScaling();
    const QRectF area(0, 0, rect.width() / scale, rect.height() / scale);

    if (!s.backgroundImage.isNull()) {
        // On whole pixels, so the picture is copied 1:1 on screen rather than resampled.
        const QSizeF natural = s.backgroundImage.deviceIndependentSize();
        const QPointF corner(std::round((area.width() - natural.width()) / 2),
                             std::round((area.height() - natural.height()) / 2));
        painter.drawImage(QRectF(corner, natural), s.backgroundImage);
    }

    const double top = area.top() + kTopMargin;

    // The value range of every point, always including the bars' origin 0.
    int slotCount = 0;
    int drawnSeries = 0;
    double low = 0, high = 0;
    for (const BarSeries *series : m_series) {
        slotCount = std::max(slotCount, series->count());
        if (series->count() > 0)
            ++drawnSeries;
        for (const ChartPoint &p : series->points()) {
            low = std::min(low, p.value);
            high = std::max(high, p.value);
        }
    }
    if (high == low)
        high = low + 1; // an all-zero chart still has a scale; its bars lie flat on the bottom

    const QFont bottomFont = fontFor(s.bottomAxis.labelFont, scaled);
    const QFontMetricsF bottomMetrics(bottomFont);
    const double plotBottom = area.bottom() - kBottomMargin - (bottomMetrics.height() + kLabelGap) - kTickLength;

    const double left = area.left() + kSideMargin;
    const double right = area.right() - kSideMargin;

    const double depth = s.depthPercent / 100.0 * std::min(right - left, plotBottom - top);
    const QPointF back(depth * kObliqueScale, -depth * kObliqueScale);
    const QRectF front(QPointF(left, top - back.y()), QPointF(right - back.x(), plotBottom));
    if (front.width() <= 0 || front.height() <= 0) {
        painter.restore();
        return;
    }

    // Room above the highest bar (and below the lowest) for its mark: the scale reaches past the
    // larger value far enough that the mark stays inside the panel.
    double markHeight = 0;
    for (const BarSeries *series : m_series)
        if (series->marksVisible && series->count() > 0)
            markHeight = std::max(markHeight, QFontMetricsF(fontFor(series->marksFont, scaled)).height()
                                                  + 2 * kMarkPadY + series->marksArrowLength);
    const double minRoom = front.height() * 0.12;
    const double maxRoom = front.height() * 0.4;
    const double headRoom = std::clamp(top + 2 - back.y() / 2 + markHeight - front.top(), minRoom, maxRoom);
    const double footRoom = low < 0 ? std::clamp(markHeight + 2, minRoom, maxRoom) : 0.0;
    const double span = high - low;
    const double usable = front.height() - headRoom - footRoom;
    const double axisMax = high + span * headRoom / usable;
    const double axisMin = low - span * footRoom / usable;
    const auto yOf = [&](double v) { return front.bottom() - (v - axisMin) / (axisMax - axisMin) * front.height(); };

    // Bars side by side when there is more than one series; each series has its own slice of depth.
    const double slot = slotCount > 0 ? front.width() / slotCount : 0;
    struct Mark
    {
        QPointF anchor;
        bool below;
        const BarSeries *series;
        QString text;
    };
    QList<Mark> marks;
    int seriesIndex = 0;
    for (const BarSeries *series : m_series) {
        if (series->count() == 0)
            continue;
        const double groupWidth = slot * series->barWidthPercent / 100.0;
        const double barWidth = groupWidth / drawnSeries;
        const QPointF near = back * (double(seriesIndex) / drawnSeries);
        const QPointF far = back * (double(seriesIndex + 1) / drawnSeries);
        const QPointF boxDepth = far - near;
        for (int i = 0; i < series->count(); ++i) {
            const ChartPoint &p = series->point(i);
            const double x = front.left() + i * slot + (slot - groupWidth) / 2 + seriesIndex * barWidth;
            const double yValue = yOf(p.value), yOrigin = yOf(0);
            const QRectF face = QRectF(QPointF(x, std::min(yValue, yOrigin)), QPointF(x + barWidth, std::max(yValue, yOrigin)))
                                    .translated(near);
            drawBox(painter, face, boxDepth, p.color, *series);
            if (series->marksVisible) {
                const bool below = p.value < 0;
                const QPointF anchor = QPointF(face.center().x(), below ? face.bottom() : face.top()) + boxDepth / 2;
                marks.append({anchor, below, series, formatMark(p.value, locale)});
            }
        }
        ++seriesIndex;
    }

    // The bottom axis in front of the bars, its labels taken from the first series that has the slot.
    const double y = std::round(front.bottom()) + 0.5;
    painter.setPen(QPen(s.bottomAxis.labelColor, 1));
    painter.drawLine(QPointF(front.left(), y), QPointF(front.right(), y));
    painter.setFont(bottomFont);
    for (int i = 0; i < slotCount; ++i) {
        const double centre = front.left() + (i + 0.5) * slot;
        const double x = std::round(centre) + 0.5;
        painter.drawLine(QPointF(x, y), QPointF(x, y + kTickLength));
        for (const BarSeries *series : m_series) {
            if (i < series->count()) {
                painter.drawText(QRectF(centre - slot / 2, y + kTickLength + kLabelGap, slot, bottomMetrics.height()),
                                 Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, series->point(i).label);
                break;
            }
        }
    }

    // Marks last, over everything.
    for (const Mark &mark : marks) {
        const QFont font = fontFor(mark.series->marksFont, scaled);
        const QFontMetricsF metrics(font);
        const double direction = mark.below ? 1 : -1;
        const QPointF tip = mark.anchor + QPointF(0, direction * mark.series->marksArrowLength);
        painter.setPen(QPen(inkOn(s.panelColor), 1));
        painter.drawLine(mark.anchor, tip);
        const QSizeF size(std::ceil(metrics.horizontalAdvance(mark.text) + 2 * kMarkPadX),
                          std::ceil(metrics.height() + 2 * kMarkPadY));
        QRectF box(QPointF(std::round(tip.x() - size.width() / 2) + 0.5,
                           std::round(mark.below ? tip.y() : tip.y() - size.height()) + 0.5),
                   size);
        painter.setBrush(mark.series->marksBackground);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(box);
        painter.setFont(font);
        painter.drawText(box, Qt::AlignCenter | Qt::TextDontClip, mark.text);
    }
    painter.restore();
}

} // namespace Quilbran
