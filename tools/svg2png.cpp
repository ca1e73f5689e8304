// Renders SVG artwork at its natural size, at build time, so that the program shows ready pictures
// instead of parsing and rasterising SVG while it starts.
//
//   svg2png OUTPUT_DIR INPUT.svg...
//
// Each picture is written as NAME.argb: a header of five 32-bit numbers in this machine's byte order
// (the marker "QBPX", width, height, bytes per line, flags: 1 when every pixel is opaque) followed by
// the premultiplied ARGB32 scanlines, exactly as QImage holds them in memory. The resource keeps these files uncompressed, so
// the program shows them straight from its own image, with nothing to decode (see
// src/base/picture.cpp).
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// The pixels the program shows: the rendering as a PNG keeps it (straight alpha, 8 bits a channel)
// and read back premultiplied. This is the form in which the artwork has been reviewed and tested;
// straight from the renderer, faint edge pixels would differ by one step here and there.
QImage shownPixels(const QImage &rendering)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!rendering.save(&buffer, "PNG"))
        return QImage();
    return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool writeRaw(const QImage &image, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    bool opaque = true;
    for (int y = 0; y < image.height() && opaque; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width() && opaque; ++x)
            opaque = qAlpha(line[x]) == 255;
    }
    const std::uint32_t header[5] = {
        0x58504251u,  // "QBPX" read as a little-endian number; only a marker, checked as a number
        std::uint32_t(image.width()), std::uint32_t(image.height()), std::uint32_t(image.bytesPerLine()),
        opaque ? 1u : 0u};
    if (file.write(reinterpret_cast<const char *>(header), sizeof header) != qint64(sizeof header))
        return false;
    const qint64 bytes = qint64(image.bytesPerLine()) * image.height();
    if (file.write(reinterpret_cast<const char *>(image.constBits()), bytes) != bytes)
        return false;
    return file.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: svg2png OUTPUT_DIR INPUT.svg...\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (int i = 2; i < argc; ++i) {
        const QString input = QString::fromLocal8Bit(argv[i]);
        QSvgRenderer renderer(input);
        if (!renderer.isValid()) {
            std::fprintf(stderr, "svg2png: cannot read %s\n", argv[i]);
            return 1;
        }
        QImage image(renderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        const QImage shown = shownPixels(image);
        const QString output = out.filePath(QFileInfo(input).completeBaseName() + QStringLiteral(".argb"));
        if (shown.isNull() || shown.size() != image.size() || !writeRaw(shown, output)) {
            std::fprintf(stderr, "svg2png: cannot write %s\n", qPrintable(output));
            return 1;
        }
    }
    return 0;
}
