#pragma once

#include "src/net/Event.h"
#include "src/net/JsonValue.h"
#include "src/net/PacketCodec.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kx::test {

// Runs the queues until the condition holds; false after ten seconds. Only the wait is bounded by
// time; nothing is asserted about how long it took.
inline bool PumpUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        Event::processInEvents();
        Event::processOutEvents();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Records what the packet client reports through the out-queue.
class NetRecorder : public EventReceiver {
public:
    struct Packet {
        int32_t e;
        int32_t r;
        std::string payload; // JSON text, "nil" when absent
    };

    NetRecorder() {
        Event::registerOut("onConnectStatus", this, "onConnectStatus");
        Event::registerOut("onEventBackFromServer", this, "onEventBackFromServer");
    }

    void onConnectStatus(bool ok) { statuses.push_back(ok); }
    void onEventBackFromServer(int32_t e, int32_t r, JsonPtr payload) {
        packets.push_back({e, r, payload ? JsonToText(*payload) : "nil"});
    }
    size_t LossCount() const {
        size_t count = 0;
        for (const auto& packet : packets)
            count += packet.e == -1;
        return count;
    }

    const EventMethodTable& GetEventMethods() const override {
        static const EventMethodTable table =
            EventMethodTable()
                .Add("onConnectStatus", &NetRecorder::onConnectStatus)
                .Add("onEventBackFromServer", &NetRecorder::onEventBackFromServer);
        return table;
    }

    std::vector<bool> statuses;
    std::vector<Packet> packets;
};

// The server end of one connection at a time, driven synchronously by the test.
class TcpPeer {
public:
    TcpPeer() : m_acceptor(m_io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {}

    uint16_t port() const { return m_acceptor.local_endpoint().port(); }

    void Accept() {
        m_socket.emplace(m_io);
        m_acceptor.accept(*m_socket);
        m_socket->set_option(asio::ip::tcp::no_delay(true));
    }
    void Send(std::string_view bytes) { asio::write(*m_socket, asio::buffer(bytes.data(), bytes.size())); }
    void SendReply(std::string_view json, bool gzip = false) {
        Send(gzip ? FramePacket(Gzip(json), true) : FramePacket(json));
    }
    // The next request body.
    std::string ReadBody() {
        char header[PACKET_HEADER_SIZE];
        asio::read(*m_socket, asio::buffer(header));
        uint32_t length = 0;
        for (int i = 3; i >= 0; --i)
            length = length << 8 | static_cast<unsigned char>(header[i]);
        std::string body(length, '\0');
        asio::read(*m_socket, asio::buffer(body));
        return body;
    }
    // Closes with a reset instead of an orderly shutdown.
    void Reset() {
        m_socket->set_option(asio::socket_base::linger(true, 0));
        m_socket->close();
    }
    void Close() { m_socket->close(); }

private:
    asio::io_context m_io;
    asio::ip::tcp::acceptor m_acceptor;
    std::optional<asio::ip::tcp::socket> m_socket;
};

} // namespace kx::test
