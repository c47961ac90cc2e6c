#include "src/boot/StartUpCommand.h"

#include "platform/engine/GameObject.h"
#include "platform/framework/DebugManager.h"
#include "platform/framework/LuaManager.h"
#include "platform/framework/NetworkManager.h"
#include "platform/framework/ThreadManager.h"
#include "platform/framework/TimerManager.h"
#include "src/boot/AppView.h"
#include "src/boot/GameManager.h"
#include "src/boot/SocketCommand.h"
#include "src/net/UrlManager.h"
#include "src/pools/ObjectPoolManager.h"
#include "src/resources/ResourceManager.h"
#include "src/scenes/LevelManager.h"
#include "src/scriptbridge/Util.h"
#include "src/services/AlarmClockManager.h"
#include "src/services/SoundManager.h"

namespace kx {

namespace {

template <framework::NamedManager T> void Add(framework::AppFacade& facade) {
    facade.AddManager<T>();
}

// A built manager's slot: the name comes from the type.
template <framework::NamedManager T> constexpr StartUpCommand::ManagerSlot Slot() {
    return {T::kManagerName, &Add<T>};
}

// The one place that fixes the managers' order. A manager that is not built yet keeps its slot
// with its name and a null `add`; its module puts Slot<itsType>() there when it lands.
constexpr StartUpCommand::ManagerSlot kManagerSlots[] = {
    Slot<LevelManager>(),
    Slot<UrlManager>(),
    Slot<framework::LuaManager>(),
    Slot<SoundManager>(),
    Slot<framework::TimerManager>(),
    Slot<framework::NetworkManager>(),
    Slot<ResourceManager>(),
    Slot<framework::ThreadManager>(),
    Slot<ObjectPoolManager>(),
    Slot<GameManager>(),
    {"BattleObjectManager", nullptr},
    Slot<AlarmClockManager>(),
    Slot<framework::DebugManager>(),
};

} // namespace

std::span<const StartUpCommand::ManagerSlot> StartUpCommand::ManagerSlots() {
    return kManagerSlots;
}

void StartUpCommand::Execute(const framework::Message&) {
    if (!Util::CheckEnvironment()) return;
    if (engine::GameObject* generator = engine::GameObject::Find(kGlobalGenerator))
        generator->AddComponent<AppView>();
    framework::AppFacade& facade = framework::AppFacade::Instance();
    facade.RegisterCommand(kSocketMessage, &SocketCommand::Execute);
    for (const ManagerSlot& slot : kManagerSlots)
        if (slot.add) slot.add(facade);
}

void StartUpCommand::StartUp() {
    framework::AppFacade& facade = framework::AppFacade::Instance();
    facade.RegisterCommand(kName, &Execute);
    facade.SendMessageCommand(kName);
    facade.RemoveCommand(kName);
}

} // namespace kx
