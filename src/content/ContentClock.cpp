/*
 * Reads engine time for the content package, scaling clock seconds to milliseconds: 0.25 becomes
 * 250.
 */
#include "src/content/ContentClock.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace kx {

double NowMilliseconds() {
    return engine::Engine::Instance().clock().Now() * 1000.0;
}

float RealtimeSinceStartup() {
    return engine::Time::realtimeSinceStartup();
}

} // namespace kx
