#pragma once

#include "platform/framework/AppFacade.h"

#include <span>
#include <string>

namespace kx {

// The application facade's "StartUp" command: checks the script environment, attaches the
// application view, registers the socket command and then every manager, in a fixed order.
class StartUpCommand {
public:
    static constexpr const char* kName = "StartUp";
    static constexpr const char* kGlobalGenerator = "GlobalGenerator";
    static constexpr const char* kSocketMessage = "DispatchMessage";

    // One manager in the registration order; `add` is null while that manager is not part of
    // this build (its name keeps its place).
    struct ManagerSlot {
        const char* name;
        void (*add)(framework::AppFacade& facade, const std::string& name);
    };
    static std::span<const ManagerSlot> ManagerSlots();

    static void Execute(const framework::Message& message);
    // Starts the facade: registers the command, sends it once and removes it again.
    static void StartUp();
};

} // namespace kx
