/*
 * Collects log messages in a list through a listener registered for the object's lifetime. The
 * listener may run on any thread, so the list is touched only under m_mutex, and queries return
 * copies or plain results instead of references into it.
 */
#include "platform/engine/LogCapture.h"

#include <algorithm>

namespace kx::engine {

LogCapture::LogCapture(bool quiet) {
    // Only a capture that switched the echo off restores it: a nested one finds it off already and
    // leaves it so.
    if (quiet && Debug::consoleEcho()) {
        m_restoreEcho = true;
        Debug::SetConsoleEcho(false);
    }
    m_listener = Debug::AddThreadedLogListener(
        [this](const std::string& text, const std::string& trace, LogType type) {
            std::lock_guard lock(m_mutex);
            m_entries.push_back({text, trace, type});
        });
}

LogCapture::~LogCapture() {
    // The listener holds this, so it is removed before the members it writes to are destroyed.
    Debug::RemoveLogListener(m_listener);
    if (m_restoreEcho) Debug::SetConsoleEcho(true);
}

std::vector<LogEntry> LogCapture::entries() const {
    std::lock_guard lock(m_mutex);
    return m_entries;
}

std::vector<std::string> LogCapture::texts(std::optional<LogType> type) const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> out;
    for (const auto& e : m_entries)
        if (!type || e.type == *type) out.push_back(e.text);
    return out;
}

bool LogCapture::Contains(std::string_view text, std::optional<LogType> type) const {
    std::lock_guard lock(m_mutex);
    // An empty text matches every message of the type.
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const LogEntry& e) {
        return (!type || e.type == *type) && e.text.find(text) != std::string::npos;
    });
}

std::size_t LogCapture::Count(LogType type) const {
    std::lock_guard lock(m_mutex);
    return static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(),
                                                  [type](const LogEntry& e) { return e.type == type; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

} // namespace kx::engine
