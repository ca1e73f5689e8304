#pragma once

#include <QColor>
#include <QWidget>

namespace Quilbran {

// A panel without bevel or caption, filled with one solid colour.
class FilledPanel : public QWidget
{
    Q_OBJECT
public:
    explicit FilledPanel(QWidget *parent = nullptr);

    void setColor(const QColor &color);
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};

} // namespace Quilbran
