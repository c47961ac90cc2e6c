/*
 * Runs a program with stdout and stderr joined on one pipe and gathers what it prints in m_output.
 * ReadSome is the single reader, used by WaitFor with short timeouts and by Wait without one. Once
 * Wait has reaped the child, m_status is no longer negative, and that stops further signals and
 * waits.
 */
#include "tests/tools/kxshell/ChildProcess.h"

#include <array>
#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kx::test {

ChildProcess::ChildProcess(const std::string& program, std::vector<std::string> args) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    m_pid = ::fork();
    if (m_pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::dup2(fds[1], STDERR_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    m_out = fds[0];
}

ChildProcess::~ChildProcess() {
    // SIGKILL cannot be caught, so the Wait that follows does not depend on the child's
    // cooperation.
    if (m_pid > 0 && m_status < 0) {
        ::kill(m_pid, SIGKILL);
        Wait();
    }
    if (m_out >= 0) ::close(m_out);
}

bool ChildProcess::WaitFor(const std::string& text, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // Reads in slices of 100 ms, so the limit is noticed even while the child prints nothing. The
    // search covers all output so far, including text from before the call.
    while (m_output.find(text) == std::string::npos)
        if (std::chrono::steady_clock::now() > end || !ReadSome(100))
            return m_output.find(text) != std::string::npos;
    return true;
}

void ChildProcess::Signal(int signal) {
    // After reaping, the process id may belong to another process.
    if (m_pid > 0 && m_status < 0) ::kill(m_pid, signal);
}

int ChildProcess::Wait() {
    if (m_status >= 0) return m_status;
    // The pipe is emptied first: a child blocked on a full pipe would never exit, and waitpid
    // would hang.
    while (ReadSome(-1)) {
    }
    int raw = 0;
    ::waitpid(m_pid, &raw, 0);
    // Exit codes end at 255, so death by a signal stays distinct: SIGKILL, 9, gives 1009.
    m_status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 1000 + WTERMSIG(raw);
    return m_status;
}

// True means the output may go on, even if nothing came within the timeout; false means it ended
// or failed. A timeout of -1 waits without limit.
bool ChildProcess::ReadSome(int timeoutMs) {
    if (m_out < 0) return false;
    pollfd p{m_out, POLLIN, 0};
    const int ready = ::poll(&p, 1, timeoutMs);
    if (ready == 0) return true; // nothing yet
    if (ready < 0) return false;
    std::array<char, 4096> buffer;
    const ssize_t n = ::read(m_out, buffer.data(), buffer.size());
    if (n <= 0) return false;
    m_output.append(buffer.data(), static_cast<std::size_t>(n));
    return true;
}

} // namespace kx::test
