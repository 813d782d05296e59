// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/RegularFile.h"

#include "base/FileName.h"
#include "base/QuiroError.h"
#include "base/SystemError.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quiro {

namespace {

// Opens a file, learns what it is from the open descriptor and reads it up to a limit, reporting
// failures as a QuiroError with the full path and a French reason. The constructor refuses folders
// but lets pipes and devices through with size 0; requireRegular is the separate step that rejects
// them. FileDescriptor is the sole owner of the descriptor and closes it.
[[noreturn]] void throwOpenError(const QString &path, int err)
{
    throw QuiroError(QStringLiteral("Impossible d'ouvrir le fichier \"%1\". %2")
                         .arg(fullPath(path), systemReason(err)));
}

} // namespace

FileDescriptor::~FileDescriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

FileDescriptor &FileDescriptor::operator=(FileDescriptor &&other) noexcept
{
    // Without this test, moving an object onto itself would close the descriptor and then keep its
    // dead number.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.release();
    }
    return *this;
}

QString notRegularFileReason()
{
    return QStringLiteral("Ce n'est pas un fichier ordinaire (tube, périphérique ou socket).");
}

InputFile::InputFile(const QString &path) : m_path(path)
{
    // O_NONBLOCK: opening a FIFO waits for a writer otherwise. It changes
    // nothing for a regular file's reads.
    m_fd = FileDescriptor(
        ::open(encodeFileName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!m_fd.isOpen())
        throwOpenError(path, errno);
    struct stat info = {};
    // Asking the descriptor rather than the path describes the file actually opened, even if the
    // name has since been given to another.
    if (::fstat(m_fd.get(), &info) != 0)
        throwOpenError(path, errno);
    if (S_ISDIR(info.st_mode))
        throwOpenError(path, EISDIR);
    m_regular = S_ISREG(info.st_mode);
    m_size = m_regular ? qint64(info.st_size) : 0;
}

void InputFile::requireRegular() const
{
    if (!m_regular)
        throw QuiroError(QStringLiteral("Impossible d'ouvrir le fichier \"%1\". %2")
                             .arg(fullPath(m_path), notRegularFileReason()));
}

QByteArray InputFile::readUpTo(qint64 maxBytes)
{
    QByteArray bytes;
    // The size known at opening is only a hint: the file may change meanwhile.
    bytes.resize(qsizetype(std::min(m_size, maxBytes) + 1));
    qsizetype done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done > maxBytes)
                break;
            // The spare byte requested at the start lets an unchanged file reach its end without
            // growing the buffer. Otherwise it grows, from 1 byte to 4098 for instance, but never
            // beyond maxBytes + 1.
            bytes.resize(qsizetype(std::min<qint64>(maxBytes + 1, 2 * qint64(done) + 4096)));
        }
        const ssize_t n = ::read(m_fd.get(), bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwOpenError(m_path, errno);
        }
        if (n == 0)
            break;
        done += n;
    }
    bytes.truncate(done);
    return bytes;
}

} // namespace quiro
