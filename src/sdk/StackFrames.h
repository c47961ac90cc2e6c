#pragma once
// The calling thread's stack for crash reports: per frame the demangled function and, where the
// debug information has them, its file and line. Frames come from glibc's backtrace(); names
// from the symbol tables and lines from the DWARF line tables through GCC's libbacktrace.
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
