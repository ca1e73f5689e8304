#include "platform/maskeddateedit.h"

#include <QRegularExpression>
#include <QStringList>

MaskedDateEdit::MaskedDateEdit(QWidget *parent)
    : FlatEdit(parent)
{
    setInputMask(QStringLiteral("99/99/0000;_"));
}

QString MaskedDateEdit::maskedText() const
{
    QString shown = displayText();
    shown.replace(QLatin1Char('_'), QLatin1Char(' '));
    return shown;
}

void MaskedDateEdit::setMaskedText(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('/'));
    auto part = [&](int i, int width) {
        const QString p = i < parts.size() ? parts.at(i).left(width) : QString();
        return p.rightJustified(width, QLatin1Char(' '));
    };
    setText(part(0, 2) + QLatin1Char('/') + part(1, 2) + QLatin1Char('/') + part(2, 4));
}

void MaskedDateEdit::clearMask()
{
    setText(QString());
}

void MaskedDateEdit::setDisplayOnly(bool displayOnly)
{
    m_displayOnly = displayOnly;
    setReadOnly(displayOnly);
    setFocusPolicy(displayOnly ? Qt::TabFocus : Qt::StrongFocus);
    if (displayOnly)
        setCursor(Qt::ArrowCursor);
    else
        unsetCursor();
}

QString MaskedDateEdit::shortDateText(const QDate &date, const QLocale &locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    static const QRegularExpression dayMonthYear(QStringLiteral("^d{1,2}/M{1,2}/yyyy$"));
    if (dayMonthYear.match(format).hasMatch())
        return locale.toString(date, format);
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}
