#pragma once

#include <string>

namespace kx {

// Content facts for the scripts.
class SkiffInfo {
public:
    static std::string GetVersion();
    static std::string GetDownloadURL();
    static std::string GetInfo() { return {}; }
};

} // namespace kx
