#pragma once
// The runner's side of the client services: the scripts' development directory and its live
// reload, SIGHUP as "restart the Lua state", the "device.*" settings, and the mixed sound
// written to a WAV file.
#include "tools/kxshell/Options.h"

#include <ostream>

namespace kx::kxshell {

class ServicesRunner {
public:
    ServicesRunner() = default;
    ServicesRunner(const ServicesRunner&) = delete;
    ServicesRunner& operator=(const ServicesRunner&) = delete;
    // Closes the WAV file.
    ~ServicesRunner();

    // Before the first frame, after the settings are in place. False (reason on err) when the
    // sound file cannot be created.
    bool Start(const Options& options, std::ostream& err);
    // After every frame: a pending SIGHUP restarts the Lua state; with live reload, once a second
    // the changed scripts run again (the first scan, once the Lua host runs, takes the baseline).
    void Frame();

    static constexpr double kScanSeconds = 1.0;

private:
    bool m_liveReload = false;
    bool m_baselineTaken = false;
    double m_lastScan = 0;
};

} // namespace kx::kxshell
