// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/BuiltinPicture.h"

#include "stage/BuiltinImage.h"
#include "stage/KeyColour.h"

namespace quiro {

// Chains loading by name and removal of the key colour, so callers get the finished picture.
QImage keyedBuiltin(const char *name)
{
    return withoutKeyColour(builtinImage(QLatin1StringView(name)));
}

} // namespace quiro
