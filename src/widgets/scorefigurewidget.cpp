#include "widgets/scorefigurewidget.h"

#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace Quilbran {

ScoreFigureWidget::ScoreFigureWidget(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ScoreFigureWidget::setRows(const QList<ScoreFigureRow> &rows)
{
    // The same rows: nothing to lay out or paint again.
    if (rows == m_rows && !m_rows.isEmpty())
        return;
    m_rows = rows;
    QStringList lines;
    for (const ScoreFigureRow &row : rows)
        lines << QStringLiteral("%1 %2, %3").arg(row.label, ScoreFigure::totalText(row), ScoreFigure::riskText(row));
    setAccessibleDescription(lines.join(QStringLiteral(" ; ")));
    // A narrow window cuts the rows' texts short: the whole of them on hovering.
    setToolTip(lines.join(u'\n'));
    updateGeometry();
    update();
}

bool ScoreFigureWidget::textsWhole() const
{
    return ScoreFigure::textsFit(QRectF(rect()), m_rows, this);
}

QSize ScoreFigureWidget::sizeHint() const
{
    const int width = std::max(480, int(std::ceil(ScoreFigure::naturalWidth(m_rows, this))));
    return QSize(width, int(std::ceil(ScoreFigure::naturalHeight(int(m_rows.size()), this))));
}

QSize ScoreFigureWidget::minimumSizeHint() const
{
    return QSize(200, sizeHint().height());
}

void ScoreFigureWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    ScoreFigure::render(painter, QRectF(rect()), m_rows);
}

} // namespace Quilbran
