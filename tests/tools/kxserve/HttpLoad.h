#pragma once
// Raw HTTP over loopback sockets for loading a server: replies read off a socket, clients that
// send their request one byte at a time, and many GETs at once from a process of their own.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kx::test {

using Clock = std::chrono::steady_clock;

inline int ConnectLoopback(int port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

inline bool SendAll(int fd, const std::string& text) {
    for (size_t sent = 0; sent < text.size();) {
        ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

inline std::string Get(const std::string& path, const std::string& extra = "") {
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra + "\r\n";
}

struct RawReply {
    int status = 0;
    std::string head;
    std::string body;
};

// One recv from `fd` once it is readable: what recv returned (0 when the peer closed), or nothing
// when `deadline` passes first.
template <size_t N>
std::optional<ssize_t> RecvBefore(int fd, Clock::time_point deadline, char (&chunk)[N]) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd p{fd, POLLIN, 0};
    if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) return std::nullopt;
    return recv(fd, chunk, N, 0);
}

// Reads one reply (a head and a Content-Length body) from `fd`; `buffer` keeps what came after
// it. Nothing when the connection ends first or `limit` passes.
inline std::optional<RawReply> ReadReply(int fd, std::string& buffer,
                                         std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const auto deadline = Clock::now() + limit;
    auto fill = [&]() {
        char chunk[65536];
        std::optional<ssize_t> n = RecvBefore(fd, deadline, chunk);
        if (!n || *n <= 0) return false;
        buffer.append(chunk, static_cast<size_t>(*n));
        return true;
    };
    size_t end;
    while ((end = buffer.find("\r\n\r\n")) == std::string::npos) {
        if (!fill()) return std::nullopt;
    }
    RawReply reply;
    reply.head = buffer.substr(0, end + 4);
    buffer.erase(0, end + 4);
    if (reply.head.starts_with("HTTP/1.1 ")) reply.status = std::atoi(reply.head.c_str() + 9);
    size_t length = 0;
    if (size_t at = reply.head.find("Content-Length: "); at != std::string::npos)
        length = std::strtoull(reply.head.c_str() + at + 16, nullptr, 10);
    if (reply.status == 100) return reply;
    while (buffer.size() < length) {
        if (!fill()) return std::nullopt;
    }
    reply.body = buffer.substr(0, length);
    buffer.erase(0, length);
    return reply;
}

// True when the peer has closed the connection, waiting up to `limit` (replies before the end
// are read and dropped).
inline bool ClosedByPeer(int fd, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (true) {
        char chunk[4096];
        std::optional<ssize_t> n = RecvBefore(fd, deadline, chunk);
        if (!n) return false;
        if (*n <= 0) return true;
    }
}

// Clients that each send `request` one byte per `interval`, all from one thread, until stopped.
class Tricklers {
public:
    Tricklers(int port, int count, std::string request, std::chrono::milliseconds interval)
        : m_request(std::move(request)) {
        for (int i = 0; i < count; ++i)
            m_fds.push_back(ConnectLoopback(port));
        m_thread = std::thread([this, interval] {
            for (size_t at = 0; !m_stop && at < m_request.size(); ++at) {
                for (int fd : m_fds)
                    if (fd >= 0) (void)send(fd, &m_request[at], 1, MSG_NOSIGNAL | MSG_DONTWAIT);
                ++m_sentBytes;
                for (auto slept = std::chrono::milliseconds(0); !m_stop && slept < interval;
                     slept += std::chrono::milliseconds(10))
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~Tricklers() {
        m_stop = true;
        m_thread.join();
        for (int fd : m_fds)
            if (fd >= 0) close(fd);
    }
    // How many are still open as far as the server is concerned (it neither replied nor closed).
    int Open() const {
        int open = 0;
        for (int fd : m_fds) {
            char byte;
            open += fd >= 0 && recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) < 0 && errno == EAGAIN;
        }
        return open;
    }
    const std::vector<int>& fds() const { return m_fds; }
    size_t sentBytes() const { return m_sentBytes; }

private:
    std::string m_request;
    std::vector<int> m_fds;
    std::atomic<bool> m_stop{false};
    std::atomic<size_t> m_sentBytes{0};
    std::thread m_thread;
};

struct LoadResult {
    int answered = 0;            // replies with status 200 and the expected body
    double medianMs = 0, maxMs = 0; // from the first connect to each reply
};

// `count` GETs of `path` at once, each on its own connection, from a child process whose
// open-file limit is raised for them; each must bring `body` back. All connect first, then all
// send; `limit` bounds the whole.
inline LoadResult ConcurrentGets(int port, int count, const std::string& path, const std::string& body,
                                 std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        rlimit files{};
        getrlimit(RLIMIT_NOFILE, &files);
        files.rlim_cur = std::min<rlim_t>(files.rlim_max, static_cast<rlim_t>(count) + 64);
        setrlimit(RLIMIT_NOFILE, &files);
        const auto start = Clock::now();
        std::vector<int> fds;
        for (int i = 0; i < count; ++i)
            fds.push_back(ConnectLoopback(port));
        const std::string request = Get(path, "Connection: close\r\n");
        for (int fd : fds)
            if (fd >= 0) SendAll(fd, request);
        std::vector<pollfd> polls;
        for (int fd : fds)
            polls.push_back({fd, static_cast<short>(fd >= 0 ? POLLIN : 0), 0});
        std::vector<std::string> replies(fds.size());
        std::vector<double> latencies;
        int pending = static_cast<int>(std::count_if(fds.begin(), fds.end(), [](int fd) { return fd >= 0; }));
        LoadResult result;
        while (pending > 0) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(start + limit - Clock::now()).count();
            if (left <= 0 || poll(polls.data(), polls.size(), static_cast<int>(left)) <= 0) break;
            for (size_t i = 0; i < polls.size(); ++i) {
                if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                char chunk[65536];
                ssize_t n = recv(fds[i], chunk, sizeof chunk, 0);
                if (n > 0) {
                    replies[i].append(chunk, static_cast<size_t>(n));
                    continue;
                }
                polls[i].events = 0;
                polls[i].fd = -1;
                --pending;
                latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                const std::string& reply = replies[i];
                result.answered += reply.starts_with("HTTP/1.1 200 ") && reply.size() >= body.size() &&
                                   reply.compare(reply.size() - body.size(), body.size(), body) == 0;
            }
        }
        std::sort(latencies.begin(), latencies.end());
        if (!latencies.empty()) {
            result.medianMs = latencies[latencies.size() / 2];
            result.maxMs = latencies.back();
        }
        (void)!write(pipeFds[1], &result, sizeof result);
        _exit(0);
    }
    close(pipeFds[1]);
    LoadResult result;
    if (read(pipeFds[0], &result, sizeof result) != sizeof result) result = {};
    close(pipeFds[0]);
    waitpid(child, nullptr, 0);
    return result;
}

} // namespace kx::test
