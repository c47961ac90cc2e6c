#pragma once
// Stock servers and clients that benchmarks measure against: nginx serving a folder, and curl
// fetching URLs in parallel, run as child processes.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace kx::bench {

inline int FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

inline bool Accepts(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    return ok;
}

// nginx in the foreground (two workers, sendfile, no access log) serving `www` on 127.0.0.1,
// with its whole configuration and state in `work`, which it removes when stopped.
class Nginx {
public:
    Nginx(const std::filesystem::path& www, const std::filesystem::path& work) : m_work(work) {
        std::filesystem::create_directories(work);
        std::ofstream conf(work / "nginx.conf");
        conf << (geteuid() == 0 ? "user root;\n" : "") << "worker_processes 2;\nworker_rlimit_nofile 8192;\n"
             << "daemon off;\npid " << (work / "nginx.pid") << ";\nerror_log " << (work / "error.log")
             << ";\nevents { worker_connections 4096; }\n"
             << "http {\n access_log off;\n sendfile on;\n client_body_temp_path " << (work / "body")
             << ";\n proxy_temp_path " << (work / "proxy") << ";\n fastcgi_temp_path " << (work / "fastcgi")
             << ";\n uwsgi_temp_path " << (work / "uwsgi") << ";\n scgi_temp_path " << (work / "scgi")
             << ";\n server { listen 127.0.0.1:" << port << "; root " << www << "; }\n}\n";
        conf.close();
        m_pid = fork();
        if (m_pid == 0) {
            execlp("nginx", "nginx", "-p", work.c_str(), "-c", (work / "nginx.conf").c_str(), "-e",
                   (work / "error.log").c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 500 && !Accepts(port); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~Nginx() {
        kill(m_pid, SIGQUIT);
        waitpid(m_pid, nullptr, 0);
        std::filesystem::remove_all(m_work);
    }
    Nginx(const Nginx&) = delete;
    Nginx& operator=(const Nginx&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

    const int port = FreePort();

private:
    std::filesystem::path m_work;
    pid_t m_pid = -1;
};

// The curl command that fetches the URLs listed in the config file `urls` (lines `url = "..."`)
// into `out`, ten transfers at once when `parallel`, else one after another over one stream.
inline std::string CurlCommand(const std::filesystem::path& urls, const std::filesystem::path& out, bool parallel) {
    return std::string("curl ") + (parallel ? "--parallel --parallel-max 10 " : "") + "--remote-name-all --output-dir '" +
           out.string() + "' -s -f -K '" + urls.string() + "'";
}

// Runs the shell commands at once and waits for them all; true when every one exited with 0.
inline bool RunAll(const std::vector<std::string>& commands) {
    std::vector<pid_t> children;
    for (const auto& command : commands) {
        pid_t child = fork();
        if (child == 0) {
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        children.push_back(child);
    }
    bool ok = true;
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return ok;
}

} // namespace kx::bench
