#pragma once

#include <QColor>
#include <QWidget>

namespace Quilbran {

// A group box without caption, flat: filled with its colour, with a one-pixel border.
class FlatGroupBox : public QWidget
{
    Q_OBJECT
public:
    explicit FlatGroupBox(QWidget *parent = nullptr);

    void setColors(const QColor &fill, const QColor &border);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill = Qt::white;
    QColor m_border = Qt::white;
};

} // namespace Quilbran
