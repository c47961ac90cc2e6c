#pragma once
// A component the engine drives: lifetime hooks, per-frame hooks and frame tasks.
//
// Hook order for one behaviour:
//   Awake       once, when it is added to an active object (or when its object first becomes
//               active in the hierarchy); runs even when the behaviour is disabled.
//   OnEnable    after Awake, and each time it becomes active and enabled again.
//   Start       once, in the first frame's start pass after it is first active and enabled
//               (a behaviour created during a frame's Update starts in the next frame), before
//               its first Update.
//   Update / LateUpdate   every frame while active, enabled and started.
//   OnDisable   when it stops being active and enabled (disabled, object deactivated, or
//               before OnDestroy).
//   OnDestroy   once, when destroyed, if Awake ran.
// OnApplicationPause, OnApplicationFocus, OnLowMemory and OnApplicationQuit reach every live
// behaviour whose Awake ran, enabled or not. An exception escaping a hook is logged at exception
// level and the frame goes on.
#include "platform/engine/Component.h"
#include "platform/engine/FrameTask.h"
#include "platform/engine/GameObject.h"

#include <cstdint>
#include <vector>

namespace kx::engine {

class Behaviour : public Component {
public:
    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Runs the task at once up to its first wait; it is then resumed by the frame loop. Refused
    // (error log, invalid handle) when the object is inactive or the behaviour destroyed.
    TaskHandle StartTask(FrameTask task);
    void StopTask(TaskHandle handle);
    void StopAllTasks();
    bool IsTaskRunning(TaskHandle handle) const;

protected:
    Behaviour() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnLowMemory() {}
    virtual void OnApplicationQuit() {}

private:
    friend class detail::World;
    friend class detail::TaskScheduler;
    friend struct detail::Notices;

    bool m_enabled = true;
    bool m_awake = false;          // Awake ran
    bool m_enableSent = false;     // OnEnable ran without a matching OnDisable
    bool m_started = false;        // Start ran
    int32_t m_updateIndex = -1;    // position in the per-frame list, -1 when not in it
    int32_t m_startIndex = -1;     // position in the pending-start list
    std::vector<uint32_t> m_tasks; // scheduler slots (index + 1) of running tasks
};

} // namespace kx::engine
