#include "src/ui/ExLoadCreateDownLoad.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/content/WebRequest.h"

namespace kx {

void ExLoadCreateDownLoad::DownLoadImage(const std::string& url, ProgressFunc progress, Action end,
                                         Action error, TextureCallback onTexture) {
    StopDownLoadImage();
    m_task = StartTask(
        DownLoadImageEx(url, std::move(progress), std::move(end), std::move(error), std::move(onTexture)));
}

void ExLoadCreateDownLoad::StopDownLoadImage() {
    StopTask(m_task);
    m_task = {};
}

void ExLoadCreateDownLoad::DestorySelf() {
    engine::Destroy(gameObject());
}

engine::FrameTask ExLoadCreateDownLoad::DownLoadImageEx(std::string url, ProgressFunc progress, Action end,
                                                        Action error, TextureCallback onTexture) {
    // Stopping the task destroys the request, which aborts the transfer.
    auto request = engine::WebRequest::GetTexture(url);
    request->SendWebRequest();
    while (!request->isDone()) {
        if (progress) progress(static_cast<int>(request->downloadProgress() * 100) % 100);
        co_await engine::NextFrame();
    }
    if (request->result() == engine::WebRequest::Result::Success) {
        if (onTexture) onTexture(request->texture());
    } else if (error) {
        error();
    }
    if (end) end();
    m_task = {};
    DestorySelf();
}

} // namespace kx
