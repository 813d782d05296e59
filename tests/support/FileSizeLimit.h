// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <csignal>
#include <sys/resource.h>

namespace quiro::test {

// Limits the size of the files this process writes, for the object's
// lifetime or until restore(). SIGXFSZ is ignored meanwhile, so a write that
// crosses the limit falls short, and the next one fails with EFBIG, instead of
// ending the process. No root needed: only the soft limit is lowered, and
// raised back afterwards.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        if (getrlimit(RLIMIT_FSIZE, &m_saved) != 0 ||
            sigaction(SIGXFSZ, &ignore, &m_savedAction) != 0)
            return;
        rlimit lowered = m_saved;
        lowered.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
        if (!m_set)
            sigaction(SIGXFSZ, &m_savedAction, nullptr);
    }
    ~FileSizeLimit() { restore(); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isSet() const { return m_set; }
    void restore()
    {
        if (!m_set)
            return;
        setrlimit(RLIMIT_FSIZE, &m_saved);
        sigaction(SIGXFSZ, &m_savedAction, nullptr);
        m_set = false;
    }

private:
    rlimit m_saved = {};
    struct sigaction m_savedAction = {};
    bool m_set = false;
};

} // namespace quiro::test
