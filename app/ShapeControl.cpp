// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ShapeControl.h"

#include <QMouseEvent>
#include <QPainter>

namespace quiro {

// The colours are fixed at construction; paintEvent reads both on every repaint.
ShapeControl::ShapeControl(QColor fill, QColor outline, QWidget *parent)
    : QWidget(parent), m_fill(fill), m_outline(outline)
{
}

void ShapeControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_fill);
    p.setPen(m_outline);
    // drawRect with a one-pixel pen covers one pixel more than the given width and height, so the
    // right and bottom edges would fall outside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ShapeControl::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

} // namespace quiro
