#include "printing/reportscorefigure.h"

#include <QImage>
#include <QPainter>

namespace Quilbran {

ReportScoreFigure::ReportScoreFigure(const QString &name, const QRectF &geometry, QObject *band)
    : ReportElement(name, geometry, band)
{
}

double ReportScoreFigure::naturalHeightMm(int rowCount)
{
    // Measured on a page-like device: text metrics at a printer's resolution, without the screen's hinting.
    constexpr int kDpi = 1200;
    QImage page(1, 1, QImage::Format_Mono);
    page.setDotsPerMeterX(int(kDpi / 0.0254 + 0.5));
    page.setDotsPerMeterY(int(kDpi / 0.0254 + 0.5));
    return ScoreFigure::naturalHeight(rowCount, &page) / (kDpi / 25.4);
}

void ReportScoreFigure::draw(QPainter &painter, const QRectF &box, double) const
{
    ScoreFigure::render(painter, box, m_rows);
}

} // namespace Quilbran
