#pragma once
// The signals the runner turns into application notices. Handlers only count; the frame loop
// takes the counts.
namespace kx::kxshell {

struct SignalCounts {
    int lowMemory = 0;   // SIGUSR1
    int pauseToggle = 0; // SIGUSR2
    bool quit = false;   // SIGINT, SIGTERM
};

class Signals {
public:
    // Installs the handlers (once per process).
    static void Install();
    // What arrived since the last call.
    static SignalCounts Take();
};

} // namespace kx::kxshell
