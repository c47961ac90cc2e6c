/*
 * Keeps two maps under one mutex: from a name to a type and its factory, and from a type to the
 * name it is written under. Add fills both, EnsureType calls it for types that have no name yet,
 * and Create looks up a factory and runs it. Entries are never removed.
 */
#include "platform/engine/ComponentRegistry.h"

#include "platform/engine/Component.h"
#include "platform/engine/Debug.h"
#include "platform/engine/detail/Demangle.h"

#include <map>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace kx::engine {

namespace {

struct Registry {
    std::mutex mutex; // looked up from loader threads while the main thread registers
    std::map<std::string, std::pair<std::type_index, ComponentRegistry::Factory>, std::less<>> byName;
    std::unordered_map<std::type_index, std::string> names;
};

Registry& TheRegistry() {
    static Registry* registry = new Registry();
    return *registry;
}

} // namespace

bool ComponentRegistry::Add(std::string_view name, const std::type_info& type, Factory factory) {
    Registry& r = TheRegistry();
    std::unique_lock lock(r.mutex);
    if (auto it = r.byName.find(name); it != r.byName.end()) {
        if (it->second.first == std::type_index(type)) return true;
        // Released before logging, because a log listener that calls back into the registry would
        // lock the same mutex twice.
        lock.unlock();
        Debug::LogError("Component type name '" + std::string(name) +
                        "' is already registered for another type");
        return false;
    }
    r.byName.emplace(std::string(name), std::make_pair(std::type_index(type), factory));
    // try_emplace keeps the first name when a type is added again under a second one; both names
    // then create it.
    r.names.try_emplace(std::type_index(type), name);
    return true;
}

void ComponentRegistry::EnsureType(const std::type_info& type, Factory factory) {
    {
        Registry& r = TheRegistry();
        std::lock_guard lock(r.mutex);
        // This scope ends the lock before Add, which takes the same mutex.
        if (r.names.count(std::type_index(type))) return;
    }
    Add(detail::Demangle(type.name()), type, factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    Registry& r = TheRegistry();
    Factory factory = nullptr;
    {
        std::lock_guard lock(r.mutex);
        auto it = r.byName.find(name);
        if (it == r.byName.end()) return nullptr;
        factory = it->second.second;
    }
    // Runs outside the lock, so a component's constructor may itself use the registry.
    return factory();
}

bool ComponentRegistry::IsRegistered(std::string_view name) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    return r.byName.find(name) != r.byName.end();
}

const std::string* ComponentRegistry::NameOf(const std::type_info& type) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.names.find(std::type_index(type));
    // Stays valid after the lock is gone: entries are not erased, and unordered_map keeps element
    // addresses when it grows.
    return it == r.names.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    std::vector<std::string> names;
    for (const auto& [name, entry] : r.byName)
        names.push_back(name);
    return names;
}

} // namespace kx::engine
