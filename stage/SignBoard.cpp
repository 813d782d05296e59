// SPDX-License-Identifier: GPL-3.0-or-later
#include "stage/SignBoard.h"

#include "stage/Fonts.h"

#include <QFontMetricsF>
#include <QPainter>

namespace quiro {

// Holds the board's place, visibility, picture and two lines, and draws from a cached image.
// Changing a line or the picture empties the cache, and the next paint() refills it through
// compose(). Place and visibility leave it alone, because paint() draws at the painter's origin
// and reads neither. Painted lines and outlines both take boxes and fonts from lineStyles(), so
// they agree.
SignBoard::SignBoard(QObject *parent) : QObject(parent)
{
    m_lines[0] = QString::fromUtf8(kDefaultSignLines[0]);
    m_lines[1] = QString::fromUtf8(kDefaultSignLines[1]);
}

void SignBoard::setPlace(int left, int top)
{
    if (m_left == left && m_top == top)
        return;
    m_left = left;
    m_top = top;
    emit changed();
}

void SignBoard::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    emit changed();
}

void SignBoard::setLine(int index, const QString &text)
{
    // at() throws for an index other than 0 or 1; a negative one turns into a huge size_t first.
    QString &line = m_lines.at(size_t(index));
    if (line == text)
        return;
    line = text;
    // Emptied before the signal, since a directly connected slot may paint at once.
    m_composed = QImage();
    emit changed();
}

void SignBoard::setPicture(const QImage &picture)
{
    m_picture = picture;
    m_composed = QImage();
    emit changed();
}

bool SignBoard::paint(QPainter &painter) const
{
    if (m_composed.isNull())
        compose();
    // Still null means the allocation failed; the image stays null, so the next paint() tries
    // again.
    if (m_composed.isNull())
        return false;
    painter.drawImage(0, 0, m_composed);
    return true;
}

void SignBoard::compose() const
{
    // Opaque, as the board is: text drawn here blends with the board exactly
    // as it would on the stage.
    m_composed = QImage(kSignBoardBox.width, kSignBoardBox.height, QImage::Format_RGB32);
    if (m_composed.isNull())
        return;
    QPainter painter(&m_composed);
    if (m_picture.isNull())
        painter.fillRect(0, 0, kSignBoardBox.width, kSignBoardBox.height, QColor(160, 200, 120));
    else
        painter.drawImage(0, 0, m_picture);
    paintLines(painter);
}

namespace {

struct LineStyle
{
    QRect box;
    QFont font;
};

// Line 1 spans 0..33 and line 2 27..58: they overlap, both transparent.
std::array<LineStyle, 2> lineStyles()
{
    return {
        {{QRect(8, 0, 313, 33), comicFont(24, true)}, {QRect(8, 27, 313, 31), uiFont(24, true)}}};
}

} // namespace

void SignBoard::paintLines(QPainter &painter) const
{
    paintLines(painter, m_lines);
}

void SignBoard::paintLines(QPainter &painter, const std::array<QString, 2> &lines)
{
    painter.save();
    painter.setPen(Qt::black);
    const auto styles = lineStyles();
    for (size_t i = 0; i < lines.size(); ++i) {
        painter.save();
        painter.setClipRect(styles[i].box, Qt::IntersectClip);
        painter.setFont(styles[i].font);
        painter.drawText(styles[i].box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         lines[i]);
        painter.restore();
    }
    painter.restore();
}

std::vector<SignBoard::LineOutline> SignBoard::lineOutlines() const
{
    std::vector<LineOutline> outlines;
    const auto styles = lineStyles();
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].isEmpty())
            continue;
        // drawText puts a top-aligned line's baseline one ascent below the
        // box's top.
        const QFont &font = styles[i].font;
        QPainterPath path;
        // Under the default odd-even rule, overlapping glyph contours would leave holes.
        path.setFillRule(Qt::WindingFill);
        path.addText(
            QPointF(styles[i].box.left(), styles[i].box.top() + QFontMetricsF(font).ascent()), font,
            m_lines[i]);
        outlines.push_back({QRectF(styles[i].box), path});
    }
    return outlines;
}

} // namespace quiro
