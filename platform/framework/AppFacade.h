#pragma once
// The application facade: commands run by message name, and the named managers of the
// application. Managers are components on the manager object, the scene object "GameManager"
// (created and kept across scene loads when the boot has not made one). Main thread only.
//
// A manager type carries the name it is registered under:
//     static constexpr std::string_view kManagerName = "TimeManager";
// and C++ reaches it by type, AddManager<T>() / GetManager<T>(). Only the scripts look managers up
// by name (AppFacade.GetManager("AlarmClock")).
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

#include <any>
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kx::framework {

class Dispatcher;

// What a command receives: the message name it was sent under, a body and a type text.
struct Message {
    std::string name;
    std::any body;
    std::string type;
};

using Command = std::function<void(const Message& message)>;

// A component type registered with the facade under its name constant.
template <class T>
concept NamedManager = std::derived_from<T, engine::Component> && requires {
    { T::kManagerName } -> std::convertible_to<std::string_view>;
};

class AppFacade {
public:
    static constexpr const char* kManagerObjectName = "GameManager";

    static AppFacade& Instance();

    // Registering a name again replaces its command. A command may register or remove
    // commands (itself included) while it runs.
    void RegisterCommand(const std::string& name, Command command);
    void RemoveCommand(const std::string& name);
    bool HasCommand(const std::string& name) const;
    // Runs the command registered under name; false when there is none.
    bool SendMessageCommand(const std::string& name, std::any body = {}, std::string type = {});

    // Adds a T to the manager object and registers it under T::kManagerName. When a live manager
    // already has that name it is returned instead (null, with an error log, when it is not a T).
    template <NamedManager T> T* AddManager();
    // The live T registered under T::kManagerName, or null (also when that name holds another type).
    template <NamedManager T> T* GetManager() const {
        return dynamic_cast<T*>(GetManager(std::string_view(T::kManagerName)));
    }
    // The live manager registered under name, or null: the scripts' AppFacade.GetManager(name).
    // C++ code asks by type.
    engine::Component* GetManager(std::string_view name) const;
    // Unregisters and destroys the T registered under T::kManagerName.
    template <NamedManager T> void RemoveManager() { Unregister(T::kManagerName); }
    // Changes whenever a manager is added or removed, so a lookup may be kept until then.
    uint64_t generation() const { return m_generation; }
    // Names of the live managers in registration order.
    std::vector<std::string> ManagerNames() const;

    engine::GameObject* managerObject();
    // The engine's main-thread dispatcher as the manager "MainThreadDispatcher" (added when missing).
    Dispatcher* dispatcher();

private:
    AppFacade() = default;
    void Register(std::string_view name, engine::Component* manager);
    void Unregister(std::string_view name);
    static void ReportTypeClash(std::string_view name);

    std::map<std::string, Command> m_commands;
    std::map<std::string, engine::Ref<engine::Component>, std::less<>> m_managers;
    std::vector<std::string> m_order;
    uint64_t m_generation = 0;
    engine::Ref<engine::GameObject> m_managerObject;
};

template <NamedManager T> T* AppFacade::AddManager() {
    const std::string_view name = T::kManagerName;
    if (engine::Component* existing = GetManager(name)) {
        T* typed = dynamic_cast<T*>(existing);
        if (!typed) ReportTypeClash(name);
        return typed;
    }
    T* manager = managerObject()->AddComponent<T>();
    Register(name, manager);
    return manager;
}

} // namespace kx::framework
