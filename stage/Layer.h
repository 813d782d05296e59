// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stage/BmpDecoder.h"
#include "stage/PartName.h"
#include "stage/StageTables.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>

class QPainter;

namespace quiro {

// Size of a picture of w x h fitted into a box of cw x ch keeping its
// proportions; drawn at the box's top-left corner. The ratio is a double and
// each result is truncated toward zero. Pictures or boxes without area give
// an empty size.
QSize fitSize(int w, int h, int cw, int ch);

// One picture layer of the stage: a box in window pixels, a visibility, a
// picture and fixed display settings. Each setter changes one thing and
// announces it, so the view redraws at once.
class Layer : public QObject
{
    Q_OBJECT

public:
    explicit Layer(const LayerSpec &layerDef, QObject *parent = nullptr);

    LayerId id() const { return m_id; }
    QString name() const { return QString::fromLatin1(m_name); }
    unsigned settings() const { return m_settings; }

    int left() const { return m_box.left; }
    int top() const { return m_box.top; }
    int width() const { return m_box.width; }
    int height() const { return m_box.height; }
    Box box() const { return m_box; }
    void setWidth(int v);
    void setHeight(int v);
    void setBox(const Box &box);

    bool visible() const { return m_visible; }
    void setVisible(bool v);

    // The picture as loaded (empty when nothing is loaded).
    const QImage &picture() const { return m_picture; }
    // Replaces the picture; auto-size layers take its size when it has one.
    // part names the part it came from ("Ch5", "Rien"); null for a built-in
    // picture.
    void setPicture(const DecodedBitmap &bitmap, const PartName &part = PartName());
    void setPicture(const QImage &image) { setPicture(DecodedBitmap{image, false}); }
    const PartName &partName() const { return m_partName; }
    // The colour its picture's main colour family is shown in, or an invalid
    // colour for the picture's own colours. It stays through new pictures.
    const QColor &colour() const { return m_colour; }
    void setColour(const QColor &colour);
    // A new picture shown in a colour at once: the picture is worked out once.
    void setPicture(const DecodedBitmap &bitmap, const PartName &part, const QColor &colour);
    // The picture as decoded, with the flag the transparency rule needs.
    DecodedBitmap bitmap() const { return {m_picture, m_monochrome}; }

    // The colour left out by transparency (the picture's key colour).
    QRgb transparentColor() const { return m_key; }

    // The rectangle, in box coordinates, the picture is drawn into.
    QSize drawnSize() const;
    // Draws the layer with its box's top-left corner at the painter's origin.
    // Only what the painter's clip and device let through is scaled, so a box
    // of any size costs about what the stage shows of it. False when a
    // picture it should show could not be made (memory ran out): what is
    // drawn then lacks it.
    bool paint(QPainter &painter) const;

signals:
    void changed();

private:
    void rebuildShown();

    LayerId m_id;
    const char *m_name;
    unsigned m_settings;
    Box m_box;
    bool m_visible;
    QImage m_picture;
    // A picture was given but its copy could not be made: the layer cannot be shown.
    bool m_pictureLost = false;
    bool m_monochrome = false;
    PartName m_partName;
    QColor m_colour;
    QRgb m_key = 0;
    // The picture with its transparent colour turned fully transparent.
    QImage m_masked;
    // Cache of m_masked scaled to the last drawn size, so repaints while a box
    // is unchanged cost one blit: the whole scaled picture, or for a large one
    // the part of it last shown (m_scaledPart, in box coordinates).
    mutable QImage m_scaled;
    mutable QSize m_scaledSize;
    mutable QRect m_scaledPart;
};

} // namespace quiro
