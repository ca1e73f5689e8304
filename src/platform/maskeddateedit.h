#pragma once

#include "platform/flatedit.h"

#include <QDate>
#include <QLocale>
#include <QString>

// A flat edit field with the date mask "!99/99/0000;1;_": ten positions, fixed slashes, optional day
// and month digits, required year digits, "_" shown for an empty position.
class MaskedDateEdit : public FlatEdit
{
    Q_OBJECT
public:
    explicit MaskedDateEdit(QWidget *parent = nullptr);

    // The text as the rest of the program reads it: ten characters, both slashes, a space in each
    // empty position ("  /  /    " when empty).
    QString maskedText() const;

    // Assigns a text from code, fitted to the mask by its slashes; short parts are padded on the left.
    void setMaskedText(const QString &text);

    // Empties every position.
    void clearMask();

    // A display-only field: read-only, arrow pointer, reached with Tab only; a left press starts a
    // drag with the field as its source instead of focusing it.
    void setDisplayOnly(bool displayOnly);
    bool isDisplayOnly() const { return m_displayOnly; }

    // `date` in the locale's short-date format when that format is day/month/four-digit year,
    // otherwise as two-digit day, two-digit month and four-digit year.
    static QString shortDateText(const QDate &date, const QLocale &locale);

private:
    bool m_displayOnly = false;
};
