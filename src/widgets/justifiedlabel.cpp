/*
 * Breaks text into lines and spreads their words across the widget's width. The layout is plain
 * arithmetic on measured widths: lines() gives it the current text, width and font, and
 * paintEvent() draws the words at the positions it returns. The result is not kept, so a new width
 * or font takes effect at the next paint.
 */
#include "widgets/justifiedlabel.h"

#include "widgets/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QPainter>

namespace Quilbran {

namespace {

// A paragraph is static text, read as it is written.
class JustifiedLabelAccessible : public QAccessibleWidget
{
public:
    explicit JustifiedLabelAccessible(JustifiedLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        // simplified() turns line breaks and runs of spaces into single spaces, so the name is one
        // continuous text.
        if (t == QAccessible::Name && text.isEmpty())
            text = static_cast<const JustifiedLabel *>(widget())->text().simplified();
        return text;
    }
};

} // namespace

JustifiedLabel::JustifiedLabel(QWidget *parent)
    : QWidget(parent)
{
    Accessibility::install(staticMetaObject, [](QObject *object) -> QAccessibleInterface * {
        return new JustifiedLabelAccessible(static_cast<JustifiedLabel *>(object));
    });
}

void JustifiedLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
    // The text serves as the accessible name when no other is set, so a new text is announced as a
    // new name.
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

void JustifiedLabel::setColor(const QColor &color)
{
    QPalette pal = palette();
    // The palette is the colour's only store; paintEvent() reads it back from the same role.
    pal.setColor(QPalette::WindowText, color);
    setPalette(pal);
    update();
}

QList<JustifiedLabel::Line> JustifiedLabel::lines() const
{
    return layout(m_text, width(), fontMetrics());
}

QList<JustifiedLabel::Line> JustifiedLabel::layout(const QString &text, int width, const QFontMetrics &metrics)
{
    return layout(
        text, width, [&metrics](const QString &s) { return metrics.horizontalAdvance(s); },
        metrics.horizontalAdvance(QLatin1Char(' ')), metrics.height());
}

QList<JustifiedLabel::Line> JustifiedLabel::layout(const QString &text, int width, const Advance &advance,
                                                   int spaceWidth, int lineHeight)
{
    QList<Line> result;
    int y = 0;
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (const QString &paragraph : paragraphs) {
        const QStringList words = paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A blank paragraph still takes up a line's height: in "A\n\nB", B starts at twice
        // lineHeight. Empty text gives one line without words.
        if (words.isEmpty()) {
            result.append(Line{{}, y, false});
            y += lineHeight;
            continue;
        }
        qsizetype next = 0;
        while (next < words.size()) {
            Line line;
            line.y = y;
            // The first word is taken without a width test, so each pass consumes at least one
            // word and the loop ends even at width 0.
            int used = advance(words.at(next));
            line.words.append(Word{words.at(next), 0, used});
            ++next;
            // A word wider than the box gets a line of its own (and is clipped): nothing joins it.
            while (next < words.size()) {
                const int w = advance(words.at(next));
                if (used + spaceWidth + w > width)
                    break;
                used += spaceWidth + w;
                line.words.append(Word{words.at(next), 0, w});
                ++next;
            }
            const qsizetype gaps = line.words.size() - 1;
            // Only a line cut short by the width is stretched; the paragraph's last line keeps its spacing.
            line.justified = next < words.size() && gaps > 0;
            // Example: width 100, spaces of 5 and words of 30, 20 and 25 use 85, leaving 15 for 2
            // gaps: share 7, leftover 1. The words start at 0, 43 and 75, and the last ends
            // exactly at 100.
            const int spare = line.justified ? width - used : 0;
            const int share = gaps > 0 ? spare / int(gaps) : 0;
            const int leftover = gaps > 0 ? spare % int(gaps) : 0;
            int x = 0;
            for (qsizetype k = 0; k < line.words.size(); ++k) {
                Word &word = line.words[k];
                word.x = x;
                // The pixels that do not divide evenly go to the leftmost gaps, one each.
                x += word.width + spaceWidth + share + (k < leftover ? 1 : 0);
            }
            result.append(line);
            y += lineHeight;
        }
    }
    return result;
}

void JustifiedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics = fontMetrics();
    for (const Line &line : lines()) {
        // Lines come in increasing y, so the first one starting below the widget ends the drawing;
        // a partly visible line is still drawn and clipped.
        if (line.y >= height())
            break;
        // line.y is the top of the line while drawText() expects the baseline, so the ascent is
        // added.
        for (const Word &word : line.words)
            painter.drawText(word.x, line.y + metrics.ascent(), word.text);
    }
}

} // namespace Quilbran
