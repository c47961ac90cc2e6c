#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace kx {

// One pass over a list of shared items from the front, taking some of them off in place: the items
// kept move down over the slots of those taken off, so a pass is linear however many it takes off.
// Until the walk ends (or stops early) the slots between the kept and the unvisited items are null.
// Items appended meanwhile are visited by the same walk. A walk of the same list that begins during
// this one (from a callback) first closes that gap; this walk then resumes at the position where its
// gap began, just as if every item taken off had been erased on the spot.
template <class T> class CompactingWalk {
public:
    using List = std::vector<std::shared_ptr<T>>;

    explicit CompactingWalk(List& list) : m_list(list), m_outer(s_innermost) {
        for (CompactingWalk* walk = m_outer; walk; walk = walk->m_outer)
            if (&walk->m_list == &list) walk->CloseGap();
        s_innermost = this;
    }
    ~CompactingWalk() {
        CloseGap();
        s_innermost = m_outer;
    }
    CompactingWalk(const CompactingWalk&) = delete;
    CompactingWalk& operator=(const CompactingWalk&) = delete;

    // The next unvisited item; null at the end of the list. Anything that appends to the list
    // invalidates the pointer.
    const std::shared_ptr<T>* Current() const { return m_read < m_list.size() ? &m_list[m_read] : nullptr; }
    void Keep() {
        if (m_write != m_read) m_list[m_write] = std::move(m_list[m_read]);
        ++m_write;
        ++m_read;
    }
    std::shared_ptr<T> Take() {
        // Long lists are walked faster when the items a few steps ahead are already on their way
        // into the cache.
        if (m_read + kPrefetchAhead < m_list.size()) {
            // Its first 16 bytes, within one cache line: the class pointer and the status the passes
            // read (LoadableHead, OperationHead).
            __builtin_prefetch(m_list[m_read + kPrefetchAhead].get());
        }
        return std::move(m_list[m_read++]);
    }
    // Puts the item taken last back behind the kept ones. When a nested walk has closed the gap
    // meanwhile, the item is inserted there instead.
    void Restore(std::shared_ptr<T>&& item) {
        if (m_write < m_read && m_read <= m_list.size()) [[likely]] {
            m_list[m_write++] = std::move(item);
            return;
        }
        Reinsert(std::move(item));
    }

private:
    [[gnu::noinline]] void Reinsert(std::shared_ptr<T>&& item) {
        m_write = std::min(m_write, m_list.size());
        m_list.insert(m_list.begin() + static_cast<std::ptrdiff_t>(m_write), std::move(item));
        m_read = m_write + 1;
        ++m_write;
    }
    void CloseGap() {
        size_t end = m_list.size();
        size_t from = std::min(m_write, end);
        m_list.erase(m_list.begin() + static_cast<std::ptrdiff_t>(from),
                     m_list.begin() + static_cast<std::ptrdiff_t>(std::min(m_read, end)));
        m_read = m_write = from;
    }

    static constexpr size_t kPrefetchAhead = 16;

    List& m_list;
    CompactingWalk* m_outer;
    size_t m_read = 0;
    size_t m_write = 0;
    // Walks nest only through callbacks, so the open ones form a stack.
    static inline CompactingWalk* s_innermost = nullptr;
};

} // namespace kx
