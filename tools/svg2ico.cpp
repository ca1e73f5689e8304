// Renders the program's icon into a Windows icon file, at build time, at the sizes Windows shows
// (the title bar, the Start menu, Explorer's views): each size a PNG image inside the .ico.
//
//   svg2ico INPUT.svg OUTPUT.ico
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: svg2ico INPUT.svg OUTPUT.ico\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "svg2ico: cannot read %s\n", argv[1]);
        return 1;
    }
    const int sizes[] = {16, 24, 32, 48, 64, 256};
    QList<QByteArray> images;
    for (int size : sizes) {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, size, size));
        painter.end();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            return 1;
        images.append(png);
    }

    // ICONDIR, one ICONDIRENTRY per image, then the images; all numbers little-endian.
    QByteArray ico;
    auto put16 = [&ico](quint16 v) { v = qToLittleEndian(v); ico.append(reinterpret_cast<const char *>(&v), 2); };
    auto put32 = [&ico](quint32 v) { v = qToLittleEndian(v); ico.append(reinterpret_cast<const char *>(&v), 4); };
    const int count = int(std::size(sizes));
    put16(0);
    put16(1);  // an icon
    put16(quint16(count));
    quint32 offset = 6 + 16 * count;
    for (int i = 0; i < count; ++i) {
        ico.append(char(sizes[i] >= 256 ? 0 : sizes[i]));  // 0 stands for 256
        ico.append(char(sizes[i] >= 256 ? 0 : sizes[i]));
        ico.append(char(0));  // no palette
        ico.append(char(0));
        put16(1);   // colour planes
        put16(32);  // bits per pixel
        put32(quint32(images[i].size()));
        put32(offset);
        offset += quint32(images[i].size());
    }
    for (const QByteArray &png : images)
        ico.append(png);

    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(ico) != ico.size() || !out.flush()) {
        std::fprintf(stderr, "svg2ico: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
