// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

namespace quiro {

// A rectangle shape: a fill and a one-pixel outline.
class ShapeControl : public QWidget
{
public:
    ShapeControl(QColor fill, QColor outline, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QColor m_fill;
    QColor m_outline;
};

} // namespace quiro
