#pragma once

#include <QSaveFile>
#include <QString>

class QByteArray;

namespace quiro {

// Replaces the file at path with data, or leaves any earlier file of that name
// exactly as it was. The bytes go to a temporary file next to the target, which
// is renamed over it only once everything is written and flushed. On failure
// throws QuiroError naming the full path and the system's reason, in French:
// "Impossible de créer le fichier \"/x/Image01.png\". Accès refusé."
void writeFileSafely(const QString &path, const QByteArray &data);

// The same, for a file written piece by piece (a list that grows while a
// batch runs): the pieces go to the temporary file, and the target is
// replaced only by commit(). Each call throws QuiroError as above; a writer
// destroyed before its commit leaves the target as it was.
class SafeFileWriter
{
public:
    explicit SafeFileWriter(const QString &path);
    void write(const QByteArray &data);
    void commit();

private:
    [[noreturn]] void fail(int errorNumber);

    QString m_path;
    QSaveFile m_file;
};

} // namespace quiro
