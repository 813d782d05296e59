// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/DesignFile.h"

#include "base/QuiroError.h"
#include "base/RegularFile.h"
#include "base/SystemError.h"
#include "output/PngText.h"
#include "output/SafeWrite.h"
#include "output/WebpEncoder.h"

#include <QXmlStreamReader>

namespace quiro {

namespace {

[[noreturn]] void invalidDesign(const QString &path, const QString &why)
{
    throw QuiroError(QStringLiteral("Le fichier \"%1\" n'est pas un modèle valide : %2")
                         .arg(fullPath(path), why));
}

// A picture that carries a design may be far larger than a design: a PNG or
// a WebP picture of 4096 pixels takes megabytes.
constexpr qint64 kMaxPictureBytes = 256 * 1024 * 1024;

// An XML document: our SVG pictures. A design file is JSON, which cannot
// start with '<'.
bool isXml(const QByteArray &head)
{
    const QByteArray start = head.left(64).trimmed();
    return start.startsWith('<') || start.startsWith("\xef\xbb\xbf<");
}

bool isPicture(const QByteArray &head)
{
    return head.startsWith("\x89PNG\r\n\x1a\n") ||
           (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP") || isXml(head);
}

// The design an SVG picture of ours carries in its <metadata>.
std::optional<QByteArray> svgDesign(const QByteArray &bytes)
{
    QXmlStreamReader xml(bytes);
    QStringList open;
    while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
        if (xml.isStartElement()) {
            if (xml.namespaceUri() == QLatin1String(kDesignNamespace) && xml.name() == u"design" &&
                !open.isEmpty() && open.last() == QStringLiteral("metadata"))
                return xml.readElementText().toUtf8();
            open << xml.name().toString();
        } else if (xml.isEndElement() && !open.isEmpty()) {
            open.removeLast();
        }
    }
    return std::nullopt;
}

QByteArray readWhole(const QString &path)
{
    InputFile file(path);
    file.requireRegular();
    // A file that grows while it is read is cut at the limit and then refused.
    QByteArray bytes = file.readUpTo(kMaxDesignBytes);
    if (bytes.size() > kMaxDesignBytes && isPicture(bytes)) {
        bytes += file.readUpTo(kMaxPictureBytes - bytes.size());
        if (bytes.size() > kMaxPictureBytes)
            invalidDesign(path, QStringLiteral("cette image dépasse 256 Mio."));
        return bytes;
    }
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
    } else if (isXml(bytes)) {
        // An SVG picture of ours: the design in its <metadata>.
        const std::optional<QByteArray> text = svgDesign(bytes);
        if (!text)
            invalidDesign(path, QStringLiteral("cette image SVG ne contient pas de modèle."));
        json = *text;
    } else if (isPicture(bytes)) {
        // A WebP picture of ours: the design in a chunk of its own.
        const std::optional<QByteArray> chunk = webpDesignChunk(bytes);
        if (!chunk)
            invalidDesign(path, QStringLiteral("cette image WebP ne contient pas de modèle."));
        json = *chunk;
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
