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
    event->accept(); // the turn ends here: the chart does not scroll, and the window beneath gets nothing
}

void Chart::contextMenuEvent(QContextMenuEvent *event)
{
    event->ignore(); // the window's own context menu applies
}

} // namespace Quilbran
