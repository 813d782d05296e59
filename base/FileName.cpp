// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/FileName.h"

namespace quiro {

namespace {

// Turns file name bytes into a QString and back without losing a byte, and prepares such text for
// display. The decoder goes through the bytes with validSequenceAt and stores each byte that
// starts no valid sequence as one lone low surrogate, kRawByteBase plus the byte. The other
// functions find those units again with isRawByte, so both directions depend on the same base and
// range.
constexpr char16_t kRawByteBase = 0xDC00;

bool isRawByte(char16_t unit)
{
    return unit >= kRawByteBase + 0x80 && unit <= kRawByteBase + 0xFF;
}

// Length of the valid UTF-8 sequence at bytes[i] (shortest form, no
// surrogates, at most U+10FFFF), or 0 when none starts there.
int validSequenceAt(const QByteArray &bytes, qsizetype i, char32_t &codePoint)
{
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = at(i);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    int length = 0;
    char32_t min = 0;
    // 0xC0 and 0xC1 could only begin overlong forms of ASCII, and 0xF5 upwards would pass
    // U+10FFFF, so they fall through to 0 like a stray continuation byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    // Tested before the loop, because at() would otherwise read past the end on a name cut off
    // inside a character.
    if (i + length > bytes.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        const unsigned char next = at(i + k);
        if ((next & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // E0 82 80 yields 0x80, below the minimum 0x800, and is refused as overlong. Surrogates must
    // be refused too: ED B3 BF would yield U+DCFF, the mark for the raw byte 0xFF, and would be
    // encoded as that single byte.
    if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

QString decodeFileName(const QByteArray &bytes)
{
    QString name;
    name.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t codePoint = 0;
        const int length = validSequenceAt(bytes, i, codePoint);
        if (length == 0) {
            name += QChar(char16_t(kRawByteBase + static_cast<unsigned char>(bytes[i])));
            // Moves on by one byte only, so what follows a broken lead gets its own chance: E2 82
            // 41 becomes U+DCE2, U+DC82 and "A".
            ++i;
            continue;
        }
        if (codePoint >= 0x10000) {
            name += QChar(QChar::highSurrogate(codePoint));
            name += QChar(QChar::lowSurrogate(codePoint));
        } else {
            name += QChar(char16_t(codePoint));
        }
        i += length;
    }
    return name;
}

QByteArray encodeFileName(const QString &name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    QString run; // characters between raw bytes, encoded together
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i].unicode();
        const bool pairStart = QChar::isHighSurrogate(unit) && i + 1 < name.size() &&
                               QChar::isLowSurrogate(name[i + 1].unicode());
        // A real pair is taken whole before the raw byte test, since its second half can lie in
        // the same range: U+1F480 ends in U+DC80.
        if (pairStart) {
            run += name[i];
            run += name[++i];
        } else if (isRawByte(unit)) {
            // The pending characters go out first to keep the order, and the raw unit stays out of
            // the run because toUtf8 cannot encode a lone surrogate.
            bytes += run.toUtf8();
            run.clear();
            bytes += char(unit - kRawByteBase);
        } else {
            run += name[i];
        }
    }
    return bytes + run.toUtf8();
}

QString withoutRawBytes(const QString &text)
{
    QString clean = text;
    for (QChar &c : clean)
        if (isRawByte(c.unicode()))
            c = QChar::ReplacementCharacter;
    return clean;
}

QString printableText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        const bool pairStart = QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
                               QChar::isLowSurrogate(text[i + 1].unicode());
        if (pairStart) {
            out += text[i];
            out += text[++i];
        } else if (isRawByte(unit)) {
            out += QStringLiteral("\\x%1").arg(unit - kRawByteBase, 2, 16, QLatin1Char('0'));
        } else if (unit < 0x20 || unit == 0x7F) {
            out += QStringLiteral("\\x%1").arg(unit, 2, 16, QLatin1Char('0'));
        } else if ((unit >= 0x80 && unit <= 0x9F) || QChar::isSurrogate(unit)) {
            out += QStringLiteral("\\u%1").arg(unit, 4, 16, QLatin1Char('0'));
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace quiro
