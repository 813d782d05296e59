// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/ScalableRender.h"

#include "base/QuiroError.h"
#include "render/PartDrawings.h"
#include "stage/KeyColour.h"
#include "stage/Recolour.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace quiro {

namespace {

const QString kNoMemory =
    QStringLiteral("Mémoire insuffisante : l'image de l'avatar n'a pas pu être dessinée.");

// The layers a square frames: the head with what sits on and around it.
constexpr LayerId kHeadLayers[] = {LayerId::Tete, LayerId::Ch, LayerId::Ca, LayerId::Ba,
                                   LayerId::Lu};
// Room around the head in a square, as a share of its larger side.
constexpr double kSquareMargin = 0.06;

// A drawn picture (premultiplied) with the stage's colour rule applied to
// its colours, its alpha kept.
QImage recolourKeepingAlpha(const QImage &drawn, const QColor &colour)
{
    const ColourRule rule = drawingColourRule(drawn, colour);
    if (!rule.changesColours())
        return drawn;
    QImage straight = drawn.convertToFormat(QImage::Format_ARGB32);
    if (straight.isNull())
        throw QuiroError(kNoMemory);
    QRgb last = 0, lastMoved = 0;
    bool haveLast = false;
    for (int y = 0; y < straight.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(straight.scanLine(y));
        for (int x = 0; x < straight.width(); ++x) {
            const QRgb colour = row[x] & 0xffffffu;
            if (qAlpha(row[x]) == 0)
                continue;
            if (!haveLast || colour != last) {
                last = colour;
                lastMoved = rule.apply(colour);
                haveLast = true;
            }
            row[x] = (lastMoved & 0xffffffu) | (row[x] & 0xff000000u);
        }
    }
    return straight.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Draws an SVG drawing over `target` (in the painter's coordinates). A
// drawing in its own colours goes straight onto the picture; one to recolour
// goes through a picture of the device pixels it covers, on the picture's
// own pixel grid, so that the colour rule can work on its pixels and nothing
// is resampled.
void drawDrawing(QPainter &painter, const QByteArray &svg, const QRectF &target,
                 const QColor &colour)
{
    if (!colour.isValid()) {
        QSvgRenderer(svg).render(&painter, target);
        return;
    }
    const QRectF device = painter.transform().mapRect(target);
    const QImage drawn = rasterOfDrawing(svg, device);
    if (drawn.isNull())
        throw QuiroError(kNoMemory);
    painter.save();
    painter.resetTransform(); // the clip stays where it was set
    painter.drawImage(device.toAlignedRect().topLeft(), recolourKeepingAlpha(drawn, colour));
    painter.restore();
}

// Draws a layer's own bitmap over `target`: its colour first, then the key
// colour left out, then scaled smoothly from premultiplied pixels, so the
// key colour never bleeds into the edges.
void drawBitmap(QPainter &painter, const Layer &layer, const QRectF &target)
{
    const QImage shown = layer.colour().isValid()
                             ? recolour(layer.picture(), layer.transparentColor(), layer.colour())
                             : layer.picture();
    const QImage masked = clearKeyColour(shown, layer.transparentColor())
                              .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (masked.isNull())
        throw QuiroError(kNoMemory);
    painter.drawImage(target, masked);
}

// Where the hand turns as it waves, and where the fist holds the pole (the
// board and the pole swing about it), as shares of their pictures.
constexpr QPointF kWrist(0.5, 0.9);
constexpr QPointF kFist(0.5, 0.79);
// The lids' placeholder colour in the closed eyes' drawings.
const QByteArray kLidPlaceholder = "#ff00fe";

QPointF pointIn(const Layer &layer, QPointF share)
{
    const QRectF area = layerPictureArea(layer);
    const Box box = layer.box();
    return {box.left + area.width() * share.x(), box.top + area.height() * share.y()};
}

void rotateAbout(QPainter &painter, QPointF pivot, double degrees)
{
    if (degrees == 0)
        return;
    painter.translate(pivot);
    painter.rotate(degrees);
    painter.translate(-pivot);
}

// The colour of the head the eyes sit on: its own colour when it has one,
// else its picture's main colour.
QColor headColour(const Stage &stage)
{
    const Layer &head = stage.layer(LayerId::Tete);
    if (head.colour().isValid())
        return head.colour();
    const QColor main = mainColour(head.picture(), head.transparentColor());
    return main.isValid() ? main : QColor(240, 180, 60);
}

// The closed form of a stock eye part, its lids in the head's colour; empty
// for any other part.
QByteArray closedEyeDrawing(const Layer &eyes, const QColor &head)
{
    if (eyes.partName().isNull() || drawingOfLayer(eyes).isEmpty())
        return {};
    QFile file(QStringLiteral(":/closed-eyes/%1.svg").arg(eyes.partName().text()));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().replace(kLidPlaceholder, head.name(QColor::HexRgb).toLatin1());
}

// Lids over a picture of the user's own eyes: whatever it draws covered in
// the head's colour, with a dark seam across its middle.
void drawLidsOver(QPainter &painter, const Layer &eyes, const QRectF &target, const QColor &head)
{
    const QImage masked = clearKeyColour(eyes.picture(), eyes.transparentColor())
                              .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (masked.isNull())
        throw QuiroError(kNoMemory);
    QImage lids = masked;
    const QRect drawn = drawnBounds(eyes.picture(), eyes.transparentColor());
    {
        QPainter p(&lids);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(lids.rect(), head);
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(26, 26, 26), std::max(1.0, drawn.height() / 8.0)));
        p.drawLine(QPointF(drawn.left(), drawn.center().y()),
                   QPointF(drawn.right() + 1, drawn.center().y()));
    }
    painter.drawImage(target, lids);
}

void drawLayer(QPainter &painter, const Stage &stage, const Layer &layer, const Pose &pose)
{
    if (!layerIsDrawn(layer))
        return;
    const Box box = layer.box();
    painter.save();
    if (layer.id() == LayerId::Main)
        rotateAbout(painter, pointIn(layer, kWrist), pose.handAngle);
    if (layer.id() == LayerId::P2)
        rotateAbout(painter, pointIn(layer, kFist), pose.signAngle);
    painter.translate(box.left, box.top);
    painter.setClipRect(QRect(0, 0, box.width, box.height), Qt::IntersectClip);
    const QRectF target = layerPictureArea(layer);
    QByteArray svg = drawingOfLayer(layer);
    QColor colour = layer.colour();
    bool lidsOver = false;
    if (pose.eyesClosed && layer.id() == LayerId::Oe) {
        const QByteArray closed = closedEyeDrawing(layer, headColour(stage));
        // Closed, the eyes show lids and lashes only: nothing takes the eyes' colour.
        if (!closed.isEmpty()) {
            svg = closed;
            colour = QColor();
        } else {
            lidsOver = true;
        }
    }
    // A drawing that cannot be read leaves the part to its bitmap.
    if (svg.isEmpty() || !QSvgRenderer(svg).isValid())
        drawBitmap(painter, layer, target);
    else
        drawDrawing(painter, svg, target, colour);
    if (lidsOver)
        drawLidsOver(painter, layer, target, headColour(stage));
    painter.restore();
}

void drawSignBoard(QPainter &painter, const Stage &stage, const Pose &pose)
{
    const SignBoard &board = stage.signBoard();
    if (!board.visible())
        return;
    painter.save();
    rotateAbout(painter, pointIn(stage.layer(LayerId::P2), kFist), pose.signAngle);
    painter.translate(board.left(), board.top());
    const QRectF boardBox(0, 0, kSignBoardBox.width, kSignBoardBox.height);
    painter.setClipRect(boardBox, Qt::IntersectClip);
    QSvgRenderer renderer(boardDrawing());
    if (renderer.isValid())
        renderer.render(&painter, boardBox);
    else
        painter.fillRect(boardBox, QColor(160, 200, 120));
    // The lines as outlines at the picture's scale, in the stage's fonts.
    if (pose.lines)
        SignBoard::paintLines(painter, *pose.lines);
    else
        board.paintLines(painter);
    painter.restore();
}

} // namespace

void fillPictureBackground(QImage &image, const PictureBackground &background)
{
    switch (background.kind) {
    case PictureBackground::Kind::WindowColour:
        image.fill(QColor::fromRgb(kWindowRgb));
        break;
    case PictureBackground::Kind::Transparent:
        image.fill(Qt::transparent);
        break;
    case PictureBackground::Kind::Colour:
        image.fill(background.top);
        break;
    case PictureBackground::Kind::Gradient: {
        QPainter p(&image);
        QLinearGradient gradient(0, 0, 0, image.height());
        gradient.setColorAt(0, background.top);
        gradient.setColorAt(1, background.bottom);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(image.rect(), gradient);
        break;
    }
    }
}

QRectF framedArea(const Stage &stage, Framing framing)
{
    if (framing == Framing::Portrait)
        return QRectF(0, 0, kStageWidth, kStageHeight);
    QRectF head;
    for (const LayerId id : kHeadLayers) {
        const Layer &layer = stage.layer(id);
        if (!layer.visible() || layer.picture().isNull())
            continue;
        // What the layer really draws: its picture less the key colour, where
        // the stage puts it.
        const Box box = layer.box();
        const QSize size = layer.drawnSize();
        const QRect drawn = drawnBounds(layer.picture(), layer.transparentColor());
        if (size.isEmpty() || drawn.isEmpty())
            continue;
        const bool autoSize = layer.settings() & AutoSize;
        const double sx = autoSize ? 1.0 : double(size.width()) / layer.picture().width();
        const double sy = autoSize ? 1.0 : double(size.height()) / layer.picture().height();
        head |= QRectF(box.left + drawn.left() * sx, box.top + drawn.top() * sy, drawn.width() * sx,
                       drawn.height() * sy)
                    .intersected(QRectF(box.left, box.top, size.width(), size.height()));
    }
    if (head.isEmpty())
        head = QRectF(0, 0, kStageWidth, kStageHeight);
    const double side = std::max(head.width(), head.height()) * (1 + 2 * kSquareMargin);
    return QRectF(head.center().x() - side / 2, head.center().y() - side / 2, side, side);
}

QSize scalableSize(const ScalableOptions &options)
{
    const int width = std::clamp(options.width, kMinScalableWidth, kMaxScalableWidth);
    if (options.framing != Framing::Portrait)
        return {width, width};
    return {width, std::max(1, int(std::lround(double(width) * kStageHeight / kStageWidth)))};
}

QImage renderScalable(const Stage &stage, const ScalableOptions &options, const Pose &pose)
{
    const QSize size = scalableSize(options);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        throw QuiroError(kNoMemory);
    fillPictureBackground(image, options.background);
    const QRectF area = framedArea(stage, options.framing);

    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(size.width() / area.width(), size.height() / area.height());
        painter.translate(-area.topLeft());
        // Nothing outside the stage: a square reaching beyond it shows the
        // background there, as the stage would.
        painter.setClipRect(QRectF(0, 0, kStageWidth, kStageHeight));
        if (pose.hop != 0 || pose.squashX != 1 || pose.squashY != 1) {
            // The feet stay on the ground line while the figure squashes.
            const QPointF feet(kStageWidth / 2.0, kStageHeight);
            painter.translate(feet);
            painter.scale(pose.squashX, pose.squashY);
            painter.translate(-feet);
            painter.translate(0, -pose.hop);
        }
        for (const LayerSpec &layerDef : kLayerSpecs)
            drawLayer(painter, stage, stage.layer(layerDef.id), pose);
        drawSignBoard(painter, stage, pose);
    }
    if (options.framing == Framing::Round) {
        // Everything outside the inscribed circle goes, with a smooth edge.
        QImage mask(size, QImage::Format_ARGB32_Premultiplied);
        if (mask.isNull())
            throw QuiroError(kNoMemory);
        mask.fill(Qt::transparent);
        {
            QPainter p(&mask);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.drawEllipse(QRectF(QPointF(0, 0), QSizeF(size)));
        }
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(0, 0, mask);
    }
    return image;
}

} // namespace quiro
