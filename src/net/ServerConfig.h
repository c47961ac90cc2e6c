#pragma once

#include <string>

namespace kx {

// The game configuration shipped with the application.
struct ServerConfig {
    // The configuration web host of this deployment, used when no configuration file is found.
    static inline std::string DefaultGameUrl = "http://127.0.0.1:8600/";

    std::string gameUrl = DefaultGameUrl;
    std::string source = "0";
    std::string gameKey = "47_312_5_6";
};

} // namespace kx
