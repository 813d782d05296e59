#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>

namespace quiro {

class Layer;
class SignBoard;

// Fonts of the window: Liberation Sans stands in for MS Sans Serif and
// Arial, Comic Neue for Comic Sans MS. Sizes are character heights in pixels.
QFont uiFont(int pixelHeight, bool bold = false);
QFont comicFont(int pixelHeight, bool bold = false);
QFont blackFont(int pixelHeight);

// A built-in picture with its bottom-left colour left out (glyphs, arrows).
QImage keyedPicture(const QString &resource);

// A picture control: shows a picture at 1:1 from its top-left corner, or
// fitted into its box keeping proportions. Presses of any mouse button are
// reported with the position in the control's own pixels.
class PictureControl : public QWidget
{
    Q_OBJECT

public:
    explicit PictureControl(QWidget *parent = nullptr);
    void setPicture(const QImage &picture, bool autoSize);
    void setFitted(bool fitted) { m_fitted = fitted; update(); }
    const QImage &picture() const { return m_picture; }

signals:
    void mouseDown(int x, int y);
    void mouseUp();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_picture;
    bool m_fitted = false;
};

// A flat or raised push button with a glyph and/or a caption. mouseDown and
// mouseUp come for every mouse button (the release always reaches the button
// that took the press); clicked only for a left click released on it.
class SpeedButton : public QWidget
{
    Q_OBJECT

public:
    SpeedButton(const QString &caption, QWidget *parent = nullptr);
    void setGlyph(const QImage &glyph) { m_glyph = glyph; update(); }
    void setFlat(bool flat) { m_flat = flat; update(); }
    void setTextColor(const QColor &c) { m_textColor = c; update(); }
    QString caption() const { return m_caption; }
    bool isDown() const { return m_down; }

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

// The view of one stage layer: follows the layer's box and visibility and
// draws it. A box without area shows nothing.
class LayerView : public QWidget
{
public:
    LayerView(Layer &layer, QWidget *parent);
    Layer &layer() const { return m_layer; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void sync();
    Layer &m_layer;
};

// The sign-board panel PP1: the board picture, opaque, with its two text
// lines drawn over it, each clipped to its own box and never wrapped.
class SignBoardView : public QWidget
{
public:
    SignBoardView(SignBoard &board, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void sync();
    SignBoard &m_board;
    QImage m_picture;
};

} // namespace quiro
