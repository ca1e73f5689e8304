#include "widgets/itemtip.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

namespace Quilbran {

namespace ItemTip {

namespace {

// Between the row and its tip.
constexpr int kGap = 2;

} // namespace

QPoint position(const QRect &row, const QSize &size, const QRect &screen)
{
    // Left-aligned with the row, but whole on the screen (its left edge first if it is wider).
    const int x = std::max(screen.left(), std::min(row.left(), screen.right() + 1 - size.width()));
    const int below = row.bottom() + 1 + kGap;
    const int above = row.top() - kGap - size.height();
    if (below + size.height() <= screen.bottom() + 1)
        return {x, below};
    if (above >= screen.top())
        return {x, above};
    // A screen too short for the tip on either side: the roomier side, kept on the screen.
    if (screen.bottom() - row.bottom() >= row.top() - screen.top())
        return {x, std::max(screen.top(), screen.bottom() + 1 - size.height())};
    return {x, screen.top()};
}

QWidget *visibleTip()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->objectName() == QLatin1String("qtooltip_label"))
            return widget;
    }
    return nullptr;
}

void show(const QString &text, QWidget *widget, const QRect &row)
{
    // Qt places its tip at an offset from the point it is given, which depends on the cursor's size,
    // and flips it above that point near the screen's bottom edge, over the row. Shown from the
    // row's bottom-left corner, it is then moved to where it belongs, its size known.
    // A text Qt would take for rich text is turned into rich text that keeps its lines.
    QToolTip::showText(row.bottomLeft(), Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text) : text, widget);
    QWidget *tip = visibleTip();
    if (!tip)
        return;
    QScreen *screen = QGuiApplication::screenAt(row.center());
    if (!screen)
        screen = widget->screen();
    tip->move(position(row, tip->size(), screen->availableGeometry()));
}

} // namespace ItemTip

} // namespace Quilbran
