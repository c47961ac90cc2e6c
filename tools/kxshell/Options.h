#pragma once
// Command line of the headless runner.
#include "platform/engine/Application.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kx::kxshell {

struct Options {
    std::string app; // application package (zip) or directory
    std::string dataDir;
    std::optional<engine::RuntimePlatform> platform;
    std::optional<double> seconds; // stop after this much real time
    std::optional<long> frames;    // stop after this many frames
    std::optional<int> fps;        // fixed pace; 0 runs frames back to back
    bool uiDump = false;           // show Kelp's whole dump instead of the player's view
    bool logConsole = false;       // echo the engine log to stderr
    // --setting KEY=VALUE in command-line order; later ones win.
    std::vector<std::pair<std::string, std::string>> settings;
    bool help = false;
    // Pictures (Screenshots.h): the last frame, frames at times, a recording; the screen size.
    std::string screenshot;
    std::vector<double> screenshotAt;
    std::string recordDir;
    std::optional<int> recordFps;
    std::optional<std::pair<int, int>> screen;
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
