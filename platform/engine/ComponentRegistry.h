#pragma once
// Component types by name, so scenes and templates can create components and Instantiate can
// copy them. Register once per type, in the type's .cpp file:
//
//   KX_REGISTER_COMPONENT(Startup);              // name "Startup"
//   KX_REGISTER_COMPONENT_AS(ui::Button, "Button");
//
// The registration is a static initialiser: a static library's object file that nothing else
// references is dropped by the linker, so link such libraries whole ($<LINK_LIBRARY:WHOLE_ARCHIVE,...>)
// or as object libraries. A type added through AddComponent<T>() is registered on the fly
// under its C++ name when it was not registered before (so any component can be instantiated).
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

#define KX_REGISTER_CONCAT2(a, b) a##b
#define KX_REGISTER_CONCAT(a, b) KX_REGISTER_CONCAT2(a, b)
#define KX_REGISTER_COMPONENT_AS(Type, name)                                                                 \
    [[maybe_unused]] static const bool KX_REGISTER_CONCAT(kx_component_registered_, __COUNTER__) =           \
        ::kx::engine::ComponentRegistry::Register<Type>(name)
#define KX_REGISTER_COMPONENT(Type) KX_REGISTER_COMPONENT_AS(Type, #Type)
