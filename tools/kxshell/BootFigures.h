#pragma once
// How long the boot took, from what the boot itself logs: the moments Startup finished, the
// notice delay ended and the scripts' "Main" had been called, against the process's start.
#include <optional>
#include <string>
#include <string_view>

namespace kx::kxshell {

class BootFigures {
public:
    // Listens to the engine log from now on.
    BootFigures();
    ~BootFigures();
    BootFigures(const BootFigures&) = delete;
    BootFigures& operator=(const BootFigures&) = delete;

    // Seconds from the process's start to the end of the scripts' "Main", without the notice
    // delay; none before that moment.
    std::optional<double> scriptsStarted() const;
    // The notice delay as it passed (end of Startup to the end of the notice).
    std::optional<double> noticeDelay() const;
    // "scripts started 0.412 s after process start (notice delay of 1.502 s left out); peak RSS 38.1 MB",
    // or "the scripts did not start: <startError>; peak RSS ..." when their start logged an error.
    std::string Summary(std::string_view startError = {}) const;

    // Seconds since the process started (from the kernel's start time of the process).
    static double SecondsSinceProcessStart();
    // Peak resident set size in bytes.
    static long PeakResidentBytes();

private:
    void OnLog(const std::string& text);

    int m_listener = 0;
    std::optional<double> m_startupDone, m_noticeDone, m_mainDone;
};

} // namespace kx::kxshell
