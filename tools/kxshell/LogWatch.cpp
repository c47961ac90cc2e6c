/*
 * Turns the engine's log stream into echoed lines, an error count and the first error texts. The
 * constructor registers a listener that hands each message to OnLog, which updates the counters
 * and start flags and then echoes the message if the level admits it. Messages may come from any
 * thread, so this state and the writes to the stream share one mutex, and the getters take it too.
 */
#include "tools/kxshell/LogWatch.h"

namespace kx::kxshell {

namespace {

// The stages the Lua host logs around the scripts' "Main".
constexpr std::string_view kStartBegins = "Lua.DoFile main before cost time: ";
constexpr std::string_view kStartEnds = "Lua.DoFile main after cost time: ";

constexpr std::pair<std::string_view, LogLevel> kLevels[] = {
    {"info", LogLevel::Info}, {"warning", LogLevel::Warning}, {"error", LogLevel::Error}, {"none", LogLevel::None}};

LogLevel LevelOf(engine::LogType type) {
    switch (type) {
    case engine::LogType::Log: return LogLevel::Info;
    case engine::LogType::Warning: return LogLevel::Warning;
    default: return LogLevel::Error;
    }
}

// A message on one line without its traceback, for the runner's summary lines.
std::string Headline(const std::string& text) {
    std::string line = text.substr(0, text.find("\nstack traceback:"));
    // Each line break and the blanks after it become one space, so "a\n\t b" gives "a b". The
    // search resumes at that space, which is no line break, so the loop ends.
    for (std::size_t at = line.find_first_of("\r\n"); at != std::string::npos; at = line.find_first_of("\r\n", at)) {
        const std::size_t end = line.find_first_not_of(" \t\r\n", at);
        line.replace(at, (end == std::string::npos ? line.size() : end) - at, " ");
    }
    return line;
}

} // namespace

std::optional<LogLevel> ParseLogLevel(std::string_view name) {
    for (const auto& [text, level] : kLevels)
        if (name == text) return level;
    return std::nullopt;
}

std::string LogLevelNames() {
    std::string names;
    for (const auto& [text, level] : kLevels)
        names += (names.empty() ? "" : ", ") + std::string(text);
    return names;
}

bool LogWatch::IsError(engine::LogType type) {
    return LevelOf(type) == LogLevel::Error;
}

LogWatch::LogWatch(std::ostream& err, LogLevel level) : m_err(err), m_level(level) {
    m_listener = engine::Debug::AddThreadedLogListener(
        [this](const std::string& text, const std::string&, engine::LogType type) { OnLog(text, type); });
}

LogWatch::~LogWatch() {
    engine::Debug::RemoveLogListener(m_listener);
}

void LogWatch::Print(std::string_view line) {
    std::lock_guard guard(m_lock);
    m_err << line << std::endl;
}

void LogWatch::OnLog(const std::string& text, engine::LogType type) {
    // The mutex is not recursive, so nothing called from here may take it again, as Print and the
    // getters do.
    std::lock_guard guard(m_lock);
    if (text.starts_with(kStartBegins)) m_inStart = true;
    if (text.starts_with(kStartEnds)) {
        m_inStart = false;
        m_startDone = true;
    }
    // Counting comes before the level filter, so an error is recorded even when the level is none
    // and nothing is echoed.
    if (IsError(type)) {
        if (m_errors++ == 0) m_firstError = Headline(text);
        if (m_inStart && m_startError.empty()) m_startError = Headline(text);
    }
    const LogLevel level = LevelOf(type);
    // The comparison relies on LogLevel being declared from least to most severe.
    if (m_level == LogLevel::None || level < m_level) return;
    m_err << "kxshell: " << engine::ToString(type) << ": " << text << std::endl;
}

int LogWatch::errorCount() const {
    std::lock_guard guard(m_lock);
    return m_errors;
}

// Returns a copy made under the lock, since a reference could be read while OnLog assigns the
// string on another thread.
std::string LogWatch::firstError() const {
    std::lock_guard guard(m_lock);
    return m_firstError;
}

bool LogWatch::startDone() const {
    std::lock_guard guard(m_lock);
    return m_startDone;
}

std::string LogWatch::startError() const {
    std::lock_guard guard(m_lock);
    return m_startError;
}

} // namespace kx::kxshell
