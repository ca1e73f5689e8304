#pragma once

#include <QLabel>

// A picture that acts as a button: hand pointer, no keyboard focus, clicked() on a left click
// (press and release over the picture). To assistive technology it is a push button named by its
// accessible name, whose press action clicks it.
class ClickableImage : public QLabel
{
    Q_OBJECT
public:
    explicit ClickableImage(QWidget *parent = nullptr);

    // Runs the picture's command, as a left click on it does.
    void click();

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // The second press of a double-click is not another click: a double-click runs the command once.
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};
