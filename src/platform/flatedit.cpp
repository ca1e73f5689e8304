#include "platform/flatedit.h"

#include "platform/fonts.h"

#include <QKeyEvent>
#include <QValidator>

#include <limits>

namespace {

// Capitalises whatever enters the field (paste, drop, input method, assignment), keeping the caret
// after the same character even where a capital is longer than its letter ("ß" gives "SS").
class UpperCaseValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override
    {
        const QString before = input.left(pos).toUpper();
        input = before + input.mid(pos).toUpper();
        pos = int(before.size());
        return Acceptable;
    }
};

} // namespace

FlatEdit::FlatEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setFrame(false);
    setFont(Fonts::msSansSerif(11));
    // A name is never cut short.
    setMaxLength(std::numeric_limits<int>::max());
    setFrameColor(QColor(174, 0, 0));
}

void FlatEdit::setCharCase(CharCase charCase)
{
    if (charCase == m_charCase)
        return;
    m_charCase = charCase;
    if (charCase == CharCase::Upper) {
        m_upperCase = new UpperCaseValidator(this);
        setValidator(m_upperCase);
        setText(text().toUpper());
    } else {
        // Only the capitalising validator goes; a subclass may have one of its own.
        if (validator() == m_upperCase)
            setValidator(nullptr);
        delete m_upperCase;
        m_upperCase = nullptr;
    }
}

void FlatEdit::setFrameColor(const QColor &color)
{
    m_frameColor = color;
    // Every state (focused, read-only, disabled) keeps the white ground and the black text.
    setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; background: white; color: black;"
                                 " padding: 0px 1px; }")
                      .arg(color.name()));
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
