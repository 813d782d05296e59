// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "output/AnimationFrame.h"

#include <QByteArray>
#include <QImage>

#include <optional>

namespace quiro {

// A WebP file of ours carries its design (its compact JSON) in its XMP
// metadata, as the text of a quiro:design element, much as a PNG carries it
// in a text chunk.

// The whole WebP file of any picture: lossless unless a quality (1 to 100)
// asks for the lossy encoding; with its alpha when the picture has some
// pixel that is not opaque; with the design when one is given. A failure
// throws QuiroError with a French message.
QByteArray encodeWebp(const QImage &image, std::optional<int> quality = std::nullopt,
                      const QByteArray &design = {});

// An animated WebP that loops forever, by libwebp's animation encoder (which
// stores each frame as the rectangle that changed): lossless unless a
// quality asks for the lossy encoding; with the design when one is given.
// No frame, or frames of different sizes, throw QuiroError.
QByteArray encodeAnimatedWebp(const Animation &frames, std::optional<int> quality = std::nullopt,
                              const QByteArray &design = {});

// The design a WebP file carries, or nothing when it has none.
std::optional<QByteArray> webpDesignChunk(const QByteArray &file);

} // namespace quiro
