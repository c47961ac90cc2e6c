/*
 * Passes events from any thread to the main thread through one mutex-guarded queue, which belongs
 * to the process and not to an instance.
 */
#include "platform/framework/NetworkManager.h"

#include "platform/framework/AppFacade.h"

#include <deque>
#include <mutex>

namespace kx::framework {

namespace {
std::mutex g_mutex;
std::deque<NetworkManager::SocketEvent> g_events;
} // namespace

void NetworkManager::AddEvent(int key, std::string data) {
    std::lock_guard lock(g_mutex);
    g_events.push_back(SocketEvent{key, std::move(data)});
}

std::size_t NetworkManager::pendingCount() {
    std::lock_guard lock(g_mutex);
    return g_events.size();
}

void NetworkManager::Update() {
    std::deque<SocketEvent> events;
    {
        std::lock_guard lock(g_mutex);
        // Taking the whole queue lets commands run unlocked: one that calls AddEvent does not
        // deadlock, and its event waits for the next Update.
        events.swap(g_events);
    }
    for (auto& event : events)
        AppFacade::Instance().SendMessageCommand(kDispatchMessage, std::move(event));
}

void NetworkManager::OnDestroy() {
    std::lock_guard lock(g_mutex);
    g_events.clear();
}

} // namespace kx::framework
