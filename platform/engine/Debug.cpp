/*
 * Sends each log message to stderr, if echo is on, and then to the registered listeners, on the
 * thread that logs. The listener list is never changed in place: adding or removing builds a new
 * list under the mutex, while Dispatch takes a shared pointer to the current one and calls out
 * without the lock, so a callback may itself add or remove listeners. Since a running Dispatch can
 * hold an old list, RemoveLogListener also marks the listener and waits for calls in progress.
 */
#include "platform/engine/Debug.h"

#include "platform/engine/MainThread.h"
#include "platform/engine/RunLogged.h"
#include "platform/engine/detail/Demangle.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <memory>
#include <mutex>
#include <thread>
#include <typeinfo>
#include <vector>

namespace kx::engine {

namespace {

struct Listener {
    int id;
    bool threaded;
    LogCallback callback;
    std::atomic<int> inFlight{0};
    std::atomic<bool> removed{false};
};

using ListenerList = std::vector<std::shared_ptr<Listener>>;

struct LogState {
    std::mutex mutex; // guards listeners and lastId
    std::shared_ptr<const ListenerList> listeners = std::make_shared<ListenerList>();
    int lastId = 0;
    std::atomic<bool> echo{true};
    std::mutex consoleMutex;
};

LogState& State() {
    static LogState* state = new LogState(); // outlives every static that might log at exit
    return *state;
}

// Above zero while this thread is inside listener callbacks; RemoveLogListener reads it to avoid
// waiting for itself.
thread_local int t_dispatchDepth = 0;

void Echo(LogType type, std::string_view message) {
    // The line is built whole and written with one call under the console mutex, so messages from
    // different threads do not mix.
    std::string line;
    if (type != LogType::Log) {
        line = ToString(type);
        line += ": ";
    }
    line.append(message);
    line += '\n';
    std::lock_guard lock(State().consoleMutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void Dispatch(LogType type, std::string_view message, std::string_view stackTrace) {
    LogState& state = State();
    if (state.echo.load(std::memory_order_relaxed)) Echo(type, message);
    std::shared_ptr<const ListenerList> listeners;
    {
        std::lock_guard lock(state.mutex);
        listeners = state.listeners;
    }
    if (listeners->empty()) return;
    const bool mainThread = MainThread::IsCurrent();
    const std::string text(message), trace(stackTrace);
    ++t_dispatchDepth;
    for (const auto& listener : *listeners) {
        // Listeners from AddLogListener hear only messages logged on the main thread; those from
        // other threads are skipped for them, not queued.
        if (!listener->threaded && !mainThread) continue;
        // Raised before removed is read, while removal sets removed before it reads this count, so
        // at least one side sees the other.
        listener->inFlight.fetch_add(1);
        if (!listener->removed.load()) {
            try {
                listener->callback(text, trace, type);
            } catch (...) {
                // A failing listener must not take the logging code down with it.
            }
        }
        listener->inFlight.fetch_sub(1);
    }
    --t_dispatchDepth;
}

int AddListener(LogCallback callback, bool threaded) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    auto listener = std::make_shared<Listener>();
    listener->id = ++state.lastId;
    listener->threaded = threaded;
    listener->callback = std::move(callback);
    auto list = std::make_shared<ListenerList>(*state.listeners);
    list->push_back(std::move(listener));
    state.listeners = std::move(list);
    return state.lastId;
}

// "Type: message" with the type's own name, without its namespaces ("LuaException: ..."), as the
// crash reports expect.
std::string TypeAndWhat(const std::exception& e) {
    std::string type = detail::Demangle(typeid(e).name());
    // Cuts after the last "::", so a::b::Err becomes Err. A template name is left whole, because
    // in Wrap<a::B> the last "::" lies inside the argument and would leave "B>".
    if (type.find('<') == std::string::npos)
        if (std::size_t colons = type.rfind("::"); colons != std::string::npos) type.erase(0, colons + 2);
    return type + ": " + e.what();
}

} // namespace

const char* ToString(LogType type) {
    switch (type) {
    case LogType::Error:
        return "Error";
    case LogType::Assert:
        return "Assert";
    case LogType::Warning:
        return "Warning";
    case LogType::Log:
        return "Log";
    case LogType::Exception:
        return "Exception";
    }
    return "Log";
}

void Debug::Log(std::string_view message) {
    Dispatch(LogType::Log, message, {});
}
void Debug::LogWarning(std::string_view message) {
    Dispatch(LogType::Warning, message, {});
}
void Debug::LogError(std::string_view message) {
    // The 1 skips this function's own frame, so the trace starts at the caller.
    Dispatch(LogType::Error, message, CurrentStackTrace(1));
}
void Debug::LogAssert(std::string_view message) {
    Dispatch(LogType::Assert, message, CurrentStackTrace(1));
}

void Debug::LogException(const std::exception& e) {
    Dispatch(LogType::Exception, TypeAndWhat(e), CurrentStackTrace(1));
}

void Debug::LogException(std::exception_ptr e) {
    // A null pointer means the exception being handled now; outside a catch block that is null
    // too, and the text stays "unknown exception".
    if (!e) e = std::current_exception();
    std::string text = "unknown exception";
    try {
        if (e) std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        text = TypeAndWhat(ex);
    } catch (...) {
    }
    Dispatch(LogType::Exception, text, CurrentStackTrace(1));
}

// Exception level puts the type name in front of what(), other levels give only what(). For an
// exception not derived from std::exception, a non-empty unknownMessage replaces the prefix as
// well. e must hold an exception, since rethrowing a null pointer is undefined.
void detail::LogEscaped(LogType level, const LogText& prefix, const LogText& unknownMessage,
                        std::exception_ptr e) {
    std::string message;
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        message = prefix.str() + (level == LogType::Exception ? TypeAndWhat(ex) : std::string(ex.what()));
    } catch (...) {
        message =
            unknownMessage.empty() ? prefix.str() + std::string(kUnknownException) : unknownMessage.str();
    }
    const bool traced = level != LogType::Log && level != LogType::Warning;
    Dispatch(level, message, traced ? Debug::CurrentStackTrace(1) : std::string());
}

void Debug::LogMessage(LogType type, std::string_view message, std::string_view stackTrace) {
    Dispatch(type, message, stackTrace);
}

std::string Debug::CurrentStackTrace(int skipFrames) {
    void* frames[64];
    int count = backtrace(frames, 64);
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
    std::string trace;
    if (!symbols) return trace;
    // Frame 0 is this function, so a skipFrames of 1 starts at index 2, the caller's caller.
    for (int i = 1 + skipFrames; i < count; ++i) {
        // "binary(mangled+0x12) [0xaddr]": demangle the symbol part when there is one.
        std::string line = symbols.get()[i];
        auto open = line.find('('), plus = line.find('+', open);
        // For "app(_Z3foov+0x12)" open is 3 and plus is 11, which cuts out "_Z3foov". "app(+0x12)"
        // has no symbol between them and stays as it is.
        if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
            std::string mangled = line.substr(open + 1, plus - open - 1);
            line = detail::Demangle(mangled.c_str()) + " (" + line.substr(0, open) + ")";
        }
        trace += line;
        trace += '\n';
    }
    return trace;
}

int Debug::AddLogListener(LogCallback callback) {
    return AddListener(std::move(callback), false);
}
int Debug::AddThreadedLogListener(LogCallback callback) {
    return AddListener(std::move(callback), true);
}

void Debug::RemoveLogListener(int id) {
    LogState& state = State();
    std::shared_ptr<Listener> removed;
    {
        std::lock_guard lock(state.mutex);
        auto list = std::make_shared<ListenerList>(*state.listeners);
        for (auto it = list->begin(); it != list->end(); ++it) {
            if ((*it)->id == id) {
                removed = *it;
                list->erase(it);
                break;
            }
        }
        state.listeners = std::move(list);
    }
    if (!removed) return;
    // Set after the list was replaced, for dispatches that still hold the old one: they check it
    // just before calling.
    removed->removed.store(true);
    // Wait out calls in progress on other threads, unless we are inside a log callback
    // ourselves (that call might be the one we would wait for).
    if (t_dispatchDepth == 0)
        while (removed->inFlight.load() > 0)
            std::this_thread::yield();
}

void Debug::SetConsoleEcho(bool enabled) {
    State().echo.store(enabled);
}
bool Debug::consoleEcho() {
    return State().echo.load();
}

} // namespace kx::engine
