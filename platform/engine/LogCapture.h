#pragma once
// Records every engine log message (from any thread) while it lives. For tests.
#include "platform/engine/Debug.h"

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx::engine {

struct LogEntry {
    std::string text;
    std::string stackTrace;
    LogType type;
};

class LogCapture {
public:
    // quiet: switch the console echo off while capturing (restored afterwards).
    explicit LogCapture(bool quiet = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> entries() const;
    std::vector<std::string> texts(std::optional<LogType> type = std::nullopt) const;
    // Whether some message of the given type (any type when empty) contains the text.
    bool Contains(std::string_view text, std::optional<LogType> type = std::nullopt) const;
    std::size_t Count(LogType type) const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<LogEntry> m_entries;
    int m_listener = 0;
    bool m_restoreEcho = false;
};

} // namespace kx::engine
