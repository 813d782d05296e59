// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

namespace quiro {

// Text limits the user meets (the sign lines) count characters as a reader
// sees them: grapheme clusters, so "é" written as "e" and a combining accent,
// an emoji outside the BMP, a flag (two regional indicators) or a family
// joined by zero-width joiners each count as one, whatever their UTF-16 size.
//
// A cluster has no length limit of its own: a letter may carry thousands of
// combining marks. Counted as one, 64 of them fit in a 1 MiB design with
// 8,000 marks each: drawing that line on the board takes about 4 s, and the
// edit box, which holds 32,767 UTF-16 units, would show it cut short and
// differ from the board. So a cluster counts once per kMaxUnitsPerCharacter
// units begun: every real character fits in one (the longest emoji sequences
// take 15 units, and stream-safe text has at most 30 combining marks in a
// row), and a line within a limit of n characters is never longer than
// n * kMaxUnitsPerCharacter units (64 letters with 31 marks each draw in
// 2 ms).
inline constexpr int kMaxUnitsPerCharacter = 32;

// The number of characters as read in text.
qsizetype characterCount(QStringView text);

} // namespace quiro
