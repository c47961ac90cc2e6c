#pragma once

#include <map>

#include <string>

namespace kx {

class SDKHelper {
public:
    using Map = std::map<std::string, std::string>;
    // The native dictionary as text to text; a repeated key keeps its last value. Only the
    // returned texts are freed here: the dictionary and its key handles belong to the core.
    static Map ParseDictionary(void* handle);
};

} // namespace kx
