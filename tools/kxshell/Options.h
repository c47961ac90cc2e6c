#pragma once
// Command line of the headless runner.
#include "platform/engine/Application.h"
#include "tools/kxshell/LogWatch.h"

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
    bool logConsole = false;       // echo the whole engine log to stderr (the engine's own echo)
    LogLevel logLevel = LogLevel::Warning; // the runner's echo of the engine log to stderr
    bool failOnError = false;      // an error logged ends the run with kExitScriptError
    // --click WINDOW/PATH@SECONDS: the button to press and when (seconds after the run began).
    struct Click {
        std::string path;
        double seconds = 0;
        bool operator==(const Click&) const = default;
    };
    std::vector<Click> clicks;
    bool console = false;          // run Lua lines from stdin between frames
    std::string luaApi;            // --lua-api FORMAT: print the scripts' API and exit
    // --setting KEY=VALUE in command-line order; later ones win.
    std::vector<std::pair<std::string, std::string>> settings;
    std::string luaDir;      // --lua-dir: the scripts' development directory
    bool liveReload = false; // --live-reload: run changed scripts of it again
    std::string audioOut;    // --audio-out: the mixed sound as a WAV file
    bool help = false;
    bool version = false;
};

struct ParsedOptions {
    Options options;
    std::string error; // empty when the command line is valid
};

// args excludes the program name. Options take `--opt value` or `--opt=value`.
ParsedOptions ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

// Exit statuses besides the application's own quit code.
constexpr int kExitBadArguments = 2;
constexpr int kExitCannotStart = 3;
constexpr int kExitScriptError = 4; // --fail-on-error: an error was logged

} // namespace kx::kxshell
