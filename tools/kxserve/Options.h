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
    // How long a request's head (and, from then, its body) may take to arrive; also how long an
    // idle keep-alive connection stays open.
    uint32_t readTimeoutMs = 10000;
    bool quiet = false;
    bool help = false;
    bool version = false;
};

// Throws cli::UsageError (tools/cli/CommandLine.h) with a message for the user.
Options ParseOptions(const std::vector<std::string>& args);
// `option` names the option the text came from, for the message.
Address ParseAddress(const std::string& option, const std::string& text);
extern const char* const USAGE;

} // namespace kx::serve
