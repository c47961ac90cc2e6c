/*
 * Reads steady_clock as fractional seconds, so changes to the system date do not move it.
 */
#include "platform/engine/Clock.h"

#include <chrono>

namespace kx::engine {

Clock::~Clock() = default;

double RealClock::Now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace kx::engine
