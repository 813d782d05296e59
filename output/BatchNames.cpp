// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/BatchNames.h"

#include <QCryptographicHash>

namespace quiro {

namespace {

constexpr qsizetype kReadableLength = 40;

// "Élodie & Max!" becomes "elodie-max": a run of other characters gives one hyphen, and none at
// either end. A word with nothing to keep becomes "avatar".
QString readablePart(const QString &word)
{
    // Accents come off (é -> e), everything that is not a letter or digit of
    // ASCII becomes one hyphen.
    const QString folded = word.left(kReadableLength * 4).normalized(QString::NormalizationForm_KD);
    QString out;
    for (const QChar c : folded) {
        if (out.size() >= kReadableLength)
            break;
        // Decomposition splits é into e and a mark; without this skip the mark would turn into a
        // hyphen.
        if (c.isMark())
            continue;
        const char16_t u = c.unicode();
        const bool keep =
            (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
        if (keep)
            out += QChar(u).toLower();
        else if (!out.isEmpty() && !out.endsWith(u'-'))
            out += u'-';
    }
    while (out.endsWith(u'-'))
        out.chop(1);
    return out.isEmpty() ? QStringLiteral("avatar") : out;
}

} // namespace

QString pictureNameForWord(const QByteArray &word, ExportFormat format)
{
    // Hashes the raw bytes, because decoding and folding can make different words read alike.
    const QByteArray digest = QCryptographicHash::hash(word, QCryptographicHash::Sha256);
    return readablePart(QString::fromUtf8(word)) + u'-' +
           QString::fromLatin1(digest.toHex().left(12)) + u'.' + extensionOf(format);
}

QByteArray csvField(const QByteArray &text)
{
    if (!text.contains(',') && !text.contains('"') && !text.contains('\n') && !text.contains('\r'))
        return text;
    QByteArray quoted = text;
    // Inner quotes are doubled before the outer pair is added, or that pair would be doubled too:
    // a"b becomes "a""b".
    quoted.replace('"', "\"\"");
    return '"' + quoted + '"';
}

} // namespace quiro
