// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/PartDrawings.h"

#include "stage/PartCache.h"
#include "stage/PartFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <mutex>

namespace quiro {

namespace {

const QString kDrawingFolder = QStringLiteral("Dessins");

// At most `limit` bytes of an open file. QIODevice::read(n) sets aside all n
// bytes before it reads, so the limit is brought down to what the file holds:
// every layer of every frame reads its file.
QByteArray readUpTo(QFile &file, qint64 limit)
{
    return file.read(std::clamp(file.size(), qint64(0), limit));
}

// Set once at start, before any picture is made; read-only afterwards.
QString &installedFolder()
{
    static QString folder;
    return folder;
}

// The fingerprint list of a folder, read once; a missing or unreadable list
// gives none, and every part is then drawn from its bitmap.
QHash<QString, QByteArray> fingerprintsOf(const QString &folder)
{
    static std::mutex lock;
    static QHash<QString, QHash<QString, QByteArray>> read;
    const std::lock_guard guard(lock);
    const auto found = read.constFind(folder);
    if (found != read.constEnd())
        return *found;
    QHash<QString, QByteArray> list;
    QFile file(folder + QStringLiteral("/empreintes.txt"));
    if (file.open(QIODevice::ReadOnly)) {
        // A few kilobytes; anything longer is not ours.
        for (const QByteArray &line : readUpTo(file, 1024 * 1024).split('\n')) {
            const QList<QByteArray> fields = line.trimmed().split(' ');
            if (fields.size() == 2)
                list.insert(QString::fromUtf8(fields[0]), fields[1]);
        }
    }
    read.insert(folder, list);
    return list;
}

} // namespace

void setInstalledDrawingFolder(const QString &folder)
{
    installedFolder() = folder;
}

QString drawingFolder()
{
    if (QFileInfo(kDrawingFolder).isDir() || installedFolder().isEmpty())
        return QFileInfo(kDrawingFolder).absoluteFilePath();
    return installedFolder();
}

QByteArray stockDrawing(const PartName &part, const QByteArray &fileBytes)
{
    if (part.isNull())
        return {};
    const QString folder = drawingFolder();
    const QByteArray stock = fingerprintsOf(folder).value(part.text());
    if (stock.isEmpty() || stock != partFingerprint(fileBytes))
        return {};
    QFile drawing(folder + QLatin1Char('/') + part.text() + QStringLiteral(".svg"));
    if (!drawing.open(QIODevice::ReadOnly))
        return {};
    return readUpTo(drawing, 4 * 1024 * 1024);
}

namespace {

QByteArray resourceDrawing(const char *name)
{
    QFile file(QStringLiteral(":/drawings/%1.svg").arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bytes of a layer's part file as the stage read them, for the check
// that it is the stock one; empty when it cannot be read now.
QByteArray partFileBytes(const PartName &part)
{
    QFile file(resolvePartPath(partFilePath(part)));
    return file.open(QIODevice::ReadOnly) ? readUpTo(file, 64 * 1024 * 1024) : QByteArray();
}

} // namespace

QByteArray drawingOfLayer(const Layer &layer)
{
    const PartName &part = layer.partName();
    if (!part.isNull())
        return stockDrawing(part, partFileBytes(part));
    switch (layer.id()) {
    case LayerId::Tete:
        return resourceDrawing("tete");
    case LayerId::P2:
        return resourceDrawing("p2");
    case LayerId::Main:
        return resourceDrawing("main");
    default:
        return {};
    }
}

QByteArray boardDrawing()
{
    return resourceDrawing("p1");
}

QRectF layerPictureArea(const Layer &layer)
{
    const bool autoSize = layer.settings() & AutoSize;
    return QRectF(QPointF(0, 0),
                  autoSize ? QSizeF(layer.picture().size()) : QSizeF(layer.drawnSize()));
}

bool layerIsDrawn(const Layer &layer)
{
    const Box box = layer.box();
    return layer.visible() && box.width > 0 && box.height > 0 && !layer.picture().isNull() &&
           !layer.drawnSize().isEmpty();
}

QImage rasterOfDrawing(const QByteArray &svg, const QRectF &device)
{
    QSvgRenderer renderer(svg);
    const QRect pixels = device.toAlignedRect();
    if (!renderer.isValid() || pixels.isEmpty())
        return {};
    QImage drawn(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    if (drawn.isNull())
        return {};
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(-pixels.topLeft());
    renderer.render(&painter, device);
    return drawn;
}

ColourRule drawingColourRule(const QImage &drawn, const QColor &colour)
{
    if (!colour.isValid() || drawn.isNull())
        return ColourRule(QImage(), 0, QColor());
    // The rule works on opaque pictures with a key colour: the transparent
    // pixels take a key that no drawn pixel has.
    const QImage straight = drawn.convertToFormat(QImage::Format_ARGB32);
    auto used = [&](QRgb rgb) {
        for (int y = 0; y < straight.height(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(straight.constScanLine(y));
            for (int x = 0; x < straight.width(); ++x)
                if (qAlpha(row[x]) > 0 && (row[x] & 0xffffffu) == (rgb & 0xffffffu))
                    return true;
        }
        return false;
    };
    QRgb key = qRgb(255, 0, 255);
    while (used(key) && qBlue(key) > 0)
        key = qRgb(255, 0, qBlue(key) - 1);
    QImage opaque(straight.size(), QImage::Format_RGB32);
    if (opaque.isNull())
        return ColourRule(QImage(), 0, QColor());
    for (int y = 0; y < straight.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(straight.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(opaque.scanLine(y));
        for (int x = 0; x < straight.width(); ++x)
            out[x] = qAlpha(in[x]) == 0 ? key : (in[x] | 0xff000000u);
    }
    return ColourRule(opaque, key, colour);
}

} // namespace quiro
