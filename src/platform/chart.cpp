#include "platform/chart.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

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
    m_points.append({value, label, color});
    emit changed();
    return int(m_points.size()) - 1;
}

BarSeries *BarSeries::clone(QObject *owner) const
{
    auto *copy = new BarSeries(owner);
    copy->seriesColor = seriesColor;
    copy->marksVisible = marksVisible;
    copy->marksFormat = marksFormat;
    copy->marksBackground = marksBackground;
    copy->marksArrowLength = marksArrowLength;
    copy->barWidthPercent = barWidthPercent;
    copy->gradient = gradient;
    copy->barPenVisible = barPenVisible;
    copy->darkenSides = darkenSides;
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
    connect(series, &QObject::destroyed, this, [this, series] { m_series.removeAll(series); });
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
    QString text = locale.toString(value, 'f', 2);
    const QString dec = locale.decimalPoint();
    if (const qsizetype at = text.lastIndexOf(dec); at >= 0) {
        while (text.endsWith(locale.zeroDigit()))
            text.chop(1);
        if (text.endsWith(dec))
            text.chop(dec.size());
    }
    return text;
}

void ChartModel::render(QPainter &painter, const QRectF &rect, const QLocale &locale) const
{
    painter.save();
    painter.fillRect(rect, m_settings.panelColor);
    if (!m_settings.backgroundImage.isNull()) {
        const QSizeF size = m_settings.backgroundImage.size();
        const QPointF topLeft(rect.center().x() - size.width() / 2, rect.center().y() - size.height() / 2);
        painter.drawImage(topLeft, m_settings.backgroundImage);
    }
    for (const BarSeries *s : m_series) {
        const int n = s->count();
        if (n == 0)
            continue;
        double maxValue = 0;
        for (const ChartPoint &p : s->points())
            maxValue = std::max(maxValue, p.value);
        if (maxValue <= 0)
            maxValue = 1;
        const QRectF plot = rect.adjusted(20, 40, -20, -30);
        const double slot = plot.width() / n;
        for (int i = 0; i < n; ++i) {
            const ChartPoint &p = s->point(i);
            const double h = plot.height() * 0.85 * p.value / maxValue;
            const double w = slot * s->barWidthPercent / 100.0;
            const QRectF bar(plot.left() + i * slot + (slot - w) / 2, plot.bottom() - h, w, h);
            painter.fillRect(bar, p.color);
            painter.setPen(m_settings.bottomAxis.labelColor);
            painter.setFont(m_settings.bottomAxis.labelFont);
            painter.drawText(QRectF(plot.left() + i * slot, plot.bottom() + 4, slot, 20),
                             Qt::AlignHCenter | Qt::AlignTop, p.label);
            if (s->marksVisible) {
                painter.setPen(Qt::black);
                const QString mark = formatMark(p.value, locale);
                QRectF box(0, 0, painter.fontMetrics().horizontalAdvance(mark) + 6, 16);
                box.moveCenter(QPointF(bar.center().x(), bar.top() - s->marksArrowLength));
                painter.fillRect(box, s->marksBackground);
                painter.drawText(box, Qt::AlignCenter, mark);
            }
        }
    }
    painter.restore();
}

Chart::Chart(QWidget *parent)
    : QWidget(parent)
    , m_model(new ChartModel(this))
{
    connect(m_model, &ChartModel::changed, this, qOverload<>(&QWidget::update));
}

void Chart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_model->render(painter, QRectF(rect()), locale());
}

void Chart::mousePressEvent(QMouseEvent *event)
{
    emit mouseDown(event->button(), event->modifiers(), event->position().toPoint());
    event->accept();
}

void Chart::wheelEvent(QWheelEvent *event)
{
    bool handled = false;
    const int delta = event->angleDelta().y();
    emit mouseWheel(event->modifiers(), delta, event->position().toPoint(), handled);
    if (!handled && delta != 0)
        m_model->setVerticalOffset(m_model->verticalOffset() + 0.03 * (delta / 120.0));
    event->accept();
}

void Chart::contextMenuEvent(QContextMenuEvent *event)
{
    event->ignore(); // the window's own context menu applies
}
