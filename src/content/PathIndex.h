#pragma once

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

// A list of paths kept end to end in one character buffer: a 100,000-path manifest costs one
// buffer and one array of end offsets instead of 100,000 strings. Elements read as string_views,
// valid until the list is next changed. Copies copy the characters; moves keep them.
class PathList {
public:
    // Where a path lies in the buffer.
    struct Ref {
        uint32_t offset;
        uint32_t length;
    };

    class iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        iterator() = default;
        iterator(const PathList* list, size_t i) : m_list(list), m_i(i) {}
        std::string_view operator*() const { return (*m_list)[m_i]; }
        std::string_view operator[](difference_type n) const { return (*m_list)[m_i + static_cast<size_t>(n)]; }
        iterator& operator++() { return ++m_i, *this; }
        iterator operator++(int) { return {m_list, m_i++}; }
        iterator& operator--() { return --m_i, *this; }
        iterator operator--(int) { return {m_list, m_i--}; }
        iterator& operator+=(difference_type n) { return m_i += static_cast<size_t>(n), *this; }
        iterator& operator-=(difference_type n) { return m_i -= static_cast<size_t>(n), *this; }
        friend iterator operator+(iterator it, difference_type n) { return it += n; }
        friend iterator operator+(difference_type n, iterator it) { return it += n; }
        friend iterator operator-(iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const iterator& a, const iterator& b) {
            return static_cast<difference_type>(a.m_i) - static_cast<difference_type>(b.m_i);
        }
        friend bool operator==(const iterator& a, const iterator& b) { return a.m_i == b.m_i; }
        friend auto operator<=>(const iterator& a, const iterator& b) { return a.m_i <=> b.m_i; }

    private:
        const PathList* m_list = nullptr;
        size_t m_i = 0;
    };
    using const_iterator = iterator;
    using value_type = std::string_view;

    PathList() = default;
    PathList(std::initializer_list<std::string_view> paths);
    PathList(const std::vector<std::string>& paths);
    PathList(const PathList& other);
    PathList& operator=(const PathList& other);
    PathList(PathList&&) noexcept = default;
    PathList& operator=(PathList&&) noexcept = default;

    size_t size() const { return m_ends.size(); }
    bool empty() const { return m_ends.empty(); }
    // Characters of all paths together.
    size_t charCount() const { return m_chars ? m_chars->size() : 0; }
    std::string_view operator[](size_t i) const {
        Ref r = ref(i);
        return std::string_view(m_chars->data() + r.offset, r.length);
    }
    Ref ref(size_t i) const {
        uint32_t begin = i ? m_ends[i - 1] : 0;
        return {begin, m_ends[i] - begin};
    }
    iterator begin() const { return {this, 0}; }
    iterator end() const { return {this, size()}; }

    void push_back(std::string_view path);
    // Appends `directory` + "/" + `file` as one path.
    void PushJoined(std::string_view directory, std::string_view file);
    void reserve(size_t paths, size_t chars);
    void clear();

    std::vector<std::string> ToVector() const;
    friend bool operator==(const PathList& a, const PathList& b);
    friend bool operator==(const PathList& a, const std::vector<std::string>& b);

    // The character buffer. An index built over it shares it, so it keeps reading the paths it was
    // given after this list is cleared or replaced (the list then starts a buffer of its own).
    std::shared_ptr<const std::string> chars() const { return m_chars; }

private:
    // A buffer this list alone may change; one still shared with an index is left to it.
    std::string& Own();
    void CheckRoom(size_t more) const;

    std::shared_ptr<std::string> m_chars;
    std::vector<uint32_t> m_ends;
};

// Full asset path -> position in a manifest's asset list: an open-addressing table whose keys are
// the paths in a `PathList`'s buffer, shared rather than copied. `Assign` only notes the keys; the
// table is built at the first `Find`, so reading a manifest does not pay for hashing every path
// before anything is looked up. Copies and moves keep working. Not for concurrent use: the first
// `Find` writes the table.
class PathIndex {
public:
    // Maps paths[number(i)] to position i for every i below `count` (replacing what was there); a
    // path given again replaces its earlier position.
    template <typename Number> void Assign(const PathList& paths, size_t count, Number&& number) {
        Reset(paths, count);
        for (size_t i = 0; i < count; ++i)
            m_entries.push_back({paths.ref(number(i)), static_cast<uint32_t>(i)});
    }
    std::optional<size_t> Find(std::string_view path) const;
    void clear();

private:
    struct Entry {
        PathList::Ref key;
        uint32_t position;
    };
    static constexpr uint64_t kEmpty = 0;
    static uint32_t Hash(std::string_view path) {
        return static_cast<uint32_t>(std::hash<std::string_view>{}(path)) | 1u; // never 0
    }
    std::string_view Key(const Entry& e) const {
        return std::string_view(m_keys->data() + e.key.offset, e.key.length);
    }
    // Clears the index and makes room for `count` keys from `paths`.
    void Reset(const PathList& paths, size_t count);
    // Sized once, and each slot is fetched ahead: on a large table nearly every insert is a cache
    // miss otherwise.
    void Build() const;
    // The slot holding `path`, or the empty slot where it would go.
    size_t Probe(std::string_view path, uint32_t hash) const;

    // The keys in the order given; a later entry of the same path moves its position to the
    // first entry of that path when the table is built.
    mutable std::vector<Entry> m_entries;
    // A slot holds the key's hash in the high half and its entry number + 1 in the low half;
    // empty until built.
    mutable std::vector<uint64_t> m_slots;
    mutable bool m_built = true;
    std::shared_ptr<const std::string> m_keys;
};

} // namespace kx
