/*
 * Starts the kxserve binary in a forked child with its stdout on a pipe, and lets a test follow
 * that output line by line. The constructor blocks until the ready line or the end of the output,
 * then takes the ports from the lines gathered so far. ReadLine alone reads the pipe and appends
 * to m_lines; WaitForLine moves m_seen along that same list, so a line it has passed is not
 * matched again. Stop signals and reaps the child, and the destructor does so only when no test
 * has.
 */
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace kx::test {

// kxserve run as a child process; its ports are read from what it prints.
class KxServeProcess {
public:
    explicit KxServeProcess(std::vector<std::string> args) {
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe");
        m_pid = fork();
        if (m_pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            std::string binary = std::string(KX_BINARY_DIR) + "/tools/kxserve/kxserve";
            // The pointers lead into binary and args, which stay alive until execv replaces the
            // process.
            std::vector<char*> argv{binary.data()};
            for (auto& arg : args)
                argv.push_back(arg.data());
            argv.push_back(nullptr);
            execv(binary.c_str(), argv.data());
            // Reached only when execv fails; _exit skips the exit handlers and stdio buffers
            // inherited from the test process.
            _exit(127);
        }
        // While the parent held a write end, fgets would never see the end of the output.
        close(out[1]);
        m_out = fdopen(out[0], "r");
        while (ReadLine()) {
            if (m_lines.back() == "kxserve: ready") break;
        }
        for (const auto& line : m_lines) {
            if (line.starts_with("kxserve: http ")) httpPort = PortOf(line);
            if (line.starts_with("kxserve: game ")) gamePort = PortOf(line);
        }
    }

    ~KxServeProcess() {
        if (m_pid > 0) Stop(SIGTERM);
        if (m_out) fclose(m_out);
    }

    // Sends the signal and returns the exit status (-1 when it did not exit normally).
    int Stop(int signal) {
        kill(m_pid, signal);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Reads output lines until one contains the text; false at the end of the output.
    bool WaitForLine(const std::string& text) {
        // Lines already read, those from the constructor included, are searched before the pipe is
        // touched, since reading could block.
        for (size_t i = m_seen; i < m_lines.size(); ++i) {
            if (m_lines[i].find(text) != std::string::npos) return (m_seen = i + 1), true;
        }
        m_seen = m_lines.size();
        while (ReadLine()) {
            ++m_seen;
            if (m_lines.back().find(text) != std::string::npos) return true;
        }
        return false;
    }

    std::string HttpUrl(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(httpPort) + path;
    }

    int httpPort = 0;
    int gamePort = 0;

private:
    bool ReadLine() {
        char buffer[4096];
        if (!fgets(buffer, sizeof buffer, m_out)) return false;
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n') line.pop_back();
        m_lines.push_back(line);
        return true;
    }
    // Takes the number after the last space: "kxserve: http 8600" gives 8600. stoi throws when no
    // number stands there.
    static int PortOf(const std::string& line) { return std::stoi(line.substr(line.rfind(' ') + 1)); }

    pid_t m_pid = -1;
    FILE* m_out = nullptr;
    std::vector<std::string> m_lines;
    size_t m_seen = 0;
};

} // namespace kx::test
