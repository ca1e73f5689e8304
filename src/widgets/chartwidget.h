#pragma once

#include "chart/chart.h"

#include <QWidget>

namespace Quilbran {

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

} // namespace Quilbran
