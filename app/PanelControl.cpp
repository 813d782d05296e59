// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PanelControl.h"

#include <QMouseEvent>
#include <QPainter>

namespace quiro {

// Paints an opaque coloured rectangle with an optional sunken edge; as paintEvent fills the whole
// rect, Qt need not clear it first.
PanelControl::PanelControl(QColor color, bool loweredBevel, QWidget *parent)
    : QWidget(parent), m_color(color), m_bevel(loweredBevel)
{
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void PanelControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_color);
    if (m_bevel) {
        // QRect corners are inclusive, so the lines stay inside; white comes last and takes the
        // two corners it shares with grey.
        const QRect r = rect();
        p.setPen(QColor(160, 160, 160));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(Qt::white);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
}

void PanelControl::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

} // namespace quiro
