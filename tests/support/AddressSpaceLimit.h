// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>

#include <sys/resource.h>

// Whether the address sanitizer is built in: it reserves terabytes of address
// space at start and ends the process when an allocation fails, so an
// address-space limit cannot be used there.
#if defined(__SANITIZE_ADDRESS__)
#define QUIRO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUIRO_ASAN 1
#endif
#endif

namespace quiro::test {

// The address space this process has mapped now, in bytes; 0 if unknown.
inline rlim_t mappedBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmSize:"))
            return rlim_t(line.mid(7).trimmed().split(' ').first().toULongLong()) * 1024;
    return 0;
}

// Lets this process map only `headroom` bytes more than it has mapped now, for
// the object's lifetime or until restore(): an allocation beyond fails as it
// does when memory runs out. No root needed: only the soft limit is lowered,
// and raised back afterwards.
class AddressSpaceLimit
{
public:
    explicit AddressSpaceLimit(rlim_t headroom)
    {
        const rlim_t mapped = mappedBytes();
        if (mapped == 0 || getrlimit(RLIMIT_AS, &m_saved) != 0)
            return;
        rlimit lowered = m_saved;
        lowered.rlim_cur = mapped + headroom;
        if (m_saved.rlim_max != RLIM_INFINITY && lowered.rlim_cur > m_saved.rlim_max)
            return;
        m_set = setrlimit(RLIMIT_AS, &lowered) == 0;
    }
    ~AddressSpaceLimit() { restore(); }
    AddressSpaceLimit(const AddressSpaceLimit &) = delete;
    AddressSpaceLimit &operator=(const AddressSpaceLimit &) = delete;

    bool isSet() const { return m_set; }
    void restore()
    {
        if (!m_set)
            return;
        setrlimit(RLIMIT_AS, &m_saved);
        m_set = false;
    }

private:
    rlimit m_saved = {};
    bool m_set = false;
};

} // namespace quiro::test
