// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quiro {

// The system's reason for a failed file operation, in French (errno value).
QString systemReason(int errorNumber);

// The absolute, cleaned path of a path relative to the working directory, as
// shown in error messages ("Faces//Ch1.bmp" -> "/home/x/Faces/Ch1.bmp").
QString fullPath(const QString &path);

} // namespace quiro
