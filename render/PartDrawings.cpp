// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/PartDrawings.h"

#include "stage/PartCache.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <mutex>

namespace quiro {

namespace {

const QString kDrawingFolder = QStringLiteral("Dessins");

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
        for (const QByteArray &line : file.read(1024 * 1024).split('\n')) {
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
    return drawing.read(4 * 1024 * 1024);
}

} // namespace quiro
