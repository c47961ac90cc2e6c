#include "src/content/PathIndex.h"

#include <bit>

namespace kx {

size_t PathIndex::Probe(std::string_view path, uint32_t hash) const {
    size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        uint64_t slot = m_slots[i];
        if (slot == kEmpty) return i;
        if (static_cast<uint32_t>(slot >> 32) == hash &&
            Key(m_entries[static_cast<uint32_t>(slot) - 1]) == path)
            return i;
    }
}

void PathIndex::Grow(size_t capacity) {
    std::vector<uint64_t> old = std::move(m_slots);
    m_slots.assign(capacity, kEmpty);
    size_t mask = capacity - 1;
    for (uint64_t slot : old) {
        if (slot == kEmpty) continue;
        size_t i = static_cast<uint32_t>(slot >> 32) & mask;
        while (m_slots[i] != kEmpty)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

void PathIndex::Reserve(size_t count, size_t keyBytes) {
    m_entries.reserve(count);
    m_keys.reserve(keyBytes);
    size_t capacity = std::bit_ceil(count * 2 + 16);
    if (capacity > m_slots.size()) Grow(capacity);
}

void PathIndex::Insert(std::string_view path, size_t position, uint32_t hash) {
    size_t i = Probe(path, hash);
    if (m_slots[i] != kEmpty) {
        m_entries[static_cast<uint32_t>(m_slots[i]) - 1].position = position;
        return;
    }
    m_entries.push_back({static_cast<uint32_t>(m_keys.size()), static_cast<uint32_t>(path.size()), position});
    m_keys.append(path);
    m_slots[i] = (uint64_t{hash} << 32) | m_entries.size();
}

void PathIndex::AssignInOrder(const std::vector<std::string_view>& paths) {
    if (paths.empty()) return;
    size_t keyBytes = 0;
    std::vector<uint32_t> hashes;
    hashes.reserve(paths.size());
    for (std::string_view path : paths) {
        keyBytes += path.size();
        hashes.push_back(Hash(path));
    }
    Reserve(m_entries.size() + paths.size(), m_keys.size() + keyBytes);
    constexpr size_t kAhead = 16;
    size_t mask = m_slots.size() - 1;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (i + kAhead < paths.size()) __builtin_prefetch(&m_slots[hashes[i + kAhead] & mask]);
        Insert(paths[i], i, hashes[i]);
    }
}

std::optional<size_t> PathIndex::Find(std::string_view path) const {
    if (m_slots.empty()) return std::nullopt;
    uint64_t slot = m_slots[Probe(path, Hash(path))];
    if (slot == kEmpty) return std::nullopt;
    return m_entries[static_cast<uint32_t>(slot) - 1].position;
}

void PathIndex::clear() {
    m_slots.clear();
    m_entries.clear();
    m_keys.clear();
}

} // namespace kx
