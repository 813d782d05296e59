// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/JpegEncoder.h"

#include "output/EncoderSupport.h"

#include <QByteArray>
#include <QString>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <jpeglib.h>

namespace quiro {

using namespace encoding;

namespace {

struct FreeDeleter
{
    void operator()(unsigned char *p) const { std::free(p); }
};

struct JpegErrors
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void jpegError(j_common_ptr cinfo)
{
    auto *errors = reinterpret_cast<JpegErrors *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

// libjpeg's default prints warnings on stderr; a GUI program has nowhere to
// show them and none of them spoils the written file.
void jpegSilence(j_common_ptr) {}

struct JpegJob
{
    int quality = 90;
    int width = 0;
    int height = 0;
    unsigned char *const *rows = nullptr; // RGB, 3 bytes a pixel
    unsigned char *buffer = nullptr;      // grown by libjpeg if too small
    unsigned long size = 0;
    JpegErrors errors;
};

// No C++ object with a destructor lives in this frame: libjpeg reports errors
// by longjmp back to the setjmp below, which would skip the destructor. What
// needs freeing belongs to the caller, which outlives the jump.
bool runJpegJob(JpegJob &job)
{
    jpeg_compress_struct cinfo;
    cinfo.err = jpeg_std_error(&job.errors.manager);
    job.errors.manager.error_exit = jpegError;
    job.errors.manager.output_message = jpegSilence;
    if (setjmp(job.errors.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &job.buffer, &job.size);
    cinfo.image_width = JDIMENSION(job.width);
    cinfo.image_height = JDIMENSION(job.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, job.quality, TRUE);
    // Full colour resolution (4:4:4): the default halves the chroma, which
    // smears the thin coloured outlines of cartoon art.
    for (int i = 0; i < cinfo.num_components; ++i) {
        cinfo.comp_info[i].h_samp_factor = 1;
        cinfo.comp_info[i].v_samp_factor = 1;
    }
    cinfo.optimize_coding = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = job.rows[cinfo.next_scanline];
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

QByteArray encodeJpeg(const QImage &image, int quality)
{
    const QImage rgb = opaqueRgb(image, "JPEG");
    const int w = rgb.width();
    const int h = rgb.height();
    std::vector<unsigned char> pixels(std::size_t(w) * std::size_t(h) * 3);
    std::vector<unsigned char *> rows(h);
    const Pixels source(rgb);
    for (int y = 0; y < h; ++y) {
        unsigned char *p = pixels.data() + std::size_t(y) * w * 3;
        rows[y] = p;
        for (int x = 0; x < w; ++x) {
            const QRgb c = source.opaque(x, y);
            *p++ = qRed(c);
            *p++ = qGreen(c);
            *p++ = qBlue(c);
        }
    }

    // Give libjpeg a buffer larger than any quality-90 file of this picture,
    // so that it never has to grow it: the buffer it would grow into is lost if
    // an error follows, since libjpeg keeps no public pointer to it.
    const unsigned long capacity = (unsigned long)(pixels.size()) + 65536;
    std::unique_ptr<unsigned char, FreeDeleter> initial(
        static_cast<unsigned char *>(std::malloc(capacity)));
    if (!initial)
        encodeFailure("JPEG", QStringLiteral("mémoire insuffisante."));
    JpegJob job;
    job.quality = quality;
    job.width = w;
    job.height = h;
    job.rows = rows.data();
    job.buffer = initial.get();
    job.size = capacity;
    if (!runJpegJob(job))
        encodeFailure("JPEG", QStringLiteral("erreur de la bibliothèque JPEG (%1).")
                                  .arg(QString::fromLocal8Bit(job.errors.message)));
    // After a successful run job.buffer is the buffer holding the file.
    std::unique_ptr<unsigned char, FreeDeleter> grown(job.buffer != initial.get() ? job.buffer
                                                                                  : nullptr);
    return QByteArray(reinterpret_cast<const char *>(job.buffer), qsizetype(job.size));
}

} // namespace quiro
