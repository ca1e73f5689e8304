#pragma once

#include "chart/scorefigure.h"

#include <QList>
#include <QWidget>

namespace Quilbran {

// The scores figure on screen: as high as its rows need at the screen's resolution, as wide as it is
// given, painted on white as on the page. Its accessible description reads each row's total, class
// and risk, for who cannot see the bars.
class ScoreFigureWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ScoreFigureWidget(QWidget *parent = nullptr);

    const QList<ScoreFigureRow> &rows() const { return m_rows; }
    void setRows(const QList<ScoreFigureRow> &rows);

    // Whether every row's texts show whole at the widget's size (none cut short with "…").
    bool textsWhole() const;

    // As wide as the texts need to show whole, as high as the rows need.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<ScoreFigureRow> m_rows;
};

} // namespace Quilbran
