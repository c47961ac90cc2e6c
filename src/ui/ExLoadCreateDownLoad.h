#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/content/Texture2D.h"

#include <functional>
#include <string>

namespace kx {

// One web image download with progress callbacks, on its own "ExLoadCreateDownLoad" object,
// which a finished download destroys.
class ExLoadCreateDownLoad : public engine::Behaviour {
public:
    using ProgressFunc = std::function<void(int percent)>;
    using Action = std::function<void()>;
    using TextureCallback = std::function<void(engine::Texture2D* texture)>;

    // Every frame until the request is done `progress` gets 0..99; then `onTexture` (success)
    // or `error` (failure), then `end`, and the object is destroyed. A download still running
    // is stopped first. Every callback may be empty.
    void DownLoadImage(const std::string& url, ProgressFunc progress, Action end, Action error,
                       TextureCallback onTexture);
    // The object stays until it is destroyed otherwise.
    void StopDownLoadImage();
    void DestorySelf();
    bool downloading() const { return IsTaskRunning(m_task); }

private:
    engine::FrameTask DownLoadImageEx(std::string url, ProgressFunc progress, Action end, Action error,
                                      TextureCallback onTexture);

    engine::TaskHandle m_task;
};

} // namespace kx
