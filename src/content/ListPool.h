#pragma once

#include <cstdint>
#include <initializer_list>
#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace kx {

// A run of integers in a manifest's `ListPool`: where it starts and how many. It means something
// only to the pool it came from.
struct ListSpan {
    uint32_t offset = 0;
    uint32_t count = 0;

    bool empty() const { return count == 0; }
    size_t size() const { return count; }
    friend bool operator==(const ListSpan&, const ListSpan&) = default;
};

// Every integer list of a manifest (an asset's bundles, a bundle's assets and dependencies, a
// group's bundles) end to end in one array, so reading or dropping a manifest costs one allocation
// for all of them. Records hold `ListSpan`s; the pool only grows until it is cleared, so a span
// stays valid, also across copies and moves of the pool.
class ListPool {
public:
    ListPool() = default;
    ListPool(const ListPool& other) { *this = other; }
    ListPool& operator=(const ListPool& other) {
        if (this == &other) return *this;
        m_size = 0;
        reserve(other.m_size);
        if (other.m_size) std::memcpy(m_values.get(), other.m_values.get(), other.m_size * sizeof(int32_t));
        m_size = other.m_size;
        return *this;
    }
    ListPool(ListPool&& other) noexcept { *this = std::move(other); }
    ListPool& operator=(ListPool&& other) noexcept {
        m_values = std::move(other.m_values);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
        return *this;
    }

    ListSpan Add(std::span<const int32_t> values) {
        const uint32_t start = Mark();
        if (values.size() > std::numeric_limits<uint32_t>::max() - m_size) Full();
        reserve(m_size + values.size());
        if (!values.empty()) std::memcpy(m_values.get() + m_size, values.data(), values.size() * sizeof(int32_t));
        m_size += values.size();
        return SpanFrom(start);
    }
    ListSpan Add(std::initializer_list<int32_t> values) { return Add(std::span(values.begin(), values.size())); }

    // The values of `span`; empty when the span does not lie in this pool.
    std::span<const int32_t> operator[](ListSpan span) const {
        if (span.offset > m_size || span.count > m_size - span.offset) return {};
        return {m_values.get() + span.offset, span.count};
    }
    std::vector<int32_t> ToVector(ListSpan span) const {
        auto values = (*this)[span];
        return {values.begin(), values.end()};
    }

    // Building a list one value at a time: Mark(), Push() each value, then SpanFrom(mark) gives
    // the span, or Truncate(mark) drops what was pushed.
    uint32_t Mark() const { return static_cast<uint32_t>(m_size); }
    [[gnu::always_inline]] void Push(int32_t value) {
        if (m_size == m_capacity) [[unlikely]]
            Grow();
        m_values[m_size++] = value;
    }
    ListSpan SpanFrom(uint32_t mark) const { return {mark, static_cast<uint32_t>(m_size - mark)}; }
    void Truncate(uint32_t mark) {
        if (mark < m_size) m_size = mark;
    }

    size_t size() const { return m_size; }
    void reserve(size_t count) {
        if (count <= m_capacity) return;
        if (count > std::numeric_limits<uint32_t>::max()) Full();
        auto values = std::make_unique_for_overwrite<int32_t[]>(count);
        if (m_size) std::memcpy(values.get(), m_values.get(), m_size * sizeof(int32_t));
        m_values = std::move(values);
        m_capacity = count;
    }
    void clear() { m_size = 0; }

private:
    [[gnu::noinline]] void Grow() {
        if (m_size == std::numeric_limits<uint32_t>::max()) Full();
        reserve(std::max<size_t>(64, m_capacity * 2 > std::numeric_limits<uint32_t>::max()
                                         ? std::numeric_limits<uint32_t>::max()
                                         : m_capacity * 2));
    }
    [[noreturn, gnu::noinline, gnu::cold]] static void Full() {
        throw std::length_error("manifest lists beyond 2^32 values");
    }

    // A plain buffer rather than a vector: a value is stored without a call, as the reading needs.
    std::unique_ptr<int32_t[]> m_values;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

} // namespace kx
