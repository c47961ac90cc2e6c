#pragma once

#include <string>

namespace kx {

namespace qlog {

// Levels of the client log (QLog::LogLevel); the numeric values are the log tools' ones.
enum class LogLevel { LOG = 0, WARNING = 1, ASSERT = 2, ERROR = 3, MAX = 4 };

// One message of the client log (QLog::LogData).
struct LogData {
    std::string Log;   // the message
    std::string Track; // the stack trace the engine supplied
    LogLevel Level = LogLevel::LOG;
};

} // namespace qlog

// A destination of log records. Log may be called from any thread.
class ILogOutput {
public:
    virtual ~ILogOutput() = default;
    virtual void Log(const qlog::LogData& data) = 0;
    virtual void Close() = 0;
};

} // namespace kx
