#include "tools/kxshell/BootFigures.h"

#include "platform/engine/Debug.h"

#include <fmt/format.h>

#include <ctime>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

namespace kx::kxshell {

namespace {

double MonotonicSinceBoot() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

} // namespace

BootFigures::BootFigures() {
    m_listener = engine::Debug::AddLogListener(
        [this](const std::string& text, const std::string&, engine::LogType) { OnLog(text); });
}

BootFigures::~BootFigures() {
    engine::Debug::RemoveLogListener(m_listener);
}

void BootFigures::OnLog(const std::string& text) {
    const auto mark = [&](std::string_view prefix, std::optional<double>& at) {
        if (!at && text.starts_with(prefix)) at = SecondsSinceProcessStart();
    };
    mark("startUp cost time: ", m_startupDone);
    mark("show StartHealthTips cost time: ", m_noticeDone);
    mark("Lua.DoFile main after cost time: ", m_mainDone);
}

std::optional<double> BootFigures::noticeDelay() const {
    if (!m_startupDone || !m_noticeDone) return std::nullopt;
    return *m_noticeDone - *m_startupDone;
}

std::optional<double> BootFigures::scriptsStarted() const {
    if (!m_mainDone) return std::nullopt;
    return *m_mainDone - noticeDelay().value_or(0);
}

std::string BootFigures::Summary(std::string_view startError) const {
    const double peakMB = static_cast<double>(PeakResidentBytes()) / (1024.0 * 1024.0);
    if (!startError.empty())
        return fmt::format("the scripts did not start: {}; peak RSS {:.1f} MB", startError, peakMB);
    if (!scriptsStarted()) return fmt::format("the scripts did not start; peak RSS {:.1f} MB", peakMB);
    return fmt::format("scripts started {:.3f} s after process start (notice delay of {:.3f} s left out); "
                       "peak RSS {:.1f} MB",
                       *scriptsStarted(), noticeDelay().value_or(0), peakMB);
}

double BootFigures::SecondsSinceProcessStart() {
    // Field 22 of /proc/self/stat: the start time in clock ticks since boot. The command name
    // (field 2) may hold blanks, so counting starts after its closing parenthesis.
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    for (int i = 3; i < 22 && fields >> field; ++i) {
    }
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks)) return 0;
    return MonotonicSinceBoot() - static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long BootFigures::PeakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024L;
}

} // namespace kx::kxshell
