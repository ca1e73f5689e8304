#pragma once

#include "chart/scorefigure.h"
#include "printing/reportform.h"

#include <QList>

namespace Quilbran {

// The scores figure placed on a report band: the same drawing as on screen, in its box at the
// page's resolution, shrunk as a whole when the box is lower than the figure's natural height.
class ReportScoreFigure : public ReportElement
{
    Q_OBJECT
public:
    ReportScoreFigure(const QString &name, const QRectF &geometry, QObject *band);

    const QList<ScoreFigureRow> &rows() const { return m_rows; }
    void setRows(const QList<ScoreFigureRow> &rows) { m_rows = rows; }

    // The box height, in millimetres, that holds `rowCount` rows at their natural size.
    static double naturalHeightMm(int rowCount);

    void draw(QPainter &painter, const QRectF &box, double dotsPerMm) const override;

private:
    QList<ScoreFigureRow> m_rows;
};

} // namespace Quilbran
