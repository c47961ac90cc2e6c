#pragma once

#include <string>

namespace kx {

// What a request ended with: the text, the error (empty on success) and the URL that answered or
// failed last.
struct HTTPResponse {
    std::string responseStr;
    std::string error;
    std::string Url;

    const std::string& GetResponseText() const { return responseStr; }
};

} // namespace kx
