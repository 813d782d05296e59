// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

namespace quiro {

// Texts that list what a table holds, made from the table, so that a help
// text or an accessible description always says what the program does.

// "345 x 385".
QString sizeText(QSize size);
// The final sizes, slider position 1 first.
QStringList finalSizeTexts();
// The avatar elements' command-line keys, in order: "tete", "yeux", ...
QStringList avatarElementKeys();
// "a, b, c" + lastSeparator + "d": " ou " or " et " in French.
QString joinedList(const QStringList &items, const QString &lastSeparator);

} // namespace quiro
