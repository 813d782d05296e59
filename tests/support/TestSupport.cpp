// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/TestSupport.h"

#include "stage/StageTables.h"

#include <QFile>
#include <QtEndian>

namespace quiro::test {

namespace {

// Builds bitmap fixtures byte by byte and keeps them in a temporary folder that is the current
// directory while its object lives. The bitmap writers share one header builder, append their
// pixel rows to its result and hand the bytes to a writer that ends the process on failure. Above
// them, the folder class draws parts on a key colour, remembers the colour given to each name, and
// fills the folder with a full set whose colours depend on the order of the calls.
void put16(QByteArray &b, int v)
{
    const quint16 le = qToLittleEndian<quint16>(quint16(v));
    b.append(reinterpret_cast<const char *>(&le), 2);
}

void put32(QByteArray &b, qint64 v)
{
    const quint32 le = qToLittleEndian<quint32>(quint32(v));
    b.append(reinterpret_cast<const char *>(&le), 4);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write test fixture %s", qPrintable(path));
}

QByteArray header(int width, int height, int bpp, int paletteEntries, int dataSize)
{
    QByteArray b;
    // Pixel data starts after both headers and the palette, four bytes an entry: 54 without a
    // palette, 62 with two colours.
    const int offset = 14 + 40 + paletteEntries * 4;
    b.append("BM");
    put32(b, offset + dataSize);
    put32(b, 0);
    put32(b, offset);
    put32(b, 40);
    put32(b, width);
    // A positive height means the bottom row is stored first, so both writers loop from the last
    // row up.
    put32(b, height);
    put16(b, 1);
    put16(b, bpp);
    put32(b, 0);
    put32(b, dataSize);
    put32(b, 2835);
    put32(b, 2835);
    put32(b, paletteEntries);
    put32(b, 0);
    return b;
}

} // namespace

void writeBmp24(const QString &path, const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, stored as 16.
    const int stride = (image.width() * 3 + 3) & ~3;
    QByteArray bytes = header(image.width(), image.height(), 24, 0, stride * image.height());
    bytes.reserve(bytes.size() + stride * image.height());
    // One buffer serves all rows; the loop never touches the padding, so it stays zero.
    QByteArray row(stride, '\0');
    for (int y = image.height() - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        char *out = row.data();
        for (int x = 0; x < image.width(); ++x) {
            out[3 * x] = char(qBlue(line[x]));
            out[3 * x + 1] = char(qGreen(line[x]));
            out[3 * x + 2] = char(qRed(line[x]));
        }
        bytes += row;
    }
    writeFile(path, bytes);
}

// `pixels` runs row by row from the top and must hold at least width * height entries.
void writeBmp1(const QString &path, int width, int height, QRgb colour0, QRgb colour1,
               const std::vector<bool> &pixels)
{
    const int stride = ((width + 31) / 32) * 4;
    QByteArray bytes = header(width, height, 1, 2, stride * height);
    for (QRgb c : {colour0, colour1}) {
        bytes.append(char(qBlue(c)));
        bytes.append(char(qGreen(c)));
        bytes.append(char(qRed(c)));
        bytes.append('\0');
    }
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
        for (int x = 0; x < width; ++x)
            if (pixels[size_t(y * width + x)])
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        bytes += row;
    }
    writeFile(path, bytes);
}

QImage makePartImage(int w, int h, QRgb key, QRect drawn, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(key);
    // Clipping keeps the fill inside the image; a rectangle wholly outside it draws nothing.
    const QRect r = drawn.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        std::fill(line + r.left(), line + r.right() + 1, colour | 0xff000000u);
    }
    return image;
}

WorkingFolder::WorkingFolder() : m_previous(QDir::currentPath())
{
    QDir(m_dir.path()).mkdir(QStringLiteral("Faces"));
    QDir::setCurrent(m_dir.path());
}

// Leaves the folder before `m_dir`, destroyed after this body, deletes it.
WorkingFolder::~WorkingFolder()
{
    QDir::setCurrent(m_previous);
}

QString WorkingFolder::facesPath(const QString &name) const
{
    return m_dir.path() + QStringLiteral("/Faces/") + name + QStringLiteral(".bmp");
}

// The one-pixel border stays in the key colour, so a 6 x 5 part has 4 x 3 pixels drawn.
void WorkingFolder::writePart(const QString &name, int w, int h, QRgb colour)
{
    const QRgb key = qRgb(255, 0, 255);
    m_colours.insert(name, colour);
    writeBmp24(facesPath(name), makePartImage(w, h, key, QRect(1, 1, w - 2, h - 2), colour));
}

// Records no colour, so colourOf() does not describe a picture written here.
void WorkingFolder::writePicture(const QString &name, const QImage &picture)
{
    writeBmp24(facesPath(name), picture);
}

void WorkingFolder::writeAllParts()
{
    int serial = 1;
    auto colourFor = [&serial] {
        // The first call uses serial 2 and gives (94, 202, 126); serial 202 gives (94, 202, 27).
        // Channels stay within 20 to 219, so no part takes the key colour.
        ++serial;
        // Red and green repeat every 200 parts; blue then differs.
        return qRgb((serial * 37) % 200 + 20, (serial * 91) % 200 + 20,
                    (serial * 53 + serial / 200 * 101) % 200 + 20);
    };
    // The parts of the catalogue strip first, in the colours they always had
    // (tests pin checksums of pictures made of them), then the ones drawn
    // after them.
    const int stripCounts[] = {9, 20, 20, 20, 9, 27, 19, 17, 8};
    // Checks only the number of entries; their order must also follow kNumberedFamilies.
    static_assert(std::size(stripCounts) == kNumberedFamilies.size());
    for (const bool strip : {true, false}) {
        for (size_t f = 0; f < kNumberedFamilies.size(); ++f) {
            const PartFamily &family = kNumberedFamilies[f];
            const Box box = resetBox(family.layer);
            const int first = strip ? 1 : stripCounts[f] + 1;
            const int last = strip ? stripCounts[f] : family.count;
            for (int n = first; n <= last; ++n)
                writePart(QString::fromLatin1(family.prefix) + QString::number(n), box.width,
                          box.height, colourFor());
        }
        // Written in the first pass only, so the shoes take their serials before the second pass
        // continues the numbering.
        if (strip) {
            const Box shoes = resetBox(LayerId::Sou);
            writePart(QStringLiteral("Souliers"), shoes.width, shoes.height, colourFor());
            writePart(QStringLiteral("Souliers2"), shoes.width, shoes.height, colourFor());
        }
    }
    // A picture of nothing but key colour, written without using up a serial.
    QImage blank(8, 8, QImage::Format_RGB32);
    blank.fill(qRgb(255, 0, 255));
    writeBmp24(facesPath(QStringLiteral("Rien")), blank);
}

void WorkingFolder::remove(const QString &name)
{
    QFile::remove(facesPath(name));
}

} // namespace quiro::test
