// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stage/PartName.h"

#include <QByteArray>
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

} // namespace quiro
