#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QSizeF>
#include <QString>

#include "base/fonts.h"

class QPainter;

namespace Quilbran {

// A bar chart: a model of settings and series, drawn by one render routine that takes a painter,
// so the screen, a report page, a PDF and a test image all draw it the same way.

struct ChartPoint
{
    double value = 0.0;
    QString label;
    QColor color;
};

// The look of a bar series, kept apart from its points so a clone takes it over in one piece.
struct BarStyle
{
    QColor seriesColor = QColor(255, 128, 0); // for points added without a colour of their own
    bool marksVisible = true;                 // each bar's value above it, in a box (formatMark)
    QColor marksBackground = QColor(255, 255, 183);
    QFont marksFont = Fonts::arial(11);
    int marksArrowLength = 20;                // pixels between the bar's top and its mark
    int barWidthPercent = 75;                 // of the space each bar has along the bottom axis
    bool gradient = true;                     // front face shades from the bar's colour to white
};

class BarSeries : public QObject, public BarStyle
{
    Q_OBJECT
public:
    explicit BarSeries(QObject *owner = nullptr);

    // Removes every point.
    void clear();
    // Adds a point at the next X position (0 after a clear, then 1, ...); returns its index.
    int add(double value, const QString &label, const QColor &color);

    int count() const { return int(m_points.size()); }
    const ChartPoint &point(int index) const { return m_points.at(index); }
    const QList<ChartPoint> &points() const { return m_points; }

    // A new series with every setting and every point of this one, owned by `owner`, with an
    // object name unique among the owner's children.
    BarSeries *clone(QObject *owner) const;

signals:
    void changed();

private:
    QList<ChartPoint> m_points;
};

// The axis under the bars: a line with a tick and a label under each bar.
struct ChartAxis
{
    QFont labelFont;
    QColor labelColor = Qt::black;
};

// The chart is drawn in oblique projection, its bars running `depthPercent` of the plot back; no
// walls, no title, no value axis: each bar carries its value in its mark. Bars and marks may run
// past the plotting area.
struct ChartSettings
{
    QColor panelColor = Qt::white;
    QImage backgroundImage;         // drawn centred at its natural size over the whole panel
    int depthPercent = 15;
    ChartAxis bottomAxis;
};

class ChartModel : public QObject
{
    Q_OBJECT
public:
    explicit ChartModel(QObject *parent = nullptr);

    ChartSettings &settings() { return m_settings; }
    const ChartSettings &settings() const { return m_settings; }
    void setSettings(const ChartSettings &settings);

    // Takes over every setting of `other` (not its series).
    void assign(const ChartModel &other);

    void addSeries(BarSeries *series);
    // Deletes every series of the chart.
    void freeAllSeries();
    int seriesCount() const { return int(m_series.size()); }
    BarSeries *series(int index) const { return m_series.at(index); }

    // Draws the whole chart into `rect` of any device. The layout is made for the on-screen size
    // (kScreenSize); other sizes get the same picture scaled, pens and fonts included.
    void render(QPainter &painter, const QRectF &rect, const QLocale &locale = QLocale()) const;
    static constexpr QSizeF kScreenSize{348, 297};

    // A mark's text: the value as the program writes its figures (riskText: at most two decimals,
    // the locale's separators).
    static QString formatMark(double value, const QLocale &locale = QLocale());

signals:
    void changed();

private:
    ChartSettings m_settings;
    QList<BarSeries *> m_series;
};

} // namespace Quilbran
