// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "output/Encoders.h"
#include "output/SizeTable.h"
#include "render/Animations.h"
#include "render/ScalableRender.h"
#include "stage/PartName.h"
#include "stage/StageTables.h"

#include <QRgb>
#include <QString>

#include <array>
#include <optional>

namespace quiro {

// Pictures made without a window: one (--output) or one per word (--words).
struct RenderRequest
{
    QString output;              // one picture: its file
    QString wordsFile;           // many: the word list ("-" for standard input)
    QString outputDir;           // many: where they go
    QString design;              // a design file or a PNG carrying one
    std::optional<QString> word; // the avatar a word gives
    std::array<std::optional<QString>, 2> lines;
    bool noSign = false;
    bool noHand = false;
    int size = 1; // a position of the size slider, 1 to 4
    bool transparent = false;
    ExportFormat format = ExportFormat::Png;
    std::array<std::optional<QRgb>, kAvatarElementCount> colours{};
    // Parts put on the avatar (of a design, a word or the default one).
    std::array<std::optional<PartName>, kAvatarElementCount> parts{};
    int jobs = 0; // threads; 0 for every core
    // A picture at any size, drawn from the parts' drawings, when any of
    // these is given; without them, the stage's own pixels at `size`.
    std::optional<int> width;
    std::optional<Framing> framing;
    std::optional<PictureBackground> background;
    std::optional<int> quality; // the lossy formats' (JPEG, WebP, AVIF)
    AnimationChoice animation;  // a moving picture (GIF, PNG, WebP) when not empty
    // An SVG picture and an animation are always drawn this way: without a
    // width, as wide as the final size `size` asks for.
    bool scalable() const
    {
        return width || framing || background || format == ExportFormat::Svg ||
               !animation.isEmpty();
    }
    // `animated`: the picture moves (the request's animation or a design's).
    ScalableOptions scalableOptions(bool animated = false) const
    {
        ScalableOptions options;
        options.width =
            width.value_or((format == ExportFormat::Svg || animated) && size >= 1 && size <= 4
                               ? kFinalSizes[size_t(size)].width()
                               : kStageWidth);
        options.framing = framing.value_or(Framing::Portrait);
        if (background)
            options.background = *background;
        else if (transparent)
            options.background.kind = PictureBackground::Kind::Transparent;
        return options;
    }
};

} // namespace quiro
