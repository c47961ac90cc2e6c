/*
 * Runs the executable named by the KXPACK_EXE macro through the shell and returns its exit code
 * along with everything it printed.
 */
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace kx::test {

struct KxpackRun {
    // Stays -1 when popen fails or the process does not exit normally.
    int exitCode = -1;
    std::string output; // stdout and stderr
};

// Runs the kxpack executable with a shell-quoted argument string.
inline KxpackRun RunKxpack(const std::string& args) {
    KxpackRun run;
    std::string command = std::string("'") + KXPACK_EXE + "' " + args + " 2>&1";
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            run.output.append(buffer, n);
        int status = pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run;
}

// Adds quotes without escaping, so `s` must not contain a single quote.
inline std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

} // namespace kx::test
