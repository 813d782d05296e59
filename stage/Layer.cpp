// SPDX-License-Identifier: GPL-3.0-or-later
#include "stage/Layer.h"

#include "stage/DerivedPictures.h"
#include "stage/KeyColour.h"
#include "stage/Recolour.h"
#include "stage/ScaledRegion.h"

#include <QPainter>

#include <cmath>

namespace quiro {

namespace {

// Scaled pictures up to this many pixels (4 MB) are made whole and kept for
// repaints; of a larger one only the part that shows is made.
constexpr qint64 kWholeScaledPixels = 1024 * 1024;

// The part of `rect`, in the painter's coordinates, that the painter can
// still change: inside its clip, if it has one, and inside its device.
QRect paintablePart(const QPainter &painter, const QRect &rect)
{
    QRectF part(rect);
    if (painter.hasClipping())
        part &= painter.clipBoundingRect();
    if (const QPaintDevice *device = painter.device()) {
        bool invertible = false;
        const QTransform toPainter = painter.combinedTransform().inverted(&invertible);
        if (invertible)
            part &= toPainter.mapRect(QRectF(0, 0, device->width(), device->height()));
    }
    return part.isEmpty() ? QRect() : part.toAlignedRect() & rect;
}

} // namespace

QSize fitSize(int w, int h, int cw, int ch)
{
    if (w <= 0 || h <= 0 || cw <= 0 || ch <= 0)
        return {};
    const double ratio = double(w) / double(h);
    int width = 0;
    int height = 0;
    if (w > h) {
        width = cw;
        height = int(std::trunc(cw / ratio));
        if (height > ch) {
            height = ch;
            width = int(std::trunc(ch * ratio));
        }
    } else {
        height = ch;
        width = int(std::trunc(ch * ratio));
        if (width > cw) {
            width = cw;
            height = int(std::trunc(cw / ratio));
        }
    }
    return {width, height};
}

Layer::Layer(const LayerSpec &layerDef, QObject *parent)
    : QObject(parent), m_id(layerDef.id), m_name(layerDef.name), m_settings(layerDef.settings),
      m_box(layerDef.box), m_visible(layerDef.visible)
{
}

void Layer::setWidth(int v)
{
    if (m_box.width == v)
        return;
    m_box.width = v;
    emit changed();
}

void Layer::setHeight(int v)
{
    if (m_box.height == v)
        return;
    m_box.height = v;
    emit changed();
}

void Layer::setBox(const Box &box)
{
    if (m_box == box)
        return;
    m_box = box;
    emit changed();
}

void Layer::setVisible(bool v)
{
    if (m_visible == v)
        return;
    m_visible = v;
    emit changed();
}

void Layer::setPicture(const DecodedBitmap &bitmap, const PartName &part)
{
    setPicture(bitmap, part, m_colour);
}

void Layer::setPicture(const DecodedBitmap &bitmap, const PartName &part, const QColor &colour)
{
    m_colour = colour;
    m_picture =
        bitmap.image.isNull() ? QImage() : bitmap.image.convertToFormat(QImage::Format_RGB32);
    m_pictureLost = !bitmap.image.isNull() && m_picture.isNull();
    m_monochrome = bitmap.monochrome;
    m_partName = part;
    m_key = keyColourOf(m_picture, bitmap.monochrome);
    rebuildShown();
    if ((m_settings & AutoSize) && !m_picture.isNull()) {
        m_box.width = m_picture.width();
        m_box.height = m_picture.height();
    }
    emit changed();
}

void Layer::setColour(const QColor &colour)
{
    if (m_colour == colour)
        return;
    m_colour = colour;
    rebuildShown();
    emit changed();
}

void Layer::rebuildShown()
{
    m_scaled = QImage();
    m_scaledSize = QSize();
    if (m_picture.isNull()) {
        m_masked = QImage();
        return;
    }
    const bool transparent = m_settings & Transparent;
    const DerivedPictures::Key key{m_picture.cacheKey(), m_key,
                                   m_colour.isValid() ? (m_colour.rgb() | 0xff000000u) : 0u,
                                   transparent ? 1u : 0u};
    m_masked = DerivedPictures::get(key, [&] {
        const QImage shown = m_colour.isValid() ? recolour(m_picture, m_key, m_colour) : m_picture;
        return transparent ? clearKeyColour(shown, m_key) : shown;
    });
}

QSize Layer::drawnSize() const
{
    if (m_picture.isNull())
        return {};
    if (m_settings & FitProportional)
        return fitSize(m_picture.width(), m_picture.height(), m_box.width, m_box.height);
    // Auto-size layers show their picture at 1:1, cut to the box.
    return {std::min(m_picture.width(), std::max(0, m_box.width)),
            std::min(m_picture.height(), std::max(0, m_box.height))};
}

bool Layer::paint(QPainter &painter) const
{
    if (!m_visible || m_box.width <= 0 || m_box.height <= 0)
        return true;
    if (m_picture.isNull())
        return !m_pictureLost;
    if (m_masked.isNull())
        return false; // the shown picture could not be made from the loaded one
    const QSize size = drawnSize();
    if (size.isEmpty())
        return true;
    if (!(m_settings & FitProportional)) {
        painter.drawImage(QPoint(0, 0), m_masked, QRect(QPoint(0, 0), size));
        return true;
    }
    if (m_masked.size() == size) {
        painter.drawImage(0, 0, m_masked);
        return true;
    }
    const QRect drawn(QPoint(0, 0), size);
    const QRect shown = paintablePart(painter, drawn);
    if (shown.isEmpty())
        return true;
    if (m_scaledSize != size || !m_scaledPart.contains(shown)) {
        // Nearest neighbour, so the transparent colour stays exact after scaling.
        const Box usual = resetBox(m_id);
        const bool usualBox = m_box.width == usual.width && m_box.height == usual.height;
        if (usualBox || qint64(size.width()) * size.height() <= kWholeScaledPixels) {
            auto scale = [&] {
                return m_masked.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            };
            // Boxes at their reset size, which most avatars keep, share their
            // scaled pictures; a box being resized keeps only its own.
            const DerivedPictures::Key key{m_masked.cacheKey(), quint32(size.width()),
                                           quint32(size.height()), 2u};
            m_scaled = usualBox ? DerivedPictures::get(key, scale) : scale();
            m_scaledPart = drawn;
        } else {
            // The same pixels as the whole scaled picture has there.
            m_scaled = scaledRegion(m_masked, size, shown);
            m_scaledPart = shown;
        }
        m_scaledSize = size;
    }
    if (m_scaled.isNull()) {
        m_scaledSize = QSize(); // tried again at the next paint
        return false;
    }
    painter.drawImage(m_scaledPart.topLeft(), m_scaled);
    return true;
}

} // namespace quiro
