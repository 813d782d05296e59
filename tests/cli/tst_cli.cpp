// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures made from the command line, with no display: exit statuses, the
// same pixels as the editor's own export, words made into safe file names.
#include "editor/Editor.h"
#include "editor/Guard.h"
#include "output/BatchNames.h"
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

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quiro;
using namespace quiro::test;

namespace {

struct Run
{
    int status = -1;
    QString out;
    QString err;
};

// A program in the working folder, with no display at all, and with the
// extra environment variables given.
Run runProcess(const QString &program, const QStringList &arguments, const QByteArray &input,
               const QList<std::pair<QString, QString>> &extraEnvironment,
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
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return {};
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The program itself; inChild runs in the child before the program starts.
Run runProgram(const QStringList &arguments, const QByteArray &input = {},
               const QList<std::pair<QString, QString>> &extraEnvironment = {},
               const std::function<void()> &inChild = {})
{
    return runProcess(QStringLiteral(QUIRO_PROGRAM), arguments, input, extraEnvironment, inChild);
}

// A shell line with the program as "$Q": for what only a shell gives easily,
// such as arguments that are not UTF-8 ("$(printf '\\377')") or a device on
// standard input.
Run runShell(const QString &script, const QByteArray &input = {})
{
    return runProcess(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, input,
                      {{QStringLiteral("Q"), QStringLiteral(QUIRO_PROGRAM)}});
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
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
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
    void batchNamesAsDocumented_data();
    void batchNamesAsDocumented();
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
    void fileNamesKeepTheirBytes();
    void wordsThatAreNotUtf8StayApart();
    void messagesEscapeControlCharacters();
    void tooLongWordsFailOneByOne();
    void longLineCostsLittleMemory();
    void lineWithoutEndStopsTheList();
    void secondBatchIntoTheSameFolderStops();
    void hugeBoxesCostWhatTheStageShows_data();
    void hugeBoxesCostWhatTheStageShows();
};

// The names README gives as examples: the word's letters folded to ASCII and
// the first 12 hexadecimal digits of the SHA-256 of its bytes.
void TestCli::batchNamesAsDocumented_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("name");
    QTest::newRow("accented_word_as_png")
        << QStringLiteral("Élodie") << int(ExportFormat::Png) << "elodie-e822264df3c0.png";
    QTest::newRow("path_as_gif") << QStringLiteral("../x") << int(ExportFormat::Gif)
                                 << "x-d6b96a97d147.gif";
}

void TestCli::batchNamesAsDocumented()
{
    QFETCH(QString, word);
    QFETCH(int, format);
    QFETCH(QString, name);
    QCOMPARE(pictureNameForWord(word.toUtf8(), ExportFormat(format)), name);
}

void TestCli::exitStatuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // part of standard error
    QTest::newRow("default_avatar_written") << QStringList{"--output", "a.png"} << 0 << "";
    QTest::newRow("unknown_option")
        << QStringList{"--output", "a.png", "--taille", "2"} << 2 << "option inconnue";
    QTest::newRow("size_out_of_range")
        << QStringList{"--output", "a.png", "--size", "5"} << 2 << "--size attend 1, 2, 3 ou 4";
    QTest::newRow("size_not_a_number")
        << QStringList{"--output", "a.png", "--size", "x"} << 2 << "--size";
    QTest::newRow("other_extension") << QStringList{"--output", "a.tiff"} << 2 << "extension";
    QTest::newRow("no_extension") << QStringList{"--output", "avatar"} << 2 << "extension";
    QTest::newRow("line_of_26_characters")
        << QStringList{"--output", "a.png", "--line1", QString(26, u'x')} << 2 << "25 au plus";
    QTest::newRow("line_of_25_accented_letters_accepted")
        << QStringList{"--output", "a.png", "--line2", QStringLiteral("e\u0301").repeated(25)} << 0
        << "";
    QTest::newRow("line_of_26_accented_letters_counted_as_26")
        << QStringList{"--output", "a.png", "--line1", QStringLiteral("e\u0301").repeated(26)} << 2
        << "la ligne 1 de la pancarte a 26 caractères, 25 au plus";
    QTest::newRow("colour_of_an_unknown_element")
        << QStringList{"--output", "a.png", "--colour", "nez=#ff0000"} << 2 << "élément « nez »";
    QTest::newRow("colour_badly_written")
        << QStringList{"--output", "a.png", "--colour", "cheveux=rouge"} << 2 << "#RRVVBB";
    QTest::newRow("part_of_an_unknown_element")
        << QStringList{"--output", "a.png", "--part", "nez=Ch31"} << 2 << "élément « nez »";
    QTest::newRow("part_of_another_family")
        << QStringList{"--output", "a.png", "--part", "cheveux=Ca3"} << 2 << "partie « Ca3 »";
    QTest::newRow("part_number_zero")
        << QStringList{"--output", "a.png", "--part", "cheveux=Ch0"} << 2 << "partie « Ch0 »";
    QTest::newRow("part_with_leading_zero")
        << QStringList{"--output", "a.png", "--part", "cheveux=Ch05"} << 2 << "partie « Ch05 »";
    QTest::newRow("part_as_a_path")
        << QStringList{"--output", "a.png", "--part", "cheveux=../Ch5"} << 2 << "partie « ../Ch5 »";
    QTest::newRow("part_not_in_any_folder")
        << QStringList{"--output", "a.png", "--part", "cheveux=Ch99"} << 2 << "partie « Ch99 »";
    QTest::newRow("part_past_the_strip")
        << QStringList{"--output", "a.png", "--part", "cheveux=Ch31", "--part", "pieds=Souliers"}
        << 0 << "";
    QTest::newRow("output_and_words")
        << QStringList{"--output", "a.png", "--words", "w.txt"} << 2 << "ne vont pas ensemble";
    QTest::newRow("words_without_folder") << QStringList{"--words", "w.txt"} << 2 << "--output-dir";
    QTest::newRow("unknown_format")
        << QStringList{"--words", "w.txt", "--output-dir", "d", "--format", "tga"} << 2
        << "format « tga »";
    QTest::newRow("picture_option_alone") << QStringList{"--size", "2"} << 2 << "--output";
    QTest::newRow("missing_design")
        << QStringList{"--output", "a.png", "--design", "absent.quiro"} << 1 << "absent.quiro";
    QTest::newRow("broken_design") << QStringList{"--output", "a.png", "--design", "broken.quiro"}
                                   << 1 << "n'est pas un modèle valide";
    QTest::newRow("unwritable_output")
        << QStringList{"--output", "no/such/folder/a.png"} << 1 << "a.png";
    // An empty name would mean the working folder, or nothing: a usage error.
    QTest::newRow("empty_output") << QStringList{"--output", ""} << 2 << "« --output »";
    QTest::newRow("empty_design") << QStringList{"--output", "a.png", "--design", ""} << 2
                                  << "« --design »";
    QTest::newRow("empty_word_list")
        << QStringList{"--words", "", "--output-dir", "d"} << 2 << "« --words »";
    QTest::newRow("empty_output_folder")
        << QStringList{"--words", "w.txt", "--output-dir", ""} << 2 << "« --output-dir »";
    // Only regular files are read, and none of them blocks.
    QTest::newRow("word_list_is_a_folder")
        << QStringList{"--words", "folder", "--output-dir", "d"} << 1 << "C'est un dossier";
    QTest::newRow("word_list_is_a_device")
        << QStringList{"--words", "/dev/zero", "--output-dir", "d"} << 1
        << "pas un fichier ordinaire";
    QTest::newRow("word_list_is_a_fifo_without_writer")
        << QStringList{"--words", "fifo", "--output-dir", "d"} << 1 << "pas un fichier ordinaire";
    QTest::newRow("design_is_a_fifo_without_writer")
        << QStringList{"--output", "a.png", "--design", "fifo"} << 1 << "pas un fichier ordinaire";
    QTest::newRow("design_is_a_folder")
        << QStringList{"--output", "a.png", "--design", "folder"} << 1 << "C'est un dossier";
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
    QVERIFY(QDir().mkdir(QStringLiteral("folder")));
    QCOMPARE(::mkfifo("fifo", 0600), 0);
    const Run run = runProgram(arguments);
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(QFile::exists(QStringLiteral("a.png")), status == 0);
    QVERIFY(!QFileInfo::exists(QStringLiteral("d")));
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
    editor.selectElement(Element::Hair);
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
        // Another item, at the item's reset box (16, 240, 320, 145).
        {{"--part", "accessoire=Di25"}, QRect(20, 330, 200, 50), QRect(0, 0, 345, 58)},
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
    const QStringList words = {"../x",
                               "a/b",
                               "/etc/passwd",
                               QStringLiteral("tab\there"),
                               QStringLiteral("bell\a"),
                               "..",
                               ".",
                               ".hidden",
                               "Zoé",
                               "zoé",
                               "ZOÉ",
                               QString(10000, u'w'),
                               "x,y",
                               "say \"hi\"",
                               QStringLiteral("😀"),
                               "index.csv"};
    QFile list(QStringLiteral("words.txt"));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write(words.join(u'\n').toUtf8() + "\n\n");
    list.close();
    QDir().mkdir(QStringLiteral("out"));
    const QStringList before = filesBelow(folder.path());

    const Run run = runProgram(
        {"--words", "words.txt", "--output-dir", "out", "--format", "gif", "--jobs", "2"});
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
    const Run run =
        runProgram({"--words", "-", "--output-dir", "out", "--format", "jpg"}, "Un\r\nDeux\r\n");
    QCOMPARE(run.status, 0);
    const QList<QStringList> rows = parseCsv(QString::fromUtf8(readAll("out/index.csv")));
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[1][0], QStringLiteral("Un"));
    QCOMPARE(rows[2][0], QStringLiteral("Deux"));
    QVERIFY(rows[1][1].endsWith(QLatin1String(".jpg")));
    // Standard input is "-"; a pipe named by a path is refused like a device,
    // which might never end.
    const Run named = runProgram({"--words", "/dev/stdin", "--output-dir", "pipe"}, "Un\nDeux\n");
    QCOMPARE(named.status, 1);
    QVERIFY2(named.err.contains(QStringLiteral("pas un fichier ordinaire")), qPrintable(named.err));
    QVERIFY(!QFileInfo::exists(QStringLiteral("pipe")));
}

// The index is written as the batch goes; when it cannot be, the pictures are
// still made and the failure is named.
void TestCli::unwritableIndexFailsOnlyTheIndex()
{
    WorkingFolder folder;
    folder.writeAllParts();
    QVERIFY(QDir().mkpath(QStringLiteral("out/index.csv")));
    const Run run =
        runProgram({"--words", "-", "--output-dir", "out", "--jobs", "2"}, "Alice\nBob\nZoé\n");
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

// A file name is bytes: one that is not UTF-8 is written, read and named in
// messages as it is (a byte that is not text is shown as "\xff").
void TestCli::fileNamesKeepTheirBytes()
{
    WorkingFolder folder;
    folder.writeAllParts();
    Run run =
        runShell(QStringLiteral(R"sh(exec "$Q" --word Zoé --output "$(printf 'a\377.png')")sh"));
    QCOMPARE(run.status, 0);
    QCOMPARE(::access("a\xff.png", F_OK), 0);
    QCOMPARE(::rename("a\xff.png", "b\xfe.png"), 0);
    run = runShell(
        QStringLiteral(R"sh(exec "$Q" --design "$(printf 'b\376.png')" --output c.png)sh"));
    QCOMPARE(run.status, 0);
    const std::optional<QString> text = readPngText(readAll("c.png"), "quiro-design");
    QVERIFY(text);
    QCOMPARE(designFromJson(text->toUtf8()).word, QStringLiteral("Zoé"));
    run = runShell(
        QStringLiteral(R"sh(exec "$Q" --design "$(printf 'd\375.quiro')" --output e.png)sh"));
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(QStringLiteral("d\\xfd.quiro\"")), qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("n'existe pas")), qPrintable(run.err));
}

// Two words that differ only in bytes that are not UTF-8 get two pictures
// and two rows, each row holding its word's bytes.
void TestCli::wordsThatAreNotUtf8StayApart()
{
    WorkingFolder folder;
    folder.writeAllParts();
    const Run run =
        runProgram({"--words", "-", "--output-dir", "out", "--jobs", "2"}, "x\xff\nx\xfe\nx\xc3\n");
    QCOMPARE(run.status, 0);
    const QList<QByteArray> rows = readAll("out/index.csv").split('\n');
    QCOMPARE(rows.size(), 5); // the header, three words, the last line's end
    QSet<QByteArray> files;
    const QByteArray words[] = {"x\xff", "x\xfe", "x\xc3"};
    for (int i = 0; i < 3; ++i) {
        const QList<QByteArray> fields = rows[i + 1].split(',');
        QCOMPARE(fields.size(), 2);
        const QByteArray &word = fields[0];
        const QByteArray &file = fields[1];
        QCOMPARE(word, words[i]);
        QVERIFY2(QFileInfo::exists(QStringLiteral("out/") + QString::fromLatin1(file)), file);
        files.insert(file);
    }
    QCOMPARE(files.size(), 3);
}

// A design's names reach messages with their control characters escaped:
// no escape sequence reaches the terminal or the error box, and a NUL does
// not cut a message short.
void TestCli::messagesEscapeControlCharacters()
{
    WorkingFolder folder;
    folder.writeAllParts();
    RecordingDesktop desktop;
    Editor editor(desktop);
    editor.activate();
    const QJsonObject saved = QJsonDocument::fromJson(designToJson(editor.design())).object();
    const struct
    {
        QString part;
        QString shown;
    } cases[] = {
        {QStringLiteral("Ch\x1b[31mrouge"), QStringLiteral("Ch\\x1b[31mrouge")},
        {QStringLiteral("Ch") + QChar(0) + QStringLiteral("coupé"), QStringLiteral("Ch\\x00coupé")},
        {QStringLiteral("Ch\u009b2J"), QStringLiteral("Ch\\u009b2J")},
    };
    for (const auto &c : cases) {
        QJsonObject root = saved;
        QJsonArray layers = root.value(QLatin1String("layers")).toArray();
        for (qsizetype i = 0; i < layers.size(); ++i) {
            QJsonObject layer = layers[i].toObject();
            if (layer.value(QLatin1String("layer")).toString() == QLatin1String("Ch")) {
                layer.insert(QStringLiteral("part"), c.part);
                layers[i] = layer;
            }
        }
        root.insert(QStringLiteral("layers"), layers);
        QFile file(QStringLiteral("hostile.quiro"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(root).toJson());
        file.close();

        const Run run = runProgram({"--design", "hostile.quiro", "--output", "a.png"});
        QCOMPARE(run.status, 1);
        const QString whole =
            QStringLiteral("« %1 » n'est pas un simple nom de fichier (calque Ch).").arg(c.shown);
        QVERIFY2(run.err.contains(whole), qPrintable(run.err));
        for (const QChar ch : run.err)
            QVERIFY2(ch == u'\n' || (ch.unicode() >= 0x20 && ch.unicode() != 0x7f &&
                                     (ch.unicode() < 0x80 || ch.unicode() > 0x9f)),
                     qPrintable(run.err));

        desktop.errors.clear();
        runGuarded(desktop, [&] { editor.openDesignFile(QStringLiteral("hostile.quiro")); });
        QCOMPARE(desktop.errors.size(), 1);
        QVERIFY2(desktop.errors[0].contains(whole), qPrintable(desktop.errors[0]));
    }
}

// A line longer than a design's word (10000 characters) is that word's
// failure; the words around it are made.
void TestCli::tooLongWordsFailOneByOne()
{
    WorkingFolder folder;
    folder.writeAllParts();
    const QByteArray list = "alice\n" + QByteArray(10001, 'w') + "\n" +
                            QString(10000, QChar(0xe9)).toUtf8() + "\r\nbob\n";
    const Run run = runProgram({"--words", "-", "--output-dir", "out", "--jobs", "2"}, list);
    QCOMPARE(run.status, 1);
    QVERIFY2(
        run.err.contains(
            QStringLiteral("« %1 » : le mot dépasse 10000 caractères.").arg(QString(80, u'w'))),
        qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("3 image(s) écrite(s)")), qPrintable(run.err));
    const QList<QStringList> rows = parseCsv(QString::fromUtf8(readAll("out/index.csv")));
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[1][0], QStringLiteral("alice"));
    QCOMPARE(rows[2][0], QString(10000, QChar(0xe9)));
    QCOMPARE(rows[3][0], QStringLiteral("bob"));
}

// Peak resident memory of one run of the program, in kilobytes, and its
// exit status; its output is dropped.
std::pair<long, int> peakMemoryOf(const QStringList &arguments)
{
    std::vector<QByteArray> bytes{QByteArrayLiteral(QUIRO_PROGRAM)};
    for (const QString &argument : arguments)
        bytes.push_back(QFile::encodeName(argument));
    std::vector<char *> argv;
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid)
        return {-1, -1};
    return {usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// A 300 MB line is read through, never held: the batch costs what a batch
// of two short words costs.
void TestCli::longLineCostsLittleMemory()
{
    WorkingFolder folder;
    folder.writeAllParts();
    {
        QFile list(QStringLiteral("words.txt"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("alice\n");
        const QByteArray chunk(1 << 20, 'w');
        for (int i = 0; i < 300; ++i)
            QCOMPARE(list.write(chunk), chunk.size());
        list.write("\nbob\n");
        QFile shortList(QStringLiteral("short.txt"));
        QVERIFY(shortList.open(QIODevice::WriteOnly));
        shortList.write("alice\nbob\n");
    }
    const auto [usual, usualStatus] =
        peakMemoryOf({"--words", "short.txt", "--output-dir", "short", "--jobs", "1"});
    QCOMPARE(usualStatus, 0);
    const auto [peak, status] =
        peakMemoryOf({"--words", "words.txt", "--output-dir", "out", "--jobs", "1"});
    QCOMPARE(status, 1); // the long word fails
    QCOMPARE(parseCsv(QString::fromUtf8(readAll("out/index.csv"))).size(), 3);
    QVERIFY(QFileInfo(QStringLiteral("out/index.csv")).size() < 200);
    QVERIFY2(peak < usual + 64 * 1024,
             qPrintable(QStringLiteral("%1 KB against %2 KB").arg(peak).arg(usual)));
}

// A source that never ends its line (zeros behind a pipe) ends the list
// with an error instead of filling the memory.
void TestCli::lineWithoutEndStopsTheList()
{
    WorkingFolder folder;
    folder.writeAllParts();
    const Run run =
        runShell(QStringLiteral(R"sh(exec "$Q" --words - --output-dir out < /dev/zero)sh"));
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(QStringLiteral("plus de 1 Gio sans fin de ligne")),
             qPrintable(run.err));
}

// Two batches into one folder would each write its own index over the
// other's: the second one stops at once and writes nothing.
void TestCli::secondBatchIntoTheSameFolderStops()
{
    WorkingFolder folder;
    folder.writeAllParts();
    QProcess first;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(QUIRO_PROGRAM),
                {"--words", "-", "--output-dir", "out", "--jobs", "1"});
    QVERIFY(first.waitForStarted(10000));
    first.write("alice\n");
    // The first batch is under way, its list still open.
    QTRY_VERIFY_WITH_TIMEOUT(
        !QDir(QStringLiteral("out")).entryList({QStringLiteral("alice-*.png")}).isEmpty(), 60000);
    const QStringList before = filesBelow(QStringLiteral("out"));

    const Run second = runProgram({"--words", "-", "--output-dir", "out"}, "bob\n");
    QCOMPARE(second.status, 1);
    QVERIFY2(second.err.contains(QStringLiteral("déjà utilisé par un autre lot")),
             qPrintable(second.err));
    QCOMPARE(filesBelow(QStringLiteral("out")), before);

    first.closeWriteChannel();
    QVERIFY(first.waitForFinished(60000));
    QCOMPARE(first.exitCode(), 0);
    const QList<QStringList> rows = parseCsv(QString::fromUtf8(readAll("out/index.csv")));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[1][0], QStringLiteral("alice"));
    // Once it is done, the folder is free again.
    QCOMPARE(runProgram({"--words", "-", "--output-dir", "out"}, "bob\n").status, 0);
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
