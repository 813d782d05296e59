// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

namespace quiro {

// A picture control: shows a picture at 1:1 from its top-left corner, or
// fitted into its box keeping proportions. Presses of any mouse button are
// reported with the position in the control's own pixels.
class PictureControl : public QWidget
{
    Q_OBJECT

public:
    explicit PictureControl(QWidget *parent = nullptr);
    void setPicture(const QImage &picture, bool autoSize);
    void setFitted(bool fitted)
    {
        m_fitted = fitted;
        update();
    }
    const QImage &picture() const { return m_picture; }
    // A veil of this colour over the picture (its alpha sets how much shows
    // through); an invalid colour for none.
    void setVeil(const QColor &veil)
    {
        m_veil = veil;
        update();
    }
    const QColor &veil() const { return m_veil; }

signals:
    void mouseDown(int x, int y);
    void mouseUp();
    // The pointer moved over the control, without a button held (only with
    // mouse tracking on).
    void hovered(int x, int y);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QImage m_picture;
    bool m_fitted = false;
    QColor m_veil;
};

} // namespace quiro
