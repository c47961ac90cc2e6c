/*
 * Collects crash reports from two entry points, a threaded log listener and a terminate handler,
 * which both pass through Keep into one shared state. Enabling the handler installs both, but
 * reports are kept only while an application id is set. One non-recursive mutex guards the state,
 * so it must be released before calling AgentLog or a public method that locks it again. The
 * marker on the agent's own lines keeps its logging from feeding back into reports.
 */
#include "platform/crashagent/CrashAgent.h"

#include "platform/engine/Debug.h"

#include <cxxabi.h>

#include <cstdlib>
#include <deque>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <utility>

namespace kx::crashagent {

namespace {

// Two fields double as switches: an empty appId means not initialised, and a logListener of 0
// means the handler is off.
struct AgentState {
    std::mutex mutex; // guards everything below
    bool debugMode = false;
    LogSeverity reportLevel = LogSeverity::LogError;
    std::string appId;
    std::string reportDirectory;
    std::deque<Report> reports;
    int logListener = 0;
    std::terminate_handler previousTerminate = nullptr;
};

AgentState& State() {
    // Never destroyed: the terminate handler and late log messages may still reach it at exit.
    static AgentState* state = new AgentState();
    return *state;
}

// Asserts rank below errors in LogSeverity, so at the default level of LogError neither warnings
// nor asserts are reported. Plain log lines, and values outside the enum, become LogDebug.
LogSeverity SeverityOf(engine::LogType type) {
    switch (type) {
    case engine::LogType::Error:
        return LogSeverity::LogError;
    case engine::LogType::Assert:
        return LogSeverity::LogAssert;
    case engine::LogType::Warning:
        return LogSeverity::LogWarning;
    case engine::LogType::Exception:
        return LogSeverity::LogException;
    case engine::LogType::Log:
        break;
    }
    return LogSeverity::LogDebug;
}

// Call without holding the mutex: debugMode locks it, so a caller that already has it would
// deadlock.
void AgentLog(std::string_view text) {
    if (!CrashAgent::debugMode()) return;
    engine::Debug::Log(std::string(CrashAgent::kLogMarker) + " " + std::string(text));
}

// Caller holds the mutex.
void Keep(AgentState& state, Report report) {
    // The file is written before the report is moved into the queue, since the move empties its
    // strings.
    if (!state.reportDirectory.empty()) {
        std::error_code ec;
        // With an error code the call does not throw on failure. If the file then cannot be
        // opened, the output is dropped and the report is still kept in memory.
        std::filesystem::create_directories(state.reportDirectory, ec);
        // Opened and closed for each report, so the text has left the stream's buffer before
        // OnTerminate goes on to end the process.
        std::ofstream out(std::filesystem::path(state.reportDirectory) / "crashreports.txt", std::ios::app);
        out << "[" << ToString(report.severity) << "] " << report.name << ": " << report.reason << "\n"
            << report.stackTrace
            << (report.stackTrace.empty() || report.stackTrace.back() == '\n' ? "" : "\n") << "\n";
    }
    state.reports.push_back(std::move(report));
    // Drops from the front, the oldest end: adding the 101st report removes the first.
    while (state.reports.size() > CrashAgent::kMaxReports)
        state.reports.pop_front();
}

// An exception message reads "<Type>: <text>"; other messages are named after their severity.
std::string ReportName(LogSeverity severity, std::string_view message) {
    // The part before the colon counts as a type only if it has no space. "IOError: disk full" is
    // named "IOError", while "Could not load: disk full" is named "LogException".
    if (severity == LogSeverity::LogException) {
        const std::size_t colon = message.find(": ");
        if (colon != std::string_view::npos && colon > 0 &&
            message.substr(0, colon).find(' ') == std::string_view::npos)
            return std::string(message.substr(0, colon));
    }
    return ToString(severity);
}

void OnLogMessage(const std::string& condition, const std::string& stackTrace, engine::LogType type) {
    // Tested before the lock and anywhere in the text. Without it, at a report level of LogDebug
    // or lower, the "reported" line logged below would itself be reported, and so on without end.
    if (condition.find(CrashAgent::kLogMarker) != std::string::npos) return;
    const LogSeverity severity = SeverityOf(type);
    AgentState& state = State();
    std::string name;
    {
        // The block ends the lock before AgentLog, which needs the same mutex; the name is kept
        // outside for that call.
        std::lock_guard lock(state.mutex);
        if (state.appId.empty() || severity < state.reportLevel) return;
        name = ReportName(severity, condition);
        Keep(state, Report{severity, name, condition, stackTrace});
    }
    AgentLog("reported " + name);
}

// Gives the readable type name of the exception being handled, or "std::terminate" if there is
// none. The demangled buffer comes from malloc, hence std::free as the deleter; if demangling
// fails, the raw type name is used.
std::string CurrentExceptionName() {
    std::type_info* type = abi::__cxa_current_exception_type();
    if (!type) return "std::terminate";
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? name.get() : type->name();
}

// Records the reason for termination, then hands over to the handler that was installed before.
[[noreturn]] void OnTerminate() {
    AgentState& state = State();
    std::terminate_handler previous = nullptr;
    {
        std::lock_guard lock(state.mutex);
        previous = state.previousTerminate;
        if (!state.appId.empty()) {
            std::string reason = "terminate called without an active exception";
            if (std::exception_ptr current = std::current_exception()) {
                try {
                    // An exception_ptr gives no access to its object, so the exception is thrown
                    // again and caught here to read its message.
                    std::rethrow_exception(current);
                } catch (const std::exception& e) {
                    reason = e.what();
                } catch (...) {
                    reason = "unknown exception";
                }
            }
            Keep(state, Report{LogSeverity::LogException, CurrentExceptionName(), reason,
                               engine::Debug::CurrentStackTrace(1)});
        }
    }
    // Runs after the lock is released, so the earlier handler can query the agent without
    // blocking. The abort covers a missing handler or one that returns, since a terminate handler
    // must not return.
    if (previous) previous();
    std::abort();
}

} // namespace

const char* ToString(LogSeverity severity) {
    switch (severity) {
    case LogSeverity::Log:
        return "Log";
    case LogSeverity::LogDebug:
        return "LogDebug";
    case LogSeverity::LogInfo:
        return "LogInfo";
    case LogSeverity::LogWarning:
        return "LogWarning";
    case LogSeverity::LogAssert:
        return "LogAssert";
    case LogSeverity::LogError:
        return "LogError";
    case LogSeverity::LogException:
        return "LogException";
    }
    return "Log";
}

void CrashAgent::ConfigDebugMode(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().debugMode = enabled;
}

bool CrashAgent::debugMode() {
    std::lock_guard lock(State().mutex);
    return State().debugMode;
}

// The inner block frees the mutex before AgentLog takes it again.
void CrashAgent::ConfigAutoReportLogLevel(LogSeverity severity) {
    {
        std::lock_guard lock(State().mutex);
        State().reportLevel = severity;
    }
    AgentLog(std::string("auto report level ") + ToString(severity));
}

LogSeverity CrashAgent::autoReportLogLevel() {
    std::lock_guard lock(State().mutex);
    return State().reportLevel;
}

// An empty id is refused without clearing one that was set earlier.
bool CrashAgent::InitWithAppId(std::string appId) {
    if (appId.empty()) {
        engine::Debug::LogWarning(std::string(kLogMarker) +
                                  " no application id is set; crash reports stay off");
        return false;
    }
    {
        std::lock_guard lock(State().mutex);
        State().appId = std::move(appId);
    }
    // Reads the id back from the state because the parameter has been moved from.
    AgentLog("initialised with application id " + CrashAgent::appId());
    return true;
}

bool CrashAgent::initialized() {
    std::lock_guard lock(State().mutex);
    return !State().appId.empty();
}

std::string CrashAgent::appId() {
    std::lock_guard lock(State().mutex);
    return State().appId;
}

void CrashAgent::SetReportDirectory(std::string directory) {
    std::lock_guard lock(State().mutex);
    State().reportDirectory = std::move(directory);
}

// The mutex is free during the call into the engine log, so a message arriving meanwhile can enter
// OnLogMessage. The gap between the two locks relies on configuration staying on the main thread;
// two threads could otherwise both pass the check and subscribe.
void CrashAgent::EnableExceptionHandler() {
    AgentState& state = State();
    {
        std::lock_guard lock(state.mutex);
        if (state.logListener != 0) return;
    }
    const int listener = engine::Debug::AddThreadedLogListener(&OnLogMessage);
    {
        std::lock_guard lock(state.mutex);
        state.logListener = listener;
        // set_terminate returns the handler it replaces, which is saved for chaining and for
        // restoring later.
        state.previousTerminate = std::set_terminate(&OnTerminate);
    }
    AgentLog("exception handler enabled");
}

void CrashAgent::DisableExceptionHandler() {
    AgentState& state = State();
    int listener = 0;
    {
        std::lock_guard lock(state.mutex);
        // Taking the id and leaving 0 in one locked step makes a second call return early, so the
        // terminate handler is restored only once.
        listener = std::exchange(state.logListener, 0);
        if (listener == 0) return;
        std::set_terminate(std::exchange(state.previousTerminate, nullptr));
    }
    // Until this returns, a message may still be reported, because OnLogMessage checks the id and
    // level but not logListener.
    engine::Debug::RemoveLogListener(listener);
}

bool CrashAgent::exceptionHandlerEnabled() {
    std::lock_guard lock(State().mutex);
    return State().logListener != 0;
}

// Returns a copy made under the lock, so the caller can walk it while other threads add reports.
std::vector<Report> CrashAgent::Reports() {
    std::lock_guard lock(State().mutex);
    return {State().reports.begin(), State().reports.end()};
}

std::size_t CrashAgent::reportCount() {
    std::lock_guard lock(State().mutex);
    return State().reports.size();
}

void CrashAgent::Reset() {
    // Must come before the lock below, because it takes the same mutex itself.
    DisableExceptionHandler();
    std::lock_guard lock(State().mutex);
    AgentState& state = State();
    state.debugMode = false;
    state.reportLevel = LogSeverity::LogError;
    state.appId.clear();
    state.reportDirectory.clear();
    state.reports.clear();
}

} // namespace kx::crashagent
