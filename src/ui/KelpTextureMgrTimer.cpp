/*
 * Runs the cache sweep as a coroutine that waits, removes unused textures and repeats until none
 * remain cached, then clears m_task. The next cached image starts it again.
 */
#include "src/ui/KelpTextureMgrTimer.h"

#include "src/ui/KelpTextureManager.h"

namespace kx {

void KelpTextureMgrTimer::StartCheckUnusedTexture() {
    if (IsTaskRunning(m_task)) return;
    m_task = StartTask(CheckUnusedTexture(kCheckInterval));
}

engine::FrameTask KelpTextureMgrTimer::CheckUnusedTexture(float delay) {
    co_await engine::WaitForSeconds(delay);
    while (KelpTextureManager::Instance().RemoveUnusedTexture())
        co_await engine::WaitForSeconds(kCheckInterval);
    m_task = {};
}

} // namespace kx
