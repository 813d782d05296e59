/*
 * Makes the window's fonts and colour-keyed images, and draws its small custom controls: pictures,
 * buttons, shapes, panels and the views of the stage. The controls keep what they show in members;
 * a setter or an event changes these and calls update(), and paintEvent later draws from them.
 * LayerView and SignBoardView instead hold a reference to a stage object, which must outlive them:
 * sync() copies its place and visibility, once in the constructor and again at its changed signal.
 * Mouse presses are accepted so that they stop at the control, and PictureControl and SpeedButton
 * also turn them into signals.
 */
#include "app/Widgets.h"

#include "stage/Editor.h"
#include "stage/Layer.h"

#include <QMouseEvent>
#include <QPainter>

namespace quiro {

QFont uiFont(int pixelHeight, bool bold)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QFont comicFont(int pixelHeight, bool bold)
{
    QFont f(QStringLiteral("Comic Neue"));
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
    return f;
}

QFont blackFont(int pixelHeight)
{
    QFont f = uiFont(pixelHeight, true);
    // Replaces the bold weight that uiFont has just set with the heavier one.
    f.setWeight(QFont::Black);
    return f;
}

// The bottom-left pixel gives the key colour, and every pixel of that colour turns transparent,
// even inside the drawing. A resource that cannot be loaded gives a null image.
QImage keyedPicture(const QString &resource)
{
    QImage image(resource);
    if (image.isNull())
        return {};
    // The loop below reads each row as QRgb values, which is only valid with 32 bits per pixel.
    image = image.convertToFormat(QImage::Format_ARGB32);
    // Alpha is forced to opaque here and in the comparison, so only red, green and blue decide:
    // 0x00ff00ff and 0xffff00ff count as the same colour.
    const QRgb key = image.pixel(0, image.height() - 1) | 0xff000000u;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] | 0xff000000u) == key)
                line[x] = 0;
    }
    return image;
}

// --- PictureControl -------------------------------------------------------

PictureControl::PictureControl(QWidget *parent) : QWidget(parent) {}

void PictureControl::setPicture(const QImage &picture, bool autoSize)
{
    m_picture = picture;
    // A null picture leaves the control at its last size; it then paints nothing.
    if (autoSize && !picture.isNull())
        resize(picture.size());
    update();
}

void PictureControl::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter p(this);
    // Unfitted, the picture keeps its own size from the top-left corner, and what goes past the
    // widget is cut off.
    if (!m_fitted) {
        p.drawImage(0, 0, m_picture);
        return;
    }
    // Worked out at each paint, so the scaled picture follows a resize of the control without any
    // stored size.
    const QSize size = fitSize(m_picture.width(), m_picture.height(), width(), height());
    if (size.isEmpty())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(QRect(QPoint(0, 0), size), m_picture);
}

void PictureControl::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    const QPoint pos = event->position().toPoint();
    // The position is in widget coordinates: for a fitted picture it is not scaled back to the
    // picture's own pixels.
    emit mouseDown(pos.x(), pos.y());
}

void PictureControl::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    emit mouseUp();
}

// --- SpeedButton ----------------------------------------------------------

SpeedButton::SpeedButton(const QString &caption, QWidget *parent)
    : QWidget(parent), m_caption(caption)
{
    setAttribute(Qt::WA_Hover, true);
}

void SpeedButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    // Dragging out with the button held draws it raised again, and coming back sinks it again; the
    // press itself lasts until the release.
    const bool sunken = m_down && m_inside;
    if (!m_flat) {
        // A raised push button in the light button face.
        p.fillRect(r, sunken ? QColor(204, 228, 247) : (m_hover ? QColor(229, 241, 251)
                                                                 : QColor(225, 225, 225)));
        p.setPen(sunken || m_hover ? QColor(0, 84, 153) : QColor(173, 173, 173));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    } else if (sunken || m_hover) {
        // Flat buttons show a frame only under the mouse.
        p.setPen(sunken ? QColor(40, 40, 40) : QColor(230, 230, 230));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(sunken ? QColor(230, 230, 230) : QColor(40, 40, 40));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }

    // Glyph and caption centred together, the glyph left of the caption.
    const int spacing = 4;
    const QFontMetrics fm(font());
    const int textWidth = m_caption.isEmpty() ? 0 : fm.horizontalAdvance(m_caption);
    const int glyphWidth = m_glyph.isNull() ? 0 : m_glyph.width();
    // The gap counts only when both parts are there. A 16-pixel glyph and a 40-pixel caption make
    // 60; in a button 100 wide the glyph starts at 20 and the caption at 20 + 16 + 4 = 40.
    const int total = textWidth + glyphWidth + (textWidth && glyphWidth ? spacing : 0);
    int x = (r.width() - total) / 2 + (sunken ? 1 : 0);
    const int dy = sunken ? 1 : 0;
    if (glyphWidth) {
        p.drawImage(x, (r.height() - m_glyph.height()) / 2 + dy, m_glyph);
        x += glyphWidth + (textWidth ? spacing : 0);
    }
    if (textWidth) {
        p.setFont(font());
        p.setPen(m_textColor);
        p.drawText(QRect(x, dy, textWidth + 1, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                   m_caption);
    }
}

void SpeedButton::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // A second button while one is held adds nothing. A new press of the held
    // button itself means its release went elsewhere (the window lost the
    // focus meanwhile): that hold is over and this press starts afresh.
    if (m_down && event->button() != m_pressButton && (event->buttons() & m_pressButton))
        return;
    m_down = true;
    m_inside = true;
    m_pressButton = event->button();
    update();
    emit mouseDown();
}

void SpeedButton::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Only the button that began the press can end it; the release of another one changes nothing
    // and sends no signal.
    if (!m_down || event->button() != m_pressButton)
        return;
    m_down = false;
    // Decided before m_pressButton is reset on the next line, since the test needs it. A release
    // outside the widget still sends mouseUp, but no click.
    const bool click = m_pressButton == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressButton = Qt::NoButton;
    update();
    // The state is already cleared, so a slot connected to mouseUp or clicked finds the button up.
    // mouseUp comes before clicked.
    emit mouseUp();
    if (click)
        emit clicked();
}

void SpeedButton::mouseMoveEvent(QMouseEvent *event)
{
    // While a button is held, Qt keeps sending moves here even from outside the widget, which is
    // how leaving it is noticed.
    const bool inside = rect().contains(event->position().toPoint());
    if (inside != m_inside) {
        m_inside = inside;
        update();
    }
}

void SpeedButton::enterEvent(QEnterEvent *)
{
    m_hover = true;
    update();
}

void SpeedButton::leaveEvent(QEvent *)
{
    m_hover = false;
    update();
}

// --- Shapes and panels ----------------------------------------------------

ShapeControl::ShapeControl(QColor fill, QColor outline, QWidget *parent)
    : QWidget(parent), m_fill(fill), m_outline(outline)
{
}

void ShapeControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_fill);
    p.setPen(m_outline);
    // One pixel less each way, because the outline would otherwise have its right and bottom edges
    // outside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ShapeControl::mousePressEvent(QMouseEvent *event) { event->accept(); }

PanelControl::PanelControl(QColor color, bool loweredBevel, QWidget *parent)
    : QWidget(parent), m_color(color), m_bevel(loweredBevel)
{
    // Holds because paintEvent fills the whole rectangle; a translucent colour would show
    // leftovers, as Qt clears nothing first.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void PanelControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_color);
    if (m_bevel) {
        const QRect r = rect();
        // Grey above and left with white below and right makes the panel look sunken. White is
        // drawn last and so takes the top-right and bottom-left corners.
        p.setPen(QColor(160, 160, 160));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(Qt::white);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
}

void PanelControl::mousePressEvent(QMouseEvent *event) { event->accept(); }

// --- Stage views ----------------------------------------------------------

LayerView::LayerView(Layer &layer, QWidget *parent) : QWidget(parent), m_layer(layer)
{
    connect(&layer, &Layer::changed, this, [this] { sync(); });
    sync();
}

void LayerView::sync()
{
    const Box b = m_layer.box();
    // A negative width or height becomes 0, which makes the rectangle empty and hides the view
    // below.
    const QRect r(b.left, b.top, std::max(0, b.width), std::max(0, b.height));
    if (geometry() != r)
        setGeometry(r);
    // A layer that is visible but has an empty box is hidden too.
    setVisible(m_layer.visible() && !r.isEmpty());
    update();
}

void LayerView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    m_layer.paint(p);
}

void LayerView::mousePressEvent(QMouseEvent *event) { event->accept(); }

SignBoardView::SignBoardView(SignBoard &board, QWidget *parent)
    : QWidget(parent), m_board(board), m_picture(QStringLiteral(":/builtin/p1.bmp"))
{
    // Opaque only when the picture was loaded. It is then all that covers the background, so it
    // has to fill the whole board.
    setAttribute(Qt::WA_OpaquePaintEvent, !m_picture.isNull());
    connect(&board, &SignBoard::changed, this, [this] { sync(); });
    sync();
}

void SignBoardView::sync()
{
    move(m_board.left(), m_board.top());
    resize(kSignBoardBox.width, kSignBoardBox.height);
    setVisible(m_board.visible());
    update();
}

void SignBoardView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_picture.isNull())
        p.fillRect(rect(), QColor(160, 200, 120));
    else
        p.drawImage(0, 0, m_picture);
    p.setPen(palette().color(QPalette::WindowText));
    // Line 1 spans 0..33 and line 2 27..58: they overlap, both transparent.
    const struct
    {
        QRect box;
        QFont font;
        const QString &text;
    } lines[] = {{QRect(8, 0, 313, 33), comicFont(24, true), m_board.line1()},
                 {QRect(8, 27, 313, 31), uiFont(24, true), m_board.line2()}};
    for (const auto &line : lines) {
        p.save();
        p.setClipRect(line.box);
        p.setFont(line.font);
        p.drawText(line.box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line.text);
        p.restore();
    }
}

void SignBoardView::mousePressEvent(QMouseEvent *event) { event->accept(); }

} // namespace quiro
