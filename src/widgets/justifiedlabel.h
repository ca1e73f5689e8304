#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QFontMetrics;

namespace Quilbran {

// A paragraph label that fills its width the way a printed column does: the text wraps at spaces;
// a line that ends because the next word would not fit is stretched to the right edge by widening
// its gaps; the last line, and a line ended by an explicit "\n", keep normal spacing and stay
// left-aligned. Lines follow each other at the font's height. Nothing is drawn outside the box and
// the background is left alone, so whatever lies beneath shows through. To assistive technology it
// is static text named by its paragraph.
class JustifiedLabel : public QWidget
{
    Q_OBJECT
public:
    struct Word
    {
        QString text;
        int x = 0;     // left edge, from the label's left
        int width = 0; // advance of the word alone
    };
    struct Line
    {
        QList<Word> words;
        int y = 0;              // top of the line
        bool justified = false; // gaps widened to reach the right edge
    };
    // Width of a piece of text in pixels.
    using Advance = std::function<int(const QString &)>;

    explicit JustifiedLabel(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }
    void setColor(const QColor &color);

    // The lines as they are drawn at the current font and width.
    QList<Line> lines() const;

    // Lays `text` out in `width` pixels. Runs of spaces count as one gap; an empty paragraph
    // (two breaks in a row) still takes a line.
    static QList<Line> layout(const QString &text, int width, const Advance &advance, int spaceWidth,
                              int lineHeight);
    static QList<Line> layout(const QString &text, int width, const QFontMetrics &metrics);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

} // namespace Quilbran
