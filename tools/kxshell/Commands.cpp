#include "tools/kxshell/Commands.h"

#include "platform/kelp/UIInput.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace kx::kxshell {

namespace {

constexpr std::string_view kClick = "click ";

std::string Trimmed(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : line.substr(start);
}

} // namespace

Commands::Commands(int fd) : m_fd(fd), m_open(fd >= 0) {}

void Commands::Run(const std::function<void(const std::string&)>& note) {
    while (m_open) {
        pollfd ready{m_fd, POLLIN, 0};
        if (poll(&ready, 1, 0) <= 0 || !(ready.revents & (POLLIN | POLLHUP))) break;
        char buffer[512];
        const ssize_t got = read(m_fd, buffer, sizeof buffer);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) break;
        if (got <= 0) {
            m_open = false;
            break;
        }
        m_pending.append(buffer, static_cast<size_t>(got));
    }
    for (size_t end; (end = m_pending.find('\n')) != std::string::npos;) {
        std::string line = Trimmed(m_pending.substr(0, end));
        m_pending.erase(0, end + 1);
        if (!line.empty()) note(Execute(line));
    }
}

std::string Commands::Execute(const std::string& line) {
    if (line.starts_with(kClick)) {
        const std::string path = Trimmed(line.substr(kClick.size()));
        return kelp::UIInput::Click(path) ? "kxshell: clicked " + path : "kxshell: cannot click " + path;
    }
    return "kxshell: unknown command \"" + line + "\" (known: click PATH)";
}

} // namespace kx::kxshell
