// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/Animations.h"
#include "render/ScalableRender.h"

#include "output/DesignFile.h"
#include "output/Encoders.h"
#include "stage/Design.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace quiro {

// What a size report keeps for the save button: the stage's 345 x 385 pixels,
// opaque (on the window's colour) and transparent (where nothing is drawn),
// and the design they show.
struct Snapshot
{
    QImage opaque;
    QImage transparent;
    Design design;
};

// The whole picture file of a snapshot at a final size: stretched without
// smoothing, each axis on its own. A format that keeps transparency (its row
// of kFormats: PNG and GIF) is transparent where nothing is drawn when
// `transparent` is asked for; the others never are. Every PNG carries the
// design as a text chunk, so that it opens again for editing.
QByteArray exportPicture(const Snapshot &snapshot, QSize size, ExportFormat format,
                         bool transparent, std::optional<int> quality = std::nullopt);

// The whole file of a picture made at any size (renderScalable) in a
// format. A format without transparency shows the background wherever the
// picture is not opaque (outside a round framing, say): the window's colour
// for a transparent background. GIF keeps a pixel when it is at least half
// opaque. PNG carries the design.
QByteArray exportScalable(const QImage &picture, const Design &design, ExportFormat format,
                          const PictureBackground &background,
                          std::optional<int> quality = std::nullopt);

// The whole file of the avatar a stage shows, made at any size: an SVG
// picture drawn by renderSvg, any other format from renderScalable's picture
// by exportScalable. PNG, WebP and SVG carry the design.
// With an animation chosen, the animation (GIF, PNG or WebP only: any other
// format throws QuiroError).
QByteArray exportScalableFile(const Stage &stage, const Design &design,
                              const ScalableOptions &options, ExportFormat format,
                              std::optional<int> quality = std::nullopt,
                              const AnimationChoice &animation = {});

// Whether the format can hold an animation: GIF, PNG and WebP.
bool isAnimatable(ExportFormat format);

} // namespace quiro
