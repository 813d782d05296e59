// SPDX-License-Identifier: GPL-3.0-or-later
#include "stage/Fonts.h"

namespace quiro {

QFont uiFont(int pixelHeight, bool bold)
{
    QFont f(QStringLiteral("Liberation Sans"));
    // A pixel size, unlike a point size, does not vary with the screen's resolution.
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QFont comicFont(int pixelHeight, bool bold)
{
    QFont f(QStringLiteral("Comic Neue"));
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
    return f;
}

QFont blackFont(int pixelHeight)
{
    QFont f = uiFont(pixelHeight, true);
    // setBold has already set a weight, and this replaces it, so it must come after uiFont.
    f.setWeight(QFont::Black);
    return f;
}

} // namespace quiro
