/*
 * Accepts TCP clients and answers their framed JSON requests from a script, on one background
 * thread that runs the io_context. Start opens the port and launches that thread; Stop and Push
 * post their work to it, so the session set and the queues are changed there and need no lock.
 * Incoming bytes pass from Read through the session's reassembler to OnRequest, which looks up the
 * replies and gives each to Schedule. Schedule queues them per session and SendNext sends them one
 * at a time. Drop ends a single connection.
 */
#include "tools/kxserve/GameServer.h"

#include "src/net/JsonValue.h"
#include "src/net/PacketCodec.h"

#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/write.hpp>

#include <array>
#include <chrono>
#include <deque>
#include <future>

namespace kx::serve {

// One connection. Pending handlers hold it by shared_ptr, so it outlives its removal from
// `m_sessions` until the last of them has finished.
struct GameServer::Session {
    explicit Session(asio::io_context& io) : socket(io), timer(io) {}

    struct Outgoing {
        // Counted from the moment this entry reaches the front of the queue, not from the request.
        int delayMs = 0;
        std::string packet; // empty: nothing to send
        bool close = false;
    };

    asio::ip::tcp::socket socket;
    asio::steady_timer timer;
    std::string peer;
    PacketReassembler reassembler;
    std::array<char, 65536> buffer{};
    std::deque<Outgoing> outgoing;
    // True while an entry is waiting for its delay or being written; Schedule then only queues, so
    // two writes never overlap on the socket.
    bool sending = false;
};

namespace {

// The payload is pasted in as it is and must already be JSON text. With e 7, r 0 and payload
// {"a":1} the body is {"e":7,"r":0,"p":{"a":1}}.
std::string ReplyBody(int32_t e, int32_t r, const std::optional<std::string>& payloadJson) {
    std::string body = "{\"e\":" + std::to_string(e) + ",\"r\":" + std::to_string(r);
    if (payloadJson) body += ",\"p\":" + *payloadJson;
    return body + "}";
}

} // namespace

GameServer::GameServer(ReplyScript script, Print print, bool quiet)
    : m_script(std::move(script)), m_print(std::move(print)), m_quiet(quiet), m_acceptor(m_io) {}

GameServer::~GameServer() {
    Stop();
}

uint16_t GameServer::Start(const std::string& host, uint16_t port) {
    // Address reuse only skips the wait after a previous run; a port in use is refused.
    try {
        // `make_address` takes a numeric address and looks up no names; a malformed one throws
        // std::system_error and ends in the same message as a failed bind.
        asio::ip::tcp::endpoint endpoint(asio::ip::make_address(host), port);
        m_acceptor.open(endpoint.protocol());
        m_acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true));
        m_acceptor.bind(endpoint);
        m_acceptor.listen();
    } catch (const std::system_error& e) {
        std::error_code ignored;
        m_acceptor.close(ignored);
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) +
                                 " (game server): " + e.code().message());
    }
    // The first accept has to be pending before the thread starts, because `run()` returns at once
    // when there is no work.
    Accept();
    m_thread = std::thread([this] { m_io.run(); });
    // For port 0 the system chooses a free port, so the caller learns the real one from the bound
    // endpoint.
    return m_acceptor.local_endpoint().port();
}

// Does nothing when the server was never started or is already stopped, so the destructor can call
// it after an explicit Stop. It joins the server's thread and so must not be called from it.
void GameServer::Stop() {
    if (!m_thread.joinable()) return;
    asio::post(m_io, [this] {
        std::error_code ignored;
        m_acceptor.close(ignored);
        for (const auto& session : m_sessions)
            session->socket.close(ignored);
        m_sessions.clear();
        m_io.stop();
    });
    m_thread.join();
}

// Queues the push for each connected session and returns how many there were, which says nothing
// about delivery. The caller blocks until the server's thread has done this, which is why the
// lambda may capture locals by reference. Calling it from the server's own thread would wait
// forever.
size_t GameServer::Push(const ScriptedReply& push) {
    if (!m_thread.joinable() || m_io.stopped()) return 0;
    std::promise<size_t> count;
    asio::post(m_io, [&] {
        for (const auto& session : m_sessions)
            Schedule(session, push, push.e.value_or(0), "{}");
        count.set_value(m_sessions.size());
    });
    return count.get_future().get();
}

// The session is created before a client exists because the accept needs a socket to fill. Each
// successful accept starts the next one; an error ends the chain.
void GameServer::Accept() {
    auto session = std::make_shared<Session>(m_io);
    m_acceptor.async_accept(session->socket, [this, session](const std::error_code& error) {
        if (error) return; // closed
        std::error_code ignored;
        // The client may already be gone, so a failure here is ignored and the read that follows
        // finds the closed connection.
        auto remote = session->socket.remote_endpoint(ignored);
        session->peer = remote.address().to_string() + ":" + std::to_string(remote.port());
        // Sends small packets at once instead of letting the system hold them back to merge them,
        // so the script's delays stay visible to the client.
        session->socket.set_option(asio::ip::tcp::no_delay(true), ignored);
        m_sessions.insert(session);
        m_print("game connect " + session->peer);
        // No request stands behind these pushes to lend its event number, so each on-connect entry
        // must have its own `e`.
        for (const auto& push : m_script.onConnect())
            Schedule(session, push, *push.e, "{}");
        Read(session);
        Accept();
    });
}

// Keeps one read pending per session, which is what lets all reads share the session's buffer.
void GameServer::Read(const std::shared_ptr<Session>& session) {
    session->socket.async_read_some(
        asio::buffer(session->buffer), [this, session](const std::error_code& error, size_t count) {
            if (error) {
                Drop(session);
                return;
            }
            try {
                // TCP keeps no packet boundaries: one read may bring part of a packet or several,
                // so the bytes go through the session's reassembler.
                session->reassembler.Append(
                    session->buffer.data(), count,
                    [&](std::string_view body, bool gzip) { OnRequest(session, body, gzip); });
            } catch (const std::exception& failure) {
                // Caught here because an exception leaving the handler would escape from `run()`
                // and end the process; this way a bad request costs only its own connection.
                m_print("game " + session->peer + " bad request: " + failure.what());
                Drop(session);
                return;
            }
            Read(session);
        });
}

void GameServer::OnRequest(const std::shared_ptr<Session>& session, std::string_view body, bool gzip) {
    // The limit bounds the unpacked size, so a small compressed body cannot grow without end in
    // memory.
    std::string text = gzip ? Gunzip(body, PacketLimits{}.maxInflatedBytes) : std::string(body);
    std::string error;
    JsonPtr request = ParseJson(text, &error);
    // The order matters: members may only be looked up on an object, and "e" only read as an
    // integer once it is known to be one.
    if (!request || !request->IsObject() || !request->HasMember("e") || !(*request)["e"].IsInt()) {
        throw PacketError("not a request: " + text);
    }
    int32_t event = (*request)["e"].GetInt();
    auto callMember = request->FindMember("c");
    auto payloadMember = request->FindMember("p");
    // Kept as text so that a reply without a payload of its own can echo it; a request without "p"
    // counts as having sent {}.
    std::string payload = payloadMember != request->MemberEnd() ? JsonToText(payloadMember->value) : "{}";
    auto replies = m_script.RepliesTo(event);
    if (!m_quiet) {
        std::string call = callMember != request->MemberEnd() ? JsonToText(callMember->value) : "-";
        // Only the first reply is logged, and the list must not be empty here.
        m_print("game " + session->peer + " e=" + std::to_string(event) + " c=" + call + " -> " +
                (replies.front().silent ? "(silent)" : "r=" + std::to_string(replies.front().r)));
    }
    for (const auto& reply : replies)
        Schedule(session, reply, event, payload);
}

// Replies, on-connect pushes and Push all come through here. `event` and `requestPayload` are
// fallbacks, used where the scripted reply sets no `e` or payload.
void GameServer::Schedule(const std::shared_ptr<Session>& session, const ScriptedReply& reply, int32_t event,
                          const std::string& requestPayload) {
    Session::Outgoing out;
    out.delayMs = reply.delayMs;
    out.close = reply.close;
    // A silent reply is still queued, with an empty packet, so that its delay and its `close` take
    // effect in order.
    if (!reply.silent) {
        std::string body = ReplyBody(reply.e.value_or(event), reply.r,
                                     reply.payloadJson ? reply.payloadJson : requestPayload);
        out.packet = reply.gzip ? FramePacket(Gzip(body), true) : FramePacket(body);
    }
    session->outgoing.push_back(std::move(out));
    if (!session->sending) SendNext(session);
}

// Replies leave one after another, each after its own delay, so a script's order is the wire order.
void GameServer::SendNext(const std::shared_ptr<Session>& session) {
    if (session->outgoing.empty() || !session->socket.is_open()) {
        session->sending = false;
        return;
    }
    session->sending = true;
    auto send = [this, session] {
        // This reference, and the packet buffer being written, stay valid while Schedule appends,
        // because `push_back` on a std::deque does not move existing elements.
        Session::Outgoing& out = session->outgoing.front();
        auto finish = [this, session](const std::error_code& error, size_t) {
            // Must be read before `pop_front` destroys the entry.
            bool close = session->outgoing.front().close;
            session->outgoing.pop_front();
            if (error || close) {
                if (close) m_print("game close " + session->peer);
                Drop(session);
                return;
            }
            SendNext(session);
        };
        // Nothing to write, but `finish` still has to run to remove the entry and go on with the
        // queue or close.
        if (out.packet.empty())
            finish({}, 0);
        else
            asio::async_write(session->socket, asio::buffer(out.packet), finish);
    };
    // The delays add up: entries of 100 and 50 ms queued together leave about 100 and 150 ms
    // later.
    int delay = session->outgoing.front().delayMs;
    if (delay == 0) {
        send();
        return;
    }
    session->timer.expires_after(std::chrono::milliseconds(delay));
    session->timer.async_wait([session, send](const std::error_code& error) {
        // Drop cancels the timer, which arrives here as an error, and the waiting reply is then
        // not sent.
        if (!error) send();
    });
}

void GameServer::Drop(const std::shared_ptr<Session>& session) {
    // A failed read and a failed write can both report the same lost connection; only the call
    // that removes the session goes on, so the disconnect is printed once.
    if (m_sessions.erase(session) == 0) return;
    std::error_code ignored;
    session->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    session->socket.close(ignored);
    session->timer.cancel();
    m_print("game disconnect " + session->peer);
}

} // namespace kx::serve
