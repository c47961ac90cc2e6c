#pragma once
// HTTP servers on 127.0.0.1 for tests: one whose routes the test writes (it can misbehave on
// purpose), Python's stock server over a directory, and ports that refuse connections.

#include <sys/types.h>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
} // namespace httplib

namespace kx::test {

// A cpp-httplib server on 127.0.0.1 at a port of its own, plain or TLS. Either give the routes to
// the constructor (it starts at once) or add them to `server` and call Start. Connections are not
// kept alive, so stopping never waits for an idle one.
class TestHttpServer {
public:
    TestHttpServer();
    // With a certificate and key file it serves https.
    explicit TestHttpServer(const std::function<void(httplib::Server&)>& routes,
                            const std::string& certFile = {}, const std::string& keyFile = {});
    // Releases parked handlers, then stops.
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    // Listening once it returns.
    void Start();
    int port() const { return m_port; }
    // "http://127.0.0.1:<port>/" (https with a certificate).
    std::string url() const;
    // The server's origin followed by `path` ("/a?b").
    std::string Url(const std::string& path) const;

    // Records a request's target, body and content type (handlers call it).
    void Record(const httplib::Request& request);
    size_t Hits();
    // Handlers park here until the test releases them (or for at most 20 s).
    void Park();
    void Release();

private:
    std::unique_ptr<httplib::Server> m_server;

public:
    httplib::Server& server;
    std::vector<std::string> targets;
    std::vector<std::string> bodies;
    std::vector<std::string> contentTypes;

private:
    std::mutex m_lock;
    std::condition_variable m_released;
    bool m_release = false;
    bool m_tls = false;
    int m_port = 0;
    std::thread m_thread;
};

// `python3 -m http.server` serving a directory on 127.0.0.1 at a port it picks itself.
class PythonHttpServer {
public:
    explicit PythonHttpServer(const std::filesystem::path& directory);
    ~PythonHttpServer();
    PythonHttpServer(const PythonHttpServer&) = delete;
    PythonHttpServer& operator=(const PythonHttpServer&) = delete;

    int port() const { return m_port; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

private:
    pid_t m_pid = -1;
    int m_port = 0;
};

// A TCP socket bound to 127.0.0.1 at a free port, not yet listening; `port` gets the port. Throws
// when no socket can be had. The caller owns (closes) the descriptor.
int BindLoopback(int& port);

// A port on 127.0.0.1 that refuses connections (bound, never listening) while the object lives.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

// Writes a self-signed certificate and key for 127.0.0.1 with openssl into `dir`.
void MakeSelfSignedCertificate(const std::filesystem::path& dir, std::string& certFile, std::string& keyFile);

} // namespace kx::test
