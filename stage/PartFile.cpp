#include "stage/PartFile.h"

#include "base/QuiroError.h"
#include "base/SystemError.h"
#include "stage/PartCache.h"
#include "stage/PartFolder.h"

#include <QByteArray>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quiro {

namespace {

// A part picture is a few hundred kilobytes at most; anything far larger is
// not one of ours and is refused before it is read into memory.
constexpr qint64 kMaxPartFileBytes = 64 * 1024 * 1024;

[[noreturn]] void throwOpenError(const QString &path, int err)
{
    throw QuiroError(QStringLiteral("Impossible d'ouvrir le fichier \"%1\". %2")
                         .arg(fullPath(path), systemReason(err)));
}

[[noreturn]] void throwInvalid(const QString &path)
{
    throw QuiroError(
        QStringLiteral("Le fichier \"%1\" n'est pas une image bitmap valide.").arg(fullPath(path)));
}

class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

QString partPath(const char *prefix, int number)
{
    QString path = QStringLiteral("Faces//") + QString::fromLatin1(prefix);
    if (number > 0)
        path += QString::number(number);
    return path + QStringLiteral(".bmp");
}

QString partNameOf(const QString &path)
{
    QString name = path.section(u'/', -1);
    if (name.endsWith(QLatin1String(".bmp")))
        name.chop(4);
    return name;
}

DecodedBitmap loadPartFile(const QString &partName)
{
    // Messages name the file really tried, wherever it was looked for.
    const QString path = resolvePartPath(partName);
    const QByteArray nativePath = path.toLocal8Bit();
    FileDescriptor fd(::open(nativePath.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        throwOpenError(path, errno);

    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        throwOpenError(path, errno);
    if (S_ISDIR(info.st_mode))
        throwOpenError(path, EISDIR);
    if (!S_ISREG(info.st_mode))
        throwInvalid(path); // a device or a pipe is never a picture
    if (info.st_size > kMaxPartFileBytes)
        throwInvalid(path);

    QByteArray bytes;
    bytes.resize(static_cast<qsizetype>(info.st_size));
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwOpenError(path, errno);
        }
        if (n == 0)
            break; // the file shrank while we read it: decode what is there
        done += n;
    }
    bytes.truncate(done);

    if (bytes.isEmpty())
        return {};
    if (std::optional<DecodedBitmap> seen = PartCache::find(bytes))
        return *seen;
    try {
        DecodedBitmap bitmap = decodeBmp(bytes);
        PartCache::insert(bytes, bitmap);
        return bitmap;
    } catch (const InvalidBitmap &) {
        throwInvalid(path);
    }
}

void prefetchPartFile(const QString &partName) noexcept
{
    try {
        loadPartFile(partName);
    } catch (...) {
    }
}

} // namespace quiro
