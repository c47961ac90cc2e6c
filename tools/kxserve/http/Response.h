#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kx::serve::http {

// A reply: a status, headers and either a body held in memory or a range of an open file, which
// the server sends straight from the file and closes when done.
struct Response {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    int file = -1;          // owned once handed to the server
    uint64_t fileOffset = 0;
    uint64_t fileLength = 0;
    bool headOnly = false;   // HEAD: the headers of the reply without its content

    void SetContent(std::string content, std::string type);
    void SetHeader(std::string name, std::string value);
    uint64_t ContentLength() const { return file >= 0 ? fileLength : body.size(); }
};

std::string_view StatusText(int status);
// The status line and headers, with Content-Length and the connection's fate added.
std::string SerializeHead(const Response& response, bool keepAlive, int keepAliveSeconds);
// A complete small reply with no content, for refusals made before a request exists.
std::string Refusal(int status);

} // namespace kx::serve::http
