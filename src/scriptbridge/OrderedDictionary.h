#pragma once

#include "platform/engine/Exceptions.h"

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

namespace kx {

// A dictionary that enumerates its entries in insertion order (the order the scripts and the
// data files expect), with lookups by key.
template <class K, class V> class OrderedDictionary {
public:
    using value_type = std::pair<K, V>;

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    void reserve(std::size_t n) { m_entries.reserve(n); }
    void clear() {
        m_entries.clear();
        m_index.clear();
    }

    // Adds a new key; ArgumentException when it is already there.
    void Add(const K& key, V value) {
        if (!m_index.emplace(key, m_entries.size()).second)
            throw ArgumentException("An item with the same key has already been added.");
        m_entries.emplace_back(key, std::move(value));
    }
    // The value of a key, added at the end when missing.
    V& operator[](const K& key) {
        auto [it, added] = m_index.emplace(key, m_entries.size());
        if (added) m_entries.emplace_back(key, V{});
        return m_entries[it->second].second;
    }
    bool ContainsKey(const K& key) const { return m_index.contains(key); }
    const V* Find(const K& key) const {
        auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : &m_entries[it->second].second;
    }
    V* Find(const K& key) { return const_cast<V*>(std::as_const(*this).Find(key)); }
    bool Remove(const K& key) {
        auto it = m_index.find(key);
        if (it == m_index.end()) return false;
        const std::size_t at = it->second;
        m_index.erase(it);
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(at));
        for (auto& [k, i] : m_index)
            if (i > at) --i;
        return true;
    }

    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    std::vector<value_type> m_entries;
    std::map<K, std::size_t> m_index;
};

} // namespace kx
