// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/AvifEncoder.h"

#include "base/QuiroError.h"

#include <avif/avif.h>

#include <algorithm>
#include <memory>

namespace quiro {

namespace {

const QString kFailed = QStringLiteral("L'image AVIF n'a pas pu être faite.");

// Quality 100 is the finest quantizer (0), quality 1 the coarsest (63).
int quantizerOf(int quality)
{
    // Quality 75 gives 25 * 63 / 99 = 15, rounded down. Qualities outside 1 to 100 are first
    // pulled to the nearest end.
    return std::clamp((100 - std::clamp(quality, 1, 100)) * AVIF_QUANTIZER_WORST_QUALITY / 99, 0,
                      AVIF_QUANTIZER_WORST_QUALITY);
}

} // namespace

// Converts the picture to RGBA, then to YUV, and encodes that with one fixed quantizer for colour
// and alpha alike. Each failing step throws the same error.
QByteArray encodeAvif(const QImage &image, int quality)
{
    if (image.isNull())
        throw QuiroError(kFailed);
    // This format fixes the byte order as R, G, B, A, so the scan below finds alpha at 4 * x + 3.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    bool alpha = false;
    for (int y = 0; y < rgba.height() && !alpha; ++y)
        for (int x = 0; x < rgba.width() && !alpha; ++x)
            alpha = rgba.constScanLine(y)[4 * x + 3] != 255;

    // The deleter frees the picture on the throwing paths too. 4:4:4 keeps colour at full
    // resolution.
    const std::unique_ptr<avifImage, void (*)(avifImage *)> picture(
        avifImageCreate(uint32_t(rgba.width()), uint32_t(rgba.height()), 8,
                        AVIF_PIXEL_FORMAT_YUV444),
        avifImageDestroy);
    if (!picture)
        throw QuiroError(kFailed);
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, picture.get());
    rgb.format = AVIF_RGB_FORMAT_RGBA;
    rgb.depth = 8;
    // The conversion only reads these pixels, hence the cast. They still belong to rgba, which
    // must outlive it.
    rgb.pixels = const_cast<uint8_t *>(rgba.constBits());
    rgb.rowBytes = uint32_t(rgba.bytesPerLine());
    rgb.ignoreAlpha = alpha ? AVIF_FALSE : AVIF_TRUE;
    if (avifImageRGBToYUV(picture.get(), &rgb) != AVIF_RESULT_OK)
        throw QuiroError(kFailed);

    const std::unique_ptr<avifEncoder, void (*)(avifEncoder *)> encoder(avifEncoderCreate(),
                                                                        avifEncoderDestroy);
    if (!encoder)
        throw QuiroError(kFailed);
    const int quantizer = quantizerOf(quality);
    // Equal minimum and maximum leave the encoder no range to choose from.
    encoder->minQuantizer = quantizer;
    encoder->maxQuantizer = quantizer;
    encoder->minQuantizerAlpha = quantizer;
    encoder->maxQuantizerAlpha = quantizer;
    encoder->speed = 8;
    avifRWData output = AVIF_DATA_EMPTY;
    if (avifEncoderWrite(encoder.get(), picture.get(), &output) != AVIF_RESULT_OK) {
        // Nothing owns this buffer, so both paths must free it by hand.
        avifRWDataFree(&output);
        throw QuiroError(kFailed);
    }
    // Copies the bytes, so the buffer can be freed next.
    QByteArray file(reinterpret_cast<const char *>(output.data), qsizetype(output.size));
    avifRWDataFree(&output);
    return file;
}

} // namespace quiro
