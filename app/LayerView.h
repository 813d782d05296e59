// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace quiro {

class Layer;

// The view of one stage layer: follows the layer's box and visibility and
// draws it. A box without area shows nothing.
class LayerView : public QWidget
{
public:
    LayerView(const Layer &layer, QWidget *parent);
    const Layer &layer() const { return m_layer; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void sync();
    const Layer &m_layer;
};

} // namespace quiro
