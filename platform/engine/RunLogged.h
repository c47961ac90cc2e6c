#pragma once
// The one wall between a loop and the callbacks it runs: a callback that throws is logged and
// the loop goes on with the next one (timers, tweens, event queues, behaviour hooks, queued
// actions). Callers fix the level and the wording; the text is put together only when
// something is logged, so walls cost nothing on the normal path. Any thread.
#include "platform/engine/Debug.h"

#include <array>
#include <cstddef>
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kx::engine {

// A log text made of up to four pieces, joined only when it is logged.
class LogText {
public:
    LogText() = default;
    LogText(const char* text) : LogText(std::string_view(text)) {}
    LogText(const std::string& text) : LogText(std::string_view(text)) {}
    LogText(std::string_view text) : m_count(1) { m_pieces[0] = text; }
    LogText(std::initializer_list<std::string_view> pieces);

    bool empty() const;
    std::string str() const;

private:
    std::array<std::string_view, 4> m_pieces{};
    std::size_t m_count = 0;
};

// The message logged for an exception that is no std::exception when the caller gives none.
inline constexpr std::string_view kUnknownException = "unknown exception";

namespace detail {
void LogEscaped(LogType level, const LogText& prefix, const LogText& unknownMessage, std::exception_ptr e);
} // namespace detail

// Runs callback and returns true when it returned normally. Whatever escapes it is logged at
// `level` and swallowed, and false is returned. The message is `prefix` followed by the
// exception's text: what() of a std::exception (at exception level "<type>: <what()>", the way
// Debug::LogException writes it). An exception of any other type has no text: it is logged as
// `unknownMessage` when given, else as `prefix` + "unknown exception". Error, assert and
// exception messages carry the stack of the wall.
template <class F>
bool RunLogged(LogType level, const LogText& prefix, F&& callback,
               const LogText& unknownMessage = {}) noexcept {
    try {
        callback();
        return true;
    } catch (...) {
        detail::LogEscaped(level, prefix, unknownMessage, std::current_exception());
        return false;
    }
}

// The engine's own wall (hooks, frame tasks, queued actions): exception level, no prefix, so the
// message reads as Debug::LogException's.
template <class F> bool RunLogged(F&& callback) noexcept {
    return RunLogged(LogType::Exception, LogText(), static_cast<F&&>(callback));
}

} // namespace kx::engine
