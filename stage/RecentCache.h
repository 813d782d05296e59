// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <list>
#include <optional>

namespace quiro {

// Values by key, the most recently used kept within a budget of bytes: when
// an insert goes over it, the least recently used go first. Safe to use from
// several threads; a value is copied out (Qt's pictures share their pixels,
// so a copy costs nothing).
template <typename Key, typename Value> class RecentCache
{
public:
    explicit RecentCache(qsizetype budgetBytes) : m_budget(budgetBytes) {}

    std::optional<Value> find(const Key &key)
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_entries.find(key);
        if (it == m_entries.end())
            return std::nullopt;
        m_ages.splice(m_ages.begin(), m_ages, it->age);
        return it->value;
    }

    // Keeps the value, which costs `cost` bytes, unless the key is kept
    // already or the value alone is over the budget.
    void insert(const Key &key, const Value &value, qsizetype cost)
    {
        if (cost > m_budget)
            return;
        QMutexLocker lock(&m_mutex);
        if (m_entries.contains(key))
            return;
        m_ages.push_front(key);
        m_entries.insert(key, Entry{value, cost, m_ages.begin()});
        m_bytes += cost;
        while (m_bytes > m_budget) {
            const Key oldest = m_ages.back();
            m_bytes -= m_entries.value(oldest).cost;
            m_entries.remove(oldest);
            m_ages.pop_back();
        }
    }

private:
    struct Entry
    {
        Value value;
        qsizetype cost = 0;
        typename std::list<Key>::iterator age;
    };

    const qsizetype m_budget;
    QMutex m_mutex;
    QHash<Key, Entry> m_entries;
    std::list<Key> m_ages; // most recently used first
    qsizetype m_bytes = 0;
};

} // namespace quiro
