// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stage/StageTables.h"

#include <QImage>
#include <QObject>
#include <QPainterPath>
#include <QString>

#include <array>
#include <vector>

class QPainter;

namespace quiro {

// The sign board the figure holds up: a place on the stage, a visibility, the
// board picture and two text lines drawn over it.
class SignBoard : public QObject
{
    Q_OBJECT

public:
    explicit SignBoard(QObject *parent = nullptr);

    int left() const { return m_left; }
    int top() const { return m_top; }
    bool visible() const { return m_visible; }
    // Line 0 or 1.
    const QString &line(int index) const { return m_lines[size_t(index)]; }

    void setPlace(int left, int top);
    void setVisible(bool visible);
    void setLine(int index, const QString &text);
    // The board picture, drawn opaque under the lines.
    void setPicture(const QImage &picture);

    // Draws the board with its top-left corner at the painter's origin. The
    // lines are black whatever the desktop's colours, so the avatar looks the
    // same on every desktop and in every saved picture. False when the board
    // could not be drawn (memory ran out).
    bool paint(QPainter &painter) const;
    // Draws the two lines alone, black, each cut to its box, in the board's
    // coordinates: over the board picture, at any scale the painter has.
    void paintLines(QPainter &painter) const;
    // The same, with other lines in the board's place.
    static void paintLines(QPainter &painter, const std::array<QString, 2> &lines);

    // One line as paintLines draws it, as an outline: for a picture that must
    // look the same where our fonts are missing.
    struct LineOutline
    {
        QRectF clip;       // the line's box, which cuts it
        QPainterPath path; // the glyphs, filled black (winding rule)
    };
    // The lines that are not empty, in the board's coordinates.
    std::vector<LineOutline> lineOutlines() const;

signals:
    void changed();

private:
    int m_left = kSignBoardBox.left;
    int m_top = kSignBoardBox.top;
    bool m_visible = true;
    void compose() const;

    std::array<QString, 2> m_lines;
    QImage m_picture;
    // The board with its lines, drawn once per change: every avatar of a
    // batch shows the same board.
    mutable QImage m_composed;
};

} // namespace quiro
