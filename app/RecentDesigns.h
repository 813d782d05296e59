// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace quiro {

// "Modèles récents": the designs last opened or saved, newest first, kept in
// the settings from one run to the next.
inline constexpr int kRecentDesignCount = 10;

// The list with `path` put first: a path already there moves up rather than
// showing twice, and the oldest fall off past kRecentDesignCount.
QStringList withRecentDesign(QStringList list, const QString &path);

// The list as the settings hold it, and the same list after a design was
// opened or saved (its absolute path), or once a listed file was found gone.
QStringList recentDesigns();
void rememberRecentDesign(const QString &path);
void forgetRecentDesign(const QString &path);

} // namespace quiro
