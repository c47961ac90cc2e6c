#pragma once

#include "src/net/Event.h"
#include "src/net/HTTPRequest.h"
#include "src/net/JsonValue.h"
#include "src/net/PacketCodec.h"
#include "src/net/RequestArgs.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace kx {

// The one TCP connection to the game server: frames requests, reads replies on the network's
// completion threads and hands every result to the main thread through the out-queue.
class ZiviClient : public EventReceiver, public std::enable_shared_from_this<ZiviClient> {
public:
    static constexpr int MAX_READ = 1048576;
    // One thread runs every completion: a second would only pass work back and forth with the first.
    static constexpr int COMPLETION_THREADS = 1;

    // The single instance; set by Create, cleared by destroy.
    static inline std::shared_ptr<ZiviClient> app;
    // Kept for the scripts.
    static inline std::vector<JsonPtr> netDatas;
    // Bounds on received bodies; read when a connection starts.
    static inline PacketLimits packetLimits;

    // Builds the instance; throws InvalidOperationException "Only one instance of ZiviClient!" while one
    // exists.
    static std::shared_ptr<ZiviClient> Create();
    ~ZiviClient() override;

    void ConnectServer(const std::string& host, int port);
    void SendClientCall(int32_t event, RequestArgs args);
    void SaveRequestToCache(int32_t event, RequestArgs args);
    void SendRequestToCache();
    void ClearRequestCache();
    static std::string AnalyzeTableToJson(const RequestTable& table) { return kx::AnalyzeTableToJson(table); }
    void Close();
    void reset();
    void destroy();
    bool IsConnecting() const { return m_bConnecting; }
    void OnEnterGameStatus(bool flag) { m_isEnterGame = flag; }
    void OnDisconnected(const std::string& message);
    void OnRegister();
    void OnRemove();
    void initZiviClient();
    void installEvents();
    static std::shared_ptr<HTTPRequest> CreateHTTPRequest(std::shared_ptr<HttpData> httpData,
                                                          std::function<void(const HTTPResponse&)> callback);

    bool IsEnterGame() const { return m_isEnterGame; }
    bool IsPrepareConnect() const { return m_bPrepareConnect; }
    int32_t CallID() const { return callID; }
    // The cached requests in sending order.
    std::vector<std::pair<int32_t, RequestArgs>> CachedRequests() const;
    // The buffer every read of every connection fills: allocated once with the client.
    std::span<const char> ReadBuffer() const { return byteBuffer; }

    const EventMethodTable& GetEventMethods() const override;
    std::string ToString() const override { return "ZiviClient"; }

private:
    struct Connection;
    // The network's context and completion threads, kept out of this header.
    struct Network;

    ZiviClient();
    void StartConnect(const std::shared_ptr<Connection>& connection);
    void OnConnect(const std::shared_ptr<Connection>& connection, const std::error_code& error);
    void OnConnectStatus(bool status);
    void StartRead(const std::shared_ptr<Connection>& connection);
    void OnRead(const std::shared_ptr<Connection>& connection, const std::error_code& error,
                size_t bytesRead);
    void OnReceive(const char* bytes, size_t count);
    // The decoded reply as the arguments of its "onEventBackFromServer" event.
    EventArgList OnReceivedMessage(std::string_view body, bool gzip);
    void WriteMessage(std::string packet);
    // Sends what the socket takes at once without waiting; false on a write error (logged).
    bool SendNow(Connection& connection, std::string_view& packet);
    void WriteNext(const std::shared_ptr<Connection>& connection);
    void OnWrite(const std::shared_ptr<Connection>& connection, const std::error_code& error, size_t written);

    std::unique_ptr<Network> m_net;

    // Guards the connection, the reassembly buffer and the start of every asynchronous socket
    // operation; re-entrant because a read completion may itself close the connection.
    mutable std::recursive_mutex m_streamLock;
    // Guards the write queue and the sends made at once. Taken after m_streamLock, never before it,
    // and never held while a reply is decoded: a request is sent while a read is being handled.
    std::mutex m_writeLock;
    // Changed under both locks, so either one is enough to read it.
    std::shared_ptr<Connection> client;
    std::optional<PacketReassembler> memStream;
    std::vector<char> byteBuffer;
    // The replies of one read, kept for the next one. Under the stream lock.
    std::vector<EventArgList> m_replies;
    PacketLimits m_limits;

    int32_t callID = 0;
    std::atomic<bool> m_bPrepareConnect{false};
    std::atomic<bool> m_bConnecting{false};
    std::atomic<bool> m_isEnterGame{false};
    // Insertion-ordered: re-sent in the order first cached; a newer request replaces in place.
    std::optional<std::vector<std::pair<int32_t, RequestArgs>>> m_requestCacheDic;
};

} // namespace kx
