#include "widgets/flatedit.h"

#include "base/fonts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QValidator>

#include <limits>

namespace Quilbran {

namespace {

// The frame is one pixel wide; the text keeps one more pixel from it on the left and right.
constexpr QMargins kContentMargins(2, 1, 2, 1);

// The flat look: a white ground under a one-pixel frame in the field's frame colour, the same in
// every state. The application's style does everything else (text, caret, selection, size rules),
// so the field behaves as any other line edit.
class FlatEditStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        const auto *edit = qobject_cast<const FlatEdit *>(widget);
        if (element != PE_PanelLineEdit || !edit) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const QRect r = option->rect;
        const QColor frame = edit->frameColor();
        painter->fillRect(r, Qt::white);
        painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), frame);
        painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), frame);
        painter->fillRect(QRect(r.left(), r.top(), 1, r.height()), frame);
        painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), frame);
    }

    QRect subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const override
    {
        if (element == SE_LineEditContents && qobject_cast<const FlatEdit *>(widget))
            return option->rect.marginsRemoved(kContentMargins);
        return QProxyStyle::subElementRect(element, option, widget);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override
    {
        if (type == CT_LineEdit && qobject_cast<const FlatEdit *>(widget))
            return size.grownBy(kContentMargins);
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
};

// One style for all the fields, built on the application's own style and owned by the application.
QStyle *flatEditStyle()
{
    static QPointer<FlatEditStyle> style;
    if (!style) {
        style = new FlatEditStyle(QApplication::style()->name());
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

} // namespace

// Keeps a name on one line: line breaks and tabs that arrive with pasted or dropped text become
// spaces, other control characters and invisible format characters are dropped (they would print as boxes, and a line break would cut
// the printed name short). In capitals mode it also capitalises whatever enters the field (paste,
// drop, input method, assignment), keeping the caret after the same character even where a capital is
// longer than its letter ("ß" gives "SS").
class FlatEdit::NameValidator : public QValidator
{
public:
    using QValidator::QValidator;
    bool upperCase = false;

    State validate(QString &input, int &pos) const override
    {
        QString before = clean(input.left(pos));
        QString after = clean(input.mid(pos));
        if (upperCase) {
            before = before.toUpper();
            after = after.toUpper();
        }
        input = before + after;
        pos = int(before.size());
        return Acceptable;
    }

private:
    // Bidirectional controls (U+202A–U+202E, U+2066–U+2069, the marks U+200E, U+200F, U+061C) and
    // the other invisible format characters (U+200B, U+2060, U+FEFF…) would turn a printed name
    // round or hide what it holds. The joiners stay: they build emoji and the letters of some scripts.
    static bool isInvisibleFormat(QChar c)
    {
        return c.category() == QChar::Other_Format && c != QChar(0x200C) && c != QChar(0x200D);
    }

    static QString clean(const QString &text)
    {
        QString out;
        out.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                continue; // one space for a CR LF pair
            if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                out += u' ';
            else if (c.category() != QChar::Other_Control && !isInvisibleFormat(c))
                out += c;
        }
        return out;
    }
};

FlatEdit::FlatEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setFrame(false);
    setStyle(flatEditStyle());
    // The frame is all the field shows of its focus; no focus ring around it where a style draws one.
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // Every state (focused, read-only, disabled) keeps the black text on the white ground.
    QPalette pal = palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button})
            pal.setColor(group, role, Qt::white);
        for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            pal.setColor(group, role, Qt::black);
        pal.setColor(group, QPalette::PlaceholderText, QColor(0, 0, 0, 128));
    }
    setPalette(pal);
    setFont(Fonts::msSansSerif(11));
    // A name is never cut short.
    setMaxLength(std::numeric_limits<int>::max());
    setFrameColor(QColor(174, 0, 0));
    m_nameValidator = new NameValidator(this);
    setValidator(m_nameValidator);
}

void FlatEdit::setCharCase(CharCase charCase)
{
    if (charCase == m_charCase)
        return;
    m_charCase = charCase;
    m_nameValidator->upperCase = charCase == CharCase::Upper;
    // A subclass with a validator of its own (the date fields) keeps it.
    if (validator() == m_nameValidator && charCase == CharCase::Upper)
        setText(text().toUpper());
}

void FlatEdit::setFrameColor(const QColor &color)
{
    m_frameColor = color;
    update();
}

void FlatEdit::keyPressEvent(QKeyEvent *event)
{
    // Typed letters are capitalised before they reach the line edit, so that the validator finds
    // nothing to change: a change made by a validator wipes the field's undo history.
    const QString typed = event->text();
    if (m_charCase == CharCase::Upper && !typed.isEmpty() && typed.toUpper() != typed) {
        QKeyEvent upper(event->type(), event->key(), event->modifiers(), typed.toUpper(), event->isAutoRepeat(),
                        ushort(event->count()));
        QLineEdit::keyPressEvent(&upper);
        event->setAccepted(upper.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace Quilbran
