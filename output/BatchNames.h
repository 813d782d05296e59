// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "output/Encoders.h"

#include <QString>

namespace quiro {

// The file name of the picture made from a word in a batch: a readable part
// (the word's letters and digits folded to ASCII, at most 40 of them) and the
// first 12 hexadecimal digits of the SHA-256 of its bytes as the list gives
// them (UTF-8, or any bytes at all), then the format's extension:
// "elodie-5f2c0a9e41b7.png". The name never holds a slash, a control
// character or a leading dot, and words that differ in any way, case or a
// byte that is not UTF-8 included, get different names.
QString pictureNameForWord(const QByteArray &word, ExportFormat format);

// A field of a CSV file (RFC 4180): quoted when it holds a comma, a quote or a
// line break, its quotes doubled. The bytes are kept as they are.
QByteArray csvField(const QByteArray &text);

} // namespace quiro
