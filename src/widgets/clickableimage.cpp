/*
 * Makes a label act as a button for the mouse, the keyboard and assistive technology. A left
 * release over the picture emits clicked() directly, while keys and the accessible press action
 * get there through click(). The mouse path depends on m_pressed, which ties a release to a press
 * received here.
 */
#include "widgets/clickableimage.h"

#include "widgets/accessibility.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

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
        // Only an empty name is replaced by the label's text; the other kinds of text are returned
        // as Qt gives them.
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

} // namespace

QAccessibleInterface *ClickableImage::accessibleInterface(ClickableImage *image, QAccessible::Role role)
{
    return new ClickableImageAccessible(image, role);
}

ClickableImage::ClickableImage(QWidget *parent)
    : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The maker is registered under this class's own meta-object, so a subclass can register
    // another role for itself without changing this one.
    Accessibility::install(staticMetaObject, [](QObject *object) {
        return accessibleInterface(static_cast<ClickableImage *>(object), QAccessible::Button);
    });
}

void ClickableImage::click()
{
    emit clicked();
}

void ClickableImage::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held key sends repeats; leaving them out makes one press run the command once.
        if (!event->isAutoRepeat() && event->modifiers() == Qt::NoModifier) {
            event->accept();
            click();
            return;
        }
        break;
    default:
        break;
    }
    QLabel::keyPressEvent(event);
}

void ClickableImage::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // The keyboard's place, light on the dark window, around the picture.
    QPainter painter(this);
    painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
    // Qt's one-pixel outline reaches one pixel past the rectangle's size: for a 100 by 40 widget,
    // 99 by 39 keeps the right and bottom edges visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ClickableImage::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void ClickableImage::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        event->accept();
        // Qt delivers the release here even when the pointer has left the picture, so dragging off
        // it before letting go cancels the click.
        if (rect().contains(event->position().toPoint()))
            emit clicked();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void ClickableImage::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends this event in place of a second press, so m_pressed stays false and the release
    // that follows emits nothing.
    m_pressed = false;
    event->accept();
}

} // namespace Quilbran
