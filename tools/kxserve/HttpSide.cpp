#include "tools/kxserve/HttpSide.h"

#include "src/net/JsonValue.h"

#include <rapidjson/document.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace kx::serve {
namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

} // namespace

std::string ActionOf(const httplib::Request& request) {
    if (request.has_param("action")) return request.get_param_value("action");
    // Iterative: a body of any nesting cannot exhaust the stack.
    JsonPtr json = ParseJson(request.body);
    if (!json || !json->IsObject()) return {};
    auto action = json->FindMember("action");
    if (action == json->MemberEnd() || !action->value.IsString()) return {};
    return action->value.GetString();
}

namespace {

} // namespace

HttpSide::HttpSide(std::string root, Print print, PushHandler push)
    : m_root(std::move(root)), m_print(std::move(print)), m_push(std::move(push)) {
    m_configTemplate = DEFAULT_CONFIG_REPLY;
    if (!m_server.set_mount_point("/", m_root)) throw std::runtime_error("cannot serve " + m_root);
    // A path is decoded before it is looked up: an encoded NUL would cut the file name short.
    m_server.set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        if (request.path.find('\0') == std::string::npos) return httplib::Server::HandlerResponse::Unhandled;
        response.status = 400;
        return httplib::Server::HandlerResponse::Handled;
    });
    m_server.Post(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
        OnPost(request, response);
    });
    m_server.set_keep_alive_timeout(1); // stopping waits for idle keep-alive connections
    m_server.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        m_print("http " + request.method + " " + request.path + " " + std::to_string(response.status) + " " +
                std::to_string(response.body.size()));
    });
}

HttpSide::~HttpSide() {
    Stop();
}

uint16_t HttpSide::Start(const std::string& host, uint16_t port) {
    // cpp-httplib's own default adds SO_REUSEPORT, which lets a second server share the port and
    // take part of the requests: address reuse alone only skips the wait after a previous run.
    m_server.set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    errno = 0;
    int bound = port == 0 ? m_server.bind_to_any_port(host) : (m_server.bind_to_port(host, port) ? port : -1);
    if (bound <= 0)
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) + " (HTTP)" +
                                 (errno ? std::string(": ") + std::strerror(errno) : std::string()));
    m_baseUrl = "http://" + host + ":" + std::to_string(bound);
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    while (!m_server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1)); // a stop before
    return static_cast<uint16_t>(bound);
}

void HttpSide::Stop() {
    if (!m_thread.joinable()) return;
    m_server.stop();
    m_thread.join();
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

void HttpSide::OnPost(const httplib::Request& request, httplib::Response& response) {
    if (request.path.starts_with("/Bundles/")) {
        response.status = 404;
        return;
    }
    if (request.path == "/__push") {
        try {
            size_t clients = m_push(request.body);
            response.set_content(R"({"code":0,"clients":)" + std::to_string(clients) + "}",
                                 "application/json");
        } catch (const std::exception& error) {
            response.status = 400;
            response.set_content(error.what(), "text/plain");
        }
        return;
    }
    std::string action = ActionOf(request);
    if (action != "9") {
        response.set_content(R"({"code":1,"log_content":"unknown action"})", "application/json");
        return;
    }
    response.set_content(ConfigReply(), "application/json");
}

} // namespace kx::serve
