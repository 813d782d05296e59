// SPDX-License-Identifier: GPL-3.0-or-later
// BMP files as real tools write them load as the picture those tools show. The corpus is made
// at test time: tools/make_compat_bmps.py has ImageMagick and Pillow write it, this test adds
// Qt's own writer, and ImageMagick decodes every file once as the reference. Each file goes
// through the part loader in a working folder, as a part the user dropped into Faces/.
#include "stage/PartFile.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtEndian>
#include <QtTest>

#include <cstring>
#include <memory>

using namespace quiro;
using namespace quiro::test;

namespace {

// How a file's picture must compare with ImageMagick's reading of it.
enum class Expect
{
    SamePicture,     // every pixel equal, and ImageMagick's picture is opaque
    SameColours,     // the file has transparency; we keep pictures opaque: colours equal
    FourBitChannels, // ImageMagick widens 4-bit channels by a shift, we repeat the bits
    SameAsQtReader,  // ImageMagick misreads this file; Qt's reader (and Pillow) agree with us
    Refused,         // a broken file: the loader must refuse it
};

struct Rule
{
    const char *variant; // file name up to "_w<width>"
    int widthsUpTo;      // the rule holds for these widths; 0: for every width
    Expect expect;
    const char *reason;
};

// Variants not listed here must load as exactly ImageMagick's picture.
constexpr Rule kRules[] = {
    {"im_v5_32bit_alpha_mask", 0, Expect::SameColours, "alpha is not read: parts are opaque"},
    {"im_bmp3_32bit_no_mask", 0, Expect::SameColours,
     "ImageMagick takes the fourth byte of a 32-bit pixel as alpha; parts are opaque"},
    {"pil_32bit_rgba", 0, Expect::SameColours,
     "ImageMagick takes the fourth byte of a 32-bit pixel as alpha; parts are opaque"},
    {"im_v5_argb1555", 0, Expect::SameColours, "alpha is not read: parts are opaque"},
    {"im_v5_argb4444", 0, Expect::FourBitChannels,
     "ImageMagick widens a 4-bit channel by shifting it (white reads 240); we repeat its "
     "bits (white reads 255), as Qt's reader does; alpha is not read"},
    // ImageMagick pads each run-length row to a multiple of 4 pixels and, reading back, puts
    // the padding of a row 1 or 2 pixels wide into the rows above it.
    {"im_bmp3_rle8", 2, Expect::SameAsQtReader, "ImageMagick misreads its own row padding"},
    {"im_v5_rle8", 2, Expect::SameAsQtReader, "ImageMagick misreads its own row padding"},
    {"im_bmp3_rle8_profile_after", 2, Expect::SameAsQtReader,
     "ImageMagick misreads its own row padding"},
    {"im_bmp3_16_colours_rle8", 2, Expect::SameAsQtReader,
     "ImageMagick misreads its own row padding"},
    {"derived_image_size_zero_rle8", 2, Expect::SameAsQtReader,
     "ImageMagick misreads its own row padding"},
    {"derived_image_size_too_small_rle8", 2, Expect::SameAsQtReader,
     "ImageMagick misreads its own row padding"},
    {"derived_image_size_too_large_rle8", 2, Expect::SameAsQtReader,
     "ImageMagick misreads its own row padding"},
    {"im_bmp3_rgb565_without_masks", 0, Expect::Refused,
     "marked as bit fields with no masks: the pixels sit where the masks must be "
     "(ImageMagick reads it back black, Pillow refuses it)"},
};

// Qt's BMP writer, one variant per image format it is given.
struct QtVariant
{
    const char *variant;
    const char *source; // "rgb" or "alpha"
    QImage::Format format;
    bool twoColours = false; // 1-bit palette recoloured: neither colour black nor white
};

constexpr QtVariant kQtVariants[] = {
    {"qt_rgb32", "rgb", QImage::Format_RGB32},
    {"qt_argb32", "alpha", QImage::Format_ARGB32},   // written as 24 bits: alpha dropped
    {"qt_indexed8", "rgb", QImage::Format_Indexed8}, // colours used below 256
    {"qt_grey8", "rgb", QImage::Format_Grayscale8},
    {"qt_mono", "rgb", QImage::Format_Mono},
    {"qt_two_colours_1bit", "rgb", QImage::Format_Mono, true},
};

const Rule *ruleFor(const QString &variant, int width)
{
    for (const Rule &rule : kRules)
        if (variant == QLatin1String(rule.variant) &&
            (rule.widthsUpTo == 0 || width <= rule.widthsUpTo))
            return &rule;
    return nullptr;
}

bool run(const QString &program, const QStringList &arguments, QString *output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool done = process.waitForFinished(120000);
    *output = program + QLatin1Char(' ') + arguments.join(u' ') + QLatin1Char('\n') +
              QString::fromLocal8Bit(process.readAll());
    return done && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A PAM file (P7) of 8-bit RGB_ALPHA tuples, as ImageMagick writes it. Null on any surprise.
QImage readPam(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    const qsizetype headerEnd = data.indexOf("ENDHDR\n");
    if (!data.startsWith("P7\n") || headerEnd < 0)
        return {};
    int width = 0, height = 0, depth = 0, maxval = 0;
    for (const QByteArray &line : data.left(headerEnd).split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() != 2)
            continue;
        if (words[0] == "WIDTH")
            width = words[1].toInt();
        else if (words[0] == "HEIGHT")
            height = words[1].toInt();
        else if (words[0] == "DEPTH")
            depth = words[1].toInt();
        else if (words[0] == "MAXVAL")
            maxval = words[1].toInt();
    }
    const QByteArray pixels = data.mid(headerEnd + 7);
    if (width < 1 || height < 1 || depth != 4 || maxval != 255 ||
        pixels.size() != qsizetype(width) * height * 4)
        return {};
    QImage image(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y)
        memcpy(image.scanLine(y), pixels.constData() + qsizetype(y) * width * 4, size_t(width) * 4);
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Bits a pixel, read straight from the header: 12-byte core headers keep it at 24, others at 28.
int bitCountOf(const QByteArray &file)
{
    if (file.size() < 30)
        return 0;
    const quint32 headerSize = qFromLittleEndian<quint32>(file.constData() + 14);
    return qFromLittleEndian<quint16>(file.constData() + (headerSize == 12 ? 24 : 28));
}

bool isOpaque(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 255)
                return false;
    return true;
}

// Where our picture first differs from ImageMagick's with its 4-bit channels v << 4 read as
// v * 17, that is with each channel's top nibble repeated below.
QString firstFourBitDifference(const QImage &ours, const QImage &reference)
{
    QImage widened = reference.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < widened.height(); ++y)
        for (int x = 0; x < widened.width(); ++x) {
            const QRgb p = widened.pixel(x, y);
            if ((p & 0x0f0f0f) != 0)
                return QStringLiteral("reference pixel (%1, %2) is not 4-bit: #%3")
                    .arg(x)
                    .arg(y)
                    .arg(p & 0xffffff, 6, 16, QLatin1Char('0'));
            widened.setPixel(x, y, p | ((p >> 4) & 0x0f0f0f));
        }
    return firstDifference(ours, widened);
}

} // namespace

class TestBmpCompat : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loadsAsImageMagickShows_data();
    void loadsAsImageMagickShows();
    void cleanupTestCase();

private:
    QTemporaryDir m_corpus;
    std::unique_ptr<WorkingFolder> m_folder;
};

void TestBmpCompat::initTestCase()
{
    QVERIFY(m_corpus.isValid());
    const QDir corpus(m_corpus.path());
    const QString sources = corpus.filePath(QStringLiteral("sources"));
    QString log;
    QVERIFY2(run(QStringLiteral(QUIRO_PILLOW_PYTHON),
                 {QStringLiteral(QUIRO_COMPAT_TOOL), QStringLiteral("--sources"), sources,
                  corpus.path()},
                 &log),
             qPrintable(log));

    const QStringList sourceFiles =
        QDir(sources).entryList({QStringLiteral("rgb_w*.png")}, QDir::Files);
    QVERIFY2(sourceFiles.size() >= 10, qPrintable(sourceFiles.join(u' ')));
    for (const QString &rgbName : sourceFiles) {
        const QString width = rgbName.mid(4).chopped(4); // "w7"
        for (const QtVariant &v : kQtVariants) {
            const QImage source(QDir(sources).filePath(QLatin1String(v.source) + QLatin1Char('_') +
                                                       width + QStringLiteral(".png")));
            QVERIFY(!source.isNull());
            QImage picture = source.convertToFormat(v.format);
            if (v.twoColours)
                picture.setColorTable({qRgb(200, 30, 40), qRgb(20, 220, 60)});
            const QString target = corpus.filePath(QLatin1String(v.variant) + QLatin1Char('_') +
                                                   width + QStringLiteral(".bmp"));
            QVERIFY2(picture.save(target, "BMP"), qPrintable(target));
        }
    }

    // ImageMagick's reading of every file, as 8-bit RGBA: one run for the whole corpus.
    QVERIFY(corpus.mkdir(QStringLiteral("reference")));
    const QStringList files = corpus.entryList({QStringLiteral("*.bmp")}, QDir::Files);
    QStringList arguments = {
        QStringLiteral("-path"),   corpus.filePath(QStringLiteral("reference")),
        QStringLiteral("-alpha"),  QStringLiteral("set"),
        QStringLiteral("-type"),   QStringLiteral("TrueColorAlpha"),
        QStringLiteral("-depth"),  QStringLiteral("8"),
        QStringLiteral("-format"), QStringLiteral("pam")};
    for (const QString &name : files)
        arguments << corpus.filePath(name);
    QVERIFY2(run(QStringLiteral("mogrify"), arguments, &log), qPrintable(log));

    // Each rule must still name files in the corpus, or it guards nothing.
    for (const Rule &rule : kRules)
        QVERIFY2(
            !corpus
                 .entryList({QLatin1String(rule.variant) + QStringLiteral("_w*.bmp")}, QDir::Files)
                 .isEmpty(),
            rule.variant);

    m_folder = std::make_unique<WorkingFolder>();
}

void TestBmpCompat::cleanupTestCase()
{
    m_folder.reset();
}

void TestBmpCompat::loadsAsImageMagickShows_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("expect");
    QTest::addColumn<QString>("reason");

    const QDir corpus(m_corpus.path());
    const QStringList files = corpus.entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name);
    // 37 variants from the script and 6 of Qt's, 11 widths each; fewer means a writer broke.
    QVERIFY2(files.size() >= 43 * 11, qPrintable(QString::number(files.size())));
    for (const QString &name : files) {
        const qsizetype cut = name.lastIndexOf(QStringLiteral("_w"));
        QVERIFY2(cut > 0, qPrintable(name));
        const QString variant = name.left(cut);
        const int width = name.mid(cut + 2).chopped(4).toInt();
        const Rule *rule = ruleFor(variant, width);
        QTest::newRow(qPrintable(name.chopped(4)))
            << corpus.filePath(name) << int(rule ? rule->expect : Expect::SamePicture)
            << QString::fromLatin1(rule ? rule->reason : "");
    }
}

void TestBmpCompat::loadsAsImageMagickShows()
{
    QFETCH(QString, file);
    QFETCH(int, expect);
    QFETCH(QString, reason);

    const QString part = m_folder->facesPath(QStringLiteral("Ca7"));
    QFile::remove(part);
    QVERIFY(QFile::copy(file, part));
    QFile copied(part);
    QVERIFY(copied.open(QIODevice::ReadOnly));
    const QByteArray bytes = copied.readAll();

    if (Expect(expect) == Expect::Refused) {
        try {
            const DecodedBitmap decoded = loadPartFile(PartName::numbered("Ca", 7));
            QFAIL(qPrintable(QStringLiteral("loaded a %1x%2 picture; expected refusal: %3")
                                 .arg(decoded.image.width())
                                 .arg(decoded.image.height())
                                 .arg(reason)));
        } catch (const QuiroError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("n'est pas une image bitmap valide")),
                     qPrintable(e.message()));
        }
        return;
    }

    DecodedBitmap decoded;
    try {
        decoded = loadPartFile(PartName::numbered("Ca", 7));
    } catch (const QuiroError &e) {
        QFAIL(qPrintable(e.message()));
    }
    QCOMPARE(decoded.image.format(), QImage::Format_RGB32);
    // 1-bit parts take white as their transparent colour, whatever their two colours are.
    QCOMPARE(decoded.monochrome, bitCountOf(bytes) == 1);

    const QFileInfo info(file);
    const QImage imageMagick = readPam(info.dir().filePath(
        QStringLiteral("reference/") + info.completeBaseName() + QStringLiteral(".pam")));
    QVERIFY2(!imageMagick.isNull(), "no reference picture from ImageMagick");

    QString diff;
    switch (Expect(expect)) {
    case Expect::SamePicture:
        QVERIFY2(isOpaque(imageMagick), "ImageMagick shows transparency: give the row a rule");
        diff = firstDifference(decoded.image, imageMagick);
        break;
    case Expect::SameColours:
        // The reason holds: the file does carry transparency.
        QVERIFY2(!isOpaque(imageMagick), "ImageMagick's picture is opaque: the rule is stale");
        diff = firstDifference(decoded.image, imageMagick);
        break;
    case Expect::FourBitChannels:
        diff = firstFourBitDifference(decoded.image, imageMagick);
        break;
    case Expect::SameAsQtReader: {
        const QImage qt(file, "BMP");
        QVERIFY(!qt.isNull());
        QVERIFY2(isOpaque(qt), "Qt's reader shows transparency");
        diff = firstDifference(decoded.image, qt);
        break;
    }
    case Expect::Refused:
        break;
    }
    const QString why = reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reason);
    QVERIFY2(diff.isEmpty(), qPrintable(diff + why));
}

QTEST_GUILESS_MAIN(TestBmpCompat)
#include "tst_bmpcompat.moc"
