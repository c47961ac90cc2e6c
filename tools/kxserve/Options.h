#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kx::serve {

struct Address {
    std::string host;
    uint16_t port = 0;
};

struct Options {
    std::string root;
    Address http{"127.0.0.1", 8600};
    Address game{"127.0.0.1", 8601};
    std::optional<std::string> configFile;
    std::optional<std::string> repliesFile;
    bool quiet = false;
    bool help = false;
};

// Throws std::invalid_argument with a message for the user.
Options ParseOptions(const std::vector<std::string>& args);
Address ParseAddress(const std::string& text);
extern const char* const USAGE;

} // namespace kx::serve
