/*
 * Keeps two tables keyed by name, commands and managers, for one process-wide facade. A message
 * looks up its command and runs it before returning. Managers come in through the AddManager
 * template, which fetches the manager object, adds the component and then calls Register. The
 * table holds them as weak references, so the name of a destroyed manager stays in it but reads as
 * null until it is registered again or unregistered.
 */
#include "platform/framework/AppFacade.h"

#include "platform/engine/Debug.h"
#include "platform/engine/MainThread.h"
#include "platform/framework/Dispatcher.h"

#include <algorithm>

namespace kx::framework {

AppFacade& AppFacade::Instance() {
    static AppFacade facade;
    return facade;
}

void AppFacade::RegisterCommand(const std::string& name, Command command) {
    KX_ASSERT_MAIN_THREAD();
    m_commands[name] = std::move(command);
}

void AppFacade::RemoveCommand(const std::string& name) {
    KX_ASSERT_MAIN_THREAD();
    m_commands.erase(name);
}

bool AppFacade::HasCommand(const std::string& name) const {
    return m_commands.contains(name);
}

bool AppFacade::SendMessageCommand(const std::string& name, std::any body, std::string type) {
    KX_ASSERT_MAIN_THREAD();
    auto it = m_commands.find(name);
    if (it == m_commands.end()) return false;
    Command command = it->second; // the command may remove itself while it runs
    command(Message{name, std::move(body), std::move(type)});
    return true;
}

void AppFacade::Register(std::string_view name, engine::Component* manager) {
    KX_ASSERT_MAIN_THREAD();
    m_managers[std::string(name)] = manager;
    // A name registered again moves to the end instead of appearing twice: A, B and then A again
    // gives B, A.
    std::erase(m_order, name);
    m_order.emplace_back(name);
    ++m_generation;
}

engine::Component* AppFacade::GetManager(std::string_view name) const {
    KX_ASSERT_MAIN_THREAD();
    auto it = m_managers.find(name);
    return it == m_managers.end() ? nullptr : it->second.Get();
}

void AppFacade::Unregister(std::string_view name) {
    KX_ASSERT_MAIN_THREAD();
    auto it = m_managers.find(name);
    if (it == m_managers.end()) return;
    engine::Component* manager = it->second.Get();
    // The name is gone before the component is destroyed, so code run by its destruction no longer
    // finds it.
    m_managers.erase(it);
    std::erase(m_order, name);
    ++m_generation;
    if (manager) engine::Destroy(manager);
}

std::vector<std::string> AppFacade::ManagerNames() const {
    std::vector<std::string> names;
    for (const auto& name : m_order)
        if (GetManager(name)) names.push_back(name);
    return names;
}

engine::GameObject* AppFacade::managerObject() {
    KX_ASSERT_MAIN_THREAD();
    // Empty on the first call and null again once the object is destroyed; either way it is found
    // or made anew.
    if (engine::GameObject* object = m_managerObject.Get()) return object;
    engine::GameObject* object = engine::GameObject::Find(kManagerObjectName);
    if (!object) {
        object = engine::GameObject::Create(kManagerObjectName);
        engine::DontDestroyOnLoad(object);
    }
    m_managerObject = object;
    return object;
}

Dispatcher* AppFacade::dispatcher() {
    return AddManager<Dispatcher>();
}

void AppFacade::ReportTypeClash(std::string_view name) {
    engine::Debug::LogError("AppFacade: the manager \"" + std::string(name) + "\" is of another type");
}

} // namespace kx::framework
