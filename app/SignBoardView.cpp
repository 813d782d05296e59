// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SignBoardView.h"

#include "stage/SignBoard.h"

#include <QMouseEvent>
#include <QPainter>

namespace quiro {

SignBoardView::SignBoardView(const SignBoard &board, QWidget *parent)
    : QWidget(parent), m_board(board)
{
    // Qt no longer clears the background before a paint, so whatever the board's paint leaves
    // uncovered would keep stale pixels.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    connect(&board, &SignBoard::changed, this, &SignBoardView::sync);
    // The signal only reports later changes, so the board's present place and visibility are taken
    // over here.
    sync();
}

void SignBoardView::sync()
{
    setGeometry(m_board.left(), m_board.top(), kSignBoardBox.width, kSignBoardBox.height);
    setVisible(m_board.visible());
    update();
}

void SignBoardView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    m_board.paint(p);
}

void SignBoardView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

} // namespace quiro
