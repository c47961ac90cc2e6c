#pragma once
// The calling thread's stack as text for crash reports: one line per frame, the demangled
// function followed by " (at file:line)" where debug information has them.
#include <string>
#include <vector>

namespace kx::sdkstack {

struct Frame {
    std::string function; // demangled; "??" when unknown
    std::string file;     // empty without debug information
    int line = 0;
};

// skipFrames drops that many innermost frames besides this function's own. Frames up to and
// including the C++ runtime's throw, when there is one, are dropped too (a terminate handler
// then starts at the code that threw).
std::vector<Frame> CurrentFrames(int skipFrames = 0);

} // namespace kx::sdkstack
