#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace Quilbran {

// The one way the windows make their captions.
namespace Labels {

// Sets the colour `widget` draws its text in.
void setTextColor(QWidget *widget, const QColor &color);

// Gives `label` its object name, plain text, font, colour and alignment, and places it at `geometry`;
// an empty geometry size means "sized to its text" from the geometry's top-left corner.
void setUp(QLabel *label, const QString &name, const QString &text, const QRect &geometry, const QFont &font,
           const QColor &color, Qt::Alignment alignment);

// A new label of `parent`, set up as above.
QLabel *make(QWidget *parent, const QString &name, const QString &text, const QRect &geometry, const QFont &font,
             const QColor &color, Qt::Alignment alignment);

} // namespace Labels

} // namespace Quilbran
