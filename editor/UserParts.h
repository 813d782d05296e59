// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stage/PartName.h"
#include "stage/StageTables.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace quiro {

// The user's own parts: pictures turned into part files in the user's part
// folder (userPartFolder()), and taken away again.

// The family an element's parts belong to, or nothing for the feet (their two
// pairs of shoes are not numbered).
const PartFamily *numberedFamilyOf(AvatarElement element);

// A picture made into a part drawn in a box of the given size: a picture of
// exactly that size, the picture scaled (up or down, its proportions kept) to
// fit inside a one-pixel border and centred. Pixels less than half opaque,
// and the border, take a key colour that no other pixel has, so that the
// bottom-left pixel names it; the others are opaque in their own colour.
QImage partPictureOf(const QImage &picture, QSize box);

// Reads a PNG, JPEG, BMP, WebP or SVG picture (any of them by its content,
// whatever the name says), to be fitted into a box of the given size: an SVG
// drawing is drawn at that fitted size. Throws QuiroError with a French
// message when the file cannot be opened or is not a picture.
QImage readPictureToImport(const QString &path, QSize box);

// The picture at path turned into a new part of the element's family: fitted
// to the family's reset box, written as a 24-bit bitmap into the user's part
// folder (made when missing) under the family's next free number, which no
// part folder uses. Returns the new part's name; throws QuiroError, having
// written nothing, when the picture cannot be read or the file not written.
PartName importPictureAsPart(const QString &path, AvatarElement element);

// Whether the part is read from the user's part folder (nothing of its name
// in the working folder's Faces/ hides it): only those can be taken away.
bool isUserPart(const PartName &part);

// Moves one of the user's parts to the desktop's trash. Throws QuiroError
// when it is not one or the trash refuses it.
void moveUserPartToTrash(const PartName &part);

} // namespace quiro
