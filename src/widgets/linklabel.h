#pragma once

#include "widgets/clickableimage.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace Quilbran {

// A label that opens an address through the desktop when clicked. While the pointer is over it, it
// shows its hover look (colour and underline); leaving restores its normal look. Failures to open
// the address are silent. To assistive technology it is a link, with the picture's press action.
class LinkLabel : public ClickableImage
{
    Q_OBJECT
public:
    explicit LinkLabel(QWidget *parent = nullptr);

    void setUrl(const QString &url) { m_url = url; }
    QString url() const { return m_url; }

    void setNormalLook(const QFont &font, const QColor &color);
    void setHoverLook(const QFont &font, const QColor &color);
    bool isHovered() const { return m_hovered; }

    // The address that a click opens: the url without leading and trailing blanks.
    QString addressToOpen() const { return m_url.trimmed(); }

signals:
    void opened(const QString &address);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void applyLook(const QFont &font, const QColor &color);

    QString m_url;
    QFont m_normalFont;
    QColor m_normalColor;
    QFont m_hoverFont;
    QColor m_hoverColor;
    bool m_hovered = false;
};

} // namespace Quilbran
