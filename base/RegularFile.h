// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace quiro {

// An open file descriptor, closed with the object.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor &&other) noexcept : m_fd(other.release()) {}
    FileDescriptor &operator=(FileDescriptor &&other) noexcept;
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// A file opened for reading without ever blocking: a FIFO with no writer, a
// device or a socket at the name opens at once and is reported for what it
// is, so that the caller can refuse it (isRegular()).
class InputFile
{
public:
    // Throws QuiroError "Impossible d'ouvrir le fichier "<full path>". <reason>"
    // when the file cannot be opened or is a folder.
    explicit InputFile(const QString &path);

    bool isRegular() const { return m_regular; }
    // Throws QuiroError as above, with notRegularFileReason(), unless isRegular().
    void requireRegular() const;
    qint64 size() const { return m_size; }
    int descriptor() const { return m_fd.get(); }
    // Reads from the current position to the end, at most maxBytes + 1 bytes
    // (one more than allowed shows that the file is too large). Throws
    // QuiroError as above on a read error.
    QByteArray readUpTo(qint64 maxBytes);

private:
    QString m_path;
    FileDescriptor m_fd;
    bool m_regular = false;
    qint64 m_size = 0;
};

// The French reason for a file that is neither a regular file nor a folder.
QString notRegularFileReason();

} // namespace quiro
