// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace quiro {

class SpeedButton;

// The window's fixed colours.
inline const QColor kWindowColour(82, 104, 118);
inline const QColor kPanelColour(38, 66, 80);
inline const QColor kLime(0, 255, 0);
inline const QColor kAqua(0, 255, 255);

// A label of the layout: plain text at the top left of its fixed box, in its
// own font and colour. Its object name is the layout's control name.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, const QRect &box,
                  const QFont &font, const QColor &colour);
// A flat button of the layout with a caption in its own font and colour.
SpeedButton *makeButton(QWidget *parent, const char *name, const QString &caption, const QRect &box,
                        const QFont &font, const QColor &colour);

} // namespace quiro
