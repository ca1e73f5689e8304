#include "widgets/chartwidget.h"

#include "widgets/accessibility.h"

#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace Quilbran {

Chart::Chart(QWidget *parent)
    : QWidget(parent)
    , m_model(new ChartModel(this))
{
    connect(m_model, &ChartModel::changed, this, qOverload<>(&QWidget::update));
    // A chart, named by whatever accessible name its owner gives it.
    Accessibility::install(staticMetaObject, [](QObject *object) -> QAccessibleInterface * {
        return new QAccessibleWidget(static_cast<Chart *>(object), QAccessible::Chart);
    });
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
    // One step (120) scrolls the value axis by 3 % of its range; turning the wheel up shows
    // higher values, so the bars move down.
    if (!handled && delta != 0)
        m_model->setVerticalOffset(m_model->verticalOffset() + 0.03 * (delta / 120.0));
    event->accept();
}

void Chart::contextMenuEvent(QContextMenuEvent *event)
{
    event->ignore(); // the window's own context menu applies
}

} // namespace Quilbran
