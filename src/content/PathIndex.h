#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

// Full asset path -> position in a manifest's asset list: an open-addressing table over one buffer
// of key bytes, so a 100,000-asset manifest costs a few flat arrays instead of 100,000 string
// copies and hash nodes. Copies and moves keep working (keys are offsets, not pointers).
class PathIndex {
public:
    // Maps paths[i] to position i for every i; a path given again replaces its earlier position.
    // Sized once, and each slot is fetched ahead: on a large table nearly every insert is a cache
    // miss otherwise.
    void AssignInOrder(const std::vector<std::string_view>& paths);
    std::optional<size_t> Find(std::string_view path) const;
    void clear();
    size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        uint32_t offset;
        uint32_t length;
        size_t position;
    };
    static constexpr uint64_t kEmpty = 0;
    static uint32_t Hash(std::string_view path) {
        return static_cast<uint32_t>(std::hash<std::string_view>{}(path)) | 1u; // never 0
    }
    std::string_view Key(const Entry& e) const { return std::string_view(m_keys).substr(e.offset, e.length); }
    void Reserve(size_t count, size_t keyBytes);
    void Grow(size_t capacity);
    // Maps `path` to `position` in a table already sized for one more entry.
    void Insert(std::string_view path, size_t position, uint32_t hash);
    // The slot holding `path`, or the empty slot where it would go.
    size_t Probe(std::string_view path, uint32_t hash) const;

    // A slot holds the key's hash in the high half and its entry number + 1 in the low half.
    std::vector<uint64_t> m_slots;
    std::vector<Entry> m_entries;
    std::string m_keys;
};

} // namespace kx
