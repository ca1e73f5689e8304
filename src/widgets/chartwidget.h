#pragma once

#include "chart/chart.h"

#include <QWidget>

namespace Quilbran {

// The chart on screen. Paints its model and reports presses to its owner. A turn of the wheel
// over it does nothing. To assistive technology it is a chart, named by whatever accessible name its
// owner gives it.
class Chart : public QWidget
{
    Q_OBJECT
public:
    explicit Chart(QWidget *parent = nullptr);

    ChartModel *model() const { return m_model; }

signals:
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    ChartModel *const m_model;
};

} // namespace Quilbran
