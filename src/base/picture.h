#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace Quilbran {

// Artwork is kept as SVG in the resource file and rendered at the size a layout gives it.
namespace Picture {

QImage image(const QString &name, QSize size);
QPixmap pixmap(const QString &name, QSize size);

} // namespace Picture

} // namespace Quilbran
