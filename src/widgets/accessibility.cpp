#include "widgets/accessibility.h"

#include "widgets/chartwidget.h"
#include "widgets/clickableimage.h"
#include "widgets/justifiedlabel.h"
#include "widgets/linklabel.h"
#include "widgets/maskeddateedit.h"

#include <QAccessibleWidget>
#include <QFontMetrics>

namespace Quilbran {

namespace {

class ClickableImageAccessible : public QAccessibleWidget
{
public:
    ClickableImageAccessible(ClickableImage *image, QAccessible::Role role)
        : QAccessibleWidget(image, role)
    {
    }

    // Its accessible name, or else its text (a link label's address).
    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty())
            text = static_cast<const ClickableImage *>(widget())->text();
        return text;
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override
    {
        if (actionName != pressAction()) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        // Queued: a command may open a modal window, and the caller (the bridge answering a call of
        // the screen reader) must not wait until it is closed.
        if (widget()->isEnabled())
            QMetaObject::invokeMethod(static_cast<ClickableImage *>(widget()), &ClickableImage::click,
                                      Qt::QueuedConnection);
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
        if (t == QAccessible::Name && text.isEmpty())
            text = static_cast<const JustifiedLabel *>(widget())->text().simplified();
        return text;
    }
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (className == QLatin1String("Quilbran::LinkLabel"))
        return new ClickableImageAccessible(static_cast<LinkLabel *>(object), QAccessible::Link);
    if (className == QLatin1String("Quilbran::ClickableImage"))
        return new ClickableImageAccessible(static_cast<ClickableImage *>(object), QAccessible::Button);
    if (className == QLatin1String("Quilbran::JustifiedLabel"))
        return new JustifiedLabelAccessible(static_cast<JustifiedLabel *>(object));
    if (className == QLatin1String("Quilbran::Chart"))
        return new QAccessibleWidget(static_cast<Chart *>(object), QAccessible::Chart);
    if (className == QLatin1String("Quilbran::MaskedDateEdit")) {
        auto *edit = static_cast<MaskedDateEdit *>(object);
        if (edit->isDisplayOnly())
            return new DisplayOnlyDateAccessible(edit);
    }
    return nullptr; // the interface of the next class up
}

} // namespace

namespace Accessibility {

void install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(factory);
}

} // namespace Accessibility

} // namespace Quilbran
