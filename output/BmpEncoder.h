// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>

namespace quiro {

// The whole file of any picture as a 24-bit uncompressed bottom-up bitmap,
// always opaque (a transparent pixel's colour as it is); a failure throws
// QuiroError with a French message.
QByteArray encodeBmp(const QImage &image);
// An 8-bit palette bitmap of a Format_Indexed8 picture, with its colour table.
QByteArray encodeIndexedBmp(const QImage &indexed);

} // namespace quiro
