// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

namespace quiro {

// A flat or raised push button with a glyph and/or a caption. mouseDown and
// mouseUp come for every mouse button (the release always reaches the button
// that took the press); clicked only for a left click released on it.
class SpeedButton : public QWidget
{
    Q_OBJECT

public:
    SpeedButton(const QString &caption, QWidget *parent = nullptr);
    void setGlyph(const QImage &glyph)
    {
        m_glyph = glyph;
        update();
    }
    void setFlat(bool flat)
    {
        m_flat = flat;
        update();
    }
    void setTextColor(const QColor &c)
    {
        m_textColor = c;
        update();
    }
    QString caption() const { return m_caption; }
    bool isDown() const { return m_down; }
    // The mouse button that holds it down, or none.
    Qt::MouseButton pressedButton() const { return m_pressButton; }
    // Ends a press whose release will not come here (the window manager took
    // the mouse over): the button is drawn up again, without any signal.
    void cancelPress();

signals:
    void mouseDown();
    void mouseUp();
    void clicked();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;

private:
    QString m_caption;
    QImage m_glyph;
    QColor m_textColor = Qt::black;
    bool m_flat = true;
    bool m_hover = false;
    bool m_down = false;
    bool m_inside = false;
    Qt::MouseButton m_pressButton = Qt::NoButton;
};

} // namespace quiro
