#include "widgets/labels.h"

#include <QLabel>

namespace Quilbran {

namespace Labels {

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, color);
    widget->setPalette(pal);
}

void setUp(QLabel *label, const QString &name, const QString &text, const QRect &geometry, const QFont &font,
           const QColor &color, Qt::Alignment alignment)
{
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    label->setAlignment(alignment);
    setTextColor(label, color);
    label->move(geometry.topLeft());
    if (geometry.size().isEmpty())
        label->adjustSize();
    else
        label->resize(geometry.size());
}

QLabel *make(QWidget *parent, const QString &name, const QString &text, const QRect &geometry, const QFont &font,
             const QColor &color, Qt::Alignment alignment)
{
    auto *label = new QLabel(parent);
    setUp(label, name, text, geometry, font, color, alignment);
    return label;
}

} // namespace Labels

} // namespace Quilbran
