/*
 * Answers HTTP requests: GET and HEAD go to the static files, POST to OnPost, which hands over a
 * push or returns the configuration reply. Start binds first, stores the base URL built from the
 * bound port, and only then lets the server run, since the request handler reads that URL. The
 * reply template and the game address are plain strings that the handler reads without a lock, so
 * they are to be set before Start.
 */
#include "tools/kxserve/HttpSide.h"

#include "src/net/JsonValue.h"
#include "tools/kxserve/http/StaticFiles.h"

#include <rapidjson/document.h>

#include <string_view>

namespace kx::serve {
namespace {

// `from` must not be empty, since an empty one is found again at every position. The search goes
// on behind the inserted text, so a replacement that contains `from` is not expanded again.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

http::Response Status(int status) {
    http::Response response;
    response.status = status;
    return response;
}

// Methods HTTP knows that this server has nothing for: not found, where others are bad requests.
bool IsOtherKnownMethod(std::string_view method) {
    for (std::string_view known : {"DELETE", "OPTIONS"}) {
        if (method == known) return true;
    }
    return false;
}

} // namespace

// A parameter wins over the JSON body. In JSON only a string counts: {"action":"9"} gives 9, while
// {"action":9} gives an empty action, which OnPost answers as unknown.
std::string ActionOf(const http::Request& request) {
    if (request.HasParam("action")) return request.Param("action");
    // Iterative: a body of any nesting cannot exhaust the stack.
    JsonPtr json = ParseJson(request.body);
    if (!json || !json->IsObject()) return {};
    auto action = json->FindMember("action");
    if (action == json->MemberEnd() || !action->value.IsString()) return {};
    return action->value.GetString();
}

HttpSide::HttpSide(std::string root, Print print, PushHandler push, bool quiet, http::ServerLimits limits)
    : m_root(std::move(root)),
      m_print(std::move(print)),
      m_push(std::move(push)),
      m_server([this](http::Request& request) { return OnRequest(request); },
               quiet ? http::Server::Log()
                     : [this](const std::string& method, const std::string& path, int status, uint64_t size) {
                           std::string shown = path;
                           ReplaceAll(shown, std::string(1, '\0'), "%00");
                           m_print("http " + method + " " + shown + " " + std::to_string(status) + " " +
                                   std::to_string(size));
                       },
               limits) {
    m_configTemplate = DEFAULT_CONFIG_REPLY;
}

// The strings the handler reads are declared after m_server and so are destroyed before it; the
// server has to be stopped while they still exist.
HttpSide::~HttpSide() {
    Stop();
}

uint16_t HttpSide::Start(const std::string& host, uint16_t port) {
    uint16_t bound = m_server.Bind(host, port, "HTTP");
    m_baseUrl = "http://" + host + ":" + std::to_string(bound); // read by the loop from now on
    m_server.Serve();
    return bound;
}

void HttpSide::Stop() {
    m_server.Stop();
}

void HttpSide::SetConfigReply(std::string templateText, std::string gameAddress) {
    m_configTemplate = std::move(templateText);
    m_gameAddress = std::move(gameAddress);
}

std::string HttpSide::ConfigReply() const {
    std::string reply = m_configTemplate;
    ReplaceAll(reply, "${HTTP}", m_baseUrl);
    ReplaceAll(reply, "${GAME}", m_gameAddress);
    return reply;
}

http::Response HttpSide::OnRequest(const http::Request& request) {
    // A path is decoded before it is looked up: an encoded NUL would cut the file name short.
    if (request.path.find('\0') != std::string::npos) return Status(400);
    if (request.method == "GET" || request.method == "HEAD") return http::ServeFile(m_root, request);
    if (request.method == "POST") return OnPost(request);
    return Status(IsOtherKnownMethod(request.method) ? 404 : 400);
}

http::Response HttpSide::OnPost(const http::Request& request) {
    // Tested first, so a configuration request posted below /Bundles/ gets 404 whatever its
    // action.
    if (request.path.starts_with("/Bundles/")) return Status(404);
    http::Response response;
    if (request.path == "/__push") {
        try {
            size_t clients = m_push(request.body);
            response.SetContent(R"({"code":0,"clients":)" + std::to_string(clients) + "}", "application/json");
        } catch (const std::exception& error) {
            // A refused push becomes a 400 with the reason as text, so the exception does not
            // leave the handler.
            response.status = 400;
            response.SetContent(error.what(), "text/plain");
        }
        return response;
    }
    std::string action = ActionOf(request);
    if (action != "9") {
        response.SetContent(R"({"code":1,"log_content":"unknown action"})", "application/json");
        return response;
    }
    response.SetContent(ConfigReply(), "application/json");
    return response;
}

} // namespace kx::serve
