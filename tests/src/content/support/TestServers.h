#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace kx::test {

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

// A cpp-httplib server on 127.0.0.1 whose routes the test sets up, plain or TLS.
class TestHttpServer {
public:
    // With a certificate and key file it serves https.
    explicit TestHttpServer(const std::function<void(httplib::Server&)>& routes,
                            const std::string& certFile = {}, const std::string& keyFile = {});
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int port() const { return m_port; }
    std::string url() const;

private:
    std::unique_ptr<httplib::Server> m_server;
    bool m_tls = false;
    int m_port = 0;
    std::thread m_thread;
};

// A port on 127.0.0.1 that refuses connections (bound, never listening).
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

// Writes a self-signed certificate and key for 127.0.0.1 with openssl into `dir`.
void MakeSelfSignedCertificate(const std::filesystem::path& dir, std::string& certFile, std::string& keyFile);

} // namespace kx::test
