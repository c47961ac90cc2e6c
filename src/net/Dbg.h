#pragma once

#include <atomic>
#include <string>
#include <string_view>

namespace kx {

enum class DEBUGLEVEL { DEBUG = 0, INFO = 1, WARNING = 2, ERROR = 3, NOLOG = 4 };

// The network layer's levelled log: lines go to the engine log with a local-time head.
class Dbg {
public:
    static inline std::atomic<DEBUGLEVEL> debugLevel{DEBUGLEVEL::DEBUG};

    static void DEBUG_MSG(std::string_view s);
    static void INFO_MSG(std::string_view) {}
    static void WARNING_MSG(std::string_view s);
    static void ERROR_MSG(std::string_view s);
    static void profileStart(std::string_view) {}
    static void profileEnd(std::string_view) {}

    // "[yyyy-MM-dd HH:mm:ss fff] " of the current local time.
    static std::string Head();
};

} // namespace kx
