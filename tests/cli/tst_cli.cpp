// Pictures made from the command line, with no display: exit statuses, the
// same pixels as the editor's own export, words made into safe file names.
#include "editor/Editor.h"
#include "output/Encoders.h"
#include "output/PngText.h"
#include "output/SizeTable.h"
#include "stage/Design.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestSupport.h"

#include <QDirIterator>
#include <QProcess>
#include <QtTest>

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
               const QList<std::pair<QString, QString>> &extraEnvironment = {})
{
    QProcess process;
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

QTEST_MAIN(TestCli)
#include "tst_cli.moc"
