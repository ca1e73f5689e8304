#pragma once

#include <QAccessible>
#include <QLabel>

namespace Quilbran {

// A picture that acts as a button: hand pointer, clicked() on a left click (press and release over
// the picture). It takes no keyboard focus unless given a focus policy; one reached with Tab shows a
// dotted frame and is clicked by Space or Enter. A click never gives it the focus. To assistive
// technology it is a push button named by its accessible name, whose press action clicks it.
class ClickableImage : public QLabel
{
    Q_OBJECT
public:
    explicit ClickableImage(QWidget *parent = nullptr);

    // Runs the picture's command, as a left click on it does.
    void click();

    // What assistive technology is told about `image`: its accessible name (or else its text), and
    // a press action that runs its command, in `role` (a subclass may be told as a link).
    static QAccessibleInterface *accessibleInterface(ClickableImage *image, QAccessible::Role role);

signals:
    void clicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // The second press of a double-click is not another click: a double-click runs the command once.
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};

} // namespace Quilbran
