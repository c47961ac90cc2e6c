#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>
#include <stdexcept>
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
    ListSpan Add(std::span<const int32_t> values) {
        uint32_t start = Mark();
        Room(values.size());
        m_values.insert(m_values.end(), values.begin(), values.end());
        return SpanFrom(start);
    }
    ListSpan Add(std::initializer_list<int32_t> values) { return Add(std::span(values.begin(), values.size())); }

    // The values of `span`; empty when the span does not lie in this pool.
    std::span<const int32_t> operator[](ListSpan span) const {
        if (span.offset > m_values.size() || span.count > m_values.size() - span.offset) return {};
        return std::span(m_values).subspan(span.offset, span.count);
    }
    std::vector<int32_t> ToVector(ListSpan span) const {
        auto values = (*this)[span];
        return {values.begin(), values.end()};
    }

    // Building a list one value at a time: Mark(), Push() each value, then SpanFrom(mark) gives
    // the span, or Truncate(mark) drops what was pushed.
    uint32_t Mark() const { return static_cast<uint32_t>(m_values.size()); }
    void Push(int32_t value) {
        Room(1);
        m_values.push_back(value);
    }
    ListSpan SpanFrom(uint32_t mark) const { return {mark, Mark() - mark}; }
    void Truncate(uint32_t mark) { m_values.resize(mark); }

    size_t size() const { return m_values.size(); }
    void reserve(size_t count) { m_values.reserve(count); }
    void clear() { m_values.clear(); }

private:
    void Room(size_t more) const {
        if (more > std::numeric_limits<uint32_t>::max() - m_values.size())
            throw std::length_error("manifest lists beyond 2^32 values");
    }

    std::vector<int32_t> m_values;
};

} // namespace kx
