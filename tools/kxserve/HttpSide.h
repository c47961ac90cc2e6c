#pragma once

#include "tools/kxserve/http/Request.h"
#include "tools/kxserve/http/Response.h"
#include "tools/kxserve/http/Server.h"

#include <cstdint>
#include <functional>
#include <string>

namespace kx::serve {

// The action of a configuration request, posted as JSON or as a form; empty when it has none.
std::string ActionOf(const http::Request& request);

// The HTTP side: static files under the root, the configuration request (POST outside /Bundles/)
// and POST /__push, which hands a push to the game server.
class HttpSide {
public:
    static constexpr const char* DEFAULT_CONFIG_REPLY = R"({"code":0,"updateUrl":"${HTTP}/Bundles/"})";

    using Print = std::function<void(const std::string&)>;
    // Returns how many game clients received the push; throws on a bad push.
    using PushHandler = std::function<size_t(const std::string& pushJson)>;

    // `quiet` leaves out the line per request.
    HttpSide(std::string root, Print print, PushHandler push, bool quiet = false,
             http::ServerLimits limits = {});
    ~HttpSide();

    // Binds and starts serving; returns the port (a free one for port 0). Throws on failure.
    uint16_t Start(const std::string& host, uint16_t port);
    void Stop();
    // The configuration reply; "${HTTP}" and "${GAME}" in it stand for this server's base URL
    // ("http://host:port") and the game server's "host:port".
    void SetConfigReply(std::string templateText, std::string gameAddress);

    const std::string& baseUrl() const { return m_baseUrl; }

private:
    http::Response OnRequest(const http::Request& request);
    http::Response OnPost(const http::Request& request);
    std::string ConfigReply() const;

    std::string m_root;
    Print m_print;
    PushHandler m_push;
    http::Server m_server;
    std::string m_baseUrl;
    std::string m_configTemplate;
    std::string m_gameAddress;
};

} // namespace kx::serve
