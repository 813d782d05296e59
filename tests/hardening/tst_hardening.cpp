// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile part files and long use, end to end through the main window: every
// malformed file pressed on the catalogue strip gives a French error naming it
// and leaves the layer as it was, and thousands of ticks, loads and saves leave
// the memory in use where it was.
#include "app/MainWindow.h"
#include "app/QtDesktop.h"
#include "catalogue/CatalogueTable.h"
#include "output/Encoders.h"
#include "output/SizeTable.h"
#include "tests/support/AddressSpaceLimit.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowSession.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef QUIRO_ASAN
// From the sanitizer runtime (GCC ships no header for it): heap bytes in use,
// not counting freed blocks held in quarantine.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

using namespace quiro;
using namespace quiro::test;

namespace {

// A press and its release at an exact position of a control.
void click(QWidget *widget, QPoint pos)
{
    const QPointF local(pos);
    const QPointF global(widget->mapToGlobal(pos));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

// The window over a working folder holding every part file, activated.
struct Session : WindowSession<>
{
    QWidget *strip() { return window->findChild<QWidget *>(QStringLiteral("VuTous")); }
};

// Where a press on the strip loads each part file: the first pixel of every
// column (for the head colours, of every row) of every band.
QList<QPoint> everyPartPress()
{
    QList<QPoint> presses;
    for (const CatalogueBand &band : kCatalogueBands) {
        int first = band.axis == BandAxis::Columns ? band.xFirst : band.yFirst;
        for (int last : band.bounds) {
            presses << (band.axis == BandAxis::Columns ? QPoint(first, band.yFirst)
                                                       : QPoint(band.xFirst, first));
            first = last + 1;
        }
    }
    return presses;
}

// Resident memory and, where the allocator can say it, heap bytes in use.
struct MemoryUse
{
    qint64 resident = 0;
    qint64 heap = -1; // -1: unknown
};

MemoryUse memoryUse()
{
    MemoryUse use;
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (statm.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> fields = statm.readAll().split(' ');
        if (fields.size() > 1)
            use.resident = fields[1].toLongLong() * sysconf(_SC_PAGESIZE);
    }
#ifdef QUIRO_ASAN
    use.heap = qint64(__sanitizer_get_current_allocated_bytes());
#else
    malloc_trim(0);
    use.heap = qint64(mallinfo2().uordblks);
#endif
    return use;
}

} // namespace

class TestHardening : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void hostilePart_data();
    void hostilePart();
    void longUseKeepsMemoryFlat();
    void pictureWithoutMemoryFailsTheRender_data();
    void pictureWithoutMemoryFailsTheRender();

private:
    QTemporaryDir m_corpus;
};

void TestHardening::initTestCase()
{
    QVERIFY(m_corpus.isValid());
    QProcess tool;
    tool.start(QStringLiteral(QUIRO_PYTHON), {QStringLiteral(QUIRO_HOSTILE_TOOL), m_corpus.path()});
    QVERIFY(tool.waitForFinished(60000));
    QVERIFY2(tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0,
             tool.readAllStandardError().constData());
}

// Each row puts one thing at Faces/Ch1.bmp, which the first pixel of the strip loads.
void TestHardening::hostilePart_data()
{
    QTest::addColumn<QString>("corpusFile"); // copied into place; empty for the special kinds
    QTest::addColumn<QString>("special");
    QTest::addColumn<QString>("reason"); // French words the error must hold; empty: no error

    const QStringList files =
        QDir(m_corpus.path()).entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name);
    // The corpus is the generator's whole list; a short one means the generator broke.
    QVERIFY2(files.size() >= 60, qPrintable(files.join(u' ')));
    QVERIFY(files.contains(QStringLiteral("empty.bmp")));
    for (const QString &name : files) {
        const bool empty = QFileInfo(m_corpus.filePath(name)).size() == 0;
        QTest::newRow(qPrintable(name.chopped(4)))
            << m_corpus.filePath(name) << QString()
            << (empty ? QString() : QStringLiteral("n'est pas une image bitmap valide"));
    }
    QTest::newRow("folder_named_like_the_part")
        << QString() << QStringLiteral("folder") << QStringLiteral("C'est un dossier");
    QTest::newRow("fifo_named_like_the_part_never_blocks")
        << QString() << QStringLiteral("fifo")
        << QStringLiteral("n'est pas une image bitmap valide");
    QTest::newRow("symbolic_link_loop")
        << QString() << QStringLiteral("loop") << QStringLiteral("Impossible d'ouvrir le fichier");
    QTest::newRow("missing_file") << QString() << QStringLiteral("missing")
                                  << QStringLiteral("n'existe pas");
}

void TestHardening::hostilePart()
{
    QFETCH(QString, corpusFile);
    QFETCH(QString, special);
    QFETCH(QString, reason);

    Session s;
    const Layer &hair = s.editor().layer(LayerId::Ch);
    const QImage marker = makePartImage(6, 5, qRgb(255, 0, 255), QRect(1, 1, 4, 3), qRgb(7, 8, 9));
    s.folder.writePicture(QStringLiteral("Marque"), marker);
    s.editor().loadPart(LayerId::Ch, PartName("Marque"));
    const Box boxBefore = hair.box();

    const QString target = s.folder.facesPath(QStringLiteral("Ch1"));
    const QByteArray native = QFile::encodeName(target);
    QVERIFY(QFile::remove(target));
    if (!corpusFile.isEmpty())
        QVERIFY(QFile::copy(corpusFile, target));
    else if (special == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(target));
    else if (special == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(native.constData(), 0600), 0);
    else if (special == QLatin1String("loop"))
        QCOMPARE(::symlink(native.constData(), native.constData()), 0);

    click(s.strip(), QPoint(0, 0));

    QCOMPARE(s.editor().currentLabel(), QStringLiteral("Cheveu"));
    if (reason.isEmpty()) {
        // The zero-byte file: an empty picture, quietly.
        QVERIFY2(s.desktop.errors.isEmpty(), qPrintable(s.desktop.errors.join(u'\n')));
        QVERIFY(hair.picture().isNull());
    } else {
        QCOMPARE(s.desktop.errors.size(), 1);
        const QString error = s.desktop.errors.first();
        QVERIFY2(error.contains(u'"' + target + u'"'), qPrintable(error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QCOMPARE(hair.picture(), marker);
        QCOMPARE(hair.box(), boxBefore);
    }

    // The editor goes on: the same press with a good file now loads it.
    if (QFileInfo(target).isDir())
        QVERIFY(QDir().rmdir(target));
    else
        ::unlink(native.constData());
    s.desktop.errors.clear();
    s.folder.writePart(QStringLiteral("Ch1"), 20, 12, qRgb(10, 200, 30));
    click(s.strip(), QPoint(0, 0));
    QVERIFY2(s.desktop.errors.isEmpty(), qPrintable(s.desktop.errors.join(u'\n')));
    QCOMPARE(hair.picture().size(), QSize(20, 12));
    QCOMPARE(hair.picture().pixel(5, 5), qRgb(10, 200, 30));
}

// Ten thousand adjustment ticks, a thousand part loads (one in ten of a
// malformed file) and a hundred saves in each format, after a warm-up round
// of a tenth of that: the memory in use must not grow with the work done.
void TestHardening::longUseKeepsMemoryFlat()
{
    Session s;
    s.window->show();
    Editor &editor = s.editor();
    QWidget *strip = s.strip();
    const QList<QPoint> presses = everyPartPress();
    QVERIFY(presses.size() > 100);
    {
        QFile bad(s.folder.facesPath(QStringLiteral("Ca19")));
        QVERIFY(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
        bad.write("BM this is no bitmap");
    }
    constexpr HoldAction kCycle[] = {HoldAction::Grow, HoldAction::Left,  HoldAction::Shrink,
                                     HoldAction::Up,   HoldAction::Right, HoldAction::Down};
    int tickCount = 0;
    int loadCount = 0;
    int errorsExpected = 0;

    auto work = [&](int ticks, int loads, int savesPerFormat) {
        editor.selectElement(Element::Hair);
        for (int i = 0; i < ticks; ++i, ++tickCount) {
            // Blocks of 16 ticks per direction, so the hair keeps moving and resizing.
            const HoldAction action = kCycle[(tickCount / 16) % 6];
            if (tickCount % 16 == 0) {
                editor.endAllHolds();
                runGuarded(s.desktop, [&] { editor.startHold(action); });
            }
            runGuarded(s.desktop, [&] { editor.step(); });
            if (i % 8 == 0)
                QCoreApplication::processEvents(); // repaint what the ticks moved
        }
        editor.endAllHolds();
        for (int i = 0; i < loads; ++i, ++loadCount) {
            const QPoint at = presses[loadCount % presses.size()];
            if (at == QPoint(kCatalogueBands[7].bounds[17] + 1, kCatalogueBands[7].yFirst))
                ++errorsExpected; // the last hat, made malformed above
            click(strip, at);
            if (i % 8 == 0)
                QCoreApplication::processEvents();
        }
        for (int format = 0; format < int(kFormats.size()); ++format) {
            for (int i = 0; i < savesPerFormat; ++i) {
                const int position = 1 + i % kSliderMaximum;
                runGuarded(s.desktop, [&] { editor.reportSize(position); });
                runGuarded(s.desktop, [&] { editor.saveImage(position, format); });
            }
        }
        QCoreApplication::processEvents();
        QCOMPARE(s.desktop.errors.size(), errorsExpected);
        QCOMPARE(s.desktop.messages.size(), savesPerFormat * int(kFormats.size()));
        s.desktop.errors.clear();
        s.desktop.messages.clear();
        errorsExpected = 0;
    };

    const Box hairStart = editor.layer(LayerId::Ch).box();
    // Warm-up: caches, the backing store, encoder tables, and a history that
    // has reached its limit of steps, beyond which it keeps no more.
    work(1000, 400, 10);
    QCOMPARE(editor.history().count(), 300);
    QVERIFY(editor.layer(LayerId::Ch).box() != hairStart); // the ticks did adjust
    const MemoryUse before = memoryUse();

    work(10000, 1000, 100);
    const MemoryUse after = memoryUse();

    // The last save of each format holds the last size chosen.
    const QSize lastSize = kFinalSizes[size_t(1 + 99 % kSliderMaximum)];
    for (const FormatSpec &format : kFormats) {
        const QImage saved(QString::fromLatin1(format.fileName));
        QCOMPARE(saved.size(), lastSize);
    }

    const qint64 residentGrowth = after.resident - before.resident;
    const qint64 heapGrowth = after.heap - before.heap;
    qInfo("resident %lld -> %lld KiB (%+lld), heap in use %lld -> %lld KiB (%+lld)",
          before.resident / 1024, after.resident / 1024, residentGrowth / 1024, before.heap / 1024,
          after.heap / 1024, heapGrowth / 1024);
    // One leaked picture of the smallest final size per save would be 23 MB,
    // one leaked kilobyte per tick 10 MB; the allowance is far below both.
    QVERIFY2(heapGrowth < 1024 * 1024, qPrintable(QString::number(heapGrowth)));
#ifndef QUIRO_ASAN
    // Freed memory sits in the address sanitizer's quarantine, so the
    // resident size says nothing there; the heap count above still does.
    QVERIFY2(residentGrowth < 4 * 1024 * 1024, qPrintable(QString::number(residentGrowth)));
#endif
}

void TestHardening::pictureWithoutMemoryFailsTheRender_data()
{
    QTest::addColumn<int>("format"); // of the picture given to the hat
    QTest::addColumn<QColor>("colour");
    // The picture is kept as it is; the copy with its key colour left out fails.
    QTest::newRow("masked_copy") << int(QImage::Format_RGB32) << QColor();
    // The picture's own copy in the layer's format fails.
    QTest::newRow("converted_copy") << int(QImage::Format_ARGB32) << QColor();
    // The recoloured copy fails.
    QTest::newRow("recoloured_copy") << int(QImage::Format_RGB32) << QColor(30, 90, 200);
}

// When a picture the avatar shows cannot be made for want of memory, saving
// the avatar fails with a French message instead of writing it without that
// picture, through the editor's error box as through Stage::render.
void TestHardening::pictureWithoutMemoryFailsTheRender()
{
#ifdef QUIRO_ASAN
    QSKIP("The address sanitizer reserves terabytes of address space and aborts when an "
          "allocation fails, so memory cannot be made to run out here");
#else
    QFETCH(int, format);
    QFETCH(QColor, colour);
    WorkingFolder folder;
    folder.writeAllParts();
    RecordingDesktop desktop;
    Editor editor(desktop);
    editor.activate();
    Layer &hat = EditorTestAccess::stage(editor).layer(LayerId::Ca);

    // 64 MB of red on a magenta key, made while there is memory.
    QImage big(4096, 4096, QImage::Format(format));
    big.fill(qRgb(220, 20, 20));
    big.setPixel(0, 4095, qRgb(255, 0, 255));
    {
        AddressSpaceLimit limit(16 * 1024 * 1024);
        QVERIFY(limit.isSet());
        hat.setPicture(DecodedBitmap{big, false}, PartName("Gros"), colour);
    }
    const QString lacking = QStringLiteral("Mémoire insuffisante");
    try {
        editor.stage().render();
        QFAIL("the stage was rendered without its hat");
    } catch (const QuiroError &error) {
        QVERIFY2(error.message().contains(lacking), qPrintable(error.message()));
    }
    runGuarded(desktop, [&] { editor.reportSize(1); });
    QCOMPARE(desktop.errors.size(), 1);
    QVERIFY2(desktop.errors.first().contains(lacking), qPrintable(desktop.errors.first()));

    // With memory back, the same picture is shown.
    hat.setPicture(DecodedBitmap{big, false}, PartName("Gros"), colour);
    const QImage stage = editor.stage().render();
    const Box box = hat.box();
    const QRgb shown = colour.isValid() ? colour.rgb() : qRgb(220, 20, 20);
    QCOMPARE(stage.pixel(box.left + 100, box.top + 20), shown);
#endif
}

QTEST_MAIN(TestHardening)
#include "tst_hardening.moc"
