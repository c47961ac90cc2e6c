#pragma once
// The application facade: commands run by message name, and the named managers of the
// application. Managers are components on the manager object, the scene object "GameManager"
// (created and kept across scene loads when the boot has not made one). Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

#include <any>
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

class AppFacade {
public:
    static constexpr const char* kManagerObjectName = "GameManager";
    static constexpr const char* kDispatcherName = "MainThreadDispatcher";

    static AppFacade& Instance();

    // Registering a name again replaces its command. A command may register or remove
    // commands (itself included) while it runs.
    void RegisterCommand(const std::string& name, Command command);
    void RemoveCommand(const std::string& name);
    bool HasCommand(const std::string& name) const;
    // Runs the command registered under name; false when there is none.
    bool SendMessageCommand(const std::string& name, std::any body = {}, std::string type = {});

    // Adds a T to the manager object and registers it under name. When a live manager already
    // has that name it is returned instead (null, with an error log, when it is not a T).
    template <class T> T* AddManager(const std::string& name);
    // Registers a component that already exists (it may live on any object).
    void AddManager(const std::string& name, engine::Component* manager);
    // The live manager registered under name, or null.
    engine::Component* GetManager(std::string_view name) const;
    template <class T> T* GetManager(std::string_view name) const {
        return dynamic_cast<T*>(GetManager(name));
    }
    // Unregisters and destroys the manager.
    void RemoveManager(const std::string& name);
    // Changes whenever a manager is added or removed, so a lookup may be kept until then.
    uint64_t generation() const { return m_generation; }
    // Names of the live managers in registration order.
    std::vector<std::string> ManagerNames() const;

    engine::GameObject* managerObject();
    // The engine's main-thread dispatcher as the manager "MainThreadDispatcher" (added when missing).
    Dispatcher* dispatcher();

private:
    AppFacade() = default;
    static void ReportTypeClash(const std::string& name);

    std::map<std::string, Command> m_commands;
    std::map<std::string, engine::Ref<engine::Component>, std::less<>> m_managers;
    std::vector<std::string> m_order;
    uint64_t m_generation = 0;
    engine::Ref<engine::GameObject> m_managerObject;
};

template <class T> T* AppFacade::AddManager(const std::string& name) {
    if (engine::Component* existing = GetManager(name)) {
        T* typed = dynamic_cast<T*>(existing);
        if (!typed) ReportTypeClash(name);
        return typed;
    }
    T* manager = managerObject()->AddComponent<T>();
    AddManager(name, manager);
    return manager;
}

} // namespace kx::framework
