/*
 * Stores many paths compactly and finds a path's position by hash. PathList appends all characters
 * to one buffer and records where each path ends; PathIndex refers to that buffer instead of
 * copying the strings. Reset prepares the index for its entries, and the hash table is built on
 * the first Find. Because the buffer may be shared, a list replaces it rather than clearing or
 * overwriting it while an index still holds it.
 */
#include "src/content/PathIndex.h"

#include <bit>
#include <limits>
#include <stdexcept>

namespace kx {

// PathList

PathList::PathList(std::initializer_list<std::string_view> paths) {
    for (auto path : paths)
        push_back(path);
}

PathList::PathList(const std::vector<std::string>& paths) {
    size_t chars = 0;
    for (const auto& path : paths)
        chars += path.size();
    reserve(paths.size(), chars);
    for (const auto& path : paths)
        push_back(path);
}

PathList::PathList(const PathList& other) : m_ends(other.m_ends) {
    // Copies the characters instead of sharing them: push_back appends in place, so two lists on
    // one buffer would mix their paths.
    if (other.m_chars) m_chars = std::make_shared<std::string>(*other.m_chars);
}

PathList& PathList::operator=(const PathList& other) {
    if (this == &other) return *this;
    if (other.m_chars)
        Own() = *other.m_chars;
    else if (m_chars)
        Own().clear();
    m_ends = other.m_ends;
    return *this;
}

std::string& PathList::Own() {
    // A shared buffer is swapped for an empty one, not copied. Callers must therefore want to
    // replace or clear the contents, not extend them.
    if (!m_chars || m_chars.use_count() > 1) m_chars = std::make_shared<std::string>();
    return *m_chars;
}

void PathList::CheckRoom(size_t more) const {
    size_t used = m_chars ? m_chars->size() : 0;
    // Subtracting from the limit avoids overflow in the sum. The ends are 32-bit, so the buffer
    // may not outgrow that range.
    if (more > std::numeric_limits<uint32_t>::max() - used)
        throw std::length_error("asset paths beyond 4 GiB");
}

void PathList::push_back(std::string_view path) {
    CheckRoom(path.size());
    // Appending leaves the bytes an index reads where they are, so a shared buffer grows in place.
    if (!m_chars) m_chars = std::make_shared<std::string>();
    m_chars->append(path);
    // After "a/b" and "c.txt" the buffer is "a/bc.txt" and the ends are 3 and 8.
    m_ends.push_back(static_cast<uint32_t>(m_chars->size()));
}

void PathList::PushJoined(std::string_view directory, std::string_view file) {
    CheckRoom(directory.size() + 1 + file.size());
    if (!m_chars) m_chars = std::make_shared<std::string>();
    m_chars->append(directory);
    m_chars->push_back('/');
    m_chars->append(file);
    m_ends.push_back(static_cast<uint32_t>(m_chars->size()));
}

void PathList::reserve(size_t paths, size_t chars) {
    m_ends.reserve(paths);
    if (!m_chars) m_chars = std::make_shared<std::string>();
    m_chars->reserve(chars);
}

void PathList::clear() {
    m_ends.clear();
    if (m_chars) Own().clear();
}

std::vector<std::string> PathList::ToVector() const {
    std::vector<std::string> out;
    out.reserve(size());
    for (auto path : *this)
        out.emplace_back(path);
    return out;
}

bool operator==(const PathList& a, const PathList& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

bool operator==(const PathList& a, const std::vector<std::string>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// PathIndex

size_t PathIndex::Probe(std::string_view path, uint32_t hash) const {
    // The mask works because Build makes the table size a power of two. The search ends because
    // the table has more slots than entries, so an empty one is always met.
    size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        uint64_t slot = m_slots[i];
        if (slot == kEmpty) return i;
        // A slot holds the hash in its upper 32 bits and the entry number plus one in the lower.
        // Comparing hashes first avoids most string comparisons.
        if (static_cast<uint32_t>(slot >> 32) == hash &&
            Key(m_entries[static_cast<uint32_t>(slot) - 1]) == path)
            return i;
    }
}

void PathIndex::Reset(const PathList& paths, size_t count) {
    clear();
    if (count >= std::numeric_limits<uint32_t>::max()) throw std::length_error("too many asset paths to index");
    // After clear, m_built is true and there are no slots, so Find on an empty index returns
    // nothing without building.
    if (count == 0) return;
    m_keys = paths.chars();
    m_entries.reserve(count);
    m_built = false;
}

void PathIndex::Build() const {
    m_built = true;
    std::vector<uint32_t> hashes(m_entries.size());
    for (size_t i = 0; i < m_entries.size(); ++i)
        hashes[i] = Hash(Key(m_entries[i]));
    // At least twice as many slots as entries keeps probe runs short: 100 entries ask for 216 and
    // get 256.
    m_slots.assign(std::bit_ceil(m_entries.size() * 2 + 16), kEmpty);
    constexpr size_t kAhead = 16;
    const size_t mask = m_slots.size() - 1;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        // All hashes are computed beforehand so that the slot needed 16 entries later can be
        // loaded into the cache in time.
        if (i + kAhead < m_entries.size()) __builtin_prefetch(&m_slots[hashes[i + kAhead] & mask]);
        size_t slot = Probe(Key(m_entries[i]), hashes[i]);
        if (m_slots[slot] == kEmpty)
            m_slots[slot] = (uint64_t{hashes[i]} << 32) | (i + 1);
        else // the same path again: the later position wins
            m_entries[static_cast<uint32_t>(m_slots[slot]) - 1].position = m_entries[i].position;
    }
}

std::optional<size_t> PathIndex::Find(std::string_view path) const {
    // Although const, the first call after a Reset fills the table, so it must not run alongside
    // another call on the same index.
    if (!m_built) Build();
    if (m_slots.empty()) return std::nullopt;
    uint64_t slot = m_slots[Probe(path, Hash(path))];
    if (slot == kEmpty) return std::nullopt;
    return m_entries[static_cast<uint32_t>(slot) - 1].position;
}

void PathIndex::clear() {
    m_slots.clear();
    m_entries.clear();
    m_keys.reset();
    m_built = true;
}

} // namespace kx
