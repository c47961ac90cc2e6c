#pragma once
// The process's unhandled-exception event: a C++ exception that escapes a thread or otherwise
// reaches std::terminate is handed to every subscriber, on the thread that ends the process,
// before the terminate handler that was installed before ours (the crash-report agent's or the
// runtime's) runs.
#include <exception>
#include <functional>

namespace kx {

class UnhandledException {
public:
    using Handler = std::function<void(std::exception_ptr exception)>;

    // Returns an id > 0 for Unsubscribe. The first subscription takes over std::terminate.
    static int Subscribe(Handler handler);
    static void Unsubscribe(int id);
    // Hands the exception to every subscriber; what the terminate handler does.
    static void Raise(std::exception_ptr exception);
};

} // namespace kx
