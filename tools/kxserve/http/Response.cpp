/*
 * Builds the part of a reply that precedes its content. Headers collect in a Response through
 * SetHeader, and SerializeHead writes the status line, those headers in the order they were added,
 * the length and the connection's fate. The last two are added there, so a caller that also set
 * them as headers would send them twice. Refusal takes the same path with an empty Response and
 * announces a close.
 */
#include "tools/kxserve/http/Response.h"

namespace kx::serve::http {

void Response::SetContent(std::string content, std::string type) {
    body = std::move(content);
    SetHeader("Content-Type", std::move(type));
}

void Response::SetHeader(std::string name, std::string value) {
    for (auto& header : headers) {
        // Names are compared with case, so a caller must spell a header the same way to replace
        // it.
        if (header.first == name) {
            header.second = std::move(value);
            return;
        }
    }
    headers.emplace_back(std::move(name), std::move(value));
}

std::string_view StatusText(int status) {
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 206: return "Partial Content";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 416: return "Range Not Satisfiable";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Unknown";
    }
}

std::string SerializeHead(const Response& response, bool keepAlive, int keepAliveSeconds) {
    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " ";
    head += StatusText(response.status);
    head += "\r\n";
    for (const auto& [name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    // ContentLength ignores headOnly, so a HEAD reply states the length of the content it leaves
    // out.
    head += "Content-Length: " + std::to_string(response.ContentLength()) + "\r\n";
    if (keepAlive)
        head += "Keep-Alive: timeout=" + std::to_string(keepAliveSeconds) + "\r\n";
    else
        head += "Connection: close\r\n";
    head += "\r\n";
    return head;
}

std::string Refusal(int status) {
    Response response;
    response.status = status;
    return SerializeHead(response, false, 0);
}

} // namespace kx::serve::http
