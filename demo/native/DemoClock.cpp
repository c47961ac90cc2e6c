/*
 * Logs numbered ticks in real time and ends the application after a set duration. Start launches
 * Run as a frame task, which suspends between ticks and resumes to log, then checks whether to
 * quit.
 */
#include "demo/native/DemoClock.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Time.h"

#include <cstdio>
#include <string>

namespace kx::demo {

using namespace kx::engine;

void DemoClock::VisitFields(FieldVisitor& v) {
    v.Field("interval", interval);
    v.Field("quitAfter", quitAfter);
}

void DemoClock::Start() {
    Debug::Log("demo: clock started on " + std::string(ToString(Application::platform())) + ", data in " +
               Application::persistentDataPath());
    StartTask(Run());
}

FrameTask DemoClock::Run() {
    const float started = Time::realtimeSinceStartup();
    for (int tick = 1;; ++tick) {
        // Waits to the tick's own time, so late frames do not push later ticks back.
        co_await WaitForSecondsRealtime(started + tick * interval - Time::realtimeSinceStartup());
        const float elapsed = Time::realtimeSinceStartup() - started;
        char line[96];
        std::snprintf(line, sizeof line, "demo: tick %d at %.2f s (frame %d)", tick, elapsed,
                      Time::frameCount());
        Debug::Log(line);
        // Checked only after a tick, so the run ends at the first tick at or past the limit: with
        // interval 2 and quitAfter 3, at about 4 s.
        if (elapsed >= quitAfter) {
            Debug::Log("demo: quitting");
            Application::Quit(0);
            co_return;
        }
    }
}

} // namespace kx::demo
