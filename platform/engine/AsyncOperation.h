#pragma once
// Progress of something the engine finishes on a later frame (scene loads and unloads). A frame
// task can `co_await` it. Main thread only.
#include "platform/engine/FrameTask.h"

#include <functional>
#include <memory>
#include <string>

namespace kx::engine {

class AsyncOperation : public Waitable, public std::enable_shared_from_this<AsyncOperation> {
public:
    bool isDone() const { return m_done; }
    float progress() const { return m_progress; }
    // Empty unless the operation failed.
    const std::string& error() const { return m_error; }

    // While false, a scene load stops at progress 0.9 and does not activate the scene.
    bool allowSceneActivation() const { return m_allowSceneActivation; }
    void SetAllowSceneActivation(bool allow) { m_allowSceneActivation = allow; }

    // Called once when the operation finishes (at once when it already has).
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

    bool KeepWaiting() override { return !m_done; }

    // For the code that runs the operation.
    void SetProgress(float progress) { m_progress = progress; }
    void Finish(std::string error = {});

private:
    bool m_done = false;
    float m_progress = 0;
    bool m_allowSceneActivation = true;
    std::string m_error;
    std::function<void(AsyncOperation&)> m_completed;
};

} // namespace kx::engine
