#include "output/SafeWrite.h"

#include "base/QuiroError.h"
#include "base/SystemError.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <cerrno>

namespace quiro {

namespace {

// errno is read right after the failing call, before anything else can touch
// it. QSaveFile refuses a target that is a directory on its own, leaving errno
// alone, so that case is recognised from the target itself.
QString failureReason(const QString &path, const QSaveFile &file, int errorNumber)
{
    const QFileInfo target(path);
    if (target.isDir())
        return systemReason(EISDIR);
    if (errorNumber != 0)
        return systemReason(errorNumber);
    if (target.exists() && !target.isWritable())
        return systemReason(EACCES);
    return file.errorString();
}

} // namespace

SafeFileWriter::SafeFileWriter(const QString &path) : m_path(path), m_file(path)
{
    // Writing straight into the target when no temporary file can be made
    // would destroy the earlier file on a failed write.
    m_file.setDirectWriteFallback(false);
    errno = 0;
    if (!m_file.open(QIODevice::WriteOnly)) {
        const int errorNumber = errno;
        m_file.cancelWriting();
        fail(errorNumber);
    }
}

void SafeFileWriter::write(const QByteArray &data)
{
    errno = 0;
    if (m_file.write(data) != data.size()) {
        const int errorNumber = errno;
        // Cancelling makes commit() drop the temporary file and keep the target.
        m_file.cancelWriting();
        m_file.commit();
        fail(errorNumber);
    }
}

void SafeFileWriter::commit()
{
    // A full disk often shows only here, when the buffered tail is flushed.
    errno = 0;
    if (!m_file.commit()) {
        const int errorNumber = errno;
        fail(errorNumber);
    }
}

void SafeFileWriter::fail(int errorNumber)
{
    throw QuiroError(QStringLiteral("Impossible de créer le fichier \"%1\". %2")
                         .arg(QDir::toNativeSeparators(fullPath(m_path)),
                              failureReason(m_path, m_file, errorNumber)));
}

void writeFileSafely(const QString &path, const QByteArray &data)
{
    SafeFileWriter file(path);
    file.write(data);
    file.commit();
}

} // namespace quiro
