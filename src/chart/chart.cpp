#include "chart/chart.h"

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
    m_verticalOffset = other.m_verticalOffset;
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

void ChartModel::setVerticalOffset(double offset)
{
    m_verticalOffset = offset;
    emit changed();
}

QString ChartModel::formatMark(double value, const QLocale &locale)
{
    return formatValue(value, QStringLiteral("#,##0.##"), locale);
}

QString ChartModel::formatValue(double value, const QString &pattern, const QLocale &locale)
{
    // The subset of the picture syntax marks use: ',' before the point asks for digit grouping,
    // '0' after it for a decimal always shown, '#' for one shown only when it is not a trailing zero.
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const QString integerPart = point < 0 ? pattern : pattern.left(point);
    const QString fraction = point < 0 ? QString() : pattern.mid(point + 1);
    const int minDecimals = int(fraction.count(QLatin1Char('0')));
    const int maxDecimals = minDecimals + int(fraction.count(QLatin1Char('#')));

    QLocale format = locale;
    QLocale::NumberOptions options = locale.numberOptions();
    if (integerPart.contains(QLatin1Char(',')))
        options &= ~QLocale::OmitGroupSeparator;
    else
        options |= QLocale::OmitGroupSeparator;
    format.setNumberOptions(options);

    QString text = format.toString(value, 'f', maxDecimals);
    if (maxDecimals > minDecimals) {
        const QString dec = format.decimalPoint();
        const QString zero = format.zeroDigit();
        const qsizetype at = text.lastIndexOf(dec);
        qsizetype end = text.size();
        while (end > at + dec.size() + minDecimals && text.mid(end - zero.size(), zero.size()) == zero)
            end -= zero.size();
        if (end == at + dec.size())
            end = at;
        text.truncate(end);
    }
    // A value that rounds to zero reads "0", never "-0".
    if (text.startsWith(format.negativeSign()) && format.toDouble(text) == 0.0)
        text.remove(0, format.negativeSign().size());
    return text;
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

double niceStep(double range, int wanted)
{
    const double raw = range / std::max(1, wanted);
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * magnitude)
            return m * magnitude;
    return 10 * magnitude;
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
        painter.setBrush(style.darkenSides ? color.darker(115) : color);
        painter.drawPolygon(silhouette);
        if (style.darkenSides) {
            painter.setBrush(color.darker(140));
            painter.drawPolygon(QPolygonF{QPointF(x1, top), QPointF(x1, top) + depth, QPointF(x1, bottom) + depth,
                                          QPointF(x1, bottom)});
        }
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
    if (style.barPenVisible) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(front);
        if (!depth.isNull()) {
            painter.drawPolyline(QPolygonF{QPointF(x0, top), QPointF(x0, top) + depth, QPointF(x1, top) + depth,
                                           QPointF(x1, bottom) + depth, QPointF(x1, bottom)});
            painter.drawLine(QPointF(x1, top), QPointF(x1, top) + depth);
        }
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

    double top = area.top() + kTopMargin;
    if (s.titleVisible && !s.titleText.isEmpty()) {
        const QFont font = fontFor(Fonts::arial(11, true), scaled);
        const QRectF band(area.left(), area.top(), area.width(), QFontMetricsF(font).height() + 6);
        painter.fillRect(band, s.titleFillColor);
        painter.setFont(font);
        painter.setPen(s.titleTextColor);
        painter.drawText(band, Qt::AlignCenter, s.titleText);
        top = band.bottom() + kTopMargin;
    }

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
    const bool bottomLabels = s.bottomAxis.visible && s.bottomAxis.labelsVisible;
    const bool bottomTicks = s.bottomAxis.visible && s.bottomAxis.ticksVisible;
    const double plotBottom = area.bottom() - kBottomMargin - (bottomLabels ? bottomMetrics.height() + kLabelGap : 0)
                              - (bottomTicks ? kTickLength : 0);

    const QFont leftFont = fontFor(s.leftAxis.labelFont, scaled);
    const QFontMetricsF leftMetrics(leftFont);
    const bool leftLabels = s.leftAxis.visible && s.leftAxis.labelsVisible;
    double left = area.left() + kSideMargin;
    if (leftLabels) {
        const double widest = std::max(leftMetrics.horizontalAdvance(formatMark(high * 1.5, locale)),
                                       leftMetrics.horizontalAdvance(formatMark(low * 1.5, locale)));
        left += widest + kTickLength + kLabelGap;
    }
    const double right = area.right() - kSideMargin;

    const double depth = s.view3D ? s.depthPercent / 100.0 * std::min(right - left, plotBottom - top) : 0.0;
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
    double axisMax = high + span * headRoom / usable;
    double axisMin = low - span * footRoom / usable;
    const double shift = m_verticalOffset * (axisMax - axisMin);
    axisMax += shift;
    axisMin += shift;
    const auto yOf = [&](double v) { return front.bottom() - (v - axisMin) / (axisMax - axisMin) * front.height(); };

    // Walls and the value axis behind the bars.
    const QPen wallPen(QColor(128, 128, 128), 1);
    if (s.view3D) {
        painter.setPen(wallPen);
        painter.setBrush(QColor(224, 224, 224));
        if (s.leftWallVisible)
            painter.drawPolygon(QPolygonF{front.bottomLeft(), front.topLeft(), front.topLeft() + back,
                                          front.bottomLeft() + back});
        if (s.bottomWallVisible)
            painter.drawPolygon(QPolygonF{front.bottomLeft(), front.bottomRight(), front.bottomRight() + back,
                                          front.bottomLeft() + back});
        if (s.backWallVisible) {
            painter.setBrush(Qt::white);
            painter.drawRect(front.translated(back));
        }
    } else if (s.backWallVisible) {
        painter.setPen(wallPen);
        painter.setBrush(Qt::white);
        painter.drawRect(front);
    }
    if (s.leftAxis.visible) {
        const double step = niceStep(axisMax - axisMin, 5);
        painter.setFont(leftFont);
        for (double v = std::ceil(axisMin / step) * step; v <= axisMax + step * 1e-9; v += step) {
            const double y = yOf(v);
            if (s.leftAxis.gridVisible) {
                painter.setPen(QPen(QColor(160, 160, 160), 1, Qt::DotLine));
                painter.drawLine(QPointF(front.left(), y) + back, QPointF(front.right(), y) + back);
            }
            painter.setPen(QPen(s.leftAxis.labelColor, 1));
            if (s.leftAxis.ticksVisible)
                painter.drawLine(QPointF(front.left() - kTickLength, y), QPointF(front.left(), y));
            if (leftLabels)
                painter.drawText(QRectF(area.left(), y - leftMetrics.height() / 2,
                                        front.left() - kTickLength - kLabelGap - area.left(), leftMetrics.height()),
                                 Qt::AlignRight | Qt::AlignVCenter, formatMark(std::abs(v) < step * 1e-9 ? 0 : v, locale));
        }
        painter.setPen(QPen(s.leftAxis.labelColor, 1));
        painter.drawLine(front.bottomLeft(), front.topLeft());
    }

    // The risk chart lets bars and marks run past the plotting area (a scrolled axis, a mark above
    // the top); a chart that clips keeps them to the plot and its depth.
    const QRectF plotWithDepth = front.united(front.translated(back));
    if (s.clipPoints) {
        painter.save();
        painter.setClipRect(plotWithDepth, Qt::IntersectClip);
    }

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
                marks.append({anchor, below, series, formatValue(p.value, series->marksFormat, locale)});
            }
        }
        ++seriesIndex;
    }

    if (s.clipPoints)
        painter.restore();

    // The bottom axis in front of the bars, its labels taken from the first series that has the slot.
    if (s.bottomAxis.visible) {
        const double y = std::round(front.bottom()) + 0.5;
        painter.setPen(QPen(s.bottomAxis.labelColor, 1));
        painter.drawLine(QPointF(front.left(), y), QPointF(front.right(), y));
        painter.setFont(bottomFont);
        for (int i = 0; i < slotCount; ++i) {
            const double centre = front.left() + (i + 0.5) * slot;
            if (bottomTicks) {
                const double x = std::round(centre) + 0.5;
                painter.drawLine(QPointF(x, y), QPointF(x, y + kTickLength));
            }
            if (!bottomLabels)
                continue;
            for (const BarSeries *series : m_series) {
                if (i < series->count()) {
                    painter.drawText(QRectF(centre - slot / 2, y + (bottomTicks ? kTickLength : 0) + kLabelGap, slot,
                                            bottomMetrics.height()),
                                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, series->point(i).label);
                    break;
                }
            }
        }
    }

    // Marks last, over everything.
    if (s.clipPoints)
        painter.setClipRect(plotWithDepth, Qt::IntersectClip);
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
