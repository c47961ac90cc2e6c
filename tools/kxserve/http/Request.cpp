/*
 * Finds, splits and checks the head of an HTTP request. FindHeadEnd tells where the head stops in
 * a buffer, ParseHead turns that part into a Request with decoded path and parameters, and
 * KeepsAlive judges the parsed result. ParseHead fills result.request only at its end; on a
 * refusal it stays unset and result.status holds the HTTP status. Of the body, only the announced
 * length is handled here.
 */
#include "tools/kxserve/http/Request.h"

#include <algorithm>
#include <charconv>

namespace kx::serve::http {
namespace {

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
           });
}

// Used for the method and for header names. Bytes from 128 up fail whether char is signed, where
// they are negative and so below the space, or unsigned.
bool IsToken(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c <= ' ' || c >= 127 || std::string_view("()<>@,;:\\\"/[]?={}").find(c) != std::string_view::npos)
            return false;
    }
    return true;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

const std::string* Request::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (SameText(key, name)) return &value;
    }
    return nullptr;
}

bool Request::HasParam(std::string_view name) const {
    return std::any_of(params.begin(), params.end(), [&](const auto& p) { return p.first == name; });
}

std::string Request::Param(std::string_view name) const {
    for (const auto& [key, value] : params) {
        if (key == name) return value;
    }
    return {};
}

// Returns the position just behind the empty line. `from` is the length already searched; going
// back 2 catches an ending split between reads: with LF and CR at positions 18 and 19 and `from`
// 20, the search restarts at 18.
size_t FindHeadEnd(std::string_view buffer, size_t from) {
    // A head ends with an empty line; lines may end with CRLF or a bare LF.
    for (size_t at = buffer.find('\n', from > 2 ? from - 2 : 0); at != std::string_view::npos;
         at = buffer.find('\n', at + 1)) {
        if (at + 1 < buffer.size() && buffer[at + 1] == '\n') return at + 2;
        if (at + 2 < buffer.size() && buffer[at + 1] == '\r' && buffer[at + 2] == '\n') return at + 3;
    }
    return std::string_view::npos;
}

// Decodes in one pass, so %2541 becomes %41 and not A. A % without two hex digits after it is kept
// as it stands.
std::string DecodeUrl(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%' && i + 2 < text.size()) {
            int high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += plusIsSpace && c == '+' ? ' ' : c;
    }
    return out;
}

// Splits before decoding, so %26 in a value becomes an & inside it. a=1&&b adds a with 1 and b
// with an empty value; the empty pair is skipped.
void ParseParams(std::string_view text, std::vector<std::pair<std::string, std::string>>& params) {
    while (!text.empty()) {
        size_t amp = text.find('&');
        std::string_view pair = text.substr(0, amp);
        text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
        if (pair.empty()) continue;
        size_t eq = pair.find('=');
        std::string_view key = pair.substr(0, eq);
        std::string_view value = eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1);
        params.emplace_back(DecodeUrl(key, true), DecodeUrl(value, true));
    }
}

HeadResult ParseHead(std::string_view head, const HeadLimits& limits) {
    HeadResult result;
    if (head.size() > limits.maxHead) return (result.status = 431), result;
    size_t lineEnd = head.find('\n');
    std::string_view line = Trim(head.substr(0, lineEnd));
    if (line.size() > limits.maxLine) return (result.status = 414), result;
    head.remove_prefix(lineEnd == std::string_view::npos ? head.size() : lineEnd + 1);

    Request request;
    // What lies between the first and the last space is the target, so it may contain spaces. A
    // line with a single space has just two parts and is refused.
    size_t first = line.find(' ');
    size_t last = line.rfind(' ');
    if (first == std::string_view::npos || first == last) return (result.status = 400), result;
    request.method = line.substr(0, first);
    request.target = Trim(line.substr(first + 1, last - first - 1));
    request.version = line.substr(last + 1);
    if (!IsToken(request.method) || request.target.empty() || request.target.front() != '/')
        return (result.status = 400), result;
    // HTTP/2.0 gets 505, while a version that does not start with HTTP/ gets 400.
    if (request.version != "HTTP/1.1" && request.version != "HTTP/1.0")
        return (result.status = request.version.starts_with("HTTP/") ? 505 : 400), result;

    while (!head.empty()) {
        lineEnd = head.find('\n');
        std::string_view header = head.substr(0, lineEnd);
        head.remove_prefix(lineEnd == std::string_view::npos ? head.size() : lineEnd + 1);
        if (!header.empty() && header.back() == '\r') header.remove_suffix(1);
        if (header.empty()) break;
        // A blank before the colon or at the start of the line makes the name no token, so folded
        // lines are refused too.
        size_t colon = header.find(':');
        if (colon == std::string_view::npos || !IsToken(header.substr(0, colon)))
            return (result.status = 400), result;
        if (request.headers.size() == limits.maxHeaders) return (result.status = 431), result;
        request.headers.emplace_back(header.substr(0, colon), Trim(header.substr(colon + 1)));
    }

    bool haveLength = false;
    for (const auto& [name, value] : request.headers) {
        // The body length comes from Content-Length alone, so a transfer coding such as chunked is
        // refused with 501.
        if (SameText(name, "Transfer-Encoding") && !SameText(value, "identity"))
            return (result.status = 501), result;
        if (!SameText(name, "Content-Length")) continue;
        size_t length = 0;
        auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
        // Two equal lengths pass, while 5 and 6 together, or a value such as 5x, are refused: the
        // end of the body must be unambiguous.
        if (error != std::errc{} || end != value.data() + value.size() || value.empty() ||
            (haveLength && length != result.contentLength))
            return (result.status = 400), result;
        haveLength = true;
        result.contentLength = length;
    }
    if (const std::string* expect = request.Header("Expect"))
        result.expectContinue = SameText(*expect, "100-continue");

    // The query is cut off before decoding, so /a%3Fb?x=1 has the path /a?b and the parameter x.
    // `target` points into request.target and must not be used after the move below.
    std::string_view target = request.target;
    size_t query = target.find('?');
    request.path = DecodeUrl(target.substr(0, query), false);
    if (query != std::string_view::npos) ParseParams(target.substr(query + 1), request.params);
    result.request = std::move(request);
    return result;
}

// Version 1.0 closes unless keep-alive is asked for; 1.1, the other version ParseHead lets
// through, stays open unless told to close.
bool KeepsAlive(const Request& request) {
    const std::string* connection = request.Header("Connection");
    if (request.version == "HTTP/1.0") return connection && SameText(*connection, "keep-alive");
    return !connection || !SameText(*connection, "close");
}

} // namespace kx::serve::http
