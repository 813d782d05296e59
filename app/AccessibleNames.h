// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace quiro {

// Gives every control of the main window a French accessible name (and a
// description where the name is not enough), so that a screen reader says
// what each button and picture does, and gives the program's own widgets
// their roles (push buttons, pictures).
void nameControlsForScreenReaders(QWidget *window);

// What a screen reader says of the catalogue strip and the shoe picker under
// the pointer, at a position in their own pixels: "Chapeau n° 7", "Souliers
// rouges"; empty where a press does nothing.
QString stripPlaceDescription(int x, int y);
QString shoePlaceDescription(int x, int y);

} // namespace quiro
