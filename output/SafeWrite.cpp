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

[[noreturn]] void fail(const QString &path, const QSaveFile &file, int errorNumber)
{
    throw QuiroError(
        QStringLiteral("Impossible de créer le fichier \"%1\". %2")
            .arg(QDir::toNativeSeparators(fullPath(path)), failureReason(path, file, errorNumber)));
}

} // namespace

void writeFileSafely(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    // Writing straight into the target when no temporary file can be made
    // would destroy the earlier file on a failed write.
    file.setDirectWriteFallback(false);

    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        const int errorNumber = errno;
        file.cancelWriting();
        fail(path, file, errorNumber);
    }

    errno = 0;
    if (file.write(data) != data.size()) {
        const int errorNumber = errno;
        // Cancelling makes commit() drop the temporary file and keep the target.
        file.cancelWriting();
        file.commit();
        fail(path, file, errorNumber);
    }

    // A full disk often shows only here, when the buffered tail is flushed.
    errno = 0;
    if (!file.commit()) {
        const int errorNumber = errno;
        fail(path, file, errorNumber);
    }
}

} // namespace quiro
