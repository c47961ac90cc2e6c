/*
 * Sends network log lines to the engine log behind a time stamp when debugLevel is no higher than
 * the line's own level. At WARNING, debug lines are dropped while warnings and errors pass; NOLOG
 * silences all three.
 */
#include "src/net/Dbg.h"

#include "platform/engine/Debug.h"

#include <chrono>
#include <ctime>

#include <fmt/format.h>

namespace kx {

std::string Dbg::Head() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    // Fills the caller's own struct, so threads logging at once don't share a buffer.
    localtime_r(&seconds, &local);
    return fmt::format("[{:04}-{:02}-{:02} {:02}:{:02}:{:02} {:03}] ", local.tm_year + 1900, local.tm_mon + 1,
                       local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, millis);
}

void Dbg::DEBUG_MSG(std::string_view s) {
    if (debugLevel <= DEBUGLEVEL::DEBUG) engine::Debug::Log(Head() + std::string(s));
}

void Dbg::WARNING_MSG(std::string_view s) {
    if (debugLevel <= DEBUGLEVEL::WARNING) engine::Debug::LogWarning(Head() + std::string(s));
}

void Dbg::ERROR_MSG(std::string_view s) {
    if (debugLevel <= DEBUGLEVEL::ERROR) engine::Debug::LogError(Head() + std::string(s));
}

} // namespace kx
