#include "widgets/justifiedlabel.h"

#include <QFontMetrics>
#include <QTest>

#include <climits>

using namespace Quilbran;

// Line breaking and stretching of the justified paragraph label.
class TestJustifiedLabel : public QObject
{
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void realFont();
};

namespace {

// A fixed-pitch stand-in for a font: every character and the space are 10 px, lines 20 px apart.
constexpr int kPitch = 10;
constexpr int kLineHeight = 20;

// "0:aa 35:bb|0:cc": one entry per line, each word as x:text; a stretched line is marked with '*'.
QString describe(const QList<JustifiedLabel::Line> &lines)
{
    QStringList out;
    for (const JustifiedLabel::Line &line : lines) {
        QStringList words;
        for (const JustifiedLabel::Word &word : line.words)
            words << QStringLiteral("%1:%2").arg(word.x).arg(word.text);
        out << (line.justified ? QStringLiteral("*") : QString()) + words.join(QLatin1Char(' '));
    }
    return out.join(QLatin1Char('|'));
}

} // namespace

void TestJustifiedLabel::layout_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");

    QTest::newRow("one line, normal spacing") << "aa bb cc" << 100 << "0:aa 30:bb 60:cc";
    QTest::newRow("spare spread evenly") << "aa bb cc dd" << 90 << "*0:aa 35:bb 70:cc|0:dd";
    QTest::newRow("remainder to the leftmost gaps") << "a b c d eeeeeeee" << 80
                                                    << "*0:a 24:b 47:c 70:d|0:eeeeeeee";
    QTest::newRow("exact fit needs no stretch") << "aa bb cc" << 50 << "*0:aa 30:bb|0:cc";
    QTest::newRow("explicit break left-aligned") << "aa\nbb cc dd" << 60 << "0:aa|*0:bb 40:cc|0:dd";
    QTest::newRow("break inside a long paragraph") << "aa b\ncc dd ee" << 60 << "0:aa 30:b|*0:cc 40:dd|0:ee";
    QTest::newRow("last line of many") << "aa bb cc dd ee" << 60 << "*0:aa 40:bb|*0:cc 40:dd|0:ee";
    QTest::newRow("too wide word after others") << "aa bbbbbbbbbb cc" << 50 << "0:aa|0:bbbbbbbbbb|0:cc";
    QTest::newRow("too wide word first") << "bbbbbbbbbb cc dd" << 50 << "0:bbbbbbbbbb|0:cc 30:dd";
    QTest::newRow("space runs and trailing spaces") << "aa   bb  " << 100 << "0:aa 30:bb";
    QTest::newRow("trailing spaces add no line") << "aa bb cc  " << 50 << "*0:aa 30:bb|0:cc";
    QTest::newRow("empty paragraph keeps its line") << "aa\n\nbb" << 100 << "0:aa||0:bb";
}

void TestJustifiedLabel::layout()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, expected);
    const auto advance = [](const QString &s) { return int(s.size()) * kPitch; };
    const QList<JustifiedLabel::Line> lines = JustifiedLabel::layout(text, width, advance, kPitch, kLineHeight);
    QCOMPARE(describe(lines), expected);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QCOMPARE(lines.at(i).y, int(i) * kLineHeight);
        if (lines.at(i).justified) {
            const JustifiedLabel::Word &last = lines.at(i).words.constLast();
            QCOMPARE(last.x + last.width, width);
        }
    }
}

// With a proportional font: stretched lines reach the right edge to the pixel, gaps differ by one
// pixel at most and never shrink below a space, the last line keeps the font's own spacing.
void TestJustifiedLabel::realFont()
{
    JustifiedLabel label;
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(16);
    font.setBold(true);
    label.setFont(font);
    label.resize(213, 200);
    label.setText(QStringLiteral("Le risque hémorragique est considéré comme faible pour un score inférieur à 3 et "
                                 "elevé si le score est égal ou spérieur à 3 "));
    const QFontMetrics metrics(font);
    const int space = metrics.horizontalAdvance(QLatin1Char(' '));
    const QList<JustifiedLabel::Line> lines = label.lines();
    QVERIFY(lines.size() >= 3);
    QStringList words;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const JustifiedLabel::Line &line = lines.at(i);
        QCOMPARE(line.y, int(i) * metrics.height());
        QCOMPARE(line.justified, i + 1 < lines.size());
        int smallest = INT_MAX, largest = 0;
        for (qsizetype k = 0; k < line.words.size(); ++k) {
            const JustifiedLabel::Word &word = line.words.at(k);
            QCOMPARE(word.width, metrics.horizontalAdvance(word.text));
            words << word.text;
            if (k > 0) {
                const int gap = word.x - (line.words.at(k - 1).x + line.words.at(k - 1).width);
                smallest = qMin(smallest, gap);
                largest = qMax(largest, gap);
            }
        }
        if (line.justified) {
            QCOMPARE(line.words.constLast().x + line.words.constLast().width, label.width());
            QVERIFY(smallest >= space);
            QVERIFY(largest - smallest <= 1);
        } else if (line.words.size() > 1) {
            QCOMPARE(smallest, space);
            QCOMPARE(largest, space);
        }
    }
    QCOMPARE(words.join(QLatin1Char(' ')) + QLatin1Char(' '), label.text());
}

QTEST_MAIN(TestJustifiedLabel)
#include "tst_justifiedlabel.moc"
