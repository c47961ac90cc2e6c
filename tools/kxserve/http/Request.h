#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kx::serve::http {

// One request as read off a connection: its method, decoded path, parameters (query and, for a
// form post, the body) and headers (names compared without case).
struct Request {
    std::string method;
    std::string target; // as sent: path and query, still encoded
    std::string path;   // decoded
    std::string version; // "HTTP/1.1" or "HTTP/1.0"
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<std::pair<std::string, std::string>> params;
    std::string body;

    const std::string* Header(std::string_view name) const;
    bool HasParam(std::string_view name) const;
    std::string Param(std::string_view name) const;
};

// What reading a request head came to: a request or the status it is refused with.
struct HeadResult {
    std::optional<Request> request; // set when the head parsed
    int status = 0;                 // else the refusal (400, 414, 431, 501, 505)
    size_t contentLength = 0;
    bool expectContinue = false;
};

struct HeadLimits {
    size_t maxLine = 8 * 1024;
    size_t maxHead = 16 * 1024;
    size_t maxHeaders = 100;
};

// Where the head ends in `buffer` (the offset just past its blank line), or npos when it has not
// arrived yet; `from` is where the previous search stopped.
size_t FindHeadEnd(std::string_view buffer, size_t from);
// Parses the request line and the headers (`head` ends with its blank line).
HeadResult ParseHead(std::string_view head, const HeadLimits& limits);
// Percent-decoding; `plusIsSpace` for query and form text.
std::string DecodeUrl(std::string_view text, bool plusIsSpace);
// Adds the pairs of "a=1&b=2" to `params`, decoded.
void ParseParams(std::string_view text, std::vector<std::pair<std::string, std::string>>& params);
// Whether the connection stays open after this request's reply.
bool KeepsAlive(const Request& request);

} // namespace kx::serve::http
