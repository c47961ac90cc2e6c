#pragma once

#include "tools/kxserve/ReplyScript.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>

namespace kx::serve {

// A game server speaking the packet protocol, answering as its script says. One network thread.
class GameServer {
public:
    using Print = std::function<void(const std::string&)>;

    GameServer(ReplyScript script, Print print, bool quiet);
    ~GameServer();

    // Binds and starts serving; returns the port (a free one for port 0). Throws on failure.
    uint16_t Start(const std::string& host, uint16_t port);
    void Stop();
    // Sends a push to every connected client; returns how many there were.
    size_t Push(const ScriptedReply& push);

private:
    struct Session;
    void Accept();
    void Read(const std::shared_ptr<Session>& session);
    void OnRequest(const std::shared_ptr<Session>& session, std::string_view body, bool gzip);
    void Schedule(const std::shared_ptr<Session>& session, const ScriptedReply& reply, int32_t event,
                  const std::string& requestPayload);
    void SendNext(const std::shared_ptr<Session>& session);
    void Drop(const std::shared_ptr<Session>& session);

    ReplyScript m_script;
    Print m_print;
    bool m_quiet;
    asio::io_context m_io;
    asio::ip::tcp::acceptor m_acceptor;
    std::set<std::shared_ptr<Session>> m_sessions; // network thread only
    std::thread m_thread;
};

} // namespace kx::serve
