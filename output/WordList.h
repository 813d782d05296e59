// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RegularFile.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace quiro {

// The words of a batch's list: one a line, UTF-8, blank lines skipped, a
// line's end "\n" or "\r\n". Only the line being read is held in memory,
// never more than a word's limit of it, so a list of any length and any line
// costs the same. Not safe to share between threads without a lock.
class WordList
{
public:
    struct Word
    {
        qsizetype number = 0; // in the list, 0 first, blank lines not counted
        QByteArray bytes;     // as the list gives it (only its beginning when too long)
        QString text;         // the same as text
        bool tooLong = false; // longer than a design's word: not a word to make
    };

    // A regular file, or standard input for "-". Throws QuiroError naming the
    // file when it cannot be opened or is anything else (a folder, a pipe or
    // device named by a path), which might never end or never answer.
    explicit WordList(const QString &path);

    // How many words the list holds; -1 for standard input that is not a
    // file, which can be read only once.
    qsizetype count() const { return m_count; }

    // The next word; nothing at the end. Throws QuiroError when reading fails
    // or when a line goes on for more than kMaxLineBytes without ending.
    std::optional<Word> next();

    // Beyond this, a line is taken for a source that never ends a line
    // (/dev/zero behind a pipe) rather than for a very long word.
    static constexpr qint64 kMaxLineBytes = qint64(1) << 30;

private:
    struct Line
    {
        QByteArray kept; // at most the longest word's bytes, line end removed
        bool overflow = false;
    };
    std::optional<Line> readLine();
    bool fill();
    [[noreturn]] void readFailed(int errorNumber) const;

    QString m_path;
    std::optional<InputFile> m_file;
    int m_fd = 0;
    QByteArray m_buffer;
    qsizetype m_position = 0;
    qsizetype m_end = 0;
    qsizetype m_count = -1;
    qsizetype m_number = 0;
};

} // namespace quiro
