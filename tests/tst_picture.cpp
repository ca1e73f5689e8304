#include "base/picture.h"

#include <QImage>
#include <QTest>

using namespace Quilbran;

// Pictures at the size the build rendered come from the build's pixels; at any other size they are
// drawn from the SVG source at run time, and must show the same picture.
class TestPicture : public QObject
{
    Q_OBJECT
private slots:
    void otherSizesDrawTheSource_data();
    void otherSizesDrawTheSource();
};

void TestPicture::otherSizesDrawTheSource_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("natural");
    QTest::newRow("command picture") << QStringLiteral("cmd-print") << QSize(48, 48);
    QTest::newRow("wordmark") << QStringLiteral("wordmark") << QSize(465, 59);
}

void TestPicture::otherSizesDrawTheSource()
{
    QFETCH(QString, name);
    QFETCH(QSize, natural);
    const QImage ready = Picture::image(name, natural).convertToFormat(QImage::Format_ARGB32);
    const QImage drawn = Picture::image(name, natural * 2);
    QCOMPARE(drawn.size(), natural * 2);
    // Brought back to the natural size, the drawing matches the build's pixels but for smoothing.
    const QImage back = drawn.scaled(natural, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_ARGB32);
    qint64 difference = 0, ink = 0;
    for (int y = 0; y < natural.height(); ++y) {
        for (int x = 0; x < natural.width(); ++x) {
            const QRgb a = ready.pixel(x, y), b = back.pixel(x, y);
            difference += qAbs(qAlpha(a) - qAlpha(b)) + qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b))
                          + qAbs(qBlue(a) - qBlue(b));
            ink += qAlpha(a);
        }
    }
    QVERIFY2(ink > 0, "the natural picture is empty");
    const double meanDifference = double(difference) / (natural.width() * natural.height() * 4);
    QVERIFY2(meanDifference < 8.0, qPrintable(QString::number(meanDifference)));
}

QTEST_MAIN(TestPicture)
#include "tst_picture.moc"
