#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Signal.h"

#include <functional>

namespace kx {

// The content package's frame driver: runs the download, loadable and operation passes once per
// frame under one shared time slice. Exactly one lives, on the "Updater" object, from application
// load on.
class Updater : public engine::Behaviour {
public:
    static inline float maxUpdateTimeSlice = 10;
    // Engine real time in milliseconds at the start of the current frame step.
    static inline double time = 0;
    static inline engine::Signal<> onUpdate;

    // Whether this frame's slice is spent. Called before every step of a pass, so it reads the clock
    // only every few calls: after each reading it skips as many calls as the steps measured since the
    // last reading say fit in a quarter of what is left of the slice (at most kMaxSkip, and never
    // more than twice as many as the time before), so a frame runs past its slice by little more
    // than one step however costly the steps turn. Under the engine's manual clock, where steps cost
    // no measurable time, it reads the clock every call. Every loop that calls it holds a SlicedLoop.
    static bool busy() {
        // Most calls only count down the calls left to skip, so that path is inline and reads
        // nothing else.
        if (s_skip > 0) {
            --s_skip;
            return false;
        }
        return ReadSlice();
    }
    // Drops the calls left to skip when the loop ends, so the next loop (perhaps of another frame
    // step, or after the slice was changed by hand) begins with a reading; the calls dropped do not
    // count as steps taken at that reading.
    class SlicedLoop {
    public:
        SlicedLoop() = default;
        SlicedLoop(const SlicedLoop&) = delete;
        SlicedLoop& operator=(const SlicedLoop&) = delete;
        ~SlicedLoop() {
            s_lastSkip -= s_skip;
            s_skip = 0;
        }
    };
    static constexpr int kMaxSkip = 64;
    static int AddUpdateCallback(std::function<void()> callback);
    static void RemoveUpdateCallback(int callback);
    // Creates the "Updater" object when none exists (run at application load).
    static void EnsureCreated();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Starts the slice bookkeeping of a new frame step.
    static void BeginSlice();
    // The part of busy() that reads the clock.
    static bool ReadSlice();

    int m_passes[3] = {};
    // The bookkeeping of busy(): the frame step it belongs to, the last clock reading, the calls still
    // to skip and how many were granted at that reading.
    static inline double s_sliceTime = -1;
    static inline float s_sliceLength = -1;
    static inline double s_lastReading = 0;
    static inline int s_skip = 0;
    static inline int s_lastSkip = 0;
    static inline int s_readings = 0;
    static inline bool s_everyStep = false;
};

} // namespace kx
