// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stage/Layer.h"
#include "stage/PartName.h"
#include "stage/Recolour.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QString>

namespace quiro {

// The vector drawings the stock part files were rendered from, so that a
// picture of any size can draw a part crisply. They lie in Dessins/ beside
// Faces/, with empreintes.txt giving the fingerprint (partFingerprint) of
// each stock part file. A part is drawn from its drawing only while its file
// is byte for byte the stock one: a picture of the user's own under a stock
// name is drawn from its bitmap.

// The installed drawing folder (<prefix>/share/quiro-avatars/Dessins); empty
// for none.
void setInstalledDrawingFolder(const QString &folder);
// Dessins/ in the working directory when that folder exists, else the
// installed one.
QString drawingFolder();

// The SVG drawing of a part whose file holds `fileBytes`; empty when the
// file is not the stock one or no drawing is there. Safe from any thread.
QByteArray stockDrawing(const PartName &part, const QByteArray &fileBytes);

// The drawing a layer is drawn from at any size: its part's stock drawing
// (while the part file is the stock one) or its built-in picture's. Empty
// when the layer is drawn from its bitmap.
QByteArray drawingOfLayer(const Layer &layer);
// The sign board's drawing; empty if it is missing.
QByteArray boardDrawing();

// Where a layer's picture goes, in its box's coordinates: a picture that
// takes its box's size whole (the box cuts it), the others fitted into the
// size the stage draws them at.
QRectF layerPictureArea(const Layer &layer);

// Whether the stage draws the layer at all: shown, with a box and a picture.
bool layerIsDrawn(const Layer &layer);

// A drawing rendered over `device` (an area of a picture, in its pixels,
// which the drawing is stretched to fill as the stage stretches a part file)
// on a picture of the whole pixels that area touches
// (device.toAlignedRect()), transparent around it, premultiplied: laid back
// at that rectangle's corner, it needs no resampling. Null when the drawing
// cannot be read or memory runs out.
QImage rasterOfDrawing(const QByteArray &svg, const QRectF &device);

// The colour rule that moves a drawing, drawn as `drawn` (premultiplied,
// transparent around it), to `colour`: worked out on its drawn pixels as the
// stage works it out on a part file's.
ColourRule drawingColourRule(const QImage &drawn, const QColor &colour);

} // namespace quiro
