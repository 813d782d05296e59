// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/DesignFile.h"

#include "base/QuiroError.h"
#include "base/RegularFile.h"
#include "base/SystemError.h"
#include "output/PngText.h"
#include "output/SafeWrite.h"

namespace quiro {

namespace {

[[noreturn]] void invalidDesign(const QString &path, const QString &why)
{
    throw QuiroError(QStringLiteral("Le fichier \"%1\" n'est pas un modèle valide : %2")
                         .arg(fullPath(path), why));
}

QByteArray readWhole(const QString &path)
{
    InputFile file(path);
    file.requireRegular();
    if (file.size() > kMaxDesignBytes)
        invalidDesign(path, QStringLiteral("il dépasse 1 Mio."));
    // A file that grows while it is read is cut at the limit and then refused.
    const QByteArray bytes = file.readUpTo(kMaxDesignBytes);
    if (bytes.size() > kMaxDesignBytes)
        invalidDesign(path, QStringLiteral("il dépasse 1 Mio."));
    return bytes;
}

} // namespace

Design readDesignFile(const QString &path)
{
    const QByteArray bytes = readWhole(path);
    QByteArray json = bytes;
    // A PNG this program wrote carries its design as a text chunk.
    if (bytes.startsWith("\x89PNG\r\n\x1a\n")) {
        const std::optional<QString> text = readPngText(bytes, kDesignKeyword);
        if (!text)
            invalidDesign(path, QStringLiteral("cette image PNG ne contient pas de modèle."));
        json = text->toUtf8();
    }
    try {
        return designFromJson(json);
    } catch (const QuiroError &error) {
        invalidDesign(path, error.message());
    }
}

void writeDesignFile(const QString &path, const Design &design)
{
    writeFileSafely(path, designToJson(design));
}

} // namespace quiro
