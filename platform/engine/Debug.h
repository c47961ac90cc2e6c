#pragma once
// The engine log. Every message carries its text, a stack trace text and its type.
//
// Two kinds of listeners:
//  - main-thread listeners (AddLogListener) receive only messages logged on the main thread,
//    on the main thread;
//  - threaded listeners (AddThreadedLogListener) receive every message, on the thread that
//    logged it (so they must be thread-safe).
// A message logged on the main thread therefore reaches both kinds; one logged on a worker
// thread reaches only the threaded listeners. Logging is allowed from any thread.
//
// Error, Assert and Exception messages carry the stack of the logging call; Log and Warning
// messages carry an empty stack trace unless one is passed to LogMessage.
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace kx::engine {

// Numeric values match the managed engine's log types (the scripts and the crash agent see them).
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* ToString(LogType type);

using LogCallback =
    std::function<void(const std::string& condition, const std::string& stackTrace, LogType type)>;

class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogAssert(std::string_view message);
    // Text: "<exception type>: <what()>".
    static void LogException(const std::exception& e);
    // For catch (...) blocks: logs the current or given exception, whatever its type.
    static void LogException(std::exception_ptr e);
    // Raw entry: a message with a stack trace supplied by the caller (script errors carry their
    // own traceback).
    static void LogMessage(LogType type, std::string_view message, std::string_view stackTrace);

    // The calling thread's stack, one frame per line; skipFrames drops the innermost frames.
    static std::string CurrentStackTrace(int skipFrames = 0);

    // Returns an id > 0 for RemoveLogListener. After RemoveLogListener returns, the callback is
    // not running on any thread and will not be called again (unless RemoveLogListener was
    // called from inside a log callback, which is allowed).
    static int AddLogListener(LogCallback callback);
    static int AddThreadedLogListener(LogCallback callback);
    static void RemoveLogListener(int id);

    // Echo of every message to stderr ("Warning: text", "Error: text", ...; plain text for Log).
    // On by default.
    static void SetConsoleEcho(bool enabled);
    static bool consoleEcho();
};

} // namespace kx::engine
