#include "widgets/textfader.h"

#include <QImage>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace Quilbran {

TextFader::TextFader(QWidget *parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    setFocusPolicy(Qt::NoFocus);
    connect(m_timer, &QTimer::timeout, this, &TextFader::tick);
    setActive(true);
}

TextFader::~TextFader() = default;

void TextFader::setLines(const QStringList &lines)
{
    m_lines = lines;
    // A shorter list must not leave the index pointing past its end; the next tick then starts over.
    if (m_index >= m_lines.size())
        m_index = -1;
    update();
}

void TextFader::setLineDelay(int ms)
{
    m_lineDelay = std::max(0, ms);
}

void TextFader::setFadeDelay(int ms)
{
    m_fadeDelay = std::max(0, ms);
}

void TextFader::setFadeStep(int percent)
{
    // A step of 0 would leave a fade unfinished for ever.
    m_fadeStep = std::clamp(percent, 1, 100);
}

void TextFader::setRepeatCount(int count)
{
    m_repeatCount = std::max(0, count);
}

void TextFader::setActive(bool active)
{
    if (active == m_timer->isActive())
        return;
    if (active)
        m_timer->start(kStartDelay);
    else
        m_timer->stop();
}

bool TextFader::isActive() const
{
    return m_timer->isActive();
}

int TextFader::interval() const
{
    return m_timer->interval();
}

void TextFader::tick()
{
    if (m_progress >= 100) {
        if (m_lines.isEmpty())
            return;
        int next = m_index + 1;
        if (next >= m_lines.size()) {
            if (m_index >= 0) {
                ++m_cycles;
                if (m_repeatCount > 0 && m_cycles >= m_repeatCount) {
                    m_timer->stop();
                    return;
                }
            }
            next = 0;
        }
        m_previousText = m_currentText;
        m_index = next;
        m_currentText = m_lines.at(next);
        m_progress = 0;
        m_timer->setInterval(m_fadeDelay);
    }
    m_progress = std::min(100, m_progress + m_fadeStep);
    if (m_progress >= 100)
        m_timer->setInterval(m_lineDelay);
    update();
}

QImage TextFader::textLayer(const QString &text, qreal opacity) const
{
    const qreal ratio = devicePixelRatioF();
    QImage layer(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    if (text.isEmpty() || opacity <= 0.0)
        return layer;
    QPainter painter(&layer);
    painter.setOpacity(opacity);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    // No mnemonic flag: an ampersand is an ampersand. A line that wraps onto two text lines is
    // centred on the strip and so cut at its top and bottom.
    painter.drawText(QRect(QPoint(0, 0), size()), Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, text);
    return layer;
}

void TextFader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_progress >= 100) {
        painter.drawImage(QPoint(0, 0), textLayer(m_currentText, 1.0));
        return;
    }
    // The fade is the weighted mean of the strip showing the old line and the strip showing the new
    // one. The sum of the two text layers, each already drawn at its weight, laid over what is beneath
    // gives exactly that mean without reading the background back. The weights go into the layers
    // themselves: the additive mode clamps before it applies a painter opacity, so the overlap of
    // identical lines would dim halfway through.
    const qreal weight = m_progress / 100.0;
    QImage mixed = textLayer(m_previousText, 1.0 - weight);
    {
        QPainter mix(&mixed);
        mix.setCompositionMode(QPainter::CompositionMode_Plus);
        mix.drawImage(QPoint(0, 0), textLayer(m_currentText, weight));
    }
    painter.drawImage(QPoint(0, 0), mixed);
}

} // namespace Quilbran
