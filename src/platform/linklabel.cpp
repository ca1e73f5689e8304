#include "platform/linklabel.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

LinkLabel::LinkLabel(QWidget *parent)
    : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void LinkLabel::setNormalLook(const QFont &font, const QColor &color)
{
    m_normalFont = font;
    m_normalColor = color;
    if (!m_hovered)
        applyLook(font, color);
}

void LinkLabel::setHoverLook(const QFont &font, const QColor &color)
{
    m_hoverFont = font;
    m_hoverColor = color;
    if (m_hovered)
        applyLook(font, color);
}

void LinkLabel::applyLook(const QFont &font, const QColor &color)
{
    setFont(font);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    setPalette(pal);
    update();
}

void LinkLabel::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    applyLook(m_hoverFont, m_hoverColor);
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent *event)
{
    m_hovered = false;
    applyLook(m_normalFont, m_normalColor);
    QLabel::leaveEvent(event);
}

void LinkLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        event->accept();
        if (rect().contains(event->position().toPoint())) {
            const QString address = addressToOpen();
            QDesktopServices::openUrl(QUrl(address)); // the result is not examined
            emit opened(address);
        }
        return;
    }
    QLabel::mouseReleaseEvent(event);
}
