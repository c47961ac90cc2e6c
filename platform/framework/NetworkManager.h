#pragma once
// Socket events handed over from network threads (the facade's "NetworkManager"). Each frame
// the queued events are sent, in arrival order, as the facade message "DispatchMessage" with a
// SocketEvent body; the command registered under that name decides what they mean.
#include "platform/engine/Behaviour.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kx::framework {

class NetworkManager : public engine::Behaviour {
public:
    static constexpr std::string_view kManagerName = "NetworkManager";
    static constexpr const char* kDispatchMessage = "DispatchMessage";

    struct SocketEvent {
        int key = 0;
        std::string data;
    };

    // Any thread.
    static void AddEvent(int key, std::string data);
    static std::size_t pendingCount();

protected:
    void Update() override;
    void OnDestroy() override;
};

} // namespace kx::framework
