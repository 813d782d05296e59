// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stage/PartName.h"
#include "stage/StageTables.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

namespace quiro {

// The user's own parts: pictures turned into part files in the user's part
// folder (userPartFolder()), and taken away again.

// Where in its box a family's parts draw, as most of the stock ones do: the
// share of the box's width and height (in hundredths) left of, above, right
// of and below the area, and whether a picture sits at the area's bottom
// (a hat on the head) or in its middle.
struct ImportArea
{
    LayerId layer;
    int left, top, right, bottom;
    bool onBottom;
};
// The family's area in a box of the given size, in the box's pixels, kept
// inside its one-pixel border. The whole box for a layer not in the table.
QRect importAreaOf(LayerId layer, QSize box);

// A picture made into a part drawn in a box of the given size: a picture of
// exactly that size, the picture scaled (up or down, its proportions kept) to
// fit the area, centred across it and, unless `onBottom`, down it. Pixels
// less than half opaque, and everything outside the picture, take a key
// colour that no other pixel has; the bottom-left pixel, outside the area,
// names it. The others are opaque in their own colour.
QImage partPictureOf(const QImage &picture, QSize box, const QRect &area, bool onBottom = false);

// Reads a PNG, JPEG, BMP, WebP or SVG picture (any of them by its content,
// whatever the name says), to be fitted into an area of the given size: an
// SVG drawing is drawn at that fitted size. Throws QuiroError with a French
// message when the file cannot be opened or is not a picture.
QImage readPictureToImport(const QString &path, QSize area);

// The picture at path turned into a new part of the element's family: drawn
// in the family's reset box, fitted to its area there, written as a 24-bit bitmap into the user's
// part folder (made when missing) under the family's next free number, which no part folder uses.
// Returns the new part's name; throws QuiroError, having written nothing, when the picture cannot
// be read or the file not written.
PartName importPictureAsPart(const QString &path, AvatarElement element);

// Whether the part is read from the user's part folder (nothing of its name
// in the working folder's Faces/ hides it): only those can be taken away.
bool isUserPart(const PartName &part);

// Moves one of the user's parts to the desktop's trash. Throws QuiroError
// when it is not one or the trash refuses it.
void moveUserPartToTrash(const PartName &part);

} // namespace quiro
