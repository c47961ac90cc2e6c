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

    // Whether this frame's slice is spent.
    static bool busy();
    static int AddUpdateCallback(std::function<void()> callback);
    static void RemoveUpdateCallback(int callback);
    // Creates the "Updater" object when none exists (run at application load).
    static void EnsureCreated();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    int m_passes[3] = {};
};

} // namespace kx
