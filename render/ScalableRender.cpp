// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/ScalableRender.h"

#include "base/QuiroError.h"
#include "render/PartDrawings.h"
#include "stage/KeyColour.h"
#include "stage/Recolour.h"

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

void drawLayer(QPainter &painter, const Layer &layer)
{
    if (!layerIsDrawn(layer))
        return;
    const Box box = layer.box();
    painter.save();
    painter.translate(box.left, box.top);
    painter.setClipRect(QRect(0, 0, box.width, box.height), Qt::IntersectClip);
    const QRectF target = layerPictureArea(layer);
    const QByteArray svg = drawingOfLayer(layer);
    // A drawing that cannot be read leaves the part to its bitmap.
    if (svg.isEmpty() || !QSvgRenderer(svg).isValid())
        drawBitmap(painter, layer, target);
    else
        drawDrawing(painter, svg, target, layer.colour());
    painter.restore();
}

void drawSignBoard(QPainter &painter, const SignBoard &board)
{
    if (!board.visible())
        return;
    painter.save();
    painter.translate(board.left(), board.top());
    const QRectF boardBox(0, 0, kSignBoardBox.width, kSignBoardBox.height);
    painter.setClipRect(boardBox, Qt::IntersectClip);
    QSvgRenderer renderer(boardDrawing());
    if (renderer.isValid())
        renderer.render(&painter, boardBox);
    else
        painter.fillRect(boardBox, QColor(160, 200, 120));
    // The lines as outlines at the picture's scale, in the stage's fonts.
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

QImage renderScalable(const Stage &stage, const ScalableOptions &options)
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
        for (const LayerSpec &layerDef : kLayerSpecs)
            drawLayer(painter, stage.layer(layerDef.id));
        drawSignBoard(painter, stage.signBoard());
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
