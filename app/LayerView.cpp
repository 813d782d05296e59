// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/LayerView.h"

#include "stage/Layer.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace quiro {

LayerView::LayerView(const Layer &layer, QWidget *parent) : QWidget(parent), m_layer(layer)
{
    connect(&layer, &Layer::changed, this, &LayerView::sync);
    sync();
}

void LayerView::sync()
{
    const Box b = m_layer.box();
    const QRect r(b.left, b.top, std::max(0, b.width), std::max(0, b.height));
    if (geometry() != r)
        setGeometry(r);
    setVisible(m_layer.visible() && !r.isEmpty());
    update();
}

void LayerView::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    // The layer scales only what the clip lets through: what is exposed, not
    // the whole of a box that may reach tens of thousands of pixels.
    p.setClipRect(event->rect());
    // A picture that cannot be made is left out here; saving the avatar
    // reports it.
    m_layer.paint(p);
}

void LayerView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

} // namespace quiro
