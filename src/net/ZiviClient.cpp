#include "src/net/ZiviClient.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/RunLogged.h"

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>

#include <sys/socket.h>
#include <sys/time.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <thread>

namespace kx {

struct ZiviClient::Network {
    Network() : io(COMPLETION_THREADS), work(asio::make_work_guard(io)) {}

    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> work;
    std::vector<std::thread> threads;
};

// The client's read buffer serves every connection in turn: a connection's reads are started and
// finished under the stream lock, and a connection is closed (its read cancelled) before the next
// one starts reading.
struct ZiviClient::Connection {
    explicit Connection(asio::io_context& io) : socket(io) {}

    asio::ip::tcp::socket socket;
    std::vector<asio::ip::tcp::endpoint> endpoints; // tried in order until one connects
    size_t endpointIndex = 0;
    // Under the write lock: the packet being written first, then those waiting. Not empty while an
    // asynchronous write is under way or about to start.
    std::deque<std::string> writeQueue;
    size_t writeOffset = 0;
    std::atomic<bool> connected{false};
};

namespace {

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// Events whose requests are never worth re-sending after a reconnect.
bool IsNeverCached(int32_t event) {
    return event == 0 || event == 1 || event == 15 || event == 9999;
}

void OpenSocket(asio::ip::tcp::socket& socket, const asio::ip::tcp& protocol) {
    socket.open(protocol);
    timeval timeout{1, 0};
    setsockopt(socket.native_handle(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    socket.set_option(asio::ip::tcp::no_delay(true));
}

} // namespace

std::shared_ptr<ZiviClient> ZiviClient::Create() {
    if (app) throw InvalidOperationException("Only one instance of ZiviClient!");
    std::shared_ptr<ZiviClient> instance(new ZiviClient());
    app = instance;
    netDatas.clear();
    instance->installEvents();
    instance->initZiviClient();
    return instance;
}

ZiviClient::ZiviClient() : m_net(std::make_unique<Network>()), byteBuffer(MAX_READ) {
    for (int i = 0; i < COMPLETION_THREADS; ++i)
        m_net->threads.emplace_back([this] { m_net->io.run(); });
}

ZiviClient::~ZiviClient() {
    {
        std::lock_guard guard(m_streamLock);
        std::lock_guard writeGuard(m_writeLock);
        m_bConnecting = false;
        if (client) {
            std::error_code ignored;
            client->socket.close(ignored);
            client.reset();
        }
    }
    m_net->work.reset();
    m_net->io.stop();
    for (auto& thread : m_net->threads)
        thread.join();
}

const EventMethodTable& ZiviClient::GetEventMethods() const {
    static const EventMethodTable table =
        EventMethodTable().Add("OnDisconnected", &ZiviClient::OnDisconnected);
    return table;
}

void ZiviClient::installEvents() {
    Event::registerOut("OnDisconnected", this, "OnDisconnected");
}

void ZiviClient::initZiviClient() {
    OnRegister();
}

void ZiviClient::OnRegister() {
    std::lock_guard guard(m_streamLock);
    memStream.emplace(packetLimits.maxBodyBytes);
}

void ZiviClient::OnRemove() {
    Close();
    engine::Debug::Log("===---ZiviClient: OnRemove Close");
    std::lock_guard guard(m_streamLock);
    memStream.reset();
}

void ZiviClient::destroy() {
    auto keepAlive = shared_from_this(); // `app` may hold the last reference
    engine::Debug::Log("=====---ZiviClient::destroy()");
    OnRemove();
    Event::deregisterIn(this);
    if (app.get() == this) app.reset();
}

void ZiviClient::reset() {
    Event::clearFiredEvents();
    engine::Debug::Log("===------ZiviClient: reset Close");
    Close();
}

void ZiviClient::Close() {
    engine::Debug::Log("===------ Zivi app Close ");
    std::lock_guard guard(m_streamLock);
    m_bConnecting = false;
    m_isEnterGame = false;
    if (client) {
        std::lock_guard writeGuard(m_writeLock);
        // Closing also cancels a connect still in progress, whose completion then reports false.
        std::error_code ignored;
        client->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        client->socket.close(ignored);
        client.reset();
    }
    if (memStream) memStream->Clear();
}

void ZiviClient::ConnectServer(const std::string& host, int port) {
    engine::Debug::Log("===-------ZiviClient: ConnectServer host " + host);
    if (m_bPrepareConnect) {
        engine::Debug::Log("===------is connecting server , please wait");
        return;
    }
    reset();
    try {
        asio::ip::tcp::resolver resolver(m_net->io);
        std::error_code resolveError;
        auto endpoints = resolver.resolve(host, std::to_string(port), resolveError);
        if (resolveError || endpoints.empty()) {
            engine::Debug::LogError("===------ConnectServer Host invalid ");
            return;
        }
        auto connection = std::make_shared<Connection>(m_net->io);
        auto protocol = endpoints.begin()->endpoint().protocol();
        engine::Debug::Log(std::string(protocol == asio::ip::tcp::v6()
                                           ? "===-------ZiviClient: ConnectServer IPV6 host "
                                           : "===-------ZiviClient: ConnectServer IPV4 host ") +
                           host);
        // Addresses of the first one's family, like a client created for that family.
        for (const auto& entry : endpoints) {
            if (entry.endpoint().protocol() == protocol) connection->endpoints.push_back(entry.endpoint());
        }
        std::lock_guard guard(m_streamLock);
        OpenSocket(connection->socket, protocol);
        m_limits = packetLimits;
        memStream.emplace(m_limits.maxBodyBytes);
        {
            std::lock_guard writeGuard(m_writeLock);
            client = connection;
        }
        engine::Debug::Log("===-------ZiviClient: client.BeginConnect host " + host);
        m_bPrepareConnect = true;
        StartConnect(connection);
    } catch (const std::exception& error) {
        Close();
        engine::Debug::Log(std::string("====-----ZiviClient: ConnectServer Exception") + error.what());
        OnConnectStatus(false);
        engine::Debug::LogError(error.what());
    }
}

// Every socket operation starts under the stream lock (no composed operations), so Close on the main
// thread never races an operation being started on a completion thread.
void ZiviClient::StartConnect(const std::shared_ptr<Connection>& connection) {
    connection->socket.async_connect(
        connection->endpoints[connection->endpointIndex],
        [this, connection](const std::error_code& error) { OnConnect(connection, error); });
}

void ZiviClient::OnConnect(const std::shared_ptr<Connection>& connection, const std::error_code& error) {
    bool connected = false;
    {
        std::lock_guard guard(m_streamLock);
        bool current = client == connection;
        if (error && current && connection->endpointIndex + 1 < connection->endpoints.size()) {
            std::error_code ignored;
            connection->socket.close(ignored);
            ++connection->endpointIndex;
            OpenSocket(connection->socket, connection->endpoints[connection->endpointIndex].protocol());
            StartConnect(connection);
            return;
        }
        engine::Debug::Log("====----- ZiviClient: OnConnect  ");
        // A refused or abandoned attempt is merely not connected; only a failure after connecting is
        // logged.
        if (!error && current) {
            engine::Debug::Log("====----- ZiviClient: OnConnect client.Connected ");
            engine::RunLogged(engine::LogType::Log, "OnConnect 连接服务器失败! err: ", [&] {
                StartRead(connection);
                connection->connected = true;
                m_bConnecting = true;
                connected = true;
            });
        }
    }
    OnConnectStatus(connected);
}

void ZiviClient::OnConnectStatus(bool status) {
    engine::Debug::Log(std::string("===------ ZiviClient: OnConnectStatus bStatus ") + TrueFalse(status));
    m_bPrepareConnect = false;
    Event::fireOut("onConnectStatus", status);
}

void ZiviClient::StartRead(const std::shared_ptr<Connection>& connection) {
    connection->socket.async_read_some(asio::buffer(byteBuffer),
                                       [this, connection](const std::error_code& error, size_t bytesRead) {
                                           OnRead(connection, error, bytesRead);
                                       });
}

void ZiviClient::OnRead(const std::shared_ptr<Connection>& connection, const std::error_code& error,
                        size_t bytesRead) {
    std::lock_guard guard(m_streamLock);
    if (!m_bConnecting || client != connection) return;
    if (error && error != asio::error::eof) {
        connection->connected = false;
        engine::Debug::Log("=====--------- OnRead 断开连接 Error " + error.message());
        OnDisconnected(error.message());
        return;
    }
    if (error || bytesRead < 1) {
        connection->connected = false;
        engine::Debug::Log("====----ZiviClient: 包尺寸有问题,断线处理");
        OnDisconnected("bytesRead < 1");
        return;
    }
    try {
        OnReceive(byteBuffer.data(), bytesRead);
    } catch (const PacketTooLarge& tooLarge) {
        engine::Debug::Log("====----ZiviClient: 包尺寸有问题,断线处理");
        OnDisconnected(tooLarge.what());
        return;
    } catch (const std::exception& failure) {
        // A body that does not decode leaves the stream out of step: drop the connection so the
        // scripts see the loss and can reconnect.
        engine::Debug::Log(std::string("=====--------- OnRead 断开连接 Error ") + failure.what());
        OnDisconnected(failure.what());
        return;
    }
    if (client != connection) return; // closed while delivering
    std::memset(byteBuffer.data(), 0, bytesRead);
    StartRead(connection);
}

// Every reply of one read reaches the out-queue in one hand-over, in order; those decoded before a
// failing one are handed over before the failure is reported. Under the stream lock.
void ZiviClient::OnReceive(const char* bytes, size_t count) {
    m_replies.clear();
    auto handOver = [this] {
        Event::FireOutMany("onEventBackFromServer", std::span<EventArgList>(m_replies));
    };
    try {
        memStream->Append(bytes, count, [this](std::string_view body, bool gzip) {
            m_replies.push_back(OnReceivedMessage(body, gzip));
        });
    } catch (...) {
        handOver();
        throw;
    }
    handOver();
}

EventArgList ZiviClient::OnReceivedMessage(std::string_view body, bool gzip) {
    Reply reply = DecodeReply(body, gzip, m_limits);
    if ((reply.e == 1 || reply.e == 3) && reply.r == 1) m_isEnterGame = true;
    return EventArgList{EventValue(reply.e), EventValue(reply.r), EventValue(std::move(reply.payload))};
}

void ZiviClient::OnDisconnected(const std::string& message) {
    {
        // Check and close as one step: a read and a write failing together report one loss.
        std::lock_guard guard(m_streamLock);
        if (!m_bConnecting) return;
        Close();
    }
    engine::Debug::Log("===------ZiviClient: Connection was closed by the server:> " + message);
    Event::fireOut("onEventBackFromServer", int32_t{-1}, int32_t{1}, MakeEmptyJsonObject());
}

void ZiviClient::SendClientCall(int32_t event, RequestArgs args) {
    if (!m_bConnecting) {
        SaveRequestToCache(event, std::move(args));
        return;
    }
    if (args.size() % 2 != 0) {
        engine::Debug::LogWarning("ZiviClient: 参数个数不正确，应为2的整数倍");
        return;
    }
    ++callID;
    std::string body;
    try {
        body = EncodeRequestBody(event, callID, args);
    } catch (const RequestArgsError& error) {
        engine::Debug::LogError(error.what());
        return;
    }
    WriteMessage(FramePacket(body));
}

// A request leaves at once from the calling thread when the socket takes it whole, which it does
// unless the peer stops reading: no completion to run and no thread to wake. What the socket does
// not take waits in the queue and goes out through asynchronous writes, in order.
void ZiviClient::WriteMessage(std::string packet) {
    std::unique_lock guard(m_writeLock);
    if (!client || !client->connected) {
        guard.unlock();
        engine::Debug::Log("===----ZiviClient:  WriteMessage Error ,Client Connected Failed");
        OnDisconnected("WriteMessage Error ,Client Connected Failed ");
        return;
    }
    Connection& connection = *client;
    if (!connection.writeQueue.empty()) {
        // One write at a time per socket, so packets never interleave.
        connection.writeQueue.push_back(std::move(packet));
        return;
    }
    std::string_view rest = packet;
    if (!SendNow(connection, rest) || rest.empty()) return;
    connection.writeOffset = packet.size() - rest.size();
    connection.writeQueue.push_back(std::move(packet));
    // Socket operations start on the completion thread under the stream lock, never here.
    asio::post(m_net->io, [this, current = client] {
        std::lock_guard streamGuard(m_streamLock);
        std::lock_guard writeGuard(m_writeLock);
        if (client == current && !current->writeQueue.empty()) WriteNext(current);
    });
}

bool ZiviClient::SendNow(Connection& connection, std::string_view& packet) {
    while (!packet.empty()) {
        ssize_t sent = ::send(connection.socket.native_handle(), packet.data(), packet.size(),
                              MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent > 0) {
            packet.remove_prefix(static_cast<size_t>(sent));
            continue;
        }
        if (sent == 0 || errno == EAGAIN || errno == EWOULDBLOCK) return true; // the rest waits
        if (errno == EINTR) continue;
        std::error_code error(errno, asio::error::get_system_category());
        connection.connected = false;
        engine::Debug::Log("====------ZiviClient  OnWrite Exception >>>" + error.message());
        return false;
    }
    return true;
}

// Everything queued leaves in one gathered write. Under both locks.
void ZiviClient::WriteNext(const std::shared_ptr<Connection>& connection) {
    std::vector<asio::const_buffer> buffers;
    buffers.reserve(connection->writeQueue.size());
    size_t skip = connection->writeOffset;
    for (const std::string& packet : connection->writeQueue) {
        buffers.emplace_back(packet.data() + skip, packet.size() - skip);
        skip = 0;
    }
    connection->socket.async_write_some(buffers,
                                        [this, connection](const std::error_code& error, size_t written) {
                                            OnWrite(connection, error, written);
                                        });
}

void ZiviClient::OnWrite(const std::shared_ptr<Connection>& connection, const std::error_code& error,
                         size_t written) {
    std::lock_guard guard(m_streamLock);
    std::lock_guard writeGuard(m_writeLock);
    if (error) {
        connection->connected = false;
        connection->writeQueue.clear();
        engine::Debug::Log("====------ZiviClient  OnWrite Exception >>>" + error.message());
        return;
    }
    auto& queue = connection->writeQueue;
    while (written > 0) {
        size_t left = queue.front().size() - connection->writeOffset;
        if (written < left) {
            connection->writeOffset += written;
            break;
        }
        written -= left;
        queue.pop_front();
        connection->writeOffset = 0;
    }
    if (!queue.empty()) WriteNext(connection);
}

void ZiviClient::SaveRequestToCache(int32_t event, RequestArgs args) {
    engine::Debug::Log("====----ZiviClient: SaveRequestToCache ");
    if (!m_requestCacheDic) m_requestCacheDic.emplace();
    if (IsNeverCached(event)) return;
    for (auto& [cachedEvent, cachedArgs] : *m_requestCacheDic) {
        if (cachedEvent == event) {
            cachedArgs = std::move(args);
            return;
        }
    }
    engine::Debug::Log("===---- ZiviClient: SaveRequestToCache key=" + std::to_string(event));
    m_requestCacheDic->emplace_back(event, std::move(args));
}

void ZiviClient::SendRequestToCache() {
    engine::Debug::Log("===---- ZiviClient: SendRequestToCache ");
    if (!m_requestCacheDic) return;
    // Taken out first: a request that goes back into the cache (still offline) stays cached.
    auto cached = std::move(*m_requestCacheDic);
    m_requestCacheDic.reset();
    for (auto& [event, args] : cached) {
        engine::Debug::Log("===---- ZiviClient: SendRequestToCache SendClientCall key=" +
                           std::to_string(event));
        SendClientCall(event, std::move(args));
    }
}

void ZiviClient::ClearRequestCache() {
    engine::Debug::Log("=====----ZiviClient: ClearRequestCache ");
    m_requestCacheDic.reset();
}

std::vector<std::pair<int32_t, RequestArgs>> ZiviClient::CachedRequests() const {
    return m_requestCacheDic ? *m_requestCacheDic : std::vector<std::pair<int32_t, RequestArgs>>{};
}

std::shared_ptr<HTTPRequest>
ZiviClient::CreateHTTPRequest(std::shared_ptr<HttpData> httpData,
                              std::function<void(const HTTPResponse&)> callback) {
    engine::Debug::Log("===------ CreateHTTPRequest ");
    return std::make_shared<HTTPRequest>(std::move(httpData), std::move(callback));
}

} // namespace kx
