// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/WebpEncoder.h"

#include "base/QuiroError.h"
#include "output/DesignFile.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <memory>

namespace quiro {

namespace {

// Encodes one picture or a sequence of frames to WebP bytes through libwebp, and can store a
// design text in the file's XMP chunk and read it back. Both encoders convert pixels to RGBA8888
// first, compress them losslessly when no quality is given, and return the compressed bytes
// directly if the design is empty. Otherwise the design is escaped, wrapped in an XMP packet and
// added by libwebpmux, without the pixels being compressed again. The reader walks the chunks
// itself and undoes that escaping, so the tags and the escaping on the two sides must change
// together.
const QString kFailed = QStringLiteral("L'image WebP n'a pas pu être faite.");

// Expects RGBA8888, whose fourth byte in each pixel is alpha whatever the machine's byte order.
// One value below 255 settles the answer.
bool hasTransparency(const QImage &rgba)
{
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar *row = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x)
            if (row[4 * x + 3] != 255)
                return true;
    }
    return false;
}

// Written by xmpOf and searched for by webpDesignChunk: if either tag changes, designs in files
// already saved are no longer found.
const QByteArray kDesignOpen = "<quiro:design>";
const QByteArray kDesignClose = "</quiro:design>";

// The XMP packet holding the design as element text.
QByteArray xmpOf(const QByteArray &design)
{
    QByteArray text = design;
    // The ampersand goes first, or it would escape the ones that the other two replacements add.
    // With every '<' escaped, the design cannot contain the closing tag, so the reader's first
    // match is the real end.
    text.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
    return "<?xpacket begin=\"\xef\xbb\xbf\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
           "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
           "rdf:about=\"\" xmlns:quiro=\"" +
           QByteArray(kDesignNamespace) + "\">" + kDesignOpen + text + kDesignClose +
           "</rdf:Description></rdf:RDF></x:xmpmeta>\n<?xpacket end=\"r\"?>";
}

// The bytes are read as unsigned so that values from 128 up do not sign-extend: 10 02 00 00 in
// hexadecimal gives 0x210, or 528.
quint32 littleEndian32(const char *bytes)
{
    const auto *b = reinterpret_cast<const uchar *>(bytes);
    return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}

} // namespace

QByteArray encodeWebp(const QImage &image, std::optional<int> quality, const QByteArray &design)
{
    if (image.isNull() || image.width() > WEBP_MAX_DIMENSION || image.height() > WEBP_MAX_DIMENSION)
        throw QuiroError(kFailed);
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    if (rgba.isNull())
        throw QuiroError(kFailed);
    const bool alpha = hasTransparency(rgba);
    uint8_t *encoded = nullptr;
    size_t size = 0;
    if (alpha) {
        // The test is whether a quality is present, not its value, so a quality of 0 is still
        // lossy. Even the lossless call may change the colour hidden under fully transparent
        // pixels, as libwebp does by default.
        size = quality ? WebPEncodeRGBA(rgba.constBits(), rgba.width(), rgba.height(),
                                        int(rgba.bytesPerLine()), float(*quality), &encoded)
                       : WebPEncodeLosslessRGBA(rgba.constBits(), rgba.width(), rgba.height(),
                                                int(rgba.bytesPerLine()), &encoded);
    } else {
        // Qt pads RGB888 rows to a multiple of 4 bytes, so the stride must be passed along: a row
        // 5 pixels wide holds 15 bytes but takes 16.
        const QImage rgb = rgba.convertToFormat(QImage::Format_RGB888);
        size = quality ? WebPEncodeRGB(rgb.constBits(), rgb.width(), rgb.height(),
                                       int(rgb.bytesPerLine()), float(*quality), &encoded)
                       : WebPEncodeLosslessRGB(rgb.constBits(), rgb.width(), rgb.height(),
                                               int(rgb.bytesPerLine()), &encoded);
    }
    // libwebp allocated this buffer, so WebPFree must release it, on the throwing paths too.
    const std::unique_ptr<uint8_t, void (*)(void *)> owned(encoded, WebPFree);
    if (size == 0 || !encoded)
        throw QuiroError(kFailed);
    if (design.isEmpty())
        return QByteArray(reinterpret_cast<const char *>(encoded), qsizetype(size));

    // The picture and the design chunk, put together by libwebpmux.
    const std::unique_ptr<WebPMux, void (*)(WebPMux *)> mux(WebPMuxNew(), WebPMuxDelete);
    if (!mux)
        throw QuiroError(kFailed);
    const WebPData picture{encoded, size};
    const QByteArray xmp = xmpOf(design);
    const WebPData chunk{reinterpret_cast<const uint8_t *>(xmp.constData()), size_t(xmp.size())};
    WebPData assembled{nullptr, 0};
    // The argument 1 makes the mux copy the data it is given. Assembling then allocates a separate
    // buffer, which is copied into the QByteArray before being cleared.
    if (WebPMuxSetImage(mux.get(), &picture, 1) != WEBP_MUX_OK ||
        WebPMuxSetChunk(mux.get(), "XMP ", &chunk, 1) != WEBP_MUX_OK ||
        WebPMuxAssemble(mux.get(), &assembled) != WEBP_MUX_OK)
        throw QuiroError(kFailed);
    QByteArray file(reinterpret_cast<const char *>(assembled.bytes), qsizetype(assembled.size));
    WebPDataClear(&assembled);
    return file;
}

QByteArray encodeAnimatedWebp(const Animation &frames, std::optional<int> quality,
                              const QByteArray &design)
{
    if (frames.empty() || frames.front().image.isNull())
        throw QuiroError(kFailed);
    const QSize size = frames.front().image.size();
    if (size.width() > WEBP_MAX_DIMENSION || size.height() > WEBP_MAX_DIMENSION)
        throw QuiroError(kFailed);
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options))
        throw QuiroError(kFailed);
    options.anim_params.loop_count = 0; // forever
    options.anim_params.bgcolor = 0x00000000;
    const std::unique_ptr<WebPAnimEncoder, void (*)(WebPAnimEncoder *)> encoder(
        WebPAnimEncoderNew(size.width(), size.height(), &options), WebPAnimEncoderDelete);
    WebPConfig config;
    if (!encoder || !WebPConfigInit(&config))
        throw QuiroError(kFailed);
    config.lossless = quality ? 0 : 1;
    // In lossless mode this number sets the compression effort, not the fidelity, so 75 loses
    // nothing.
    config.quality = quality ? float(*quality) : 75.0f;
    if (!WebPValidateConfig(&config))
        throw QuiroError(kFailed);
    // Each frame is added with its start time, the sum of the delays before it. Delays of 100, 0
    // and 50 ms give starts at 0, 100 and 101, since a delay counts for at least 1 ms to keep the
    // times increasing.
    int timestamp = 0;
    for (const AnimationFrame &frame : frames) {
        // The canvas size is fixed by the first frame; a later null image has a different size and
        // is refused here too.
        if (frame.image.size() != size)
            throw QuiroError(kFailed);
        const QImage rgba = frame.image.convertToFormat(QImage::Format_RGBA8888);
        WebPPicture picture;
        if (rgba.isNull() || !WebPPictureInit(&picture))
            throw QuiroError(kFailed);
        // Must be set before the import, which then fills the ARGB buffer that lossless coding
        // needs instead of converting to YUV.
        picture.use_argb = 1;
        picture.width = size.width();
        picture.height = size.height();
        const bool imported =
            WebPPictureImportRGBA(&picture, rgba.constBits(), int(rgba.bytesPerLine())) != 0;
        const bool added =
            imported && WebPAnimEncoderAdd(encoder.get(), &picture, timestamp, &config) != 0;
        // Freed before the result is tested, so a failed import or add does not leak the picture.
        WebPPictureFree(&picture);
        if (!added)
            throw QuiroError(kFailed);
        timestamp += std::max(1, frame.delayMs);
    }
    WebPData assembled{nullptr, 0};
    // The null frame carries only the end time, which gives the last picture its duration: 151 in
    // the example above.
    if (!WebPAnimEncoderAdd(encoder.get(), nullptr, timestamp, nullptr) ||
        !WebPAnimEncoderAssemble(encoder.get(), &assembled))
        throw QuiroError(kFailed);
    const std::unique_ptr<WebPData, void (*)(WebPData *)> owned(&assembled, WebPDataClear);
    if (design.isEmpty())
        return QByteArray(reinterpret_cast<const char *>(assembled.bytes),
                          qsizetype(assembled.size));
    const std::unique_ptr<WebPMux, void (*)(WebPMux *)> mux(WebPMuxCreate(&assembled, 1),
                                                            WebPMuxDelete);
    const QByteArray xmp = xmpOf(design);
    const WebPData chunk{reinterpret_cast<const uint8_t *>(xmp.constData()), size_t(xmp.size())};
    WebPData withDesign{nullptr, 0};
    if (!mux || WebPMuxSetChunk(mux.get(), "XMP ", &chunk, 1) != WEBP_MUX_OK ||
        WebPMuxAssemble(mux.get(), &withDesign) != WEBP_MUX_OK)
        throw QuiroError(kFailed);
    QByteArray file(reinterpret_cast<const char *>(withDesign.bytes), qsizetype(withDesign.size));
    WebPDataClear(&withDesign);
    return file;
}

std::optional<QByteArray> webpDesignChunk(const QByteArray &file)
{
    // RIFF, the size, WEBP, then chunks: a fourcc, a little-endian size and
    // the data, padded to an even length. Every size is checked against what
    // is left, so a hostile file can only end the walk.
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WEBP")
        return std::nullopt;
    qsizetype at = 12;
    while (at + 8 <= file.size()) {
        const QByteArray fourcc = file.mid(at, 4);
        const quint64 size = littleEndian32(file.constData() + at + 4);
        // The loop condition keeps the remainder from being negative, so the unsigned comparison
        // holds for any 32-bit size.
        if (size > quint64(file.size() - at - 8))
            return std::nullopt;
        if (fourcc == "XMP ") {
            const QByteArray xmp = file.mid(at + 8, qsizetype(size));
            const qsizetype open = xmp.indexOf(kDesignOpen);
            const qsizetype close = xmp.indexOf(kDesignClose);
            // The second test also catches a missing closing tag, whose index is -1. The first XMP
            // chunk decides: without a design in it, the search ends.
            if (open < 0 || close < open)
                return std::nullopt;
            QByteArray text = xmp.mid(open + kDesignOpen.size(), close - open - kDesignOpen.size());
            // The ampersand comes last, the reverse of xmpOf: a design containing "&lt;" is stored
            // as "&amp;lt;" and must come back as "&lt;", not "<".
            return text.replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&");
        }
        // An odd size is followed by one padding byte: a 5-byte chunk moves on by 8 + 5 + 1 = 14.
        at += 8 + qsizetype(size) + qsizetype(size % 2);
    }
    return std::nullopt;
}

} // namespace quiro
