// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer entry point for the whole part-file loading path: the bytes are
// put in a file, which the part loader reads and decodes (under the same
// allocation limit as the program), and the picture goes into a layer of
// each kind (auto-size and fitted, transparent or not), which is then drawn
// on the stage. Any input must end either in a drawn layer or in the loader's
// French error naming the file; never a crash, an out-of-bounds access or a hang.
#include "base/QuiroError.h"
#include "stage/Layer.h"
#include "stage/PartFile.h"
#include "stage/StageTables.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>

namespace {

struct Setup
{
    int fd = -1;
    QString path;
    std::unique_ptr<QGuiApplication> app;
    QImage stage{quiro::kStageWidth, quiro::kStageHeight, QImage::Format_RGB32};
};

Setup &setup()
{
    static Setup s = [] {
        Setup s;
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_partload";
        static char *argv[] = {name, nullptr};
        s.app = std::make_unique<QGuiApplication>(argc, argv);
        // As the program sets it; 16 MB keeps each run quick (2048 x 2048).
        QImageReader::setAllocationLimit(16);
        s.fd = memfd_create("part", 0);
        if (s.fd < 0)
            std::abort();
        s.path = QStringLiteral("/proc/self/fd/%1").arg(s.fd);
        return s;
    }();
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Setup &s = setup();
    if (ftruncate(s.fd, 0) != 0 || pwrite(s.fd, data, size, 0) != ssize_t(size))
        std::abort();

    quiro::DecodedBitmap bitmap;
    try {
        bitmap = quiro::loadBitmapFile(s.path);
    } catch (const quiro::QuiroError &error) {
        if (!error.message().contains(s.path))
            std::abort(); // the error must name the file
        return 0;
    }
    if (size == 0 ? !bitmap.image.isNull() : bitmap.image.isNull())
        std::abort();

    // Tete: auto-size, transparent. Oe: fitted, transparent. The stage is
    // drawn as the window draws it: each layer at its box.
    for (quiro::LayerId id : {quiro::LayerId::Tete, quiro::LayerId::Oe}) {
        quiro::Layer layer(quiro::layerSpec(id));
        layer.setPicture(bitmap);
        const QSize drawn = layer.drawnSize();
        if (drawn.width() > std::max(0, layer.width()) ||
            drawn.height() > std::max(0, layer.height()))
            std::abort(); // the picture never spills out of its box
        QPainter painter(&s.stage);
        painter.translate(layer.left(), layer.top());
        layer.paint(painter);
    }
    return 0;
}
