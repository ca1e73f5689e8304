#include "platform/picture.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace Picture {

QImage image(const QString &name, QSize size)
{
    static QHash<QString, QImage> cache;
    const QString key = name + QLatin1Char('@') + QString::number(size.width()) + QLatin1Char('x')
                        + QString::number(size.height());
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    // The build renders every picture at its natural size; only other sizes are rendered here.
    QImage ready(QStringLiteral(":/assets/%1.png").arg(name));
    if (ready.size() == size) {
        ready = ready.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        cache.insert(key, ready);
        return ready;
    }
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/assets/%1.svg").arg(name));
    QPainter painter(&img);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    cache.insert(key, img);
    return img;
}

QPixmap pixmap(const QString &name, QSize size)
{
    return QPixmap::fromImage(image(name, size));
}

} // namespace Picture
