#pragma once
// Drives a headless run from outside between frames: the buttons pressed at set times
// (--click) and the Lua lines read from stdin (--console).
#include "tools/kxshell/LogWatch.h"
#include "tools/kxshell/Options.h"

#include <ostream>
#include <string>
#include <vector>

namespace kx::kxshell {

class Driver {
public:
    // How long after its time a click waits for its button to be there and visible.
    static constexpr double kClickGrace = 10;

    // `input` is the file descriptor the console reads (stdin), made non-blocking; -1 for none.
    Driver(const Options& options, int input, std::ostream& out, LogWatch& log);
    ~Driver(); // gives the input its blocking mode back (a terminal is shared with the shell)
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Called between frames with the seconds since the run began: presses the buttons whose
    // time has come and, once the scripts' start is over, runs the console lines that arrived
    // whole (lines typed earlier wait for it).
    void BetweenFrames(double elapsed);

    // Runs one Lua line in the live game: an expression's values are printed to `out` (as
    // `print` would), a statement runs as it is; `print` inside it writes to `out` too. Errors
    // go to the log watch's stream. False when the line failed or no script host runs.
    bool RunLine(const std::string& line);

private:
    void ReadInput();

    std::vector<Options::Click> m_clicks; // in time order
    std::size_t m_nextClick = 0;
    int m_input;
    int m_inputFd;     // the descriptor whose flags were changed, -1 for none
    int m_inputFlags = 0;
    std::string m_pending; // input after the last whole line
    std::ostream& m_out;
    LogWatch& m_log;
};

} // namespace kx::kxshell
