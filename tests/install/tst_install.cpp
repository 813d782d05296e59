// SPDX-License-Identifier: GPL-3.0-or-later
// What an installed program needs, without a window system: the command
// line, where part files and the help page are found when the working
// directory has none, and a save in a working folder that cannot be written.
#include "app/AppSetup.h"
#include "app/CommandLine.h"
#include "app/InstalledData.h"
#include "app/MainWindow.h"
#include "stage/PartFile.h"
#include "stage/PartFolder.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSlider>
#include <QStandardPaths>
#include <QtTest>

#include <sys/mount.h>
#include <unistd.h>

#ifndef QUIRO_VERSION
#error "QUIRO_VERSION must be set by the build"
#endif

using namespace quiro;
using namespace quiro::test;

namespace {

const QString kNoSuchFile = QStringLiteral("Le fichier ou le dossier n'existe pas.");
const QString kSaved = QStringLiteral(" L'immage a été Enregistrée sous 'Image01'");

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A folder laid out as an installed prefix: share/quiro-avatars/Faces and
// the help page's place.
class InstalledTree
{
public:
    InstalledTree() { QDir(m_dir.path()).mkpath(QStringLiteral("share/quiro-avatars/Faces")); }
    QString dataFolder() const { return m_dir.path() + QStringLiteral("/share/quiro-avatars"); }
    QString faces() const { return dataFolder() + QStringLiteral("/Faces"); }

private:
    QTemporaryDir m_dir;
};

// A folder that refuses writing, whoever runs the test: by its mode for an
// ordinary user, by a read-only tmpfs for root (who ignores modes).
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &path) : m_path(path) {}
    ~ReadOnlyFolder()
    {
        if (m_mounted)
            umount2(m_path.toLocal8Bit().constData(), MNT_DETACH);
        else
            QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Before anything is written in the folder; false if root may not mount.
    bool prepare()
    {
        if (geteuid() != 0)
            return true;
        m_mounted = ::mount("tmpfs", m_path.toLocal8Bit().constData(), "tmpfs", 0, "size=4m") == 0;
        return m_mounted;
    }
    bool makeReadOnly()
    {
        if (m_mounted)
            return ::mount("tmpfs", m_path.toLocal8Bit().constData(), "tmpfs",
                           MS_REMOUNT | MS_RDONLY, nullptr) == 0;
        return QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ExeOwner);
    }
    QString reason() const
    {
        return m_mounted ? QStringLiteral("Le système de fichiers est en lecture seule.")
                         : QStringLiteral("Accès refusé.");
    }

private:
    QString m_path;
    bool m_mounted = false;
};

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void commandLine_data();
    void commandLine();
    void designToOpen_data();
    void designToOpen();
    void settingsLiveUnderTheProgramsName();
    void usageListsOurOptionsOnly();

    void partFolder_data();
    void partFolder();
    void invalidInstalledPartNamesItsPath();
    void otherPathsAreReadAsGiven();
    void partsComeFromThreeFoldersInOrder();

    void helpPage_data();
    void helpPage();
    void installedDataFolderIsBesideBin();

    void saveInReadOnlyFolderKeepsEarlierPicture();
};

void TestInstall::cleanup()
{
    setInstalledPartFolder(QString());
    setUserPartFolder(QString());
}

// ---- Command line ------------------------------------------------------------

void TestInstall::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("opensEditor");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("toStandardError");
    QTest::addColumn<QString>("firstLine");

    const QString usage = QStringLiteral("Utilisation : quiro-avatars [options] [FICHIER]");
    const QString version = QStringLiteral("quiro-avatars " QUIRO_VERSION);
    auto row = [](const char *name, const QStringList &args, bool opens, int status, bool err,
                  const QString &line) {
        QTest::newRow(name) << (QStringList{QStringLiteral("quiro-avatars")} + args) << opens
                            << status << err << line;
    };
    row("no_argument_opens_the_editor", {}, true, 0, false, QString());
    row("help_long", {"--help"}, false, 0, false, usage);
    row("help_short", {"-h"}, false, 0, false, usage);
    row("version_long", {"--version"}, false, 0, false, version);
    row("version_short", {"-v"}, false, 0, false, version);
    row("unknown_long_option", {"--bogus"}, false, 2, true,
        "quiro-avatars : option inconnue « --bogus ».");
    row("unknown_short_option", {"-x"}, false, 2, true, "quiro-avatars : option inconnue « -x ».");
    row("unknown_option_beside_help", {"--help", "--bogus"}, false, 2, true,
        "quiro-avatars : option inconnue « --bogus ».");
    row("value_given_to_a_flag", {"--version=2"}, false, 2, true,
        "quiro-avatars : l'option « --version » ne prend pas de valeur.");
    row("second_design_file", {"a.quiro", "b.quiro"}, false, 2, true,
        "quiro-avatars : argument inattendu « b.quiro » : un seul modèle s'ouvre à la fois.");
    row("design_file_beside_output", {"--output", "a.png", "b.quiro"}, false, 2, true,
        "quiro-avatars : argument inattendu « b.quiro ».");
    row("empty_design_file_name", {""}, false, 2, true,
        "quiro-avatars : le modèle à ouvrir a un nom vide.");
    row("qt_platform_left_to_qt", {"-platform", "offscreen"}, true, 0, false, QString());
    row("qt_style_with_equals_left_to_qt", {"-style=fusion"}, true, 0, false, QString());
    row("qt_session_left_to_qt", {"-session", "1234abcd"}, true, 0, false, QString());
    row("qt_option_missing_its_value", {"-platform"}, false, 2, true,
        "quiro-avatars : valeur manquante après « -platform ».");
    row("option_missing_its_value", {"--output"}, false, 2, true,
        "quiro-avatars : valeur manquante après « --output ».");
    row("single_dash_option_missing_its_value", {"--output", "a.png", "-size"}, false, 2, true,
        "quiro-avatars : valeur manquante après « -size ».");
    // An option's value is the next argument, whatever it looks like.
    row("value_that_looks_like_an_option", {"--word", "--output"}, false, 2, true,
        "quiro-avatars : l'option « --word » va avec --output ou --words.");
    row("value_given_to_two_flags_names_the_last", {"--no-sign=1", "--no-hand=2"}, false, 2, true,
        "quiro-avatars : l'option « --no-hand » ne prend pas de valeur.");
    row("missing_value_after_a_value_given_to_a_flag", {"--version=2", "--size"}, false, 2, true,
        "quiro-avatars : valeur manquante après « --size ».");
    row("unknown_option_before_a_missing_value", {"--bogus", "--size"}, false, 2, true,
        "quiro-avatars : option inconnue « --bogus ».");
    row("options_end_at_double_dash", {"--", "--output", "--help"}, false, 2, true,
        "quiro-avatars : argument inattendu « --help » : un seul modèle s'ouvre à la fois.");
}

void TestInstall::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, opensEditor);
    QFETCH(int, status);
    QFETCH(bool, toStandardError);
    QFETCH(QString, firstLine);

    const CommandLine parsed = parseCommandLine(arguments);
    QCOMPARE(parsed.action == CommandLine::Action::OpenEditor, opensEditor);
    if (opensEditor)
        return;
    QCOMPARE(parsed.exitStatus, status);
    QCOMPARE(parsed.toStandardError, toStandardError);
    QCOMPARE(parsed.text.section(u'\n', 0, 0), firstLine);
    QVERIFY(parsed.text.endsWith(u'\n'));
    // A wrong command line shows how to write a right one.
    if (status != 0)
        QVERIFY2(parsed.text.contains(QStringLiteral("\nUtilisation : quiro-avatars")),
                 qPrintable(parsed.text));
}

// The settings file is named after the program, in the desktop's settings
// folder; what earlier versions wrote under "Unknown Organization" is
// carried over, once.
void TestInstall::settingsLiveUnderTheProgramsName()
{
    // The test's own folder (set by the test run), never the user's.
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    QVERIFY(!config.isEmpty());
    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), config);
    QDir(config + QStringLiteral("/quiro-avatars")).removeRecursively();
    QCOMPARE(earlierSettingsFile(),
             config + QStringLiteral("/Unknown Organization/quiro-avatars.conf"));
    QVERIFY(QDir().mkpath(config + QStringLiteral("/Unknown Organization")));
    {
        QSettings earlier(earlierSettingsFile(), QSettings::IniFormat);
        earlier.clear();
        earlier.setValue(QStringLiteral("export/transparent"), true);
        earlier.setValue(QStringLiteral("designs/recent"), QStringList{"/m/a.quiro", "/m/b.quiro"});
    }

    useProgramSettings();
    const auto restoreNames = qScopeGuard([] {
        QCoreApplication::setOrganizationName(QString());
        QCoreApplication::setApplicationName(QString());
    });
    QCOMPARE(QSettings().fileName(), config + QStringLiteral("/quiro-avatars/quiro-avatars.conf"));
    QCOMPARE(QSettings().value(QStringLiteral("export/transparent")).toBool(), true);
    QCOMPARE(QSettings().value(QStringLiteral("designs/recent")).toStringList(),
             (QStringList{"/m/a.quiro", "/m/b.quiro"}));
    QVERIFY(QFile::exists(config + QStringLiteral("/quiro-avatars/quiro-avatars.conf")));

    // Once carried, the program's own settings are never overwritten again.
    QSettings().setValue(QStringLiteral("export/transparent"), false);
    useProgramSettings();
    QCOMPARE(QSettings().value(QStringLiteral("export/transparent")).toBool(), false);
}

// A file after the options is the design the editor opens, as a desktop
// passes a double-clicked file; the options of the window system stay Qt's.
void TestInstall::designToOpen_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("design");
    QTest::newRow("none") << QStringList{} << QString();
    QTest::newRow("design") << QStringList{"Avatar.quiro"} << "Avatar.quiro";
    QTest::newRow("after_qt_options")
        << QStringList{"-platform", "offscreen", "mon avatar.png"} << "mon avatar.png";
    QTest::newRow("after_double_dash") << QStringList{"--", "--output"} << "--output";
}

void TestInstall::designToOpen()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, design);
    const CommandLine parsed = parseCommandLine(QStringList{"quiro-avatars"} + arguments);
    QCOMPARE(parsed.action, CommandLine::Action::OpenEditor);
    QCOMPARE(parsed.designToOpen, design);
}

void TestInstall::usageListsOurOptionsOnly()
{
    const QString text = usageText();
    QVERIFY2(text.contains(QStringLiteral("\nOptions :\n  -h, --help")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Affiche cette aide et quitte.")));
    QVERIFY(text.contains(QStringLiteral("  -v, --version")));
    // Every option of ours, each with its French explanation.
    for (const char *option :
         {"--output <FICHIER>", "--design <FICHIER>", "--word <MOT>", "--line1 <TEXTE>",
          "--line2 <TEXTE>", "--no-sign", "--no-hand", "--size <N>", "--transparent",
          "--colour <ÉLÉMENT=#RRVVBB>", "--words <FICHIER>", "--output-dir <DOSSIER>",
          "--format <FORMAT>", "--jobs <N>"})
        QVERIFY2(text.contains(QString::fromUtf8(option)), option);
    // Qt's own options work but are not ours to explain.
    QVERIFY(!text.contains(QStringLiteral("platform")));
    QVERIFY(!text.contains(QStringLiteral("session")));
    for (const QString &line : text.split(u'\n'))
        QVERIFY2(line.size() <= 79, qPrintable(line));
}

// ---- Part folder ---------------------------------------------------------------

void TestInstall::partFolder_data()
{
    // here: "folder", "file" or "none", what Faces is in the working folder;
    // partHere: the part file is in that Faces/ folder; installedKnown: an
    // installed part folder is set; partInstalled: the part file is in it;
    // readFrom: "here", "installed", or "error:" and the folder the error names.
    QTest::addColumn<QString>("here");
    QTest::addColumn<bool>("partHere");
    QTest::addColumn<bool>("installedKnown");
    QTest::addColumn<bool>("partInstalled");
    QTest::addColumn<QString>("readFrom");

    QTest::newRow("faces_here_wins_over_installed") << "folder" << true << true << true << "here";
    QTest::newRow("installed_when_no_faces_here") << "none" << false << true << true << "installed";
    QTest::newRow("installed_when_faces_here_is_a_file")
        << "file" << false << true << true << "installed";
    QTest::newRow("part_missing_here_is_taken_from_installed")
        << "folder" << false << true << true << "installed";
    QTest::newRow("part_missing_everywhere_names_the_faces_here")
        << "folder" << false << true << false << "error:here";
    QTest::newRow("part_missing_from_installed_names_installed_path")
        << "none" << false << true << false << "error:installed";
    QTest::newRow("no_installed_folder_reads_here_as_before")
        << "none" << false << false << false << "error:here";
}

void TestInstall::partFolder()
{
    QFETCH(QString, here);
    QFETCH(bool, partHere);
    QFETCH(bool, installedKnown);
    QFETCH(bool, partInstalled);
    QFETCH(QString, readFrom);

    WorkingFolder folder; // the current directory, with an empty Faces/
    const QRgb key = qRgb(255, 0, 255);
    const QRgb hereColour = qRgb(10, 200, 30);
    const QRgb installedColour = qRgb(30, 40, 220);
    if (partHere)
        writeBmp24(folder.facesPath(QStringLiteral("X")),
                   makePartImage(6, 5, key, QRect(1, 1, 4, 3), hereColour));
    if (here != QLatin1String("folder"))
        QVERIFY(QDir(folder.path() + QStringLiteral("/Faces")).removeRecursively());
    if (here == QLatin1String("file"))
        writeFile(folder.path() + QStringLiteral("/Faces"), "not a folder");

    InstalledTree installed;
    if (partInstalled)
        writeBmp24(installed.faces() + QStringLiteral("/X.bmp"),
                   makePartImage(6, 5, key, QRect(1, 1, 4, 3), installedColour));
    if (installedKnown)
        setInstalledPartFolder(installed.faces());

    QString error;
    DecodedBitmap part;
    try {
        part = loadPartFile(PartName("X"));
    } catch (const QuiroError &e) {
        error = e.message();
    }

    if (readFrom.startsWith(QLatin1String("error:"))) {
        const QString tried = readFrom == QLatin1String("error:here")
                                  ? QDir::currentPath() + QStringLiteral("/Faces/X.bmp")
                                  : installed.faces() + QStringLiteral("/X.bmp");
        QCOMPARE(
            error,
            QStringLiteral("Impossible d'ouvrir le fichier \"%1\". %2").arg(tried, kNoSuchFile));
        return;
    }
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(part.image.pixel(2, 2),
             readFrom == QLatin1String("here") ? hereColour : installedColour);
}

void TestInstall::invalidInstalledPartNamesItsPath()
{
    WorkingFolder folder;
    QVERIFY(QDir(folder.path() + QStringLiteral("/Faces")).removeRecursively());
    InstalledTree installed;
    writeFile(installed.faces() + QStringLiteral("/X.bmp"), "BM not really a bitmap");
    setInstalledPartFolder(installed.faces());

    QString error;
    try {
        loadPartFile(PartName("X"));
    } catch (const QuiroError &e) {
        error = e.message();
    }
    QCOMPARE(error, QStringLiteral("Le fichier \"%1/X.bmp\" n'est pas une image bitmap valide.")
                        .arg(installed.faces()));
}

void TestInstall::otherPathsAreReadAsGiven()
{
    WorkingFolder folder;
    QVERIFY(QDir(folder.path() + QStringLiteral("/Faces")).removeRecursively());
    setInstalledPartFolder(QStringLiteral("/opt/somewhere/Faces"));
    QCOMPARE(resolvePartPath(QStringLiteral("Faces//Ch5.bmp")),
             QStringLiteral("/opt/somewhere/Faces//Ch5.bmp"));
    // Only the Faces/ folder of the working directory moves.
    QCOMPARE(resolvePartPath(QStringLiteral("Other//Ch5.bmp")), QStringLiteral("Other//Ch5.bmp"));
    QCOMPARE(resolvePartPath(QStringLiteral("FacesX/Ch5.bmp")), QStringLiteral("FacesX/Ch5.bmp"));
    QCOMPARE(resolvePartPath(QStringLiteral("/data/Faces/Ch5.bmp")),
             QStringLiteral("/data/Faces/Ch5.bmp"));
}

// The working folder's Faces/, then the user's own part folder, then the
// installed one, file by file: a name in an earlier folder hides the later
// ones, even when what holds the name there is not a picture.
void TestInstall::partsComeFromThreeFoldersInOrder()
{
    WorkingFolder folder;
    QTemporaryDir user;
    InstalledTree installed;
    const QRgb key = qRgb(255, 0, 255);
    auto put = [&](const QString &dir, const char *name, QRgb colour) {
        writeBmp24(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".bmp"),
                   makePartImage(6, 5, key, QRect(1, 1, 4, 3), colour));
    };
    const QRgb here = qRgb(200, 20, 20), own = qRgb(20, 200, 20), shipped = qRgb(20, 20, 200);
    put(folder.path() + QStringLiteral("/Faces"), "Ch1", here);
    for (const char *name : {"Ch1", "Ch2"})
        put(user.path(), name, own);
    for (const char *name : {"Ch1", "Ch2", "Ch3", "Ch4"})
        put(installed.faces(), name, shipped);
    QVERIFY(QDir(folder.path() + QStringLiteral("/Faces")).mkdir(QStringLiteral("Ch4.bmp")));
    setUserPartFolder(user.path());
    setInstalledPartFolder(installed.faces());

    const struct
    {
        const char *part;
        QRgb colour;
    } found[] = {{"Ch1", here}, {"Ch2", own}, {"Ch3", shipped}};
    for (const auto &f : found)
        QCOMPARE(loadPartFile(PartName(f.part)).image.pixel(2, 2), f.colour);
    // A folder named like the part in Faces/ hides the installed picture.
    QVERIFY_THROWS_EXCEPTION(QuiroError, loadPartFile(PartName("Ch4")));
    // A part nowhere: the error names the working folder's Faces/.
    QString error;
    try {
        loadPartFile(PartName("Ch5"));
    } catch (const QuiroError &e) {
        error = e.message();
    }
    QVERIFY2(error.contains(QDir::currentPath() + QStringLiteral("/Faces/Ch5.bmp")),
             qPrintable(error));

    // The family's parts in number order, each once, from every folder; only
    // files named as parts: the prefix, a number without leading zeros, .bmp.
    put(user.path(), "Ch10", own);
    for (const char *notAPart : {"Ch05", "ch7", "Ch3x", "Ch", "Cha1"})
        put(user.path(), notAPart, own);
    QCOMPARE(partNumbersOf(QStringLiteral("Ch")), QList<int>({1, 2, 3, 4, 10}));
    QCOMPARE(partNumbersOf(QStringLiteral("Ca")), QList<int>());
}

// ---- Help page -----------------------------------------------------------------

void TestInstall::helpPage_data()
{
    QTest::addColumn<bool>("pageHere");
    QTest::addColumn<bool>("pageInstalled");
    QTest::addColumn<bool>("installedKnown");
    QTest::addColumn<QString>("opened"); // "here", "installed" or "none"

    QTest::newRow("page_here_wins") << true << true << true << "here";
    QTest::newRow("installed_page_when_none_here") << false << true << true << "installed";
    QTest::newRow("no_page_anywhere_opens_nothing") << false << false << true << "none";
    QTest::newRow("no_data_folder_opens_nothing") << false << false << false << "none";
}

void TestInstall::helpPage()
{
    QFETCH(bool, pageHere);
    QFETCH(bool, pageInstalled);
    QFETCH(bool, installedKnown);
    QFETCH(QString, opened);

    WorkingFolder folder;
    InstalledTree installed;
    if (pageHere)
        writeFile(QStringLiteral("QuiroAvatars.html"), "<p>ici</p>");
    if (pageInstalled)
        writeFile(installed.dataFolder() + QStringLiteral("/QuiroAvatars.html"),
                  "<p>installée</p>");

    const QString page = helpPagePath(installedKnown ? installed.dataFolder() : QString());
    if (opened == QLatin1String("here"))
        QCOMPARE(page, QDir::currentPath() + QStringLiteral("/QuiroAvatars.html"));
    else if (opened == QLatin1String("installed"))
        QCOMPARE(page, installed.dataFolder() + QStringLiteral("/QuiroAvatars.html"));
    else
        QCOMPARE(page, QString());
}

void TestInstall::installedDataFolderIsBesideBin()
{
    // <prefix>/bin/quiro-avatars -> <prefix>/share/quiro-avatars, whatever the prefix.
    QCOMPARE(installedDataFolder(), QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                                    QStringLiteral("/../share/quiro-avatars")));
}

// ---- Saving where the program was started ----------------------------------

// Started from a menu in a folder without Faces/ that cannot be written: the
// parts come from the installed folder, the save fails with the usual error
// naming the file, and the picture saved there earlier is left as it was.
void TestInstall::saveInReadOnlyFolderKeepsEarlierPicture()
{
    WorkingFolder parts;
    parts.writeAllParts();
    InstalledTree installed;
    QVERIFY(QDir().rmdir(installed.faces()));
    QVERIFY(QDir().rename(parts.path() + QStringLiteral("/Faces"), installed.faces()));
    setInstalledPartFolder(installed.faces());

    const QString home = parts.path() + QStringLiteral("/home");
    QVERIFY(QDir().mkdir(home));
    ReadOnlyFolder readOnly(home);
    if (!readOnly.prepare())
        QSKIP("running as root without the right to mount a tmpfs: "
              "no way to make a folder read-only here");
    QVERIFY(QDir::setCurrent(home));

    RecordingDesktop desktop;
    {
        MainWindow window(desktop);
        window.activateOnce();
        QCOMPARE(desktop.errors, QStringList());
        auto *slider = window.findChild<QSlider *>(QStringLiteral("TrackBar1"));
        auto *save = window.findChild<QWidget *>(QStringLiteral("SavVisu"));
        QVERIFY(slider && save);

        slider->setValue(4); // 115 x 128, GIF (the format chosen at start)
        QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
        QCOMPARE(desktop.messages, QStringList{kSaved});
        const QByteArray earlier = contents(QStringLiteral("Image01.gif"));
        QVERIFY(earlier.startsWith("GIF8"));

        QVERIFY(readOnly.makeReadOnly());
        slider->setValue(1); // 345 x 385
        QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
        QCOMPARE(desktop.messages, QStringList{kSaved}); // no second confirmation
        QCOMPARE(desktop.errors,
                 QStringList{QStringLiteral("Impossible de créer le fichier \"%1/Image01.gif\". %2")
                                 .arg(QDir::currentPath(), readOnly.reason())});
        QCOMPARE(contents(QStringLiteral("Image01.gif")), earlier);
        QCOMPARE(QDir::current().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Image01.gif")});
    }
    QVERIFY(QDir::setCurrent(parts.path()));
}

QTEST_MAIN(TestInstall)
#include "tst_install.moc"
