#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace kx {

// The content package's log gate: composite formats ("{0}", "{1}" ...) written to the engine log
// while `Loggable` is true. Errors always pass: a closed gate must not hide why content failed.
class Logger {
public:
    static inline bool Loggable = true;

    template <typename... Args> static void I(std::string_view format, const Args&... args) {
        if (Loggable) WriteInfo(Format(format, args...));
    }
    template <typename... Args> static void W(std::string_view format, const Args&... args) {
        if (Loggable) WriteWarning(Format(format, args...));
    }
    template <typename... Args> static void E(std::string_view format, const Args&... args) {
        WriteError(Format(format, args...));
    }

private:
    template <typename... Args> static std::string Format(std::string_view format, const Args&... args) {
        if constexpr (sizeof...(Args) == 0)
            return std::string(format);
        else
            return fmt::vformat(fmt::string_view(format.data(), format.size()),
                                fmt::make_format_args(args...));
    }
    static void WriteInfo(const std::string& text);
    static void WriteWarning(const std::string& text);
    static void WriteError(const std::string& text);
};

} // namespace kx
