#pragma once

#include "src/sdk/CoreDLLName.h"
#include "src/sdk/StackFrames.h"

#include "platform/engine/Debug.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace kx {

enum class LogSeverity : int {
    Log = 0,
    LogDebug = 1,
    LogInfo = 2,
    LogWarning = 3,
    LogAssert = 4,
    LogError = 5,
    LogException = 6,
};

const char* ToString(LogSeverity severity);

// The crash-report service: error and exception log messages, and exceptions that end the
// process, become reports (name, reason, cleaned stack text) sent to the native core. Lines and
// frames of the crash-report agent are skipped, as the agent reports them itself.
class BugReport {
public:
    static constexpr const char* ZUZORudaDLL = CoreDLLName::ZUZORudaDLL;
    // Names a report whose message has no error type: the prefix and the severity's name.
    static constexpr const char* kFallbackNamePrefix = "KxShell";
    static constexpr int kReportCategory = 4;

    using Text = std::optional<std::string>;

    // Reports from LogError up and subscribes to the log and to unhandled exceptions.
    BugReport();
    ~BugReport();
    BugReport(const BugReport&) = delete;
    BugReport& operator=(const BugReport&) = delete;

    LogSeverity m_autoReportLogLevel = LogSeverity::LogError;

    void RegisterExceptionHandler();
    void UnregisterExceptionHandler();

    void Prepare();
    void SetUserIdentifier(const Text& userId);
    void SetUserValue(const Text& key, const Text& value);
    void SetTag(int tag);
    void ReportExceptionWithCategory(int category, const Text& name, const Text& reason, const Text& callStack,
                                     const Text& extraInfo, bool terminate);

    // Any thread.
    void OnLogCallbackHandler(const std::string& condition, const std::string& stackTrace, engine::LogType kind);
    void OnUncaughtExceptionHandler(std::exception_ptr exception);
    void HandleException(LogSeverity logLevel, const std::string& name, const std::string& message,
                         std::string stackTrace, bool uncaught);
    // A C++ exception: its demangled type name, what() (and message), and the stack frames.
    void HandleException(const std::exception& exception, const std::vector<sdkstack::Frame>& frames,
                         const std::string& message, bool uncaught);
    void ReportException(bool uncaught, const std::string& name, const std::string& reason, std::string stackTrace);

    // The severity of an engine log kind; none for a kind that is not reported.
    static std::optional<LogSeverity> SeverityOf(engine::LogType kind);

    // What a message says: the error type and text (null when absent), and the stack text with
    // any frames the message carried appended.
    struct Parsed {
        Text errorType;
        Text errorText;
        std::string stackTrace;
    };
    static Parsed ParseMessage(LogSeverity logLevel, const std::string& message, std::string stackTrace);
    // The stack text line by line: blank lines and runtime or agent frames dropped, ":" turned
    // into ".", file paths kept from their "/assets/" part.
    static std::string CleanStackTrace(const std::string& stackTrace);
    // One line per frame: function, then " (at file:line)" when the file is known.
    static std::string FramesText(const std::vector<sdkstack::Frame>& frames);

private:
    int m_logListener = 0;
    int m_exceptionListener = 0;
};

} // namespace kx
