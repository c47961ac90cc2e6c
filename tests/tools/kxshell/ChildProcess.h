#pragma once
// A program run as a child process, its stdout and stderr read together through one pipe.
#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kx::test {

class ChildProcess {
public:
    ChildProcess(const std::string& program, std::vector<std::string> args);
    ~ChildProcess(); // kills it when it still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Reads output until it holds `text`; false after `limit` or at the end of the output (a hang
    // guard, not a timing check).
    bool WaitFor(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(30));
    void Signal(int signal);
    // Reads to the end; the exit status, or 1000 + the signal that ended it.
    int Wait();
    const std::string& output() const { return m_output; }

private:
    // False at the end of the output.
    bool ReadSome(int timeoutMs);

    pid_t m_pid = -1;
    int m_out = -1;
    int m_status = -1;
    std::string m_output;
};

} // namespace kx::test
