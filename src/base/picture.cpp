#include "base/picture.h"

#include <QCoreApplication>
#include <QHash>
#include <QPainter>
#include <QResource>
#include <QImageReader>

#include <cstdint>
#include <cstring>

namespace Quilbran {

namespace {

// The build renders every picture at its natural size into ":/assets/NAME.argb" (tools/svg2png.cpp):
// a header of five 32-bit numbers (marker, width, height, bytes per line, flags) and premultiplied
// ARGB32 scanlines, stored uncompressed. Images are made on the resource's own bytes, which live as
// long as the program: nothing is decoded or copied at start-up.
struct ReadyPicture
{
    const uchar *pixels = nullptr;
    int width = 0;
    int height = 0;
    qsizetype bytesPerLine = 0;
    bool opaque = false;      // every pixel has full alpha
    QByteArray unpacked;      // the pixels' owner where the resource had to be uncompressed
};

constexpr std::uint32_t kMarker = 0x58504251u;
constexpr std::uint32_t kOpaque = 1u;
constexpr qint64 kHeaderBytes = 5 * sizeof(std::uint32_t);

// False where the file is missing, damaged or of another size (any size when `size` is empty).
bool findReady(const QString &name, QSize size, ReadyPicture &ready)
{
    const QResource resource(QStringLiteral(":/assets/%1.argb").arg(name));
    if (!resource.isValid() || resource.size() < kHeaderBytes)
        return false;
    const uchar *bytes = resource.data();
    qint64 length = resource.size();
    if (resource.compressionAlgorithm() != QResource::NoCompression) {
        ready.unpacked = resource.uncompressedData();
        bytes = reinterpret_cast<const uchar *>(ready.unpacked.constData());
        length = ready.unpacked.size();
    }
    std::uint32_t header[5];
    if (length < qint64(sizeof header))
        return false;
    std::memcpy(header, bytes, sizeof header);
    const std::uint32_t width = header[1], height = header[2], bytesPerLine = header[3];
    if (header[0] != kMarker
        || (!size.isEmpty() && (width != std::uint32_t(size.width()) || height != std::uint32_t(size.height())))
        || width == 0 || height == 0 || bytesPerLine < width * 4 || bytesPerLine % 4 != 0
        || length < kHeaderBytes + qint64(bytesPerLine) * height)
        return false;
    ready.pixels = bytes + kHeaderBytes;
    ready.width = int(width);
    ready.height = int(height);
    ready.bytesPerLine = qsizetype(bytesPerLine);
    ready.opaque = header[4] & kOpaque;
    return true;
}

// QImage reads its pixels a word at a time, and keeps using them after this call: bytes that are
// not aligned, or not the resource's own, are copied.
bool usableInPlace(const ReadyPicture &ready)
{
    return ready.unpacked.isNull() && reinterpret_cast<quintptr>(ready.pixels) % alignof(std::uint32_t) == 0;
}

QImage readyImage(const ReadyPicture &ready, QImage::Format format)
{
    const QImage image(ready.pixels, ready.width, ready.height, ready.bytesPerLine, format);
    return usableInPlace(ready) ? image : image.copy();
}

QString cacheKey(const QString &name, QSize size)
{
    return name + QLatin1Char('@') + QString::number(size.width()) + QLatin1Char('x')
           + QString::number(size.height());
}

} // namespace

namespace Picture {

QImage image(const QString &name, QSize size)
{
    static QHash<QString, QImage> cache;
    const QString key = cacheKey(name, size);
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    // The build renders every picture at its natural size; only other sizes are rendered here.
    if (ReadyPicture ready; findReady(name, size, ready)) {
        const QImage img = readyImage(ready, QImage::Format_ARGB32_Premultiplied);
        cache.insert(key, img);
        return img;
    }
    // Through Qt's SVG image plug-in, loaded only here: the program does not pay for the SVG
    // library at start-up, when every picture is ready.
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QImageReader reader(QStringLiteral(":/assets/%1.svg").arg(name), "svg");
    reader.setScaledSize(size);
    QImage drawn = reader.read();
    // Without the plug-in (the Windows build ships none), the build's rendering, smoothly scaled.
    if (ReadyPicture ready; drawn.isNull() && findReady(name, QSize(), ready))
        drawn = readyImage(ready, QImage::Format_ARGB32_Premultiplied)
                    .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&img);
    painter.drawImage(QPoint(0, 0), drawn);
    painter.end();
    cache.insert(key, img);
    return img;
}

QPixmap pixmap(const QString &name, QSize size)
{
    // Pictures shown several times (the disc of each reference page, the trace of each sheet) share
    // one pixmap.
    static QHash<QString, QPixmap> cache;
    static const bool dropAtExit = [] {
        qAddPostRoutine([] { cache.clear(); });
        return true;
    }();
    Q_UNUSED(dropAtExit);
    const QString key = cacheKey(name, size);
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    QPixmap made;
    // A pixmap keeps an opaque picture without its alpha channel; the picture's bytes already have
    // that form (full alpha in the unused byte), so it is made on them instead of on a checked,
    // converted copy.
    if (ReadyPicture ready; findReady(name, size, ready) && ready.opaque && usableInPlace(ready))
        made = QPixmap::fromImage(readyImage(ready, QImage::Format_RGB32));
    else
        made = QPixmap::fromImage(image(name, size));
    cache.insert(key, made);
    return made;
}

} // namespace Picture

} // namespace Quilbran
