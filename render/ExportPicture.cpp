// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/ExportPicture.h"

#include "output/PngText.h"

#include <QJsonDocument>

namespace quiro {

QByteArray exportPicture(const Snapshot &snapshot, QSize size, ExportFormat format,
                         bool transparent)
{
    const int width = std::max(1, size.width());
    const int height = std::max(1, size.height());
    const bool withAlpha =
        transparent && keepsTransparency(format) && !snapshot.transparent.isNull();
    const QImage &source = withAlpha ? snapshot.transparent : snapshot.opaque;
    QImage picture;
    if (source.isNull()) {
        picture = QImage(width, height, QImage::Format_RGB32);
        picture.fill(Qt::white);
    } else {
        picture = stretchNearest(source, width, height);
    }
    if (format != ExportFormat::Png)
        return encodeImage(picture, format);
    // The design in one line: a few hundred bytes in the file.
    const QByteArray json =
        QJsonDocument::fromJson(designToJson(snapshot.design)).toJson(QJsonDocument::Compact);
    return encodePng(picture, {{QByteArray(kDesignKeyword), QString::fromUtf8(json)}});
}

} // namespace quiro
