#pragma once
// Component types by name, so scenes and templates can create components and Instantiate can
// copy them. Each module registers its types in its one entry function, which the application
// calls before its first scene loads (the shell: src/boot/ShellModules.h):
//
//   void RegisterBootComponents() {
//       engine::ComponentRegistry::Register<Startup>("Startup");
//       ...
//   }
//
// Nothing registers from a static initialiser, so a module's types are known exactly when its
// entry function has run, whatever the linker kept. A type added through AddComponent<T>() is
// registered on the fly under its C++ name when it was not registered before (so any component
// can be instantiated); register a type before its first AddComponent to give it its own name.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace kx::engine {

class Component;

class ComponentRegistry {
public:
    using Factory = std::unique_ptr<Component> (*)();

    // False (error log) when the name is taken by another type. A type registered under a
    // second name keeps its first name as the one it is written under.
    static bool Add(std::string_view name, const std::type_info& type, Factory factory);
    template <class T> static bool Register(std::string_view name) { return Add(name, typeid(T), &Make<T>); }
    template <class T> static void Ensure() {
        static const bool once = (EnsureType(typeid(T), &Make<T>), true);
        (void)once;
    }

    // A new, unattached component; nullptr when the name is unknown.
    static std::unique_ptr<Component> Create(std::string_view name);
    static bool IsRegistered(std::string_view name);
    // The name a type is written under; nullptr when not registered.
    static const std::string* NameOf(const std::type_info& type);
    static std::vector<std::string> Names();

private:
    template <class T> static std::unique_ptr<Component> Make() { return std::make_unique<T>(); }
    static void EnsureType(const std::type_info& type, Factory factory);
};

} // namespace kx::engine
