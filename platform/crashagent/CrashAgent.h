#pragma once
// The crash-report agent: once initialised with the application id and with its exception
// handler enabled, it turns engine log messages at or above its report severity, and an
// uncaught C++ exception that ends the process, into crash reports. Reports are kept in memory
// (the newest kMaxReports) and, when a report directory is set, appended to
// "<dir>/crashreports.txt". Configuration is main-thread only; reports may arrive on any thread.
//
// Every line the agent logs itself starts with kLogMarker and is never reported, so the SDK's
// own reporter can recognise and skip it as well.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kx::crashagent {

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

struct Report {
    LogSeverity severity = LogSeverity::LogError;
    std::string name;       // the exception type, else the severity's name ("LogError")
    std::string reason;     // the message
    std::string stackTrace; // as logged; may be empty
};

class CrashAgent {
public:
    static constexpr std::string_view kLogMarker = "[CrashAgent]";
    // Stack frames of the agent's own code start with this.
    static constexpr std::string_view kClassNamePrefix = "kx::crashagent::";
    static constexpr std::size_t kMaxReports = 100;

    // Debug mode: the agent logs what it does (marked lines). Off by default.
    static void ConfigDebugMode(bool enabled);
    static bool debugMode();
    // Messages below this severity are not reported; LogError by default.
    static void ConfigAutoReportLogLevel(LogSeverity severity);
    static LogSeverity autoReportLogLevel();
    // Without an application id (empty) the agent stays uninitialised and reports nothing; the
    // refusal is logged. Initialising again replaces the id.
    static bool InitWithAppId(std::string appId);
    static bool initialized();
    static std::string appId();
    // Appends every later report to "<directory>/crashreports.txt" (created when missing);
    // empty keeps reports in memory only.
    static void SetReportDirectory(std::string directory);

    // Subscribes to the engine log of every thread and takes over std::terminate; the previous
    // terminate handler still runs afterwards. Enabling twice does nothing.
    static void EnableExceptionHandler();
    static void DisableExceptionHandler();
    static bool exceptionHandlerEnabled();

    // The kept reports, oldest first.
    static std::vector<Report> Reports();
    static std::size_t reportCount();

    // Back to the state at process start (handler off, no id, no reports); for tests.
    static void Reset();
};

} // namespace kx::crashagent
