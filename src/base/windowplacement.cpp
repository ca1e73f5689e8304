#include "base/windowplacement.h"

#include <algorithm>

namespace Quilbran {

namespace WindowPlacement {

namespace {

// One axis: the start of a span of `length` wanted at `start`, inside [low, low + room).
int keepInside(int low, int room, int start, int length)
{
    const int highest = low + room - length; // below `low` when the span does not fit
    return std::max(low, std::min(start, highest));
}

} // namespace

QPoint keepInside(const QRect &available, const QPoint &wanted, const QSize &size)
{
    return QPoint(keepInside(available.left(), available.width(), wanted.x(), size.width()),
                  keepInside(available.top(), available.height(), wanted.y(), size.height()));
}

QPoint centred(const QRect &area, const QSize &size, const QRect &available)
{
    return keepInside(available, area.center() - QPoint(size.width() / 2, size.height() / 2), size);
}

QSize fitted(const QRect &available, const QSize &wanted)
{
    return wanted.boundedTo(available.size());
}

} // namespace WindowPlacement

} // namespace Quilbran
