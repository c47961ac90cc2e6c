/*
 * Sends text already formatted by the header's templates to the engine log, keeping Debug.h out of
 * Logger.h.
 */
#include "src/content/Logger.h"

#include "platform/engine/Debug.h"

namespace kx {

// `Loggable` is tested in the calling template, not here.
void Logger::WriteInfo(const std::string& text) {
    engine::Debug::Log(text);
}

void Logger::WriteWarning(const std::string& text) {
    engine::Debug::LogWarning(text);
}

void Logger::WriteError(const std::string& text) {
    engine::Debug::LogError(text);
}

} // namespace kx
