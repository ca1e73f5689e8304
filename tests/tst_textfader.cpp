#include "widgets/textfader.h"

#include <QColor>
#include <QImage>
#include <QTest>

using namespace Quilbran;

// The fading line's cycle, stepped tick by tick (no real waits), and what it paints over its parent.
class TestTextFader : public QObject
{
    Q_OBJECT
private slots:
    void startsActiveWithShortFirstDelay();
    void cyclesEndlesslyOverItsLines();
    void fadeTakesStepsUntilCapped_data();
    void fadeTakesStepsUntilCapped();
    void repeatCountStopsOnTheLastLine();
    void noLinesIsHarmless();
    void fadePaintsWeightedMeanOverBackground();
};

namespace {

// Ticks until the line being faded in is fully shown; returns how many ticks that took.
int finishFade(TextFader &fader)
{
    int ticks = 0;
    do {
        fader.tick();
        ++ticks;
    } while (fader.progress() < 100 && ticks < 1000);
    return ticks;
}

} // namespace

void TestTextFader::startsActiveWithShortFirstDelay()
{
    TextFader fader;
    QVERIFY(fader.isActive());
    QCOMPARE(fader.interval(), 5);
    QCOMPARE(fader.currentIndex(), -1);
    QCOMPARE(fader.previousText(), QString());
    QCOMPARE(fader.currentText(), QString());
    QCOMPARE(fader.progress(), 100);
    // Runs whether or not it is ever shown.
    QVERIFY(!fader.isVisible());
}

void TestTextFader::cyclesEndlesslyOverItsLines()
{
    const QStringList lines{QStringLiteral("un"), QStringLiteral("deux"), QStringLiteral("trois")};
    TextFader fader;
    fader.setLines(lines);
    QString shown; // the first line fades in from an empty strip
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i < lines.size(); ++i) {
            const QString row = QStringLiteral("pass %1 line %2").arg(pass).arg(i);
            fader.tick();
            QVERIFY2(fader.currentIndex() == i, qPrintable(row));
            QCOMPARE(fader.previousText(), shown);
            QCOMPARE(fader.currentText(), lines.at(i));
            QCOMPARE(fader.progress(), 4);
            QCOMPARE(fader.interval(), 30);
            for (int step = 2; step <= 25; ++step) {
                fader.tick();
                QCOMPARE(fader.progress(), 4 * step);
                QCOMPARE(fader.interval(), step < 25 ? 30 : 1250);
                QCOMPARE(fader.currentIndex(), i);
            }
            shown = lines.at(i);
        }
    }
    QVERIFY(fader.isActive());
    QCOMPARE(fader.completedCycles(), 2); // the third pass is still on its last line
}

void TestTextFader::fadeTakesStepsUntilCapped_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QList<int>>("progressions");
    QTest::newRow("4 %") << 4 << 25 << QList<int>{4, 8, 12};
    QTest::newRow("30 %: last step capped") << 30 << 4 << QList<int>{30, 60, 90, 100};
    QTest::newRow("whole fade in one step") << 100 << 1 << QList<int>{100};
    QTest::newRow("0 % would never end: one step") << 0 << 100 << QList<int>{1, 2, 3};
}

void TestTextFader::fadeTakesStepsUntilCapped()
{
    QFETCH(int, step);
    QFETCH(int, ticks);
    QFETCH(QList<int>, progressions);
    TextFader fader;
    fader.setLines({QStringLiteral("a"), QStringLiteral("b")});
    fader.setFadeStep(step);
    QList<int> seen;
    do {
        fader.tick();
        seen << fader.progress();
    } while (fader.progress() < 100 && seen.size() < 1000);
    QCOMPARE(seen.size(), ticks);
    QCOMPARE(seen.mid(0, progressions.size()), progressions);
    QCOMPARE(fader.interval(), 1250);
    // The next tick starts the next line rather than pushing progress past 100.
    fader.tick();
    QCOMPARE(fader.currentIndex(), 1);
    QCOMPARE(fader.progress(), seen.first());
}

void TestTextFader::repeatCountStopsOnTheLastLine()
{
    TextFader fader;
    fader.setLines({QStringLiteral("a"), QStringLiteral("b")});
    fader.setRepeatCount(1);
    finishFade(fader);
    finishFade(fader);
    QCOMPARE(fader.currentText(), QStringLiteral("b"));
    fader.tick();
    QVERIFY(!fader.isActive());
    QCOMPARE(fader.currentIndex(), 1);
    QCOMPARE(fader.progress(), 100);
    QCOMPARE(fader.completedCycles(), 1);
}

void TestTextFader::noLinesIsHarmless()
{
    TextFader fader;
    fader.tick();
    fader.tick();
    QCOMPARE(fader.currentIndex(), -1);
    QCOMPARE(fader.progress(), 100);
    // Lines given later are picked up by the next tick.
    fader.setLines({QStringLiteral("a")});
    fader.tick();
    QCOMPARE(fader.currentText(), QStringLiteral("a"));
    // A shorter list must not leave the index past its end.
    finishFade(fader);
    fader.setLines({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    finishFade(fader);
    finishFade(fader);
    QCOMPARE(fader.currentIndex(), 2);
    fader.setLines({QStringLiteral("x")});
    fader.tick();
    QCOMPARE(fader.currentText(), QStringLiteral("x"));
}

void TestTextFader::fadePaintsWeightedMeanOverBackground()
{
    // White text over a dark parent. The strip has no background of its own, and during a fade each
    // pixel is the mean of the old and the new rendering weighted by progress: the same line twice
    // does not flicker, an empty line fades the old one out.
    const QColor background(40, 60, 80);
    QWidget parent;
    parent.resize(200, 40);
    QPalette pal = parent.palette();
    pal.setColor(QPalette::Window, background);
    parent.setPalette(pal);
    parent.setAutoFillBackground(true);
    auto *fader = new TextFader(&parent);
    fader->setGeometry(10, 5, 180, 25);
    QFont font = fader->font();
    font.setPixelSize(20);
    font.setBold(true);
    fader->setFont(font);
    QPalette text = fader->palette();
    text.setColor(QPalette::WindowText, Qt::white);
    fader->setPalette(text);
    fader->setLines({QStringLiteral("MMM"), QStringLiteral("MMM"), QString()});

    const auto grab = [&] { return parent.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const auto blue = [](const QImage &img, QPoint p) { return qBlue(img.pixel(p)); };

    finishFade(*fader);
    const QImage full = grab();
    QCOMPARE(full.pixelColor(11, 6), background); // the strip's corner shows the parent
    QPoint ink;
    int inkBlue = 0;
    for (int y = 5; y < 30; ++y)
        for (int x = 10; x < 190; ++x)
            if (blue(full, {x, y}) > inkBlue)
                inkBlue = blue(full, ink = QPoint(x, y));
    QVERIFY(inkBlue > 240);

    // Same line again: unchanged in the middle of the fade.
    for (int i = 0; i < 12; ++i)
        fader->tick();
    QCOMPARE(fader->progress(), 48);
    QVERIFY2(qAbs(blue(grab(), ink) - inkBlue) <= 2,
             qPrintable(QStringLiteral("%1 vs %2").arg(blue(grab(), ink)).arg(inkBlue)));

    // Fading to an empty line: the old one at the rest of the weight.
    finishFade(*fader);
    for (int i = 0; i < 5; ++i)
        fader->tick();
    QCOMPARE(fader->progress(), 20);
    const int expected = qRound(background.blue() + 0.8 * (inkBlue - background.blue()));
    QVERIFY2(qAbs(blue(grab(), ink) - expected) <= 3,
             qPrintable(QStringLiteral("%1 vs %2").arg(blue(grab(), ink)).arg(expected)));
    QCOMPARE(grab().pixelColor(11, 6), background);
}

QTEST_MAIN(TestTextFader)
#include "tst_textfader.moc"
