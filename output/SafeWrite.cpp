// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/SafeWrite.h"

#include "base/FileName.h"
#include "base/QuiroError.h"
#include "base/SystemError.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quiro {

namespace {

// Makes a folder and its missing parents; failures show when it is opened.
void makeFolders(const QByteArray &path)
{
    for (qsizetype slash = path.indexOf('/', 1); slash > 0; slash = path.indexOf('/', slash + 1))
        ::mkdir(path.left(slash).constData(), 0777);
    ::mkdir(path.constData(), 0777);
}

} // namespace

OutputFolder::OutputFolder(const QString &path) : m_path(path)
{
    const QByteArray native = encodeFileName(path);
    const auto open = [&] {
        return FileDescriptor(
            ::open(native.isEmpty() ? "" : native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    };
    m_fd = open();
    if (!m_fd.isOpen() && errno == ENOENT && !native.isEmpty()) {
        makeFolders(native);
        m_fd = open();
    }
    if (!m_fd.isOpen())
        throw QuiroError(QStringLiteral("Impossible de créer le dossier \"%1\". %2")
                             .arg(fullPath(path), systemReason(errno)));
}

void OutputFolder::lockForBatch()
{
    // The lock is the folder's own (flock on its descriptor), so nothing is
    // written for it and it goes away with the process, however it ends. A
    // file system without such locks simply lets the batch run.
    if (::flock(m_fd.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        throw QuiroError(QStringLiteral("Le dossier \"%1\" est déjà utilisé par un autre lot "
                                        "d'images : ce lot s'arrête sans rien y écrire.")
                             .arg(fullPath(m_path)));
}

QString OutputFolder::filePath(const QString &name) const
{
    return fullPath(m_path + u'/' + name);
}

SafeFileWriter::SafeFileWriter(const QString &path) : m_shownPath(fullPath(path))
{
    QByteArray target = encodeFileName(path);
    if (target.isEmpty() || target.endsWith('/'))
        fail(target.isEmpty() ? ENOENT : EISDIR);
    struct stat info = {};
    if (::lstat(target.constData(), &info) == 0) {
        if (S_ISLNK(info.st_mode)) {
            // Followed to the file it names, which is then replaced in its
            // own folder; a link to nothing is left alone.
            char *real = ::realpath(target.constData(), nullptr);
            if (!real) {
                if (errno == ENOENT)
                    fail(QStringLiteral("C'est un lien symbolique vers un fichier qui n'existe "
                                        "pas."));
                fail(errno);
            }
            target = real;
            std::free(real);
        }
    } else if (errno != ENOENT) {
        fail(errno);
    }
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0    ? QByteArray(".")
                              : slash == 0 ? QByteArray("/")
                                           : target.left(slash);
    m_ownFolder = FileDescriptor(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!m_ownFolder.isOpen())
        fail(errno);
    prepare(m_ownFolder.get(), target.mid(slash + 1));
}

SafeFileWriter::SafeFileWriter(const OutputFolder &folder, const QString &name)
    : m_shownPath(folder.filePath(name))
{
    prepare(folder.descriptor(), encodeFileName(name));
}

void SafeFileWriter::prepare(int folder, const QByteArray &name)
{
    m_folder = folder;
    m_name = name;
    struct stat info = {};
    std::optional<mode_t> keptMode; // an earlier file's permissions, given to the new one
    if (::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(info.st_mode))
            fail(EISDIR);
        if (S_ISREG(info.st_mode)) {
            if (::faccessat(folder, name.constData(), W_OK, AT_EACCESS) != 0)
                fail(errno);
            keptMode = info.st_mode & 0777;
        } else if (!S_ISLNK(info.st_mode)) {
            fail(notRegularFileReason());
        }
    } else if (errno != ENOENT) {
        fail(errno);
    }

    // A new name nobody else can have made: O_EXCL never opens an existing
    // file, nor follows a link planted at the name.
    for (int attempt = 0; !m_file.isOpen(); ++attempt) {
        m_temporaryName = QByteArray(".quiro-") +
                          QByteArray::number(QRandomGenerator::global()->generate64(), 16) +
                          QByteArray(".tmp");
        m_file =
            FileDescriptor(::openat(folder, m_temporaryName.constData(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
        if (!m_file.isOpen() && (errno != EEXIST || attempt == 100)) {
            const int err = errno;
            m_temporaryName.clear();
            fail(err);
        }
    }
    if (keptMode)
        ::fchmod(m_file.get(), *keptMode);
}

SafeFileWriter::~SafeFileWriter()
{
    discardTemporary();
}

void SafeFileWriter::write(const QByteArray &data)
{
    const char *next = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(m_file.get(), next, size_t(std::min<qsizetype>(left, 1 << 30)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(n < 0 ? errno : EIO);
        next += n;
        left -= n;
    }
}

void SafeFileWriter::commit()
{
    // A full disk may show only here: the bytes written so far may sit in
    // the system's cache with no room reserved for them on the disk.
    if (::fsync(m_file.get()) != 0)
        fail(errno);
    if (::close(m_file.release()) != 0)
        fail(errno);
    if (::renameat(m_folder, m_temporaryName.constData(), m_folder, m_name.constData()) != 0)
        fail(errno);
    m_temporaryName.clear();
    // The new name on the disk too. The file's bytes are there already, and
    // some file systems cannot sync a folder: this one is not checked.
    ::fsync(m_folder);
}

void SafeFileWriter::discardTemporary() noexcept
{
    m_file = FileDescriptor();
    if (!m_temporaryName.isEmpty()) {
        ::unlinkat(m_folder, m_temporaryName.constData(), 0);
        m_temporaryName.clear();
    }
}

void SafeFileWriter::fail(int errorNumber)
{
    fail(systemReason(errorNumber));
}

void SafeFileWriter::fail(const QString &reason)
{
    discardTemporary();
    throw QuiroError(
        QStringLiteral("Impossible de créer le fichier \"%1\". %2").arg(m_shownPath, reason));
}

void writeFileSafely(const QString &path, const QByteArray &data)
{
    SafeFileWriter file(path);
    file.write(data);
    file.commit();
}

void writeFileSafely(const OutputFolder &folder, const QString &name, const QByteArray &data)
{
    SafeFileWriter file(folder, name);
    file.write(data);
    file.commit();
}

} // namespace quiro
