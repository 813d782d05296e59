// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RegularFile.h"

#include <QString>

class QByteArray;

namespace quiro {

// A folder that files are written into by name, for a batch: opened once
// (and made, with its parents, when missing), so that every file of the
// batch lands in that very folder whatever happens to the path meanwhile.
class OutputFolder
{
public:
    // Throws QuiroError "Impossible de créer le dossier "<full path>". <reason>".
    explicit OutputFolder(const QString &path);

    // Keeps the folder for this batch alone while the object lives. Throws
    // QuiroError when another batch holds it already.
    void lockForBatch();

    const QString &path() const { return m_path; }
    int descriptor() const { return m_fd.get(); }
    // The full path of a file in the folder, as messages show it.
    QString filePath(const QString &name) const;

private:
    QString m_path;
    FileDescriptor m_fd;
};

// Replaces a file with new bytes, or leaves the earlier file exactly as it
// was. The bytes go to a new temporary file in the target's folder; every
// write is checked, the file is synced to the disk and closed, and only then
// renamed over the target. Anything that fails on the way removes the
// temporary file and throws QuiroError naming the file and the system's
// reason, in French: "Impossible de créer le fichier "/x/Image01.png". Il n'y
// a plus de place sur le disque." A writer destroyed before its commit leaves
// the target as it was.
//
// What may stand at the target's name:
//  - by path (a file the user named): nothing, a regular file (written only
//    if the user may write it, its permissions kept), or a symbolic link to a
//    regular file, which is followed as editors do. A folder, a device, a
//    FIFO, a socket or a link to nothing is refused and left alone;
//  - in an OutputFolder (a batch): a link is never followed; it is replaced
//    by the new file as a link would be. A folder, device, FIFO or socket is
//    refused as above.
class SafeFileWriter
{
public:
    explicit SafeFileWriter(const QString &path);
    SafeFileWriter(const OutputFolder &folder, const QString &name);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter &) = delete;
    SafeFileWriter &operator=(const SafeFileWriter &) = delete;

    void write(const QByteArray &data);
    void commit();

private:
    void prepare(int folder, const QByteArray &name);
    [[noreturn]] void fail(int errorNumber);
    [[noreturn]] void fail(const QString &reason);
    void discardTemporary() noexcept;

    QString m_shownPath; // the full path messages name
    FileDescriptor m_ownFolder;
    int m_folder = -1;
    QByteArray m_name;
    QByteArray m_temporaryName;
    FileDescriptor m_file;
};

// A whole file at once, by path (see SafeFileWriter).
void writeFileSafely(const QString &path, const QByteArray &data);
// A whole file at once, in a batch's folder (see SafeFileWriter).
void writeFileSafely(const OutputFolder &folder, const QString &name, const QByteArray &data);

} // namespace quiro
