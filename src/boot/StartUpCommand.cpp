#include "src/boot/StartUpCommand.h"

#include "platform/engine/GameObject.h"
#include "platform/framework/DebugManager.h"
#include "platform/framework/LuaManager.h"
#include "platform/framework/NetworkManager.h"
#include "platform/framework/ThreadManager.h"
#include "platform/framework/TimerManager.h"
#include "src/battle/BattleObjectManager.h"
#include "src/boot/AppView.h"
#include "src/boot/GameManager.h"
#include "src/boot/SocketCommand.h"
#include "src/net/UrlManager.h"
#include "src/pools/ObjectPoolManager.h"
#include "src/resources/ResourceManager.h"
#include "src/scenes/LevelManager.h"
#include "src/scriptbridge/Util.h"

namespace kx {

namespace {

template <class T> void Add(framework::AppFacade& facade, const std::string& name) {
    facade.AddManager<T>(name);
}

// The one place that fixes the managers' order. A manager that is not built yet keeps its slot
// with a null `add`; its module fills the slot in when it lands.
constexpr StartUpCommand::ManagerSlot kManagerSlots[] = {
    {"LevelManager", &Add<LevelManager>},
    {"Url", &Add<UrlManager>},
    {"LuaManager", &Add<framework::LuaManager>},
    {"SoundManager", nullptr},
    {"TimeManager", &Add<framework::TimerManager>},
    {"NetworkManager", &Add<framework::NetworkManager>},
    {"ResourceManager", &Add<ResourceManager>},
    {"ThreadManager", &Add<framework::ThreadManager>},
    {"ObjectPoolManager", &Add<ObjectPoolManager>},
    {"GameManager", &Add<GameManager>},
    {"BattleObjectManager", &Add<battle::BattleObjectManager>},
    {"AlarmClock", nullptr},
    {"DebugManager", &Add<framework::DebugManager>},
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
        if (slot.add) slot.add(facade, slot.name);
}

void StartUpCommand::StartUp() {
    framework::AppFacade& facade = framework::AppFacade::Instance();
    facade.RegisterCommand(kName, &Execute);
    facade.SendMessageCommand(kName);
    facade.RemoveCommand(kName);
}

} // namespace kx
