// Log messages and stack texts as the crash-report service reads them: parsing and cleaning
// must take any text without failing.
#include "src/sdk/BugReport.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto severity = static_cast<kx::LogSeverity>(data[0] % 7);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t split = text.find('\x01');
    const std::string message = text.substr(0, split);
    const std::string stack = split == std::string::npos ? std::string() : text.substr(split + 1);
    kx::BugReport::Parsed parsed = kx::BugReport::ParseMessage(severity, message, stack);
    kx::BugReport::CleanStackTrace(parsed.stackTrace);
    return 0;
}
