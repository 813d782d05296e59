// SPDX-License-Identifier: GPL-3.0-or-later
// Text chunks in our PNG files: written by encodePng, found again by
// readPngText, ignored by other readers; and readPngText on damaged, hostile
// or foreign input.
#include "base/QuiroError.h"
#include "output/Encoders.h"
#include "output/PngText.h"

#include <QImage>
#include <QRandomGenerator>
#include <QtTest>

#include <array>
#include <cstdint>
#include <optional>

using namespace quiro;

namespace {

// Checks that text passed to encodePng comes back unchanged from readPngText, and that odd input
// ends in one of two ways: a QuiroError when the PNG signature is not there, or an empty optional
// when the signature is sound but no usable text is found. The helpers build chunks by hand and
// walk finished files with their own checksum and length code, so a mistake shared by writer and
// reader can still show. Data slots fill tables of files or keywords, and the test slot of the
// same name runs once per row. Refused input is judged by the error message.
const std::optional<QString> kNothing;

// A small picture of four flat colours.
QImage picture()
{
    // RGB32 matters to the round trip, which converts the picture read back to this format before
    // comparing pixels. The splits at x = 11 and y = 8 give the four colours.
    QImage image(23, 17, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x < 11 ? 200 : 30, y < 8 ? 60 : 220, 90));
    return image;
}

// CRC-32 as PNG chunks use it, computed here without the code under test.
std::uint32_t crc(const QByteArray &bytes)
{
    // Built on the first call and then kept. Entry n is what the byte n becomes after eight
    // shifts, with the reversed CRC-32 polynomial mixed in whenever a 1 bit drops out, so the loop
    // below can take a whole byte per step.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // The register starts with all bits set and is inverted at the end, as the PNG checksum
    // requires. With no bytes the two cancel out and the result is 0.
    std::uint32_t c = 0xffffffffu;
    for (const char b : bytes)
        c = table[(c ^ static_cast<unsigned char>(b)) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

QByteArray bigEndian(std::uint32_t v)
{
    QByteArray out(4, '\0');
    // The shifts are 24, 16, 8 and 0, so the highest byte comes first: 1000 is 0x3e8 and becomes
    // 00 00 03 e8.
    for (int i = 0; i < 4; ++i)
        out[i] = char((v >> (24 - 8 * i)) & 0xff);
    return out;
}

// A whole chunk: length, type, data and its checksum.
QByteArray chunk(const QByteArray &type, const QByteArray &data)
{
    // The length counts the data alone, while the checksum covers type and data but not the
    // length. A chunk therefore takes 12 bytes more than its data.
    return bigEndian(std::uint32_t(data.size())) + type + data + bigEndian(crc(type + data));
}

// A zlib stream of the bytes (qCompress puts the length in front of one).
QByteArray zlibStream(const QByteArray &bytes)
{
    return qCompress(bytes, 9).mid(4);
}

QByteArray iTXt(const QByteArray &keyword, const QByteArray &textBytes, bool compressed = false)
{
    // Order of the fields: keyword, NUL, compression flag, method 0, language, translated keyword,
    // text. Language and translated keyword are filled in here, so a reader has to step over both
    // to reach the text. The NULs need explicit lengths, because a QByteArray made from a bare
    // literal stops at the first one.
    return chunk("iTXt", keyword + QByteArray("\0", 1) + char(compressed ? 1 : 0) +
                             QByteArray("\0", 1) + QByteArray("fr\0", 3) + QByteArray("mot\0", 4) +
                             (compressed ? zlibStream(textBytes) : textBytes));
}

// Our PNG of the picture with the chunks put right behind its header.
QByteArray withChunks(const QByteArray &chunks)
{
    // IHDR has 13 data bytes plus 12 of framing, hence 25. The inserted chunks come before the
    // pixel data, and everything after them is still the encoder's own output.
    const QByteArray png = encodePng(picture());
    constexpr int kAfterHeader = 8 + 25; // signature, IHDR
    return png.left(kAfterHeader) + chunks + png.mid(kAfterHeader);
}

// Start is the offset of the length field and end is one past the checksum, so cutting out [start,
// end) removes the whole chunk.
struct ChunkPlace
{
    QByteArray type;
    qsizetype start;
    qsizetype end;
};

// The chunks of a PNG in file order, read without the code under test.
QList<ChunkPlace> chunks(const QByteArray &png)
{
    QList<ChunkPlace> found;
    qsizetype at = 8;
    // Twelve bytes is the smallest possible chunk, one without data. The length read below is not
    // compared with the file size, so this walk is meant for complete files from encodePng.
    while (at + 12 <= png.size()) {
        // Each byte goes through unsigned char first. Where char is signed, a byte of 0x80 or more
        // would otherwise be widened as a negative number and set all the higher bits of the
        // length.
        const qsizetype length =
            qsizetype((std::uint32_t(static_cast<unsigned char>(png[at])) << 24) |
                      (std::uint32_t(static_cast<unsigned char>(png[at + 1])) << 16) |
                      (std::uint32_t(static_cast<unsigned char>(png[at + 2])) << 8) |
                      std::uint32_t(static_cast<unsigned char>(png[at + 3])));
        // For IHDR at offset 8 with length 13 this records 8 to 33, and the next chunk is read at
        // 33.
        found.append({png.mid(at + 4, 4), at, at + 12 + length});
        at += 12 + length;
    }
    return found;
}

// Gives the message of the QuiroError that readPngText throws, or an empty string when it returns
// normally, whether or not it found text. Other exceptions pass through and fail the test.
QString refusal(const QByteArray &bytes)
{
    try {
        readPngText(bytes, "quiro-design");
    } catch (const QuiroError &error) {
        return error.message();
    }
    return {};
}

} // namespace

class TestPngText : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void severalTextsEachFound();
    void nothingFound_data();
    void nothingFound();
    void otherTextChunksRead_data();
    void otherTextChunksRead();
    void notPngIsRefused_data();
    void notPngIsRefused();
    void truncatedAtEveryLength();
    void damagedBytesNeverCrash();
    void badKeywordIsRefused_data();
    void badKeywordIsRefused();
    void tooLongTextIsRefused();
};

void TestPngText::roundTrip_data()
{
    QTest::addColumn<QByteArray>("keyword");
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii_design") << QByteArray("quiro-design")
                                  << QStringLiteral("{\"tete\": 3, \"yeux\": 9}");
    QTest::newRow("accents_and_emoji")
        << QByteArray("quiro-design")
        << QString::fromUtf8("Élodie, modératrice — ça va ? 😀 « œuvre »");
    QString big;
    // The size counts UTF-16 units. The encoded text is longer, since î takes two bytes in UTF-8.
    while (big.size() < 64 * 1024)
        big += QString::fromUtf8("{\"calque\": \"Chapeau\", \"boîte\": [20, 60, 327, 256]},\n");
    QTest::newRow("text_64_kib") << QByteArray("quiro-design") << big;
    // Empty text must come back as an optional holding an empty string, which is not the same as
    // kNothing.
    QTest::newRow("empty_text") << QByteArray("quiro-design") << QString();
    // Bytes above ASCII are allowed in a keyword from 0xa1 on; 0xa0, the no-break space, is among
    // the refused keywords further down.
    QTest::newRow("latin1_keyword") << QByteArray("cl\xe9 \xa1") << QStringLiteral("valeur");
    // The longest keyword accepted; 80 bytes are refused further down.
    QTest::newRow("keyword_79_bytes") << QByteArray(79, 'k') << QStringLiteral("le plus long");
}

void TestPngText::roundTrip()
{
    QFETCH(QByteArray, keyword);
    QFETCH(QString, text);
    const QByteArray plain = encodePng(picture());
    const QByteArray png = encodePng(picture(), {{keyword, text}});

    QCOMPARE(readPngText(png, keyword), std::optional<QString>(text));
    // Qt's reader finds it too, and the same pixels.
    const QImage back = QImage::fromData(png, "PNG");
    // Qt hands out text under a QString key, so the keyword bytes are decoded as Latin-1 to match.
    QCOMPARE(back.text(QString::fromLatin1(keyword)), text);
    QCOMPARE(back.convertToFormat(QImage::Format_RGB32), picture());

    // One iTXt chunk ahead of the pixels, and taking it out leaves exactly the
    // file written without text.
    const QList<ChunkPlace> places = chunks(png);
    QList<QByteArray> types;
    for (const ChunkPlace &place : places)
        types.append(place.type);
    QCOMPARE(types.count("iTXt"), 1);
    // If no IDAT were found its index would be -1, and this check would fail as well.
    QVERIFY(types.indexOf("iTXt") < types.indexOf("IDAT"));
    const ChunkPlace &textChunk = places[types.indexOf("iTXt")];
    // Needs the encoder to give the same bytes for the same picture on both calls. Any other
    // difference between the two files shows up here too.
    QCOMPARE(png.left(textChunk.start) + png.mid(textChunk.end), plain);
}

void TestPngText::severalTextsEachFound()
{
    // The keyword quiro is also the beginning of quiro-design, so the lookup has to compare whole
    // keywords. The last check asks for another beginning, which no chunk carries.
    const QByteArray png =
        encodePng(picture(), {{"quiro", QStringLiteral("court")},
                              {"quiro-design", QStringLiteral("{}")},
                              {"Comment", QStringLiteral("fait avec l'éditeur")}});
    QCOMPARE(readPngText(png, "quiro"), std::optional<QString>(QStringLiteral("court")));
    QCOMPARE(readPngText(png, "quiro-design"), std::optional<QString>(QStringLiteral("{}")));
    QCOMPARE(readPngText(png, "Comment"),
             std::optional<QString>(QStringLiteral("fait avec l'éditeur")));
    QCOMPARE(readPngText(png, "quiro-des"), kNothing);
}

void TestPngText::nothingFound_data()
{
    QTest::addColumn<QByteArray>("png");
    QTest::addColumn<QByteArray>("keyword");
    const QByteArray design = encodePng(picture(), {{"quiro-design", QStringLiteral("{}")}});
    QTest::newRow("keyword_absent") << design << QByteArray("Comment");
    QTest::newRow("png_without_text") << encodePng(picture()) << QByteArray("quiro-design");
    QTest::newRow("keyword_longer") << design << QByteArray("quiro-design-2");
    // Asking for an empty keyword simply finds nothing, whereas writing one makes encodePng throw.
    QTest::newRow("empty_keyword_asked") << design << QByteArray();

    QByteArray damaged = design;
    // Turns {} into [} and leaves the stored checksum as it was, so the chunk is well formed apart
    // from the mismatch.
    damaged[damaged.indexOf("{}")] = '[';
    QTest::newRow("checksum_wrong") << damaged << QByteArray("quiro-design");
    // The added chunk is sound in itself; it must be ignored because IEND closes the file.
    const QByteArray afterEnd = encodePng(picture()) + iTXt("quiro-design", "{}");
    QTest::newRow("text_after_iend") << afterEnd << QByteArray("quiro-design");
    // 0xc3 announces a two-byte character but 0x28 cannot continue it, and 0xff never occurs in
    // UTF-8. The checksum is right, so the decoding alone has to reject the text.
    QTest::newRow("invalid_utf8") << withChunks(iTXt("quiro-design", "\xc3\x28 \xff"))
                                  << QByteArray("quiro-design");
    QTest::newRow("utf8_cut_in_a_character")
        << withChunks(iTXt("quiro-design", "caf\xc3")) << QByteArray("quiro-design");
    // The 17 bytes are the 12 of the keyword, its NUL, flag 1, method 0 and two NULs for an empty
    // language and translated keyword. Chopping 6 bytes takes the stream's 4-byte checksum and the
    // last 2 bytes of compressed data, while the chunk's own checksum still matches.
    QTest::newRow("compressed_stream_cut")
        << withChunks(chunk("iTXt", QByteArray("quiro-design\0\1\0\0\0", 17) +
                                        zlibStream(QByteArray(5000, 'x')).chopped(6)))
        << QByteArray("quiro-design");
    QTest::newRow("compression_method_unknown")
        << withChunks(chunk("iTXt", QByteArray("quiro-design\0\1\7\0\0", 17) + zlibStream("{}")))
        << QByteArray("quiro-design");
    // 17 MiB of zeros fit in a small chunk; the reader stops at 16 MiB.
    QTest::newRow("inflates_past_16_mib")
        << withChunks(chunk("zTXt", QByteArray("quiro-design\0\0", 14) +
                                        zlibStream(QByteArray(17 * 1024 * 1024, ' '))))
        << QByteArray("quiro-design");
    // The keyword and the other fields add 22 bytes to the text, so the chunk data is 22 bytes
    // over the limit.
    QTest::newRow("text_chunk_over_16_mib_skipped")
        << withChunks(iTXt("quiro-design", QByteArray(kMaxPngChunkData, 'a')))
        << QByteArray("quiro-design");
    // The length field claims 1000 bytes but 19 follow, with no checksum after them. A reader that
    // ignored the length would see a complete text here.
    QTest::newRow("length_past_the_end")
        << withChunks(bigEndian(1000) + "iTXt" + QByteArray("quiro-design\0\0\0\0\0{}", 19))
        << QByteArray("quiro-design");
    // PNG lengths end at 2^31 - 1, so this one is a single step too large. The sound text chunk
    // behind it must stay unfound: the reader gives up instead of searching for the next chunk.
    QTest::newRow("impossible_length_stops")
        << withChunks(bigEndian(0x80000000u) + "zzZz" + QByteArray(8, '\0') +
                      iTXt("quiro-design", "{}"))
        << QByteArray("quiro-design");
    // Chunk types consist of ASCII letters, so the digit makes this one invalid although its
    // length and checksum are right. Reading ends there, unlike at an oversized chunk with a valid
    // type, which is stepped over.
    QTest::newRow("bad_chunk_type_stops")
        << withChunks(chunk("z1Zz", "x") + iTXt("quiro-design", "{}"))
        << QByteArray("quiro-design");
    QTest::newRow("only_the_signature")
        << QByteArray("\x89PNG\r\n\x1a\n", 8) << QByteArray("quiro-design");
}

void TestPngText::nothingFound()
{
    QFETCH(QByteArray, png);
    QFETCH(QByteArray, keyword);
    QCOMPARE(readPngText(png, keyword), kNothing);
}

void TestPngText::otherTextChunksRead_data()
{
    QTest::addColumn<QByteArray>("png");
    QTest::addColumn<QString>("text");
    // tEXt holds Latin-1, where the single byte 0xe9 is é. Read as UTF-8 these bytes would be
    // invalid, so the decoding has to follow the chunk type.
    QTest::newRow("tEXt_latin1") << withChunks(chunk("tEXt", QByteArray("quiro-design\0", 13) +
                                                                 "caf\xe9 cr\xe8me"))
                                 << QStringLiteral("café crème");
    QTest::newRow("zTXt_latin1") << withChunks(chunk("zTXt", QByteArray("quiro-design\0\0", 14) +
                                                                 zlibStream("d\xe9j\xe0")))
                                 << QStringLiteral("déjà");
    QTest::newRow("iTXt_compressed")
        << withChunks(iTXt("quiro-design", QString::fromUtf8("Noël 🎄").toUtf8(), true))
        << QString::fromUtf8("Noël 🎄");
    // A damaged copy first: the next sound one is found.
    QByteArray damaged = iTXt("quiro-design", "abimé");
    // Flips one bit in the stored checksum and leaves the text intact, so returning abimé would
    // mean the checksum was not compared.
    damaged[damaged.size() - 1] = char(damaged.back() ^ 1);
    QTest::newRow("first_copy_damaged_second_found")
        << withChunks(damaged + iTXt("quiro-design", "sain")) << QStringLiteral("sain");
    // One byte over the limit, in a chunk that is not text. Its length must still be used to step
    // over it and reach the text behind.
    QTest::newRow("chunk_over_16_mib_skipped")
        << withChunks(chunk("zzZz", QByteArray(kMaxPngChunkData + 1, 'z')) +
                      iTXt("quiro-design", "{}"))
        << QStringLiteral("{}");
}

void TestPngText::otherTextChunksRead()
{
    QFETCH(QByteArray, png);
    QFETCH(QString, text);
    QCOMPARE(readPngText(png, "quiro-design"), std::optional<QString>(text));
}

void TestPngText::notPngIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("gif") << QByteArray("GIF89a\1\0\1\0\0\0\0;", 14);
    QTest::newRow("jpeg") << QByteArray("\xff\xd8\xff\xe0\0\x10JFIF\0", 11);
    QTest::newRow("signature_cut") << QByteArray("\x89PNG\r\n\x1a", 7);
    // The last signature byte is wrong and the rest is a normal file, so all eight bytes have to
    // be compared.
    QTest::newRow("signature_one_byte_wrong")
        << QByteArray("\x89PNG\r\n\x1a\r", 8) + encodePng(picture()).mid(8);
}

void TestPngText::notPngIsRefused()
{
    QFETCH(QByteArray, bytes);
    QCOMPARE(refusal(bytes), QStringLiteral("Ce fichier n'est pas une image PNG."));
}

void TestPngText::truncatedAtEveryLength()
{
    const QString text = QString::fromUtf8("{\"nom\": \"Zoé\"}");
    const QByteArray png = encodePng(picture(), {{"quiro-design", text}});
    qsizetype textEnd = 0;
    for (const ChunkPlace &place : chunks(png))
        if (place.type == "iTXt")
            textEnd = place.end;
    // Without this check a missing chunk would leave textEnd at 0, and the loop would expect the
    // text at every length.
    QVERIFY(textEnd > 0);
    for (qsizetype n = 0; n <= png.size(); ++n) {
        const QByteArray cut = png.left(n);
        // With fewer than 8 bytes the signature is incomplete and the reader throws. From 8 on it
        // must return normally, even when the cut falls inside a chunk.
        if (n < 8) {
            QVERIFY(!refusal(cut).isEmpty());
            continue;
        }
        const std::optional<QString> found = readPngText(cut, "quiro-design");
        // Found exactly when the whole chunk is there.
        if (found.has_value() != (n >= textEnd))
            QFAIL(
                qPrintable(QStringLiteral("cut at %1 of %2: %3")
                               .arg(n)
                               .arg(png.size())
                               .arg(found ? QStringLiteral("found") : QStringLiteral("nothing"))));
        if (found)
            QCOMPARE(*found, text);
    }
}

void TestPngText::damagedBytesNeverCrash()
{
    const QString text = QStringLiteral("{\"chapeau\": 9}");
    const QByteArray png = encodePng(picture(), {{"quiro-design", text}});
    QRandomGenerator random(20240611); // fixed: the same cases every run
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = png;
        const int changes = 1 + random.bounded(4);
        // Offsets start at 8, so the signature stays whole and a refusal is never the right
        // answer. A new byte may equal the old one, and damage outside the text chunk may leave
        // the text readable, so both nothing and the exact text are accepted.
        for (int i = 0; i < changes; ++i)
            bytes[8 + random.bounded(int(bytes.size()) - 8)] = char(random.bounded(256));
        if (random.bounded(4) == 0)
            bytes.truncate(8 + random.bounded(int(bytes.size()) - 8));
        // The checksum guards the text: damaged, it is not returned.
        const std::optional<QString> found = readPngText(bytes, "quiro-design");
        if (found && *found != text)
            QFAIL(qPrintable(QStringLiteral("round %1 returned %2").arg(round).arg(*found)));
    }
    // Random bytes behind a valid signature, from none to 399 of them. They must be read without
    // an exception and yield no text.
    for (int round = 0; round < 1000; ++round) {
        QByteArray bytes("\x89PNG\r\n\x1a\n", 8);
        const int length = random.bounded(400);
        for (int i = 0; i < length; ++i)
            bytes.append(char(random.bounded(256)));
        QCOMPARE(readPngText(bytes, "quiro-design"), kNothing);
    }
}

void TestPngText::badKeywordIsRefused_data()
{
    QTest::addColumn<QByteArray>("keyword");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("80_bytes") << QByteArray(80, 'k');
    QTest::newRow("leading_space") << QByteArray(" quiro");
    QTest::newRow("trailing_space") << QByteArray("quiro ");
    QTest::newRow("two_spaces") << QByteArray("quiro  design");
    QTest::newRow("tab") << QByteArray("quiro\tdesign");
    QTest::newRow("delete_character") << QByteArray("quiro\x7f");
    QTest::newRow("no_break_space") << QByteArray("quiro\xa0");
    // The explicit length keeps the bytes after the NUL. In a chunk, that NUL would end the
    // keyword at qui.
    QTest::newRow("nul_inside") << QByteArray("qui\0ro", 6);
}

void TestPngText::badKeywordIsRefused()
{
    QFETCH(QByteArray, keyword);
    // Stays empty if encodePng does not throw, and then the prefix check below fails.
    QString message;
    try {
        encodePng(picture(), {{keyword, QStringLiteral("x")}});
    } catch (const QuiroError &error) {
        message = error.message();
    }
    QVERIFY2(message.startsWith(QStringLiteral("Mot-clé de texte PNG impossible")),
             qPrintable(message));
}

void TestPngText::tooLongTextIsRefused()
{
    // Keyword, its NUL and four more bytes leave this much for the text.
    const qsizetype room = kMaxPngChunkData - 12 - 5;
    // ASCII takes one byte per character in UTF-8, so the chunk data comes to exactly
    // kMaxPngChunkData. Writer and reader must both accept the limit itself; one more character is
    // refused below.
    const QByteArray fits =
        encodePng(picture(), {{"quiro-design", QString(room, QLatin1Char('a'))}});
    const std::optional<QString> found = readPngText(fits, "quiro-design");
    QVERIFY(found);
    QCOMPARE(found->size(), room);
    QString message;
    try {
        encodePng(picture(), {{"quiro-design", QString(room + 1, QLatin1Char('a'))}});
    } catch (const QuiroError &error) {
        message = error.message();
    }
    QVERIFY2(message.startsWith(QStringLiteral("Le texte « quiro-design » est trop long")),
             qPrintable(message));
}

// Supplies main, which runs the private slots as tests. The moc file has to be included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestPngText)
#include "tst_pngtext.moc"
