// SPDX-License-Identifier: GPL-3.0-or-later
#include "stage/PartFile.h"

#include "base/QuiroError.h"
#include "base/RegularFile.h"
#include "base/SystemError.h"
#include "stage/PartCache.h"
#include "stage/PartFolder.h"

#include <QByteArray>

namespace quiro {

namespace {

// A part picture is a few hundred kilobytes at most; anything far larger is
// not one of ours and is refused before it is read into memory.
constexpr qint64 kMaxPartFileBytes = 64 * 1024 * 1024;

[[noreturn]] void throwInvalid(const QString &path)
{
    throw QuiroError(
        QStringLiteral("Le fichier \"%1\" n'est pas une image bitmap valide.").arg(fullPath(path)));
}

} // namespace

DecodedBitmap loadPartFile(const PartName &part)
{
    // Messages name the file really tried, wherever it was looked for.
    return loadBitmapFile(resolvePartPath(partFilePath(part)));
}

DecodedBitmap loadBitmapFile(const QString &path)
{
    InputFile file(path);
    if (!file.isRegular())
        throwInvalid(path); // a device or a pipe is never a picture
    if (file.size() > kMaxPartFileBytes)
        throwInvalid(path);
    // A file that grew past the limit since it was opened is cut there and
    // decoded as it is, as one that shrank is.
    QByteArray bytes = file.readUpTo(kMaxPartFileBytes);
    bytes.truncate(qsizetype(kMaxPartFileBytes));

    if (bytes.isEmpty())
        return {};
    if (std::optional<DecodedBitmap> seen = PartCache::find(bytes))
        return *seen;
    try {
        DecodedBitmap bitmap = decodeBmp(bytes);
        PartCache::insert(bytes, bitmap);
        return bitmap;
    } catch (const InvalidBitmap &) {
        throwInvalid(path);
    }
}

void prefetchPartFile(const PartName &part) noexcept
{
    try {
        loadPartFile(part);
    } catch (...) {
    }
}

} // namespace quiro
