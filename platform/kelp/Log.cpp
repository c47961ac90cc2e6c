/*
 * Tags each message and passes it to the engine log, copying the view because concatenation needs
 * a string.
 */
#include "platform/kelp/Log.h"

#include "platform/engine/Debug.h"

#include <string>

namespace kx::kelp {

void LogWarning(std::string_view message) {
    engine::Debug::LogWarning("[Kelp] " + std::string(message));
}

void LogError(std::string_view message) {
    engine::Debug::LogError("[Kelp] " + std::string(message));
}

} // namespace kx::kelp
