// SPDX-License-Identifier: GPL-3.0-or-later
#include "stage/BuiltinImage.h"

#include <QImageReader>

namespace quiro {

// Takes the format from the lower-cased text after the last dot, so ".PNG" and ".png" select the
// same handler.
QImage builtinImage(QLatin1StringView name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QLatin1StringView suffix = dot < 0 ? QLatin1StringView() : name.mid(dot + 1);
    const QByteArray format = QByteArray(suffix.data(), suffix.size()).toLower();
    QImageReader reader(QStringLiteral(":/builtin/") + name, format);
    // While detection is on, the format given is only a hint to Qt.
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace quiro
