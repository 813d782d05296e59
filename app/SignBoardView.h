// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace quiro {

class SignBoard;

// The view of the sign board PP1: follows the board's place and visibility
// and lets the board draw itself (its picture, opaque, and the two lines).
class SignBoardView : public QWidget
{
public:
    SignBoardView(const SignBoard &board, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void sync();
    const SignBoard &m_board;
};

} // namespace quiro
