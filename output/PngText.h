// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace quiro {

// One text written into a PNG as an international text chunk (iTXt): a
// keyword of 1 to 79 printable Latin-1 characters (no space at either end, no
// two spaces in a row) and any text, stored as UTF-8. Other programs show it
// as a comment at most; the pixels are unaffected.
struct PngText
{
    QByteArray keyword;
    QString text;
};

// Texts longer than this (in UTF-8 bytes) are refused by the writer, and a
// chunk larger than this is skipped by the reader.
inline constexpr qsizetype kMaxPngChunkData = 16 * 1024 * 1024;

// Whether a PNG text keyword follows the rules above.
bool isValidPngKeyword(const QByteArray &keyword);

// The data of the iTXt chunk holding the text, uncompressed, with no language
// tag. Throws QuiroError when the keyword breaks the rules above or the text is
// longer than kMaxPngChunkData.
QByteArray pngTextChunkData(const PngText &text);

// The text stored under keyword in a whole PNG file held in memory: the first
// iTXt, tEXt or zTXt chunk with exactly that keyword whose stored checksum is
// right and whose text decodes (UTF-8 for iTXt, Latin-1 for the others;
// compressed texts inflate to kMaxPngChunkData bytes at most). Nothing when
// there is no such chunk before IEND or before the data stops making sense (a
// chunk running past the end, an impossible length or type). Chunks larger than
// kMaxPngChunkData are skipped. Never reads outside png.
// Throws QuiroError when png does not start with the PNG signature.
std::optional<QString> readPngText(const QByteArray &png, const QByteArray &keyword);

} // namespace quiro
