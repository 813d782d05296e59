#include "stage/Stage.h"

#include "stage/BuiltinImage.h"

#include <QPainter>

namespace quiro {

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

void Stage::paint(QPainter &painter) const
{
    for (const Layer *layer : m_layers) {
        const Box box = layer->box();
        if (!layer->visible() || box.width <= 0 || box.height <= 0)
            continue;
        painter.save();
        painter.translate(box.left, box.top);
        painter.setClipRect(0, 0, box.width, box.height);
        layer->paint(painter);
        painter.restore();
    }
    if (m_signBoard.visible()) {
        painter.save();
        painter.translate(m_signBoard.left(), m_signBoard.top());
        painter.setClipRect(0, 0, kSignBoardBox.width, kSignBoardBox.height);
        m_signBoard.paint(painter);
        painter.restore();
    }
}

QImage Stage::render(StageBackground background) const
{
    const bool transparent = background == StageBackground::Transparent;
    QImage image(kStageWidth, kStageHeight,
                 transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    image.fill(transparent ? QColor(Qt::transparent) : QColor::fromRgb(kWindowRgb));
    QPainter painter(&image);
    paint(painter);
    return image;
}

} // namespace quiro
