#pragma once

#include "src/net/Event.h"
#include "src/net/JsonValue.h"
#include "src/net/PacketCodec.h"
#include "tests/support/Wait.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>

#include <dirent.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <cstdlib>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kx::test {

// Runs the queues until the condition holds; false after ten seconds (see WaitUntil).
inline bool PumpUntil(const std::function<bool()>& done) {
    return WaitUntil(
        [&] {
            Event::processInEvents();
            Event::processOutEvents();
            return done();
        },
        {}, std::chrono::seconds(10));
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
    // Writes the bytes, then waits until the client in this process has taken every one of them off
    // its socket, so that what is sent next reaches it in a read of its own. False when the client
    // did not read them within ten seconds.
    bool SendAndWaitTaken(std::string_view bytes) {
        Send(bytes);
        const int client = ClientDescriptor();
        if (client < 0) return false;
        return WaitUntil(
            [&] {
                int unsent = 0, unread = 0;
                return ::ioctl(m_socket->native_handle(), SIOCOUTQ, &unsent) == 0 && unsent == 0 &&
                       ::ioctl(client, FIONREAD, &unread) == 0 && unread == 0;
            },
            {}, std::chrono::seconds(10));
    }
    void SendReply(std::string_view json, bool gzip = false) {
        Send(gzip ? FramePacket(Gzip(json), true) : FramePacket(json));
    }
    // The next `count` bytes the client sent.
    std::string ReadBytes(size_t count) {
        std::string bytes(count, '\0');
        asio::read(*m_socket, asio::buffer(bytes));
        return bytes;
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
    // The descriptor of the client's end of the connection: the socket in this process whose own
    // address is this end's peer and whose peer is this end.
    int ClientDescriptor() {
        const auto here = m_socket->local_endpoint();
        const auto there = m_socket->remote_endpoint();
        int found = -1;
        DIR* dir = ::opendir("/proc/self/fd");
        if (!dir) return -1;
        while (dirent* entry = ::readdir(dir)) {
            const int fd = std::atoi(entry->d_name);
            if (fd <= 2 || fd == m_socket->native_handle()) continue;
            sockaddr_in self{}, peer{};
            socklen_t selfLength = sizeof self, peerLength = sizeof peer;
            if (::getsockname(fd, reinterpret_cast<sockaddr*>(&self), &selfLength) != 0 ||
                ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0 ||
                self.sin_family != AF_INET || peer.sin_family != AF_INET)
                continue;
            if (ntohs(self.sin_port) == there.port() && ntohs(peer.sin_port) == here.port()) {
                found = fd;
                break;
            }
        }
        ::closedir(dir);
        return found;
    }

    asio::io_context m_io;
    asio::ip::tcp::acceptor m_acceptor;
    std::optional<asio::ip::tcp::socket> m_socket;
};

} // namespace kx::test
