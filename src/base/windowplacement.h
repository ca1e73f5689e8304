#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace Quilbran {

// Where the program's windows open: inside the screen's available area (the screen less the
// desktop's panels), whatever the screen's size.
namespace WindowPlacement {

// The top-left corner for a window of `size` that wants to stand at `wanted`: moved as little as
// needed to lie inside `available`; when it is wider or taller than that, its top-left corner is
// kept at the area's left or top edge, so the window's beginning stays in view.
QPoint keepInside(const QRect &available, const QPoint &wanted, const QSize &size);

// The top-left corner of a window of `size` (its frame where the window system has one) centred on
// `area` (the screen, or its available area) to within a pixel, the centre points rounded up and to
// the left as QRect::center() rounds them; then kept inside `available` as keepInside() keeps it.
QPoint centred(const QRect &area, const QSize &size, const QRect &available);

// The size of a resizable window: `wanted`, but no larger than `available`.
QSize fitted(const QRect &available, const QSize &wanted);

} // namespace WindowPlacement

} // namespace Quilbran
