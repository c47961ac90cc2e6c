#pragma once

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kx::test {

// A loopback port nothing listens on.
inline uint16_t ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// An HTTP server on 127.0.0.1 for the request tests; handlers are added before Start.
class HttpTestServer {
public:
    ~HttpTestServer() {
        Release();
        server.stop();
        if (m_thread.joinable()) m_thread.join();
    }

    void Start() {
        server.set_keep_alive_max_count(1);            // no idle connections to wait for when stopping
        m_port = server.bind_to_any_port("127.0.0.1"); // listening from here on
        m_thread = std::thread([this] { server.listen_after_bind(); });
        // stop() before the accept loop runs would be lost
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

    // Records a request's target and body.
    void Record(const httplib::Request& request) {
        std::lock_guard guard(m_lock);
        targets.push_back(request.target);
        bodies.push_back(request.body);
        contentTypes.push_back(request.get_header_value("Content-Type"));
    }
    size_t Hits() {
        std::lock_guard guard(m_lock);
        return targets.size();
    }

    // Handlers park here until the test releases them (or for at most 20 s).
    void Park() {
        std::unique_lock guard(m_lock);
        m_released.wait_for(guard, std::chrono::seconds(20), [this] { return m_release; });
    }
    void Release() {
        {
            std::lock_guard guard(m_lock);
            m_release = true;
        }
        m_released.notify_all();
    }

    httplib::Server server;
    std::vector<std::string> targets;
    std::vector<std::string> bodies;
    std::vector<std::string> contentTypes;

private:
    std::mutex m_lock;
    std::condition_variable m_released;
    bool m_release = false;
    int m_port = 0;
    std::thread m_thread;
};

} // namespace kx::test
