// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/WordList.h"

#include "base/QuiroError.h"
#include "base/SystemError.h"
#include "stage/Design.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quiro {

namespace {

constexpr qsizetype kBufferBytes = 64 * 1024;
// A design keeps a word of up to kMaxWordLength UTF-16 units, whose UTF-8
// is never more than three bytes a unit: a longer line is too long whatever
// it holds, and no more of it than this is ever kept.
constexpr qsizetype kMaxWordBytes = 3 * qsizetype(kMaxWordLength);
// What a message quotes of a word that is too long.
constexpr qsizetype kQuotedBytes = 320;

bool isStandardInput(const QString &path)
{
    return path == QLatin1String("-");
}

} // namespace

WordList::WordList(const QString &path) : m_path(path), m_buffer(kBufferBytes, Qt::Uninitialized)
{
    bool countable = false;
    if (isStandardInput(path)) {
        struct stat info = {};
        countable = ::fstat(STDIN_FILENO, &info) == 0 && S_ISREG(info.st_mode);
        m_fd = STDIN_FILENO;
    } else {
        m_file.emplace(path);
        m_file->requireRegular();
        m_fd = m_file->descriptor();
        countable = true;
    }
    if (!countable)
        return;
    // A file is read through once to count its words for the progress bar,
    // then again from where it started.
    const off_t start = ::lseek(m_fd, 0, SEEK_CUR);
    if (start < 0)
        return;
    qsizetype count = 0;
    while (const std::optional<Line> line = readLine())
        if (!line->kept.isEmpty() || line->overflow)
            ++count;
    if (::lseek(m_fd, start, SEEK_SET) != start)
        readFailed(errno);
    m_position = m_end = 0;
    m_count = count;
}

std::optional<WordList::Word> WordList::next()
{
    for (;;) {
        std::optional<Line> line = readLine();
        if (!line)
            return std::nullopt;
        if (line->kept.isEmpty() && !line->overflow)
            continue;
        Word word;
        word.number = m_number++;
        word.text = QString::fromUtf8(line->kept);
        word.tooLong = line->overflow || word.text.size() > kMaxWordLength;
        word.bytes = std::move(line->kept);
        return word;
    }
}

std::optional<WordList::Line> WordList::readLine()
{
    Line line;
    qint64 length = 0;
    bool started = false;
    for (;;) {
        if (m_position == m_end && !fill())
            break;
        started = true;
        const char *from = m_buffer.constData() + m_position;
        const auto *end =
            static_cast<const char *>(std::memchr(from, '\n', size_t(m_end - m_position)));
        const qsizetype piece = end ? end - from : m_end - m_position;
        length += piece;
        if (length > kMaxLineBytes)
            throw QuiroError(
                QStringLiteral("La liste de mots \"%1\" a une ligne de plus de 1 Gio "
                               "sans fin de ligne : sa lecture s'arrête là.")
                    .arg(isStandardInput(m_path) ? QStringLiteral("-") : fullPath(m_path)));
        // One byte more than a word may have, for the "\r" of a "\r\n".
        const qsizetype room = kMaxWordBytes + 1 - line.kept.size();
        line.kept.append(from, std::min(piece, std::max<qsizetype>(0, room)));
        m_position += piece;
        if (end) {
            ++m_position;
            break;
        }
    }
    if (!started)
        return std::nullopt;
    if (length == line.kept.size() && line.kept.endsWith('\r')) {
        line.kept.chop(1);
        --length;
    }
    if (length > kMaxWordBytes) {
        line.overflow = true;
        line.kept.truncate(kQuotedBytes);
    }
    return line;
}

bool WordList::fill()
{
    for (;;) {
        const ssize_t n = ::read(m_fd, m_buffer.data(), size_t(m_buffer.size()));
        if (n > 0) {
            m_position = 0;
            m_end = n;
            return true;
        }
        if (n == 0)
            return false;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // Standard input left non-blocking by whoever gave it: wait for it.
            pollfd wait{m_fd, POLLIN, 0};
            ::poll(&wait, 1, -1);
            continue;
        }
        readFailed(errno);
    }
}

void WordList::readFailed(int errorNumber) const
{
    if (isStandardInput(m_path))
        throw QuiroError(QStringLiteral("Impossible de lire l'entrée standard. %1")
                             .arg(systemReason(errorNumber)));
    throw QuiroError(QStringLiteral("Impossible de lire le fichier \"%1\". %2")
                         .arg(fullPath(m_path), systemReason(errorNumber)));
}

} // namespace quiro
