// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SpeedButton.h"

#include <QMouseEvent>
#include <QPainter>

namespace quiro {

SpeedButton::SpeedButton(const QString &caption, QWidget *parent)
    : QWidget(parent), m_caption(caption)
{
    setAttribute(Qt::WA_Hover, true);
}

void SpeedButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    const bool sunken = m_down && m_inside;
    if (!m_flat) {
        // A raised push button in the light button face.
        p.fillRect(r, sunken ? QColor(204, 228, 247)
                             : (m_hover ? QColor(229, 241, 251) : QColor(225, 225, 225)));
        p.setPen(sunken || m_hover ? QColor(0, 84, 153) : QColor(173, 173, 173));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    } else if (sunken || m_hover) {
        // Flat buttons show a frame only under the mouse.
        p.setPen(sunken ? QColor(40, 40, 40) : QColor(230, 230, 230));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(sunken ? QColor(230, 230, 230) : QColor(40, 40, 40));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }

    // Glyph and caption centred together, the glyph left of the caption.
    const int spacing = 4;
    const QFontMetrics fm(font());
    const int textWidth = m_caption.isEmpty() ? 0 : fm.horizontalAdvance(m_caption);
    const int glyphWidth = m_glyph.isNull() ? 0 : m_glyph.width();
    const int total = textWidth + glyphWidth + (textWidth && glyphWidth ? spacing : 0);
    int x = (r.width() - total) / 2 + (sunken ? 1 : 0);
    const int dy = sunken ? 1 : 0;
    if (glyphWidth) {
        p.drawImage(x, (r.height() - m_glyph.height()) / 2 + dy, m_glyph);
        x += glyphWidth + (textWidth ? spacing : 0);
    }
    if (textWidth) {
        p.setFont(font());
        p.setPen(m_textColor);
        p.drawText(QRect(x, dy, textWidth + 1, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                   m_caption);
    }
}

void SpeedButton::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // A second button while one is held adds nothing. A new press of the held
    // button itself means its release went elsewhere (the window lost the
    // focus meanwhile): that hold is over and this press starts afresh.
    if (m_down && event->button() != m_pressButton && (event->buttons() & m_pressButton))
        return;
    m_down = true;
    m_inside = true;
    m_pressButton = event->button();
    update();
    emit mouseDown();
}

void SpeedButton::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_down || event->button() != m_pressButton)
        return;
    m_down = false;
    const bool click =
        m_pressButton == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressButton = Qt::NoButton;
    update();
    emit mouseUp();
    if (click)
        emit clicked();
}

void SpeedButton::cancelPress()
{
    m_down = false;
    m_pressButton = Qt::NoButton;
    update();
}

void SpeedButton::mouseMoveEvent(QMouseEvent *event)
{
    const bool inside = rect().contains(event->position().toPoint());
    if (inside != m_inside) {
        m_inside = inside;
        update();
    }
}

void SpeedButton::enterEvent(QEnterEvent *)
{
    m_hover = true;
    update();
}

void SpeedButton::leaveEvent(QEvent *)
{
    m_hover = false;
    update();
}

} // namespace quiro
