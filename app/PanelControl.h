// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

namespace quiro {

// A panel: a child window that fills itself with its colour and may draw a
// one-pixel lowered bevel. Presses on it never reach the window behind.
class PanelControl : public QWidget
{
public:
    PanelControl(QColor color, bool loweredBevel, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QColor m_color;
    bool m_bevel;
};

} // namespace quiro
