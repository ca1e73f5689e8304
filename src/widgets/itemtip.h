#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QString;
class QWidget;

namespace Quilbran {

// A tooltip that explains one row of a window without covering it: it opens just below the row, or
// just above where the screen has no room below, and moves sideways to stay on the screen.
namespace ItemTip {

// The top-left corner of a tip of `size` for `row` on `screen` (all in global coordinates).
QPoint position(const QRect &row, const QSize &size, const QRect &screen);

// Shows `text` (plain text, its line breaks kept) as the tooltip of `widget`, beside `row` (global).
void show(const QString &text, QWidget *widget, const QRect &row);

// The tooltip on screen, or null.
QWidget *visibleTip();

} // namespace ItemTip

} // namespace Quilbran
