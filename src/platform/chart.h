#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QWidget>

class QPainter;

// A bar chart: a model of settings and series, drawn by one render routine that takes a painter,
// so the screen, a report page, a PDF and a test image all draw it the same way.

struct ChartPoint
{
    double value = 0.0;
    QString label;
    QColor color;
};

class BarSeries : public QObject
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

    // Look of the series.
    QColor seriesColor = QColor(255, 128, 0);
    bool marksVisible = true;
    QString marksFormat = QStringLiteral("#,##0.##");
    QColor marksBackground = QColor(255, 255, 183);
    int marksArrowLength = 20;
    int barWidthPercent = 75;
    bool gradient = true;
    bool barPenVisible = false;
    bool darkenSides = false;

signals:
    void changed();

private:
    QList<ChartPoint> m_points;
};

struct ChartAxis
{
    bool visible = true;
    QFont labelFont;
    QColor labelColor = Qt::black;
    bool ticksVisible = true;
    bool gridVisible = true;
    QString title;
};

struct ChartSettings
{
    QColor panelColor = Qt::white;
    QImage backgroundImage;         // drawn centred at its natural size over the whole panel
    bool view3D = true;
    int depthPercent = 15;
    bool backWallVisible = true;
    bool leftWallVisible = true;
    bool bottomWallVisible = true;
    bool titleVisible = true;
    QString titleText;
    QColor titleFillColor = Qt::white;
    QColor titleTextColor = Qt::black;
    bool legendVisible = true;
    ChartAxis leftAxis;
    ChartAxis bottomAxis;
    bool clipPoints = true;
    bool zoomEnabled = true;
    bool panningEnabled = true;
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

    // The vertical scroll offset the wheel would apply, as a fraction of the value range.
    double verticalOffset() const { return m_verticalOffset; }
    void setVerticalOffset(double offset);

    void render(QPainter &painter, const QRectF &rect, const QLocale &locale = QLocale()) const;

    // A mark's text: the value with the pattern "#,##0.##" and the locale's separators.
    static QString formatMark(double value, const QLocale &locale = QLocale());

signals:
    void changed();

private:
    ChartSettings m_settings;
    QList<BarSeries *> m_series;
    double m_verticalOffset = 0.0;
};

// The chart on screen. Paints its model; reports presses and wheel turns to its owner first.
class Chart : public QWidget
{
    Q_OBJECT
public:
    explicit Chart(QWidget *parent = nullptr);

    ChartModel *model() const { return m_model; }

signals:
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos);
    // A handler that sets `handled` keeps the chart's own response (scrolling by 3 % a step) from running.
    void mouseWheel(Qt::KeyboardModifiers modifiers, int delta, const QPoint &pos, bool &handled);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    ChartModel *const m_model;
};
