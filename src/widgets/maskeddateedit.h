#pragma once

#include "widgets/flatedit.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <functional>

class QFocusEvent;
class QKeyEvent;
class QMouseEvent;

namespace Quilbran {

// A flat edit field with the date mask "!99/99/0000;1;_": ten positions, fixed slashes, optional day
// and month digits, required year digits, "_" shown for an empty position.
//
// A field whose content the user changed is checked when the user leaves it (Tab, Shift+Tab, a click
// on another control that takes the focus) or presses Enter: with a year digit missing it beeps,
// puts the caret on that digit, keeps the focus and shows the error box. Escape gives back the
// content the field had when it received the focus. A complete date the user leaves the field with, or
// presses Enter on, is announced by dateEntered() when it differs from the last one announced or
// assigned from code. A display-only field is told to assistive technology as read-only text,
// neither editable nor taking an edit action.
class MaskedDateEdit : public FlatEdit
{
    Q_OBJECT
public:
    explicit MaskedDateEdit(QWidget *parent = nullptr);
    ~MaskedDateEdit() override;

    // Ten positions: two day digits, "/", two month digits, "/", four year digits.
    static constexpr int kLength = 10;
    // Text of the error box, shown with the application title as caption: the second when the year
    // was typed with two digits ("3/4/48"), which says how the year is written.
    static const QString kInvalidEntryText;
    static const QString kShortYearText;

    // The text as the rest of the program reads it: ten characters, both slashes, a space in each
    // empty position ("  /  /    " when empty).
    QString maskedText() const;

    // Assigns a text from code, fitted to the mask by its slashes; short parts are padded on the left
    // ("5/3/2024" gives " 5/ 3/2024"). Anything but a digit leaves its position empty.
    void setMaskedText(const QString &text);

    // Empties every position.
    void clearMask();

    // True when all four year digits are there.
    bool isYearComplete() const;

    // The check made when the user leaves the field, for a command about to read it while the focus
    // is still inside (a command picture or a shortcut takes no focus): when the user changed the
    // content and a year digit is missing, beeps, puts the caret on that digit, keeps the focus,
    // shows the error box and returns false. Otherwise announces a new complete date as leaving the
    // field would (dateEntered) and returns true: the content may be used as it is.
    bool acceptEdit();

    // A further check of a content whose year is complete: the text of the error box for a date the
    // field must not be left with (a day the calendar lacks, a date after another one), or an empty
    // string. Such a content is refused on leaving the field as an incomplete year is, is never
    // announced, and refuses acceptEdit() whether or not the user changed it.
    using ContentCheck = std::function<QString(const QString &maskedText)>;
    void setContentCheck(ContentCheck check);
    // What the check says of the present content; empty when it passes or the year is incomplete.
    QString contentProblem() const;

    // A display-only field: read-only, arrow pointer, reached with Tab only; a left press starts a
    // drag with the field as its source instead of focusing it.
    void setDisplayOnly(bool displayOnly);
    bool isDisplayOnly() const { return m_displayOnly; }

    // MIME type of the drag a display-only field starts; no control of the program accepts it.
    static const QString kDragMimeType;

    // `date` in the locale's short-date format when that format is day/month/four-digit year,
    // otherwise as two-digit day, two-digit month and four-digit year. Always in ASCII digits.
    static QString shortDateText(const QDate &date, const QLocale &locale);

signals:
    // The user left the field (or pressed Enter in it) with all four year digits and a content other
    // than the one last entered or assigned from code.
    void dateEntered();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Four digits typed alone from the start of the field ("1958", shown "19/58/____") that are no
    // day and month (the month 00 or past 12) and begin as a year of birth does (19, 20): a year of
    // birth alone, moved to the year's place ("__/__/1958") as the user leaves the field.
    void takeYearAlone();
    // The user changed the content since the field received the focus and the year is incomplete.
    bool mustStay() const;
    int firstMissingYearDigit() const;
    void refuseLeaving();
    void startDrag();
    void stopWatchingClick();
    void setMaskedContent(const QString &content);
    void announceIfEntered();

    ContentCheck m_contentCheck;
    bool m_displayOnly = false;
    // The field's content (as displayed, "_" for an empty position) when it received the focus.
    QString m_entryContent;
    bool m_hasEntryContent = false;
    // The content (as displayed) last announced by dateEntered() or assigned from code.
    QString m_lastEntered;
    bool m_refusing = false;
    // A click on another control was refused: its press and release must not reach that control.
    bool m_swallowPress = false;
    bool m_swallowRelease = false;
    bool m_watchingClick = false;
    // The caret position a typed digit has just carried past a slash, or -1: a "/" typed there is
    // that slash.
    int m_carriedPastSlash = -1;
};

} // namespace Quilbran
