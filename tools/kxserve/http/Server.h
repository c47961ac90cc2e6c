#pragma once

#include "tools/kxserve/http/Request.h"
#include "tools/kxserve/http/Response.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>

namespace kx::serve::http {

struct ServerLimits {
    HeadLimits head;
    size_t maxBody = size_t{64} << 20;
    // The whole head of a request must arrive within this time of the connection being ready for
    // it (accepted, or its previous reply sent: also the keep-alive idle time), the whole body
    // within this time of its head, and a reply being sent may stall no longer than this.
    std::chrono::milliseconds readTimeout{10000};
    // Connections held at once; 0 takes it from the open-file limit (raised to its maximum).
    size_t maxConnections = 0;
};

// An HTTP/1.1 server on one thread: an epoll loop over non-blocking sockets with keep-alive and
// pipelining, requests read against size limits and deadlines that slow senders cannot extend,
// and file replies sent with sendfile. Requests with bodies need a Content-Length.
class Server {
public:
    using Handler = std::function<Response(Request&)>;
    // After each reply is started, and for refusals (method and path "-" when unread).
    using Log = std::function<void(const std::string& method, const std::string& path, int status, uint64_t size)>;

    Server(Handler handler, Log log, ServerLimits limits = {});
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds (see Listen; `what` names the server in errors); returns the port. Throws on failure.
    uint16_t Bind(const std::string& host, uint16_t port, const std::string& what);
    // Starts the loop on its thread, after Bind.
    void Serve();
    void Stop();

private:
    struct Connection;
    using Clock = std::chrono::steady_clock;

    void Run();
    void Accept();
    void OnEvent(Connection& connection);
    void Process(Connection& connection);
    void Dispatch(Connection& connection);
    void StartReply(Connection& connection, Response response, bool keepAlive);
    bool Flush(Connection& connection);
    void Refuse(Connection& connection, int status);
    void Linger(Connection& connection);
    void Expire(Connection& connection);
    void Close(Connection& connection);
    void Watch(Connection& connection, uint32_t events);
    void SetDeadline(Connection& connection, Clock::duration after);

    Handler m_handler;
    Log m_log;
    ServerLimits m_limits;
    int m_listen = -1;
    int m_epoll = -1;
    int m_wake = -1;
    int m_spare = -1; // given up to accept and shed a connection when out of file descriptors
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
    std::unordered_map<Connection*, std::unique_ptr<Connection>> m_connections; // loop thread only
    std::set<std::pair<Clock::time_point, Connection*>> m_deadlines;
};

} // namespace kx::serve::http
