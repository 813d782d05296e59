// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PictureControl.h"

#include "stage/Layer.h"

#include <QMouseEvent>
#include <QPainter>

namespace quiro {

PictureControl::PictureControl(QWidget *parent) : QWidget(parent) {}

// A null picture never resizes the control: its size stays as it was and the next paint draws
// nothing, veil included.
void PictureControl::setPicture(const QImage &picture, bool autoSize)
{
    m_picture = picture;
    if (autoSize && !picture.isNull())
        resize(picture.size());
    update();
}

void PictureControl::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter p(this);
    QRect drawn(QPoint(0, 0), m_picture.size());
    if (!m_fitted) {
        p.drawImage(0, 0, m_picture);
    } else {
        // The veil below fills this same rectangle, so in fitted mode it covers the scaled picture
        // and leaves the rest of the control's box bare.
        drawn.setSize(fitSize(m_picture.width(), m_picture.height(), width(), height()));
        if (drawn.isEmpty())
            return;
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(drawn, m_picture);
    }
    if (m_veil.isValid())
        p.fillRect(drawn, m_veil);
}

void PictureControl::mousePressEvent(QMouseEvent *event)
{
    // Accepting the event keeps the press from going on to the parent widget.
    event->accept();
    const QPoint pos = event->position().toPoint();
    emit mouseDown(pos.x(), pos.y());
}

void PictureControl::mouseMoveEvent(QMouseEvent *event)
{
    // A move with a button held emits nothing here, so a drag is never taken for hovering.
    if (event->buttons() == Qt::NoButton) {
        const QPoint pos = event->position().toPoint();
        emit hovered(pos.x(), pos.y());
    }
    QWidget::mouseMoveEvent(event);
}

void PictureControl::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    emit mouseUp();
}

} // namespace quiro
