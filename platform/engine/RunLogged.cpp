/*
 * Keeps only views of the pieces until str() joins them, so their text must outlive the LogText.
 */
#include "platform/engine/RunLogged.h"

#include <algorithm>
#include <cassert>

namespace kx::engine {

LogText::LogText(std::initializer_list<std::string_view> pieces) {
    // Where assert is compiled out, the check in the loop drops pieces past the fourth.
    assert(pieces.size() <= m_pieces.size());
    for (std::string_view piece : pieces)
        if (m_count < m_pieces.size()) m_pieces[m_count++] = piece;
}

bool LogText::empty() const {
    return std::all_of(m_pieces.begin(), m_pieces.begin() + m_count,
                       [](std::string_view p) { return p.empty(); });
}

std::string LogText::str() const {
    std::string text;
    for (std::size_t i = 0; i < m_count; ++i)
        text += m_pieces[i];
    return text;
}

} // namespace kx::engine
