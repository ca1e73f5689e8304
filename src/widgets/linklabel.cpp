#include "widgets/linklabel.h"

#include "widgets/accessibility.h"

#include <QDesktopServices>
#include <QUrl>

namespace Quilbran {

LinkLabel::LinkLabel(QWidget *parent)
    : ClickableImage(parent)
{
    Accessibility::install(staticMetaObject, [](QObject *object) {
        return accessibleInterface(static_cast<LinkLabel *>(object), QAccessible::Link);
    });
    connect(this, &ClickableImage::clicked, this, [this] {
        const QString address = addressToOpen();
        QDesktopServices::openUrl(QUrl(address)); // the result is not examined
        emit opened(address);
    });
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
    ClickableImage::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent *event)
{
    m_hovered = false;
    applyLook(m_normalFont, m_normalColor);
    ClickableImage::leaveEvent(event);
}

} // namespace Quilbran
