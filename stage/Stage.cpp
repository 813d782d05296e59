// SPDX-License-Identifier: GPL-3.0-or-later
#include "stage/Stage.h"

#include "base/QuiroError.h"
#include "stage/BuiltinImage.h"

#include <QPainter>

namespace quiro {

// Builds the stage's layers and sign board from kLayerSpecs and draws them. Each layer is filed
// under its LayerId value, so paint() gets the stacking order just by walking the array, while
// render() hands paint() a fresh image and turns its false result into an exception. Painter state
// is saved and restored around each piece, so one piece's shift and clip never reach the next.
Stage::Stage(QObject *parent) : QObject(parent), m_signBoard(this)
{
    for (const LayerSpec &layerDef : kLayerSpecs) {
        auto *layer = new Layer(layerDef, this);
        if (layerDef.builtin) {
            QImage &builtin = m_builtins[static_cast<size_t>(layerDef.id)];
            builtin = builtinImage(QLatin1StringView(layerDef.builtin))
                          .convertToFormat(QImage::Format_RGB32);
            layer->setPicture(builtin);
        }
        m_layers[static_cast<size_t>(layerDef.id)] = layer;
    }
    m_signBoard.setPicture(builtinImage(QLatin1StringView("p1.bmp")));
}

bool Stage::paint(QPainter &painter) const
{
    bool complete = true;
    for (const Layer *layer : m_layers) {
        const Box box = layer->box();
        // A box can shrink to zero or negative size while its layer stays visible, so both bounds
        // are tested here.
        if (!layer->visible() || box.width <= 0 || box.height <= 0)
            continue;
        painter.save();
        painter.translate(box.left, box.top);
        painter.setClipRect(0, 0, box.width, box.height);
        // The call stands left of &&, so a layer is still painted after an earlier one has failed;
        // swapped, the first failure would skip the rest.
        complete = layer->paint(painter) && complete;
        painter.restore();
    }
    if (m_signBoard.visible()) {
        painter.save();
        painter.translate(m_signBoard.left(), m_signBoard.top());
        painter.setClipRect(0, 0, kSignBoardBox.width, kSignBoardBox.height);
        complete = m_signBoard.paint(painter) && complete;
        painter.restore();
    }
    return complete;
}

QImage Stage::render(StageBackground background) const
{
    const QString lacking =
        QStringLiteral("Mémoire insuffisante : l'image de l'avatar n'a pas pu être dessinée.");
    const bool transparent = background == StageBackground::Transparent;
    QImage image(kStageWidth, kStageHeight,
                 transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // QImage reports a failed allocation by being null, not by throwing.
    if (image.isNull())
        throw QuiroError(lacking);
    image.fill(transparent ? QColor(Qt::transparent) : QColor::fromRgb(kWindowRgb));
    QPainter painter(&image);
    if (!paint(painter))
        throw QuiroError(lacking);
    return image;
}

} // namespace quiro
