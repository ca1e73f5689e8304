#include "platform/flatedit.h"

#include <QValidator>

namespace {

// Capitalises whatever enters the field, keeping the caret after the same character.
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
    setFrameColor(QColor(174, 0, 0));
}

void FlatEdit::setCharCase(CharCase charCase)
{
    m_charCase = charCase;
    if (charCase == CharCase::Upper) {
        setValidator(new UpperCaseValidator(this));
        setText(text().toUpper());
    } else {
        setValidator(nullptr);
    }
}

void FlatEdit::setFrameColor(const QColor &color)
{
    setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; background: white; color: black;"
                                 " padding: 0px 1px; }")
                      .arg(color.name()));
}
