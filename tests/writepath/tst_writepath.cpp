// SPDX-License-Identifier: GPL-3.0-or-later
// Every file the program writes goes through one write path. Each writer (a
// picture from --output in every format, a batch's picture and its index, the
// editor's picture and design saves) meets each kind of thing that can stand
// at its name: a full disk over a small or a large earlier file, links to a
// file outside, to nothing and to a device, a FIFO, a folder, a read-only file
// and a read-only file system. A failure says so and leaves the earlier file
// byte for byte; a batch never reaches outside its folder.
#include "editor/Editor.h"
#include "editor/Guard.h"
#include "output/SafeWrite.h"
#include "tests/support/TestSupport.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <optional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quiro;
using namespace quiro::test;

namespace {

enum class Writer
{
    OutputGif,
    OutputPng,
    OutputJpg,
    OutputBmp,
    BatchPicture,
    BatchIndex,
    EditorPicture,
    EditorDesign,
};

enum class Target
{
    FullDiskSmallFile,
    FullDiskLargeFile,
    LinkToOutsideFile,
    LinkToNothing,
    LinkToDevice,
    Fifo,
    Folder,
    ReadOnlyFile,
    ReadOnlyFileSystem,
};

struct WriterRow
{
    Writer writer;
    const char *name;
    bool followsLinks; // a file the user named: a link to a regular file is followed
};

constexpr WriterRow kWriters[] = {
    {Writer::OutputGif, "output_gif", true},         {Writer::OutputPng, "output_png", true},
    {Writer::OutputJpg, "output_jpg", true},         {Writer::OutputBmp, "output_bmp", true},
    {Writer::BatchPicture, "batch_picture", false},  {Writer::BatchIndex, "batch_index", false},
    {Writer::EditorPicture, "editor_picture", true}, {Writer::EditorDesign, "editor_design", true},
};

struct TargetRow
{
    Target target;
    const char *name;
};

constexpr TargetRow kTargets[] = {
    {Target::FullDiskSmallFile, "full_disk_over_small_file"},
    {Target::FullDiskLargeFile, "full_disk_over_large_file"},
    {Target::LinkToOutsideFile, "link_to_outside_file"},
    {Target::LinkToNothing, "link_to_nothing"},
    {Target::LinkToDevice, "link_to_device"},
    {Target::Fifo, "fifo"},
    {Target::Folder, "folder"},
    {Target::ReadOnlyFile, "read_only_file"},
    {Target::ReadOnlyFileSystem, "read_only_file_system"},
};

// The name a batch gives the word "alice": its readable part and the first
// 12 hexadecimal digits of the SHA-256 of its bytes.
QString batchPictureName()
{
    return QStringLiteral("alice-") +
           QString::fromLatin1(
               QCryptographicHash::hash("alice", QCryptographicHash::Sha256).toHex().left(12)) +
           QStringLiteral(".png");
}

QString fileNameOf(Writer writer)
{
    switch (writer) {
    case Writer::OutputGif:
        return QStringLiteral("a.gif");
    case Writer::OutputPng:
        return QStringLiteral("a.png");
    case Writer::OutputJpg:
        return QStringLiteral("a.jpg");
    case Writer::OutputBmp:
        return QStringLiteral("a.bmp");
    case Writer::BatchPicture:
        return batchPictureName();
    case Writer::BatchIndex:
        return QStringLiteral("index.csv");
    case Writer::EditorPicture:
        return QStringLiteral("Image01.png");
    case Writer::EditorDesign:
        return QStringLiteral("avatar.quiro");
    }
    return {};
}

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(size);
    for (char &b : bytes)
        b = char(generator.bounded(256));
    return bytes;
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// The SHA-256 of a file's bytes (through links), or of nothing when it cannot be read.
QByteArray sha256Of(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

// What stands at a name, without following a link.
char kindOf(const QString &path)
{
    struct stat info = {};
    if (::lstat(native(path).constData(), &info) != 0)
        return '-';
    if (S_ISLNK(info.st_mode))
        return 'l';
    if (S_ISREG(info.st_mode))
        return 'f';
    if (S_ISDIR(info.st_mode))
        return 'd';
    if (S_ISFIFO(info.st_mode))
        return 'p';
    if (S_ISCHR(info.st_mode))
        return 'c';
    return '?';
}

bool mountSmallDisk(const QString &folder, const char *size)
{
    return ::mount("tmpfs", native(folder).constData(), "tmpfs", 0, size) == 0;
}

// Fills a file system to its last byte.
void fillDisk(const QString &folder)
{
    const int fd = ::open(native(folder + QStringLiteral("/filler")).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    QVERIFY(fd >= 0);
    const QByteArray chunk(64 * 1024, 'z');
    for (qsizetype piece = chunk.size(); piece > 0; piece /= 2)
        while (::write(fd, chunk.constData(), size_t(piece)) > 0) {
        }
    ::close(fd);
}

// The user and group "nobody" stands for an ordinary user.
constexpr uid_t kNobody = 65534;

struct Outcome
{
    bool written = false;
    QString message; // what the program said of the failure
};

} // namespace

class TestWritePath : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyWriterAgainstEveryTarget_data();
    void everyWriterAgainstEveryTarget();
    void replacedFileKeepsItsPermissions();

private:
    Outcome write(Writer writer, const QString &folder, bool asOrdinaryUser);

    std::optional<WorkingFolder> m_parts;
    RecordingDesktop m_desktop;
    std::optional<Editor> m_editor;
    bool m_canMount = false;
    bool m_canBecomeNobody = false;
};

void TestWritePath::initTestCase()
{
    m_parts.emplace();
    m_parts->writeAllParts();
    QVERIFY(writeBytes(QStringLiteral("words.txt"), "alice\n"));
    // The editor's avatar, taken once: its saves need no part file afterwards.
    m_editor.emplace(m_desktop);
    m_editor->activate();
    m_editor->reportSize(4);
    QVERIFY2(m_desktop.errors.isEmpty(), qPrintable(m_desktop.errors.join(u'\n')));

    m_canBecomeNobody = ::geteuid() == 0 && ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0 &&
                        ::seteuid(0) == 0 && ::setegid(0) == 0;

    QTemporaryDir probe;
    m_canMount = mountSmallDisk(probe.path(), "size=64k");
    if (m_canMount)
        ::umount2(native(probe.path()).constData(), MNT_DETACH);
    else
        qWarning("no file system can be mounted here (%s): the rows that need one skip",
                 std::strerror(errno));
}

void TestWritePath::cleanupTestCase()
{
    m_editor.reset();
    m_parts.reset();
}

Outcome TestWritePath::write(Writer writer, const QString &folder, bool asOrdinaryUser)
{
    const QString target = folder + u'/' + fileNameOf(writer);
    if (writer == Writer::EditorPicture || writer == Writer::EditorDesign) {
        m_desktop.errors.clear();
        const QString home = QDir::currentPath();
        // The picture goes to the working folder, as the save button writes it.
        QDir::setCurrent(folder);
        // The effective user only: root takes itself back afterwards.
        if (asOrdinaryUser && (::setegid(kNobody) != 0 || ::seteuid(kNobody) != 0))
            qFatal("cannot become an ordinary user");
        runGuarded(m_desktop, [&] {
            if (writer == Writer::EditorPicture)
                m_editor->saveImage(4, 1);
            else
                m_editor->saveDesignFile(target);
        });
        if (asOrdinaryUser && (::seteuid(0) != 0 || ::setegid(0) != 0))
            qFatal("cannot become root again");
        QDir::setCurrent(home);
        return {m_desktop.errors.isEmpty(), m_desktop.errors.join(u'\n')};
    }

    QStringList arguments;
    switch (writer) {
    case Writer::BatchPicture:
    case Writer::BatchIndex:
        arguments = {"--words", "words.txt", "--output-dir", folder, "--jobs", "1"};
        break;
    default:
        arguments = {"--size", "4", "--output", target};
    }
    QProcess process;
    if (asOrdinaryUser)
        process.setChildProcessModifier([] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                ::_exit(121);
        });
    process.start(QStringLiteral(QUIRO_PROGRAM), arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {false, QStringLiteral("(the program did not finish within a minute)")};
    }
    const QString err = QString::fromUtf8(process.readAllStandardError());
    const bool written = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!written && process.exitCode() != 1)
        return {false, QStringLiteral("(exit status %1) ").arg(process.exitCode()) + err};
    return {written, written ? QString() : err};
}

void TestWritePath::everyWriterAgainstEveryTarget_data()
{
    QTest::addColumn<int>("writer");
    QTest::addColumn<int>("target");
    for (const WriterRow &w : kWriters)
        for (const TargetRow &t : kTargets)
            QTest::addRow("%s_%s", w.name, t.name) << int(w.writer) << int(t.target);
}

void TestWritePath::everyWriterAgainstEveryTarget()
{
    QFETCH(int, writer);
    QFETCH(int, target);
    const auto w = Writer(writer);
    const auto t = Target(target);
    const bool followsLinks =
        std::find_if(std::begin(kWriters), std::end(kWriters), [w](const WriterRow &row) {
            return row.writer == w;
        })->followsLinks;
    const bool fullDisk = t == Target::FullDiskSmallFile || t == Target::FullDiskLargeFile;
    if ((fullDisk || t == Target::LinkToDevice || t == Target::ReadOnlyFileSystem) && !m_canMount)
        QSKIP("this row mounts a small file system: run as root, or where 'unshare -rm' works");
    // Root may write any file: it meets a read-only file as an ordinary user.
    const bool asOrdinaryUser = t == Target::ReadOnlyFile && ::geteuid() == 0;
    if (asOrdinaryUser && !m_canBecomeNobody)
        QSKIP("root may write any file, and no ordinary user can be taken on here");

    QTemporaryDir root;
    const QString disk = root.path() + QStringLiteral("/disk");
    const QString outside = root.path() + QStringLiteral("/outside");
    QVERIFY(QDir().mkpath(disk));
    QVERIFY(QDir().mkpath(outside));
    const QString at = disk + u'/' + fileNameOf(w);
    const QString victim = outside + QStringLiteral("/victim.bin");
    const QString nothing = outside + QStringLiteral("/nothing.bin");
    const QString device = outside + QStringLiteral("/null");
    QVERIFY(writeBytes(victim, randomBytes(3000)));
    const QByteArray victimBefore = sha256Of(victim);

    QStringList mounts;
    const auto unmount = qScopeGuard([&mounts] {
        for (auto it = mounts.crbegin(); it != mounts.crend(); ++it)
            ::umount2(native(*it).constData(), MNT_DETACH);
    });
    switch (t) {
    case Target::FullDiskSmallFile:
    case Target::FullDiskLargeFile:
        QVERIFY(mountSmallDisk(disk, "size=1m"));
        mounts << disk;
        QVERIFY(writeBytes(at, randomBytes(t == Target::FullDiskSmallFile ? 5000 : 600 * 1024)));
        fillDisk(disk);
        break;
    case Target::LinkToOutsideFile:
        QCOMPARE(::symlink(native(victim).constData(), native(at).constData()), 0);
        break;
    case Target::LinkToNothing:
        QCOMPARE(::symlink(native(nothing).constData(), native(at).constData()), 0);
        break;
    case Target::LinkToDevice:
        // The system's null device, seen at a name of the test's own.
        QVERIFY(writeBytes(device, {}));
        QCOMPARE(::mount("/dev/null", native(device).constData(), nullptr, MS_BIND, nullptr), 0);
        mounts << device;
        QCOMPARE(::symlink(native(device).constData(), native(at).constData()), 0);
        break;
    case Target::Fifo:
        QCOMPARE(::mkfifo(native(at).constData(), 0600), 0);
        break;
    case Target::Folder:
        QVERIFY(QDir().mkdir(at));
        break;
    case Target::ReadOnlyFile:
        QVERIFY(writeBytes(at, randomBytes(5000)));
        QCOMPARE(::chmod(native(at).constData(), 0444), 0);
        break;
    case Target::ReadOnlyFileSystem:
        QVERIFY(mountSmallDisk(disk, "size=1m"));
        mounts << disk;
        QVERIFY(writeBytes(at, randomBytes(5000)));
        QCOMPARE(
            ::mount("tmpfs", native(disk).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr),
            0);
        break;
    }
    const char kindBefore = kindOf(at);
    const QByteArray before = kindBefore == 'f' ? sha256Of(at) : QByteArray();

    if (asOrdinaryUser) {
        // Every folder on the way open to that user, as a user's own are.
        for (const QString &folder : {m_parts->path(), root.path(), disk})
            QCOMPARE(::chmod(native(folder).constData(), 0777), 0);
    }
    const Outcome outcome = write(w, disk, asOrdinaryUser);

    bool expectWritten = false;
    QString reason;
    switch (t) {
    case Target::FullDiskSmallFile:
    case Target::FullDiskLargeFile:
        reason = QStringLiteral("Il n'y a plus de place sur le disque");
        break;
    case Target::LinkToOutsideFile:
        expectWritten = true;
        break;
    case Target::LinkToNothing:
        expectWritten = !followsLinks;
        reason = QStringLiteral("lien symbolique vers un fichier qui n'existe pas");
        break;
    case Target::LinkToDevice:
        expectWritten = !followsLinks;
        reason = QStringLiteral("pas un fichier ordinaire");
        break;
    case Target::Fifo:
        reason = QStringLiteral("pas un fichier ordinaire");
        break;
    case Target::Folder:
        reason = QStringLiteral("C'est un dossier");
        break;
    case Target::ReadOnlyFile:
        reason = QStringLiteral("Accès refusé");
        break;
    case Target::ReadOnlyFileSystem:
        reason = QStringLiteral("lecture seule");
        break;
    }

    QVERIFY2(outcome.written == expectWritten, qPrintable(outcome.message));
    if (expectWritten) {
        // A link the user named leads to the file written; a batch's own
        // name holds its own file, the link gone.
        if (t == Target::LinkToOutsideFile || t == Target::LinkToNothing ||
            t == Target::LinkToDevice)
            QCOMPARE(kindOf(at), followsLinks ? 'l' : 'f');
        QVERIFY(!sha256Of(at).isEmpty());
    } else {
        // The failure names the file and its reason; what stood there is untouched.
        QVERIFY2(outcome.message.contains(u'"' + at + u'"'), qPrintable(outcome.message));
        QVERIFY2(outcome.message.contains(reason), qPrintable(outcome.message));
        QCOMPARE(kindOf(at), kindBefore);
        if (kindBefore == 'f')
            QCOMPARE(sha256Of(at), before);
    }
    // Outside the folder, only the file behind a followed link may change.
    const bool victimWritten = expectWritten && t == Target::LinkToOutsideFile && followsLinks;
    QCOMPARE(sha256Of(victim) != victimBefore, victimWritten);
    QCOMPARE(kindOf(nothing), '-');
    if (t == Target::LinkToDevice)
        QCOMPARE(kindOf(device), 'c');
    // No temporary file is left behind.
    const QStringList left =
        QDir(disk).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : left)
        QVERIFY2(!entry.startsWith(QLatin1String(".quiro-")), qPrintable(entry));
}

// The new file takes the place of the old one with the old one's
// permissions, whatever the umask would give a new file.
void TestWritePath::replacedFileKeepsItsPermissions()
{
    QTemporaryDir folder;
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0664), mode_t(0755)}) {
        const QString path = folder.filePath(QStringLiteral("kept.bin"));
        QVERIFY(writeBytes(path, "old"));
        QCOMPARE(::chmod(native(path).constData(), mode), 0);
        writeFileSafely(path, "new");
        struct stat info = {};
        QCOMPARE(::stat(native(path).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, mode);
        QCOMPARE(sha256Of(path),
                 QCryptographicHash::hash("new", QCryptographicHash::Sha256).toHex());
        QVERIFY(QFile::remove(path));
    }
}

QTEST_MAIN(TestWritePath)
#include "tst_writepath.moc"
