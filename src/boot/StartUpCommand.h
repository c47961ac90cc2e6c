#pragma once

#include "platform/framework/AppFacade.h"

#include <span>
#include <string_view>

namespace kx {

// The application facade's "StartUp" command: checks the script environment, attaches the
// application view, registers the socket command and then every manager, in a fixed order.
class StartUpCommand {
public:
    static constexpr const char* kName = "StartUp";
    static constexpr const char* kGlobalGenerator = "GlobalGenerator";
    static constexpr const char* kSocketMessage = "DispatchMessage";

    // One manager in the registration order: its name (the type's kManagerName) and how to add
    // it; `add` is null while that manager is not part of this build (its name keeps its place).
    struct ManagerSlot {
        std::string_view name;
        void (*add)(framework::AppFacade& facade);
    };
    static std::span<const ManagerSlot> ManagerSlots();

    static void Execute(const framework::Message& message);
    // Starts the facade: registers the command, sends it once and removes it again.
    static void StartUp();
};

} // namespace kx
