/*
 * Fills its whole area, then draws the border over the fill's outermost pixels.
 */
#include "widgets/flatgroupbox.h"

#include <QPainter>

namespace Quilbran {

FlatGroupBox::FlatGroupBox(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void FlatGroupBox::setColors(const QColor &fill, const QColor &border)
{
    m_fill = fill;
    m_border = border;
    update();
}

void FlatGroupBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_fill);
    painter.setPen(m_border);
    // The outline extends one pixel beyond the rectangle's size, hence the reduction.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace Quilbran
