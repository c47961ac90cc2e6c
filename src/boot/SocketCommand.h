#pragma once

#include "platform/framework/AppFacade.h"

namespace kx {

// The command behind the facade message "DispatchMessage": the socket events the facade's
// network manager hands over from network threads. The game's own packets travel through the
// network bridge's event queues instead, so an event here is only logged.
class SocketCommand {
public:
    static void Execute(const framework::Message& message);
};

} // namespace kx
