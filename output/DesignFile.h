// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stage/Design.h"

class QString;

namespace quiro {

// The keyword under which every PNG we write carries its design.
inline constexpr const char *kDesignKeyword = "quiro-design";
// The XML namespace of the element that holds the design in our SVG pictures
// (<metadata>) and WebP pictures (XMP).
inline constexpr const char *kDesignNamespace = "urn:quiro-avatars:design:1";

// Reads a design from a design file (.quiro) or from a PNG, WebP or SVG
// picture that carries one. Throws QuiroError naming the file's full path when it cannot be
// read or is no valid design.
Design readDesignFile(const QString &path);

// Writes a design file safely: the earlier file stays whole if the write fails.
void writeDesignFile(const QString &path, const Design &design);

} // namespace quiro
