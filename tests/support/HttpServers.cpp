/*
 * Starts local servers and sockets for network tests, each on a port the system picks, so tests
 * can run side by side. The Python server is a child process whose port is read from its first
 * output line; the in-process server runs its accept loop on a thread of its own. Handlers there
 * run on other threads than the test, so the recorded requests and the release flag share one
 * mutex. Destructors end what the constructors started, and a parked handler has to be released
 * before its server is stopped.
 */
#include "tests/support/HttpServers.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace kx::test {

namespace {

const char* Python() {
    return access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
}

} // namespace

PythonHttpServer::PythonHttpServer(const std::filesystem::path& directory) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    m_pid = fork();
    if (m_pid < 0) throw std::runtime_error("fork failed");
    if (m_pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        // http.server logs requests to stderr, which would otherwise clutter the test output.
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        // Port 0 lets the system choose, and -u turns off buffering so the line with the port
        // reaches the pipe at once.
        execlp(Python(), "python3", "-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory",
               directory.c_str(), static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit skips the exit handlers and stream flushing the
        // child inherited from the test process.
        _exit(127);
    }
    // While the parent held this end open, read below would never see end of file if the child
    // died.
    close(out[1]);
    // "Serving HTTP on 127.0.0.1 port 40123 (http://127.0.0.1:40123/) ..." once it listens.
    std::string line;
    char c;
    while (line.find('\n') == std::string::npos && read(out[0], &c, 1) == 1)
        line += c;
    close(out[0]);
    auto at = line.find(" port ");
    // 6 is the length of " port ", so atoi starts at the digits and stops at the space after them:
    // 40123 in the example.
    if (at != std::string::npos) m_port = std::atoi(line.c_str() + at + 6);
    if (m_port <= 0) {
        // The destructor does not run for a constructor that throws, so the child is killed and
        // reaped here.
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        throw std::runtime_error("python3 -m http.server did not start: " + line);
    }
}

PythonHttpServer::~PythonHttpServer() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
}

TestHttpServer::TestHttpServer() : m_server(std::make_unique<httplib::Server>()), server(*m_server) {}

TestHttpServer::TestHttpServer(const std::function<void(httplib::Server&)>& routes,
                               const std::string& certFile, const std::string& keyFile)
    : m_server(certFile.empty() ? std::make_unique<httplib::Server>()
                                : std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())),
      server(*m_server), m_tls(!certFile.empty()) {
    // Routes are in place before the listening thread exists, so no request can arrive ahead of
    // them.
    routes(server);
    Start();
}

TestHttpServer::~TestHttpServer() {
    // The join below waits for running handlers, and a parked one would hold it up for as long as
    // 20 seconds.
    Release();
    server.stop();
    if (m_thread.joinable()) m_thread.join();
}

void TestHttpServer::Start() {
    server.set_keep_alive_max_count(1);
    m_port = server.bind_to_any_port("127.0.0.1"); // listening from here on
    if (m_port <= 0) throw std::runtime_error("test server could not bind");
    m_thread = std::thread([this] { server.listen_after_bind(); });
    // stop() before the accept loop runs would be lost
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::string TestHttpServer::url() const {
    return Url("/");
}

std::string TestHttpServer::Url(const std::string& path) const {
    return std::string(m_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port) + path;
}

void TestHttpServer::Record(const httplib::Request& request) {
    std::lock_guard guard(m_lock);
    targets.push_back(request.target);
    bodies.push_back(request.body);
    contentTypes.push_back(request.get_header_value("Content-Type"));
}

size_t TestHttpServer::Hits() {
    std::lock_guard guard(m_lock);
    return targets.size();
}

void TestHttpServer::Park() {
    std::unique_lock guard(m_lock);
    // The flag is never reset, so a Park that comes after Release returns at once instead of
    // missing the notification.
    m_released.wait_for(guard, std::chrono::seconds(20), [this] { return m_release; });
}

void TestHttpServer::Release() {
    {
        std::lock_guard guard(m_lock);
        m_release = true;
    }
    m_released.notify_all();
}

int BindLoopback(int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("no socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    // Binding to port 0 makes the kernel pick a free port, which getsockname then writes back into
    // addr.
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        close(fd);
        throw std::runtime_error("bind to 127.0.0.1 failed");
    }
    port = ntohs(addr.sin_port);
    return fd;
}

RefusingPort::RefusingPort() { m_fd = BindLoopback(m_port); }

RefusingPort::~RefusingPort() {
    close(m_fd);
}

void MakeSelfSignedCertificate(const std::filesystem::path& dir, std::string& certFile,
                               std::string& keyFile) {
    certFile = (dir / "cert.pem").string();
    keyFile = (dir / "key.pem").string();
    auto command = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext "
                   "subjectAltName=IP:127.0.0.1 -keyout '" +
                   keyFile + "' -out '" + certFile + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("openssl could not make a certificate");
}

} // namespace kx::test
