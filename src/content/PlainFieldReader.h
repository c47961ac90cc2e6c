#pragma once

#include "src/content/ListPool.h"

#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>

namespace kx {

// One pass over a manifest record line in the form the writer produces: plain decimal numbers
// ('-' only in front of a signed one) within their type's range, lists without empty pieces.
// Each read is false on anything else (blanks, '+', an empty piece, a number out of range, a
// missing separator); the caller then reads the line by the general rules, which decide it and
// name any error. Fields are a few bytes, so it scans inline rather than calling memchr per field.
class PlainFieldReader {
public:
    explicit PlainFieldReader(std::string_view line) : m_p(line.data()), m_end(line.data() + line.size()) {}

    bool AtEnd() const { return m_p == m_end; }
    // Where the reader stands.
    const char* Position() const { return m_p; }

    // What is left of the line.
    std::string_view Rest() const { return std::string_view(m_p, static_cast<size_t>(m_end - m_p)); }

    // Takes `sep` when it is next.
    bool Skip(char sep) {
        if (m_p == m_end || *m_p != sep) return false;
        ++m_p;
        return true;
    }

    template <typename T> [[gnu::always_inline]] bool Number(T& value) {
        static_assert(std::is_integral_v<T> && sizeof(T) <= sizeof(uint64_t));
        const char* p = m_p;
        bool negative = std::is_signed_v<T> && p != m_end && *p == '-';
        if (negative) ++p;
        // 19 digits cannot overflow 64 bits; a longer number goes the general way.
        const char* digits = p;
        const char* stop = m_end - p > 19 ? p + 19 : m_end;
        uint64_t magnitude = 0;
        while (p != stop && IsDigit(*p))
            magnitude = magnitude * 10 + static_cast<uint64_t>(*p++ - '0');
        if (p == digits || (p != m_end && IsDigit(*p))) return false;
        uint64_t limit = static_cast<uint64_t>(std::numeric_limits<T>::max()) + (negative ? 1 : 0);
        if (magnitude > limit) return false;
        value = static_cast<T>(negative ? 0 - magnitude : magnitude); // modular: the minimum stays exact
        m_p = p;
        return true;
    }

    // The text up to the next ',' or the end of the line.
    [[gnu::always_inline]] std::string_view Text() {
        const char* start = m_p;
        while (m_p != m_end && *m_p != ',')
            ++m_p;
        return std::string_view(start, static_cast<size_t>(m_p - start));
    }

    // A "|" list up to the next ',' or the end of the line, appended to `pool`; on false nothing
    // is left in the pool.
    [[gnu::always_inline]] bool List(ListPool& pool, ListSpan& span) {
        const uint32_t mark = pool.Mark();
        if (m_p == m_end || *m_p == ',') {
            span = pool.SpanFrom(mark);
            return true;
        }
        for (;;) {
            int32_t value;
            if (!Number(value)) break;
            pool.Push(value);
            if (m_p == m_end || *m_p == ',') {
                span = pool.SpanFrom(mark);
                return true;
            }
            if (!Skip('|')) break;
        }
        pool.Truncate(mark);
        return false;
    }

private:
    static bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') <= 9; }

    const char* m_p;
    const char* m_end;
};

} // namespace kx
