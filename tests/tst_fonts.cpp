#include "base/fonts.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace Quilbran;

// The program asks for each face by the installed face it stands for, looked up once. What it draws
// must be what the face's names (the face first, then its stand-ins) have always given.
class TestFonts : public QObject
{
    Q_OBJECT
private slots:
    void sameFaceAsItsNames_data();
    void sameFaceAsItsNames();
};

namespace {

QImage drawn(const QFont &font)
{
    QImage image(420, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Date de l' examen HAS-BLED Prénom ÉÈàçœ 1,88 % ≥ 65"));
    return image;
}

} // namespace

void TestFonts::sameFaceAsItsNames_data()
{
    const QStringList arial{QStringLiteral("Arial"), QStringLiteral("Liberation Sans")};
    const QStringList msSansSerif{QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                                  QStringLiteral("Liberation Sans")};
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::newRow("Arial 11") << Fonts::arial(11) << arial << 11 << false;
    QTest::newRow("Arial 11 bold") << Fonts::arial(11, true) << arial << 11 << true;
    QTest::newRow("Arial 19") << Fonts::arial(19) << arial << 19 << false;
    QTest::newRow("Arial 16 bold") << Fonts::arial(16, true) << arial << 16 << true;
    QTest::newRow("MS Sans Serif 11") << Fonts::msSansSerif() << msSansSerif << 11 << false;
    QTest::newRow("MS Sans Serif 11 bold") << Fonts::msSansSerif(11, true) << msSansSerif << 11 << true;
}

void TestFonts::sameFaceAsItsNames()
{
    QFETCH(QFont, font);
    QFETCH(QStringList, names);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFont byNames;
    byNames.setFamilies(names);
    byNames.setPixelSize(pixelSize);
    byNames.setBold(bold);
    // Fitted to the pixel grid as the system's fonts are (vertically only, on Windows).
    byNames.setHintingPreference(font.hintingPreference());

    QCOMPARE(font.pixelSize(), pixelSize);
    QCOMPARE(font.bold(), bold);
    QVERIFY2(names.contains(font.family()), qPrintable(font.family()));
    const QFontInfo asked(font);
    const QFontInfo before(byNames);
    QCOMPARE(asked.family(), before.family());
    QCOMPARE(asked.pixelSize(), before.pixelSize());
    QCOMPARE(asked.bold(), before.bold());
    QCOMPARE(drawn(font), drawn(byNames));
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
