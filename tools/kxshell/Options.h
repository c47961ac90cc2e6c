#pragma once
// Command line of the headless runner.
#include "platform/engine/Application.h"

#include <optional>
#include <string>
#include <vector>

namespace kx::kxshell {

struct Options {
    std::string appDir;
    std::string dataDir;
    std::optional<engine::RuntimePlatform> platform;
    std::optional<double> seconds; // stop after this much real time
    std::optional<long> frames;    // stop after this many frames
    std::optional<int> fps;        // fixed pace; 0 runs frames back to back
    bool help = false;
};

struct ParsedOptions {
    Options options;
    std::string error; // empty when the command line is valid
};

// args excludes the program name.
ParsedOptions ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

// Exit statuses besides the application's own quit code.
constexpr int kExitBadArguments = 2;
constexpr int kExitCannotStart = 3;

} // namespace kx::kxshell
