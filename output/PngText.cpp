// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/PngText.h"

#include "base/QuiroError.h"

#include <QByteArrayView>
#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <zlib.h>

namespace quiro {

namespace {

constexpr char kPngSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
constexpr qsizetype kMaxKeyword = 79;
// The largest length a chunk may declare; anything above is not PNG data.
constexpr std::uint32_t kMaxChunkLength = 0x7fffffffu;

std::uint32_t readU32(const char *at)
{
    const auto *b = reinterpret_cast<const unsigned char *>(at);
    return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) |
           std::uint32_t(b[3]);
}

bool isChunkType(const char *type)
{
    return std::all_of(type, type + 4,
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

bool typeIs(const char *type, const char *name)
{
    return std::memcmp(type, name, 4) == 0;
}

// The chunk's stored checksum covers its type and data.
bool checksumMatches(const char *type, std::uint32_t length)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef *>(type), uInt(4 + length));
    return std::uint32_t(crc) == readU32(type + 4 + length);
}

// A zlib stream inflated, as long as it is whole, sound and inflates to no
// more than kMaxPngChunkData bytes: a small chunk may claim gigabytes.
std::optional<QByteArray> inflateText(const char *data, qsizetype size)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
    stream.avail_in = uInt(size);
    QByteArray out;
    char buffer[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(buffer);
        stream.avail_out = sizeof buffer;
        // Z_BUF_ERROR when the input stops before the stream's end.
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        const qsizetype produced = qsizetype(sizeof buffer - stream.avail_out);
        if (out.size() + produced > kMaxPngChunkData) {
            status = Z_MEM_ERROR;
            break;
        }
        out.append(buffer, produced);
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        return std::nullopt;
    return out;
}

// Invalid or unfinished UTF-8 gives nothing rather than a text with
// replacement characters; a leading byte-order mark is kept as it is.
std::optional<QString> strictUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless |
                                                     QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Skips a NUL-terminated field; false when no NUL is left.
bool skipField(const char *&at, qsizetype &left)
{
    const void *nul = left > 0 ? std::memchr(at, 0, size_t(left)) : nullptr;
    if (!nul)
        return false;
    const qsizetype length = static_cast<const char *>(nul) - at + 1;
    at += length;
    left -= length;
    return true;
}

// The text of a tEXt, zTXt or iTXt chunk's data after its keyword and NUL.
std::optional<QString> decodeText(const char *type, const char *at, qsizetype left)
{
    if (typeIs(type, "tEXt"))
        return QString::fromLatin1(at, left);
    if (typeIs(type, "zTXt")) {
        // One compression method byte, 0 for zlib.
        if (left < 1 || at[0] != 0)
            return std::nullopt;
        const std::optional<QByteArray> latin1 = inflateText(at + 1, left - 1);
        if (!latin1)
            return std::nullopt;
        return QString::fromLatin1(*latin1);
    }
    // iTXt: compression flag, compression method, language tag, translated
    // keyword, text.
    if (left < 2)
        return std::nullopt;
    const char compressed = at[0];
    const char method = at[1];
    at += 2;
    left -= 2;
    if (!skipField(at, left) || !skipField(at, left))
        return std::nullopt;
    if (compressed == 0)
        return strictUtf8(QByteArrayView(at, left));
    if (compressed != 1 || method != 0)
        return std::nullopt;
    const std::optional<QByteArray> utf8 = inflateText(at, left);
    if (!utf8)
        return std::nullopt;
    return strictUtf8(*utf8);
}

} // namespace

bool isValidPngKeyword(const QByteArray &keyword)
{
    if (keyword.isEmpty() || keyword.size() > kMaxKeyword)
        return false;
    if (keyword.front() == ' ' || keyword.back() == ' ')
        return false;
    char previous = 0;
    for (const char c : keyword) {
        const auto u = static_cast<unsigned char>(c);
        if (!((u >= 32 && u <= 126) || u >= 161))
            return false;
        if (c == ' ' && previous == ' ')
            return false;
        previous = c;
    }
    return true;
}

QByteArray pngTextChunkData(const PngText &text)
{
    if (!isValidPngKeyword(text.keyword))
        throw QuiroError(QStringLiteral("Mot-clé de texte PNG impossible : « %1 ». Il faut de 1 à "
                                        "79 caractères Latin-1 imprimables, sans espace au début "
                                        "ni à la fin, ni deux espaces à la suite.")
                             .arg(QString::fromLatin1(text.keyword)));
    const QByteArray utf8 = text.text.toUtf8();
    // Keyword, its NUL, two flag bytes and two empty NUL-terminated fields.
    const qsizetype header = text.keyword.size() + 5;
    if (utf8.size() > kMaxPngChunkData - header)
        throw QuiroError(QStringLiteral("Le texte « %1 » est trop long pour une image PNG : %2 "
                                        "octets, %3 au plus.")
                             .arg(QString::fromLatin1(text.keyword))
                             .arg(utf8.size())
                             .arg(kMaxPngChunkData - header));
    QByteArray data;
    data.reserve(header + utf8.size());
    data += text.keyword;
    data.append('\0'); // end of the keyword
    data.append('\0'); // not compressed
    data.append('\0'); // compression method (unused)
    data.append('\0'); // no language tag
    data.append('\0'); // no translated keyword
    data += utf8;
    return data;
}

std::optional<QString> readPngText(const QByteArray &png, const QByteArray &keyword)
{
    if (png.size() < qsizetype(sizeof kPngSignature) ||
        std::memcmp(png.constData(), kPngSignature, sizeof kPngSignature) != 0)
        throw QuiroError(QStringLiteral("Ce fichier n'est pas une image PNG."));
    const char *data = png.constData();
    const qsizetype size = png.size();
    qsizetype at = sizeof kPngSignature;
    // Each chunk: length, type, data, checksum.
    while (size - at >= 12) {
        const std::uint32_t length = readU32(data + at);
        const char *type = data + at + 4;
        if (length > kMaxChunkLength || !isChunkType(type) || qsizetype(length) > size - at - 12)
            break;
        if (typeIs(type, "IEND"))
            break;
        const bool isText = typeIs(type, "tEXt") || typeIs(type, "zTXt") || typeIs(type, "iTXt");
        if (isText && qsizetype(length) <= kMaxPngChunkData) {
            const char *chunk = type + 4;
            const qsizetype keywordLimit = std::min<qsizetype>(length, kMaxKeyword + 1);
            const void *nul = std::memchr(chunk, 0, size_t(keywordLimit));
            if (nul && nul != chunk &&
                QByteArrayView(chunk, static_cast<const char *>(nul) - chunk) == keyword &&
                checksumMatches(type, length)) {
                const qsizetype afterKeyword = static_cast<const char *>(nul) - chunk + 1;
                if (std::optional<QString> text =
                        decodeText(type, chunk + afterKeyword, qsizetype(length) - afterKeyword))
                    return text;
            }
        }
        at += 12 + qsizetype(length);
    }
    return std::nullopt;
}

} // namespace quiro
