/*
 * Paints its whole area in one stored colour; setColor() replaces that colour and schedules the
 * repaint that shows it.
 */
#include "widgets/filledpanel.h"

#include <QPainter>

namespace Quilbran {

FilledPanel::FilledPanel(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void FilledPanel::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void FilledPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
}

} // namespace Quilbran
