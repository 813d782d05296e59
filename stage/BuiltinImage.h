// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QLatin1StringView>

namespace quiro {

// A picture built into the program (":/builtin/<name>"), read by Qt's handler
// for the format its extension names and by no other. Read the plain way,
// a PNG or BMP picture makes Qt load every image plugin it has to ask each
// one about the format first, about a millisecond at every start of the
// command line. A null image when the picture cannot be read.
QImage builtinImage(QLatin1StringView name);

} // namespace quiro
