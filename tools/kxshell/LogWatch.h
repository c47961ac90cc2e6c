#pragma once
// What the runner tells the script author about the engine log, from every thread: the
// messages at or above a level echoed to stderr ("kxshell: Error: text"; a script error's text
// names its file and line), the errors counted for --fail-on-error, and whether the scripts'
// start ("Main") logged one.
#include "platform/engine/Debug.h"

#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace kx::kxshell {

// The least severe message echoed. Errors are Error, Assert and Exception messages.
enum class LogLevel { Info, Warning, Error, None };

std::optional<LogLevel> ParseLogLevel(std::string_view name);
// "info, warning, error, none"
std::string LogLevelNames();

class LogWatch {
public:
    // Listens to the engine log from now on; echoes to `err` the messages at or above `level`.
    LogWatch(std::ostream& err, LogLevel level);
    ~LogWatch();
    LogWatch(const LogWatch&) = delete;
    LogWatch& operator=(const LogWatch&) = delete;

    // A line of the runner's own, written to `err` between echoed messages.
    void Print(std::string_view line);

    // Errors logged so far, and the first of them on one line without its traceback ("" when none).
    int errorCount() const;
    std::string firstError() const;
    // Whether the scripts' start has finished, and the first error it logged (as firstError).
    bool startDone() const;
    std::string startError() const;

    static bool IsError(engine::LogType type);

private:
    void OnLog(const std::string& text, engine::LogType type);

    std::ostream& m_err;
    const LogLevel m_level;
    mutable std::mutex m_lock;
    int m_errors = 0;
    std::string m_firstError;
    bool m_inStart = false;
    bool m_startDone = false;
    std::string m_startError;
    int m_listener = 0;
};

} // namespace kx::kxshell
