#include "widgets/maskeddateedit.h"

#include "widgets/accessibility.h"
#include "widgets/messagebox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDrag>
#include <QFontMetrics>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <utility>

namespace Quilbran {

namespace {

constexpr QChar kBlank = u'_';
constexpr int kFirstSlash = 2;
constexpr int kSecondSlash = 5;
constexpr int kYearStart = 6;

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isSlashPosition(int i)
{
    return i == kFirstSlash || i == kSecondSlash;
}

// A key that only changes the next one (Shift gives the digits and "/" on a French keyboard).
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

// Qt's mask letters say less than the date mask needs: its digit positions also take other scripts'
// digits, and its notion of a required position would stop an incomplete year from being assigned
// back (Escape). So every position of the Qt mask is optional, and this validator keeps the
// positions to ASCII digits and blanks; the year is "acceptable" only when complete.
class DateMaskValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        if (input.size() != MaskedDateEdit::kLength)
            return Intermediate;
        bool yearComplete = true;
        for (int i = 0; i < MaskedDateEdit::kLength; ++i) {
            if (isSlashPosition(i))
                continue;
            const QChar c = input.at(i);
            if (c != kBlank && !isAsciiDigit(c))
                return Invalid;
            if (i >= kYearStart && c == kBlank)
                yearComplete = false;
        }
        return yearComplete ? Acceptable : Intermediate;
    }
};

// The field's text, read-only: a screen reader reads and browses it but is not offered to edit it.
class DisplayOnlyDateAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit DisplayOnlyDateAccessible(MaskedDateEdit *edit)
        : QAccessibleWidget(edit, QAccessible::EditableText)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.editable = false;
        return state;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return edit()->text();
        return QAccessibleWidget::text(t);
    }

    // Text interface.
    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        return edit()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(edit()->text().size()); }
    QRect characterRect(int offset) const override
    {
        const QFontMetrics metrics(edit()->font());
        const QString text = edit()->text();
        const int x = metrics.horizontalAdvance(text.left(offset));
        const int width = offset < text.size() ? metrics.horizontalAdvance(text.at(offset)) : 0;
        const QRect local(x + 2, (edit()->height() - metrics.height()) / 2, width, metrics.height());
        return QRect(edit()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint local = edit()->mapFromGlobal(point);
        return edit()->rect().contains(local) ? edit()->cursorPositionAt(local) : -1;
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        Q_UNUSED(offset);
        return QString();
    }

private:
    MaskedDateEdit *edit() const { return static_cast<MaskedDateEdit *>(widget()); }
};

} // namespace

const QString MaskedDateEdit::kInvalidEntryText =
    QStringLiteral("Valeur d'entrée incorrecte. Utiliser Echap pour abandonner les modifications.");
const QString MaskedDateEdit::kShortYearText =
    QStringLiteral("L'année doit être saisie avec ses quatre chiffres (par exemple 1948, et non 48). "
                   "Utiliser Echap pour abandonner les modifications.");
const QString MaskedDateEdit::kDragMimeType = QStringLiteral("application/x-quilbran-field");

MaskedDateEdit::MaskedDateEdit(QWidget *parent)
    : FlatEdit(parent)
{
    setInputMask(QStringLiteral("00/00/0000;_"));
    setValidator(new DateMaskValidator(this));
    // Whatever is turned away, by the mask and the validator (a digit past the end, a pasted text
    // with nothing that fits) or by keyPressEvent (a letter), is answered with a beep.
    connect(this, &QLineEdit::inputRejected, this, [] { QApplication::beep(); });
    m_lastEntered = displayText();
    // Display-only, it is read-only text, neither editable nor taking an edit action; otherwise the
    // line edit Qt describes.
    Accessibility::install(staticMetaObject, [](QObject *object) -> QAccessibleInterface * {
        auto *edit = static_cast<MaskedDateEdit *>(object);
        return edit->isDisplayOnly() ? new DisplayOnlyDateAccessible(edit) : nullptr;
    });
    // The caret carried past a slash by a typed digit stays "just carried" until it moves again.
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] { m_carriedPastSlash = -1; });
}

MaskedDateEdit::~MaskedDateEdit()
{
    stopWatchingClick();
}

QString MaskedDateEdit::maskedText() const
{
    QString shown = displayText();
    shown.replace(kBlank, QLatin1Char(' '));
    return shown;
}

void MaskedDateEdit::setMaskedText(const QString &text)
{
    static constexpr int kWidths[] = {2, 2, 4};
    const QStringList parts = text.split(QLatin1Char('/'));
    QString content;
    content.reserve(kLength);
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            content += QLatin1Char('/');
        QString part = i < parts.size() ? parts.at(i).left(kWidths[i]) : QString();
        part = part.rightJustified(kWidths[i], QLatin1Char(' '));
        for (const QChar c : std::as_const(part))
            content += isAsciiDigit(c) ? c : kBlank;
    }
    setMaskedContent(content);
}

void MaskedDateEdit::clearMask()
{
    setMaskedContent(QString());
}

void MaskedDateEdit::setMaskedContent(const QString &content)
{
    setText(content);
    m_lastEntered = displayText();
    // A value assigned from code while the field has the focus is not the user's change: it becomes
    // what Escape returns to and what leaving the field compares with.
    if (m_hasEntryContent)
        m_entryContent = displayText();
}

void MaskedDateEdit::setContentCheck(ContentCheck check)
{
    m_contentCheck = std::move(check);
}

QString MaskedDateEdit::contentProblem() const
{
    if (!m_contentCheck || isReadOnly() || !isYearComplete())
        return QString();
    return m_contentCheck(maskedText());
}

void MaskedDateEdit::announceIfEntered()
{
    if (isReadOnly() || !isYearComplete() || displayText() == m_lastEntered || !contentProblem().isEmpty())
        return;
    m_lastEntered = displayText();
    emit dateEntered();
}

bool MaskedDateEdit::isYearComplete() const
{
    return firstMissingYearDigit() == kLength;
}

int MaskedDateEdit::firstMissingYearDigit() const
{
    const QString shown = displayText();
    for (int i = kYearStart; i < kLength; ++i) {
        if (i >= shown.size() || !isAsciiDigit(shown.at(i)))
            return i;
    }
    return kLength;
}

void MaskedDateEdit::takeYearAlone()
{
    if (isReadOnly() || !m_hasEntryContent || displayText() == m_entryContent)
        return;
    const QString shown = displayText();
    if (shown.size() != kLength)
        return;
    const QString digits = shown.mid(0, 2) + shown.mid(3, 2);
    const QStringView year = QStringView(shown).mid(kYearStart);
    if (!std::all_of(digits.begin(), digits.end(), isAsciiDigit) || std::any_of(year.begin(), year.end(), isAsciiDigit))
        return;
    const int month = digits.mid(2).toInt();
    if (!(digits.startsWith(QLatin1String("19")) || digits.startsWith(QLatin1String("20"))) || (month >= 1 && month <= 12))
        return;
    setText(QStringLiteral("  /  /") + digits);
    setCursorPosition(kLength);
}

bool MaskedDateEdit::mustStay() const
{
    return !isReadOnly() && m_hasEntryContent && displayText() != m_entryContent
        && (!isYearComplete() || !contentProblem().isEmpty());
}

bool MaskedDateEdit::acceptEdit()
{
    takeYearAlone();
    if (!mustStay() && contentProblem().isEmpty()) {
        // What goes out is what leaving the field would have entered.
        announceIfEntered();
        return true;
    }
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
    refuseLeaving();
    return false;
}

void MaskedDateEdit::refuseLeaving()
{
    if (m_refusing)
        return;
    m_refusing = true;
    QApplication::beep();
    // A complete year refused by the content check: the caret goes to the day.
    const QString problem = contentProblem();
    setCursorPosition(problem.isEmpty() ? firstMissingYearDigit() : 0);
    QPointer<MaskedDateEdit> self(this);
    // "48" for 1948: a year typed the short way.
    const QString year = displayText().mid(kYearStart);
    const bool shortYear = year.size() == 4 && isAsciiDigit(year.at(0)) && isAsciiDigit(year.at(1))
                           && year.at(2) == kBlank && year.at(3) == kBlank;
    MessageBox::error(this, !problem.isEmpty() ? problem : shortYear ? kShortYearText : kInvalidEntryText);
    if (!self)
        return;
    // Not every window system hands the activation back to the field's window when the box closes,
    // and the user must be able to go on typing the year at once.
    if (!window()->isActiveWindow())
        window()->activateWindow();
    // The caret goes back to the missing digit.
    if (!isYearComplete())
        setCursorPosition(firstMissingYearDigit());
    m_refusing = false;
}

void MaskedDateEdit::setDisplayOnly(bool displayOnly)
{
    m_displayOnly = displayOnly;
    setReadOnly(displayOnly);
    // Assistive technology gets another interface for a display-only field: one made before (Qt
    // makes one for the text changes reported while the field is built) is dropped, to be made anew.
    if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(this))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
    setAcceptDrops(!displayOnly);
    setFocusPolicy(displayOnly ? Qt::TabFocus : Qt::StrongFocus);
    if (displayOnly)
        setCursor(Qt::ArrowCursor);
    else
        unsetCursor();
}

QString MaskedDateEdit::shortDateText(const QDate &date, const QLocale &locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // Some locales put direction marks around the separators; they carry no date part.
    for (const char16_t mark : {u'\u200E', u'\u200F', u'\u061C'})
        format.remove(QChar(mark));
    static const QRegularExpression dayMonthYear(QStringLiteral("^(d{1,2})/(M{1,2})/yyyy$"));
    const QRegularExpressionMatch match = dayMonthYear.match(format);
    const int dayWidth = match.hasMatch() ? int(match.capturedLength(1)) : 2;
    const int monthWidth = match.hasMatch() ? int(match.capturedLength(2)) : 2;
    // Built from numbers rather than by the locale, so that the digits are those the mask takes.
    auto number = [](int value, int width) { return QString::number(value).rightJustified(width, u'0'); };
    return number(date.day(), dayWidth) + QLatin1Char('/') + number(date.month(), monthWidth) + QLatin1Char('/')
        + number(date.year(), 4);
}

void MaskedDateEdit::keyPressEvent(QKeyEvent *event)
{
    if (isReadOnly()) {
        FlatEdit::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        takeYearAlone();
        if (mustStay()) {
            event->accept();
            refuseLeaving();
            return;
        }
        announceIfEntered();
        break;
    case Qt::Key_Escape:
        if (m_hasEntryContent && displayText() != m_entryContent) {
            event->accept();
            setText(m_entryContent);
            setCursorPosition(0);
            return;
        }
        break;
    default:
        break;
    }

    // Where the previous keystroke, a digit, carried the caret over a slash; any other key but a
    // modifier ends that.
    const int carriedPastSlash = m_carriedPastSlash;
    if (!isModifierKey(event->key()))
        m_carriedPastSlash = -1;

    // A typed character, recognised the way the line edit itself recognises one.
    const QString typed = event->text();
    const bool character = !typed.isEmpty() && typed.at(0).isPrint()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!character) {
        FlatEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    const int pos = hasSelectedText() ? selectionStart() : cursorPosition();
    if (std::all_of(typed.begin(), typed.end(), isAsciiDigit)) {
        FlatEdit::keyPressEvent(event);
        if (typed.size() == 1 && cursorPosition() == pos + 2 && isSlashPosition(pos + 1))
            m_carriedPastSlash = cursorPosition();
        return;
    }
    if (typed == QLatin1String("/") && pos == carriedPastSlash && !hasSelectedText()) {
        // "18/05/1965" typed with its slashes: the caret went past the slash with the day's second
        // digit, and this is that slash, not a jump over the month.
        return;
    }
    if (typed == QLatin1String("/") && pos < kYearStart) {
        // A slash in the day or the month goes on to the next part and leaves the digits alone.
        deselect();
        setCursorPosition(pos <= kFirstSlash ? kFirstSlash + 1 : kYearStart);
        return;
    }
    emit inputRejected();
}

void MaskedDateEdit::focusInEvent(QFocusEvent *event)
{
    m_carriedPastSlash = -1;
    if (!m_hasEntryContent) {
        m_entryContent = displayText();
        m_hasEntryContent = true;
    }
    FlatEdit::focusInEvent(event);
}

void MaskedDateEdit::focusOutEvent(QFocusEvent *event)
{
    FlatEdit::focusOutEvent(event);
    const Qt::FocusReason reason = event->reason();
    // Another window or a pop-up menu taking the focus is not leaving the field.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    const bool leaving = reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason
        || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    if (leaving)
        takeYearAlone();
    if (!leaving || !mustStay() || m_refusing) {
        m_hasEntryContent = false;
        if (leaving)
            announceIfEntered();
        return;
    }

    // The focus has already gone to another control (Tab is refused before that, in
    // focusNextPrevChild). Taking it back here, inside the change, keeps that control from ever
    // receiving it.
    setFocus(Qt::OtherFocusReason);
    if (reason == Qt::MouseFocusReason) {
        // The press that moved the focus is still on its way to the other control: it must not
        // click it. The error is shown when it arrives.
        stopWatchingClick();
        m_swallowPress = true;
        m_watchingClick = true;
        qApp->installEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            if (!m_swallowPress)
                return;
            stopWatchingClick();
            refuseLeaving();
        });
    } else {
        QTimer::singleShot(0, this, [this] {
            if (mustStay())
                refuseLeaving();
        });
    }
}

bool MaskedDateEdit::focusNextPrevChild(bool next)
{
    takeYearAlone();
    if (mustStay()) {
        refuseLeaving();
        return true;
    }
    return FlatEdit::focusNextPrevChild(next);
}

bool MaskedDateEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_watchingClick || !watched->isWidgetType())
        return FlatEdit::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (m_swallowPress) {
            m_swallowPress = false;
            m_swallowRelease = true;
            event->accept();
            refuseLeaving();
            return true;
        }
        // A new click (the release of the refused one went to the box): nothing more to hold back.
        stopWatchingClick();
        break;
    case QEvent::MouseButtonRelease:
        if (m_swallowRelease) {
            stopWatchingClick();
            event->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return FlatEdit::eventFilter(watched, event);
}

void MaskedDateEdit::stopWatchingClick()
{
    m_swallowPress = false;
    m_swallowRelease = false;
    if (m_watchingClick) {
        m_watchingClick = false;
        qApp->removeEventFilter(this);
    }
}

void MaskedDateEdit::mousePressEvent(QMouseEvent *event)
{
    if (m_displayOnly && event->button() == Qt::LeftButton) {
        event->accept();
        startDrag();
        return;
    }
    FlatEdit::mousePressEvent(event);
}

void MaskedDateEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_displayOnly && event->button() == Qt::LeftButton) {
        event->accept();
        startDrag();
        return;
    }
    FlatEdit::mouseDoubleClickEvent(event);
}

void MaskedDateEdit::startDrag()
{
    // The field is the drag's source; the private type makes sure no control accepts the drop, so
    // releasing the button ends the drag without effect.
    QPointer<QDrag> drag = new QDrag(this);
    auto *data = new QMimeData;
    data->setData(kDragMimeType, maskedText().toUtf8());
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
    if (drag)
        drag->deleteLater();
}

} // namespace Quilbran
