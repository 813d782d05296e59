// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace quiro {

// File names on this system are bytes, usually but not always UTF-8. Names
// given to the program (its arguments, the lines of a word list) are decoded
// so that no byte is lost: valid UTF-8 becomes its characters, and every
// other byte b becomes the lone surrogate U+DC00 + b, which no valid UTF-8
// text can give. Encoding turns them back into the same bytes, so a file
// named "\xff.png" is read and written under that very name.
QString decodeFileName(const QByteArray &bytes);
QByteArray encodeFileName(const QString &name);

// Text that came in as a file name, as a person reads it: every byte that
// was not UTF-8 becomes U+FFFD. For words and sign lines given as arguments.
QString withoutRawBytes(const QString &text);

// Text safe to print on a terminal or show in a box: control characters
// (C0, DEL, C1, including NUL and escape sequences) and bytes that were not
// UTF-8 are written as "\x1b", "\u009b", "\xff"; everything else is kept.
QString printableText(const QString &text);

} // namespace quiro
