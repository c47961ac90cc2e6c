/*
 * Logs the key and byte count of a socket event carried by a facade message, leaving its payload
 * untouched.
 */
#include "src/boot/SocketCommand.h"

#include "platform/engine/Debug.h"
#include "platform/framework/NetworkManager.h"

#include <string>

namespace kx {

void SocketCommand::Execute(const framework::Message& message) {
    // The pointer form of any_cast yields null on a type mismatch instead of throwing.
    const auto* event = std::any_cast<framework::NetworkManager::SocketEvent>(&message.body);
    if (!event) {
        engine::Debug::LogWarning("SocketCommand: \"" + message.name + "\" without a socket event");
        return;
    }
    engine::Debug::Log("SocketCommand: socket event " + std::to_string(event->key) + " (" +
                       std::to_string(event->data.size()) + " bytes)");
}

} // namespace kx
