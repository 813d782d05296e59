// Pictures made from the command line, with no display: exit statuses, the
// same pixels as the editor's own export, words made into safe file names.
#include "editor/Editor.h"
#include "output/Encoders.h"
#include "output/PngText.h"
#include "output/SizeTable.h"
#include "stage/Design.h"
#include "tests/support/AddressSpaceLimit.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestSupport.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include <functional>

using namespace quiro;
using namespace quiro::test;

namespace {

struct Run
{
    int status = -1;
    QString out;
    QString err;
};

// The program in the working folder, with no display at all, and with the
// extra environment variables given.
Run runProgram(const QStringList &arguments, const QByteArray &input = {},
               const QList<std::pair<QString, QString>> &extraEnvironment = {},
               const std::function<void()> &inChild = {})
{
    QProcess process;
    if (inChild)
        process.setChildProcessModifier(inChild); // run in the child before the program starts
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    for (const auto &[name, value] : extraEnvironment)
        env.insert(name, value);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QUIRO_PROGRAM), arguments);
    if (!process.waitForStarted(10000))
        return {};
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file below a folder, relative to it.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// Rows of a CSV file (RFC 4180), read independently of the program.
QList<QStringList> parseCsv(const QString &text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row << field;
            field.clear();
        } else if (c == u'\n') {
            row << field;
            rows << row;
            row.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    return rows;
}

// The design of `base` with the named layers showing `part` (when not empty)
// in `box`.
QByteArray designWith(const QByteArray &base, const QStringList &layers, const QString &part,
                      const QRect &box)
{
    QJsonObject root = QJsonDocument::fromJson(base).object();
    QJsonArray all = root.value(QStringLiteral("layers")).toArray();
    for (qsizetype i = 0; i < all.size(); ++i) {
        QJsonObject layer = all[i].toObject();
        const QString name = layer.value(QStringLiteral("layer")).toString();
        if (!layers.contains(name))
            continue;
        // Parts go where the layer fits its picture into its box; the pole,
        // the head and the hand show theirs at their own size.
        if (!part.isEmpty() && !QStringList{"P2", "Tete", "Main"}.contains(name))
            layer.insert(QStringLiteral("part"), part);
        layer.insert(QStringLiteral("left"), box.x());
        layer.insert(QStringLiteral("top"), box.y());
        layer.insert(QStringLiteral("width"), box.width());
        layer.insert(QStringLiteral("height"), box.height());
        layer.insert(QStringLiteral("shown"), true);
        all[i] = layer;
    }
    root.insert(QStringLiteral("layers"), all);
    return QJsonDocument(root).toJson();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void exitStatuses_data();
    void exitStatuses();
    void sameAsTheEditorsExport_data();
    void sameAsTheEditorsExport();
    void wordGivesTheSameBytesTwice();
    void optionsChangeThePicture();
    void hostileWordsStayInsideTheFolder();
    void missingPartFailsOnlyItsPictures();
    void wordsFromStandardInput();
    void unwritableIndexFailsOnlyTheIndex();
    void loadsNoImagePlugin();
    void hugeBoxesCostWhatTheStageShows_data();
    void hugeBoxesCostWhatTheStageShows();
};

void TestCli::exitStatuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // part of standard error
    QTest::newRow("default_avatar_written") << QStringList{"--output", "a.png"} << 0 << "";
    QTest::newRow("unknown_option") << QStringList{"--output", "a.png", "--taille", "2"} << 2
                                    << "option inconnue";
    QTest::newRow("size_out_of_range") << QStringList{"--output", "a.png", "--size", "5"} << 2
                                       << "--size attend 1, 2, 3 ou 4";
    QTest::newRow("size_not_a_number") << QStringList{"--output", "a.png", "--size", "x"} << 2
                                       << "--size";
    QTest::newRow("other_extension") << QStringList{"--output", "a.tiff"} << 2 << "extension";
    QTest::newRow("no_extension") << QStringList{"--output", "avatar"} << 2 << "extension";
    QTest::newRow("line_of_26_characters")
        << QStringList{"--output", "a.png", "--line1", QString(26, u'x')} << 2 << "25 au plus";
    QTest::newRow("colour_of_an_unknown_element")
        << QStringList{"--output", "a.png", "--colour", "nez=#ff0000"} << 2 << "élément « nez »";
    QTest::newRow("colour_badly_written")
        << QStringList{"--output", "a.png", "--colour", "cheveux=rouge"} << 2 << "#RRVVBB";
    QTest::newRow("output_and_words") << QStringList{"--output", "a.png", "--words", "w.txt"} << 2
                                      << "ne vont pas ensemble";
    QTest::newRow("words_without_folder") << QStringList{"--words", "w.txt"} << 2
                                          << "--output-dir";
    QTest::newRow("unknown_format") << QStringList{"--words", "w.txt", "--output-dir", "d",
                                                   "--format", "tga"}
                                    << 2 << "format « tga »";
    QTest::newRow("picture_option_alone") << QStringList{"--size", "2"} << 2 << "--output";
    QTest::newRow("missing_design") << QStringList{"--output", "a.png", "--design", "absent.quiro"}
                                    << 1 << "absent.quiro";
    QTest::newRow("broken_design") << QStringList{"--output", "a.png", "--design", "broken.quiro"}
                                   << 1 << "n'est pas un modèle valide";
    QTest::newRow("unwritable_output") << QStringList{"--output", "no/such/folder/a.png"} << 1
                                       << "a.png";
}

void TestCli::exitStatuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    WorkingFolder folder;
    folder.writeAllParts();
    {
        QFile broken(QStringLiteral("broken.quiro"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("{ pas un modèle");
    }
    const Run run = runProgram(arguments);
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(QFile::exists(QStringLiteral("a.png")), status == 0);
    if (status == 0) {
        QCOMPARE(QImage(QStringLiteral("a.png")).size(), QSize(345, 385));
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    }
    // Errors are one line each (a usage error adds the usage after a blank line).
    if (status == 1)
        QCOMPARE(run.err.count(u'\n'), 1);
}

void TestCli::sameAsTheEditorsExport_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("transparent");
    QTest::newRow("gif_345x385") << 0 << 1 << false;
    QTest::newRow("png_256x300") << 1 << 2 << false;
    QTest::newRow("jpg_173x193") << 2 << 3 << false;
    QTest::newRow("bmp_115x128") << 3 << 4 << false;
    QTest::newRow("transparent_png_345x385") << 1 << 1 << true;
    QTest::newRow("transparent_gif_256x300") << 0 << 2 << true;
}

void TestCli::sameAsTheEditorsExport()
{
    QFETCH(int, format);
    QFETCH(int, size);
    QFETCH(bool, transparent);
    WorkingFolder folder;
    folder.writeAllParts();
    RecordingDesktop desktop;
    Editor editor(desktop);
    editor.activate();
    editor.pickFromCatalogue(300, 150);
    editor.startHold(HoldAction::Grow);
    for (int i = 0; i < 6; ++i)
        editor.step();
    editor.endHold(HoldAction::Grow);
    editor.setSignLine(0, QStringLiteral("Salut à tous !"));
    editor.selectElement(5);
    editor.setCurrentElementColour(QColor(120, 40, 200));
    editor.toggleHand();
    editor.saveDesignFile(QStringLiteral("avatar.quiro"));
    editor.setTransparentBackground(transparent);
    editor.reportSize(size);
    editor.saveImage(size, format);
    QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));
    const QString fileName = QString::fromLatin1(kFormats[size_t(format)].fileName);
    const QByteArray fromEditor = readAll(fileName);

    const QString output = QStringLiteral("cli.") + fileName.section(u'.', -1);
    QStringList arguments{"--design", "avatar.quiro", "--size", QString::number(size),
                          "--output", output};
    if (transparent)
        arguments << "--transparent";
    const Run run = runProgram(arguments);
    QCOMPARE(run.status, 0);
    const QByteArray fromCli = readAll(output);
    // The same file, to the byte: same pixels, and the same design inside a PNG.
    QCOMPARE(fromCli.size(), fromEditor.size());
    QVERIFY(fromCli == fromEditor);
    const QImage picture = QImage::fromData(fromCli);
    QCOMPARE(picture.size(), kFinalSizes[size_t(size)]);
    QVERIFY(firstDifference(picture, QImage::fromData(fromEditor)).isEmpty());
}

void TestCli::wordGivesTheSameBytesTwice()
{
    WorkingFolder folder;
    folder.writeAllParts();
    QCOMPARE(runProgram({"--word", "Élodie", "--output", "one.png"}).status, 0);
    QCOMPARE(runProgram({"--word", "Élodie", "--output", "two.png"}).status, 0);
    QCOMPARE(runProgram({"--word", "élodie", "--output", "three.png"}).status, 0);
    QVERIFY(!readAll("one.png").isEmpty());
    QCOMPARE(readAll("one.png"), readAll("two.png"));
    QVERIFY(readAll("one.png") != readAll("three.png"));
    // The word is in the design the picture carries.
    const std::optional<QString> text = readPngText(readAll("one.png"), "quiro-design");
    QVERIFY(text);
    QCOMPARE(designFromJson(text->toUtf8()).word, QStringLiteral("Élodie"));
}

void TestCli::optionsChangeThePicture()
{
    WorkingFolder folder;
    folder.writeAllParts();
    // An item of a clear colour, which recolouring moves (greys stay as they
    // are); the test parts are solid, and the item lies over the others.
    folder.writePart(QStringLiteral("Di4"), 320, 145, qRgb(200, 30, 30));
    QCOMPARE(runProgram({"--output", "plain.bmp"}).status, 0);
    const QImage plain(QStringLiteral("plain.bmp"));
    struct Case
    {
        QStringList arguments;
        QRect changes; // where the picture must differ from the plain one
        QRect keeps;   // where it must not
    };
    const Case cases[] = {
        {{"--line1", "Bonjour"}, QRect(24, 0, 300, 27), QRect(0, 60, 345, 325)},
        {{"--no-sign"}, QRect(16, 0, 329, 58), QRect(120, 330, 100, 50)},
        {{"--no-hand"}, QRect(244, 192, 86, 123), QRect(0, 0, 345, 58)},
        {{"--colour", "accessoire=#00ff00"}, QRect(20, 330, 200, 50), QRect(0, 0, 345, 58)},
    };
    for (const Case &c : cases) {
        QCOMPARE(runProgram(QStringList{"--output", "changed.bmp"} + c.arguments).status, 0);
        const QImage changed(QStringLiteral("changed.bmp"));
        QVERIFY2(changed.copy(c.changes) != plain.copy(c.changes), qPrintable(c.arguments[0]));
        QVERIFY2(changed.copy(c.keeps) == plain.copy(c.keeps), qPrintable(c.arguments[0]));
    }
    QCOMPARE(runProgram({"--output", "small.bmp", "--size", "4"}).status, 0);
    QCOMPARE(QImage(QStringLiteral("small.bmp")).size(), QSize(115, 128));
}

void TestCli::hostileWordsStayInsideTheFolder()
{
    WorkingFolder folder;
    folder.writeAllParts();
    const QStringList words = {
        "../x", "a/b", "/etc/passwd", QStringLiteral("tab\there"), QStringLiteral("bell\a"),
        "..", ".", ".hidden", "Zoé", "zoé", "ZOÉ", QString(10000, u'w'), "x,y", "say \"hi\"",
        QStringLiteral("😀"), "index.csv"};
    QFile list(QStringLiteral("words.txt"));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write(words.join(u'\n').toUtf8() + "\n\n");
    list.close();
    QDir().mkdir(QStringLiteral("out"));
    const QStringList before = filesBelow(folder.path());

    const Run run = runProgram({"--words", "words.txt", "--output-dir", "out", "--format", "gif",
                                "--jobs", "2"});
    QCOMPARE(run.status, 0);
    // Only new files inside out/, one per word and the index; no temporary left.
    QStringList written = filesBelow(folder.path());
    for (const QString &file : before)
        written.removeOne(file);
    for (const QString &file : written)
        QVERIFY2(file.startsWith(QLatin1String("out/")) && !file.mid(4).contains(u'/'),
                 qPrintable(file));
    QCOMPARE(written.size(), words.size() + 1);
    const QList<QStringList> rows = parseCsv(QString::fromUtf8(readAll("out/index.csv")));
    QCOMPARE(rows.size(), words.size() + 1);
    QCOMPARE(rows[0], QStringList({"mot", "fichier"}));
    QSet<QString> names;
    for (int i = 0; i < words.size(); ++i) {
        QCOMPARE(rows[i + 1].size(), 2);
        QCOMPARE(rows[i + 1][0], words[i]);
        const QString name = rows[i + 1][1];
        QVERIFY2(!name.startsWith(u'.') && !name.contains(u'/') && name.endsWith(".gif"),
                 qPrintable(name));
        for (const QChar c : name)
            QVERIFY2(c.unicode() > 0x20 && c.unicode() < 0x7f, qPrintable(name));
        QVERIFY2(name.size() <= 60, qPrintable(name));
        names.insert(name);
        QCOMPARE(QImage(QStringLiteral("out/") + name).size(), QSize(345, 385));
    }
    QCOMPARE(names.size(), words.size()); // case and accents make distinct names
    QVERIFY2(run.err.contains(QStringLiteral("%1 image(s) écrite(s)").arg(words.size())),
             qPrintable(run.err));
}

void TestCli::missingPartFailsOnlyItsPictures()
{
    WorkingFolder folder;
    folder.writeAllParts();
    // "Quiro" wears the hair Ch10; without that file only its picture fails.
    folder.remove(QStringLiteral("Ch10"));
    QFile list(QStringLiteral("words.txt"));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write("Alice\nQuiro\nBob\n");
    list.close();
    const Run run = runProgram({"--words", "words.txt", "--output-dir", "out", "--jobs", "1"});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(QStringLiteral("« Quiro »")), qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("Ch10.bmp")), qPrintable(run.err));
    const QList<QStringList> rows = parseCsv(QString::fromUtf8(readAll("out/index.csv")));
    QCOMPARE(rows.size(), 3); // the header, Alice and Bob
    QCOMPARE(rows[1][0], QStringLiteral("Alice"));
    QCOMPARE(rows[2][0], QStringLiteral("Bob"));
    QCOMPARE(QDir(QStringLiteral("out")).entryList(QDir::Files).size(), 3);
}

void TestCli::wordsFromStandardInput()
{
    WorkingFolder folder;
    folder.writeAllParts();
    const Run run = runProgram({"--words", "-", "--output-dir", "out", "--format", "jpg"},
                               "Un\r\nDeux\r\n");
    QCOMPARE(run.status, 0);
    const QList<QStringList> rows = parseCsv(QString::fromUtf8(readAll("out/index.csv")));
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[1][0], QStringLiteral("Un"));
    QCOMPARE(rows[2][0], QStringLiteral("Deux"));
    QVERIFY(rows[1][1].endsWith(QLatin1String(".jpg")));
    // A pipe named by a path is read once, whole.
    const Run named = runProgram({"--words", "/dev/stdin", "--output-dir", "pipe"}, "Un\nDeux\n");
    QCOMPARE(named.status, 0);
    QCOMPARE(parseCsv(QString::fromUtf8(readAll("pipe/index.csv"))).size(), 3);
}

// The index is written as the batch goes; when it cannot be, the pictures are
// still made and the failure is named.
void TestCli::unwritableIndexFailsOnlyTheIndex()
{
    WorkingFolder folder;
    folder.writeAllParts();
    QVERIFY(QDir().mkpath(QStringLiteral("out/index.csv")));
    const Run run = runProgram({"--words", "-", "--output-dir", "out", "--jobs", "2"},
                               "Alice\nBob\nZoé\n");
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(QDir::current().absoluteFilePath(QStringLiteral("out/index.csv"))),
             qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("3 image(s) écrite(s)")), qPrintable(run.err));
    QCOMPARE(QDir(QStringLiteral("out")).entryList({QStringLiteral("*.png")}, QDir::Files).size(),
             3);
}

// Our pictures are read by our own decoder or by Qt's built-in handlers named
// by their format, and written by our own encoders: a picture from the
// command line loads none of Qt's image plugins (asking them all about a
// format loads every one, a millisecond or more at each start). The dynamic
// loader lists every library it loads on standard error.
void TestCli::loadsNoImagePlugin()
{
    WorkingFolder folder;
    folder.writeAllParts();
    for (const char *name : {"a.png", "a.gif", "a.jpg", "a.bmp"}) {
        const Run run = runProgram({"--word", "Zoé", "--output", QLatin1String(name)}, {},
                                   {{"LD_DEBUG", "files"}});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.err.contains(QLatin1String("libQt6Gui")), "the loader listed nothing");
        QVERIFY2(!run.err.contains(QLatin1String("/imageformats/")), name);
    }
}

void TestCli::hugeBoxesCostWhatTheStageShows_data()
{
    QTest::addColumn<QStringList>("layers");
    QTest::addColumn<QRect>("hugeBox");
    QTest::addColumn<QRect>("smallBox"); // shows the same on the stage
    QTest::addColumn<QPoint>("probe");
    QTest::addColumn<QRgb>("expected"); // the 2 x 2 part's pixel seen there
    const QRgb topLeft = qRgb(30, 160, 60);
    const QRgb bottomRight = qRgb(40, 60, 210);
    QTest::newRow("hat_at_the_origin_shows_the_top_left_pixel")
        << QStringList{"Ca"} << QRect(0, 0, 32767, 32767) << QRect(0, 0, 800, 800)
        << QPoint(200, 200) << topLeft;
    QTest::newRow("hat_far_up_and_left_shows_the_bottom_right_pixel")
        << QStringList{"Ca"} << QRect(-32000, -32000, 32767, 32767) << QRect(-410, -410, 800, 800)
        << QPoint(200, 200) << bottomRight;
    QTest::newRow("hat_ends_on_the_stage")
        << QStringList{"Ca"} << QRect(100 - 32767, 120 - 32767, 32767, 32767)
        << QRect(100 - 800, 120 - 800, 800, 800) << QPoint(99, 119) << bottomRight;
    QTest::newRow("every_layer_at_the_largest_box")
        << QStringList{"P2", "Sou", "Tete", "Oe", "Bo", "So", "Ba", "Ch", "Lu", "Ca", "Main", "Di"}
        << QRect(0, 0, 32767, 32767) << QRect(0, 0, 800, 800) << QPoint(200, 300) << topLeft;
}

// Boxes at the format's largest size render in about a normal avatar's time
// and memory, giving the picture an equivalent small design gives. Scaling
// whole, one such layer took 4 GB and half a minute, and under a memory
// limit the picture came out without it.
void TestCli::hugeBoxesCostWhatTheStageShows()
{
    QFETCH(QStringList, layers);
    QFETCH(QRect, hugeBox);
    QFETCH(QRect, smallBox);
    QFETCH(QPoint, probe);
    QFETCH(QRgb, expected);
    WorkingFolder folder;
    folder.writeAllParts();
    // 2 x 2 with the key colour at its bottom-left pixel.
    QImage part(2, 2, QImage::Format_RGB32);
    part.setPixel(0, 0, qRgb(30, 160, 60));
    part.setPixel(1, 0, qRgb(200, 150, 30));
    part.setPixel(0, 1, qRgb(255, 0, 255));
    part.setPixel(1, 1, qRgb(40, 60, 210));
    writeBmp24(folder.facesPath(QStringLiteral("Gros")), part);
    RecordingDesktop desktop;
    Editor editor(desktop);
    editor.activate();
    editor.saveDesignFile(QStringLiteral("base.quiro"));
    const QByteArray base = readAll(QStringLiteral("base.quiro"));
    QVERIFY(!base.isEmpty());
    writeFile(QStringLiteral("huge.quiro"),
              designWith(base, layers, QStringLiteral("Gros"), hugeBox));
    writeFile(QStringLiteral("small.quiro"),
              designWith(base, layers, QStringLiteral("Gros"), smallBox));

    const Run small = runProgram({"--design", "small.quiro", "--output", "small.png"});
    QCOMPARE(small.status, 0);
    std::function<void()> inChild;
#ifndef QUIRO_ASAN
    // 1.5 GB of address space: a normal avatar needs a fraction of it.
    inChild = [] {
        const rlimit limit{1500000000, 1500000000};
        setrlimit(RLIMIT_AS, &limit);
    };
#endif
    QElapsedTimer timer;
    timer.start();
    const Run huge =
        runProgram({"--design", "huge.quiro", "--output", "huge.png"}, {}, {}, inChild);
    const qint64 elapsed = timer.elapsed();
    QVERIFY2(huge.status == 0, qPrintable(huge.err));
    QVERIFY2(huge.err.isEmpty(), qPrintable(huge.err));
    QVERIFY2(elapsed < 5000, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));

    const QImage fromHuge = QImage::fromData(readAll(QStringLiteral("huge.png")));
    const QImage fromSmall = QImage::fromData(readAll(QStringLiteral("small.png")));
    QCOMPARE(fromHuge.size(), QSize(kStageWidth, kStageHeight));
    QCOMPARE(fromHuge.pixel(probe), expected);
    const QString difference = firstDifference(fromHuge, fromSmall);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
#ifdef QUIRO_ASAN
    QSKIP("Pictures and time checked, but not within 1.5 GB: the address sanitizer reserves "
          "terabytes of address space at start, so no address-space limit can be set");
#endif
}

QTEST_MAIN(TestCli)
#include "tst_cli.moc"
