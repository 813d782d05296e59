// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/UserParts.h"

#include "base/QuiroError.h"
#include "base/RegularFile.h"
#include "base/SystemError.h"
#include "output/BmpEncoder.h"
#include "output/SafeWrite.h"
#include "stage/PartFolder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <webp/decode.h>

#include <unordered_set>

namespace quiro {

namespace {

// A picture to import is read whole into memory first; a photograph is a few
// megabytes, and anything far larger is refused before it is read.
constexpr qint64 kMaxPictureFileBytes = 64 * 1024 * 1024;
// The largest picture decoded, in pixels (64 MB as 32-bit pixels).
constexpr qint64 kMaxPicturePixels = 16 * 1024 * 1024;

[[noreturn]] void throwNotAPicture(const QString &path)
{
    throw QuiroError(
        QStringLiteral("Le fichier \"%1\" n'est pas une image valide.").arg(fullPath(path)));
}

// Where the stock parts of each family mostly draw in their box: hats on top
// of it, mouths and items in their middle, eyes and glasses at eye level.
constexpr ImportArea kImportAreas[] = {
    {LayerId::Tete, 0, 0, 100, 100, false}, {LayerId::Oe, 15, 0, 85, 100, false},
    {LayerId::So, 10, 0, 90, 80, false},    {LayerId::Bo, 20, 15, 85, 85, false},
    {LayerId::Ba, 0, 0, 100, 100, false},   {LayerId::Ch, 0, 0, 100, 100, false},
    {LayerId::Ca, 20, 5, 80, 50, true},     {LayerId::Di, 30, 25, 80, 100, false},
    {LayerId::Lu, 0, 20, 100, 90, false},
};

const ImportArea *importAreaRow(LayerId layer)
{
    for (const ImportArea &row : kImportAreas)
        if (row.layer == layer)
            return &row;
    return nullptr;
}

// The picture's size once scaled to fit the area, its proportions kept;
// never less than one pixel either way.
QSize fittedSize(QSize picture, QSize area)
{
    area = area.expandedTo(QSize(1, 1));
    if (picture.isEmpty())
        return area;
    return picture.scaled(area, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

bool isWebp(const QByteArray &bytes)
{
    return bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP";
}

QImage decodeWebp(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.constData());
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(data, size_t(bytes.size()), &features) != VP8_STATUS_OK ||
        features.width <= 0 || features.height <= 0 ||
        qint64(features.width) * features.height > kMaxPicturePixels)
        return {};
    // Little-endian ARGB32 holds its bytes as B, G, R, A: what libwebp's BGRA
    // decoder writes.
    QImage image(features.width, features.height, QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    if (!WebPDecodeBGRAInto(data, size_t(bytes.size()), image.bits(), size_t(image.sizeInBytes()),
                            image.bytesPerLine()))
        return {};
    return image;
}

QImage decodeSvg(const QByteArray &bytes, QSize area)
{
    // Only what looks like XML (or gzip-compressed SVG) is handed to the SVG
    // reader; anything else is not a drawing.
    const QByteArray start = bytes.left(256).trimmed();
    const bool gzip = bytes.startsWith("\x1f\x8b");
    if (!gzip && !start.startsWith('<') && !start.startsWith("\xef\xbb\xbf"))
        return {};
    QSvgRenderer renderer;
    if (!renderer.load(bytes) || !renderer.isValid())
        return {};
    QSizeF natural = renderer.viewBoxF().size();
    if (natural.isEmpty())
        natural = renderer.defaultSize();
    if (natural.isEmpty() || !std::isfinite(natural.width()) || !std::isfinite(natural.height()))
        return {};
    // Drawn straight at the size it is fitted to, so its edges stay sharp.
    const QSize size = fittedSize(natural.toSize().expandedTo(QSize(1, 1)), area);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

QImage decodeRaster(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if (format != "png" && format != "jpeg" && format != "bmp")
        return {};
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPicturePixels)
        return {};
    // A photograph is shown the way up its camera meant.
    reader.setAutoTransform(true);
    return reader.read();
}

// The colour left out of a part: magenta or green when the picture has none,
// else the first colour it does not use.
QRgb unusedColour(const std::unordered_set<QRgb> &used)
{
    for (const QRgb candidate : {qRgb(255, 0, 255), qRgb(0, 255, 0), qRgb(0, 255, 255)})
        if (!used.contains(candidate))
            return candidate;
    // At most as many colours are used as the picture has pixels, so a free
    // one comes long before the 16.7 million run out.
    for (QRgb rgb = 0;; ++rgb)
        if (!used.contains(rgb | 0xff000000u))
            return rgb | 0xff000000u;
}

int nextFreeNumber(const PartFamily &family)
{
    const QString prefix = QString::fromLatin1(family.prefix);
    const QList<int> numbers = partNumbersOf(prefix);
    int number = std::max(family.count, numbers.isEmpty() ? 0 : numbers.last()) + 1;
    // Anything of that name in any part folder, a picture or not, would hide
    // the new file or be hidden by it.
    while (
        QFileInfo::exists(resolvePartPath(partFilePath(PartName::numbered(family.prefix, number)))))
        ++number;
    return number;
}

QString userPartPath(const PartName &part)
{
    return QDir::cleanPath(userPartFolder() + QLatin1Char('/') + part.text() +
                           QStringLiteral(".bmp"));
}

} // namespace

QRect importAreaOf(LayerId layer, QSize box)
{
    const QRect inside = QRect(QPoint(0, 0), box).adjusted(1, 1, -1, -1);
    const ImportArea *row = importAreaRow(layer);
    if (!row)
        return inside;
    const QRect area(
        QPoint(box.width() * row->left / 100, box.height() * row->top / 100),
        QPoint(box.width() * row->right / 100 - 1, box.height() * row->bottom / 100 - 1));
    return area.intersected(inside);
}

QImage partPictureOf(const QImage &picture, QSize box, const QRect &area, bool onBottom)
{
    const QSize fitted = fittedSize(picture.size(), area.size());
    QImage scaled = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (scaled.size() != fitted)
        scaled = scaled.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (scaled.isNull() && !picture.isNull())
        throw QuiroError(QStringLiteral("Il n'y a plus assez de mémoire pour l'image."));

    // Every pixel at least half opaque keeps its own colour, made opaque.
    std::vector<QRgb> kept(size_t(fitted.width()) * size_t(fitted.height()), 0);
    std::unordered_set<QRgb> used;
    for (int y = 0; y < scaled.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(scaled.constScanLine(y));
        for (int x = 0; x < scaled.width(); ++x) {
            if (qAlpha(line[x]) * 2 < 255)
                continue; // below one half: left out
            const QRgb colour = qUnpremultiply(line[x]) | 0xff000000u;
            kept[size_t(y) * size_t(fitted.width()) + size_t(x)] = colour;
            used.insert(colour);
        }
    }
    const QRgb key = unusedColour(used);

    QImage part(box, QImage::Format_RGB32);
    if (part.isNull())
        throw QuiroError(QStringLiteral("Il n'y a plus assez de mémoire pour l'image."));
    part.fill(key);
    const QPoint at(area.left() + (area.width() - fitted.width()) / 2,
                    onBottom ? area.bottom() + 1 - fitted.height()
                             : area.top() + (area.height() - fitted.height()) / 2);
    for (int y = 0; y < scaled.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(part.scanLine(at.y() + y));
        for (int x = 0; x < scaled.width(); ++x)
            if (const QRgb colour = kept[size_t(y) * size_t(fitted.width()) + size_t(x)])
                line[at.x() + x] = colour;
    }
    return part;
}

QImage readPictureToImport(const QString &path, QSize area)
{
    InputFile file(path);
    if (!file.isRegular() || file.size() > kMaxPictureFileBytes)
        throwNotAPicture(path);
    const QByteArray bytes = file.readUpTo(kMaxPictureFileBytes);
    if (bytes.isEmpty() || bytes.size() > kMaxPictureFileBytes)
        throwNotAPicture(path);

    QImage picture;
    if (isWebp(bytes))
        picture = decodeWebp(bytes);
    else if (picture = decodeRaster(bytes); picture.isNull())
        picture = decodeSvg(bytes, area);
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        throwNotAPicture(path);
    return picture;
}

PartName importPictureAsPart(const QString &path, AvatarElement element)
{
    const PartFamily *family = numberedFamilyOf(element);
    if (!family)
        throw QuiroError(QStringLiteral("Les pieds ne portent que les deux paires de chaussures."));
    const Box box = resetBox(family->layer);
    const QSize size(box.width, box.height);
    const QRect area = importAreaOf(family->layer, size);
    const ImportArea *row = importAreaRow(family->layer);
    // Everything that can fail on the picture fails before the folder is made.
    const QByteArray bytes = encodeBmp(
        partPictureOf(readPictureToImport(path, area.size()), size, area, row && row->onBottom));

    if (userPartFolder().isEmpty())
        throw QuiroError(QStringLiteral("Aucun dossier n'est prévu pour vos propres parties."));
    const OutputFolder folder(userPartFolder());
    const PartName part = PartName::numbered(family->prefix, nextFreeNumber(*family));
    writeFileSafely(folder, part.text() + QStringLiteral(".bmp"), bytes);
    return part;
}

bool isUserPart(const PartName &part)
{
    if (userPartFolder().isEmpty() || !isPlainPartName(part.text()))
        return false;
    const QString path = userPartPath(part);
    return QDir::cleanPath(resolvePartPath(partFilePath(part))) == path && QFileInfo::exists(path);
}

void moveUserPartToTrash(const PartName &part)
{
    if (!isUserPart(part))
        throw QuiroError(
            QStringLiteral("La partie « %1 » n'est pas l'une des vôtres.").arg(part.text()));
    const QString path = userPartPath(part);
    if (!QFile::moveToTrash(path))
        throw QuiroError(
            QStringLiteral("Impossible de mettre le fichier \"%1\" à la corbeille.").arg(path));
}

} // namespace quiro
