// Renders SVG artwork to PNG at its natural size, at build time, so that the program loads ready
// pictures instead of parsing and rasterising SVG while it starts.
//
//   svg2png OUTPUT_DIR INPUT.svg...
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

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
        const QString output = out.filePath(QFileInfo(input).completeBaseName() + QStringLiteral(".png"));
        if (!image.save(output)) {
            std::fprintf(stderr, "svg2png: cannot write %s\n", qPrintable(output));
            return 1;
        }
    }
    return 0;
}
