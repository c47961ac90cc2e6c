/*
 * Creates, finds and switches scene objects and attaches components to them. The object holds its
 * own name, active flag and component list, while detail::World creates objects, knows their
 * scenes and is told of each flag change or new component. Both ways of adding a component end in
 * AttachComponent, so ownership and the check for a dying object sit in one place. Find, SetActive
 * and AttachComponent assert the main thread.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Debug.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Scene.h"
#include "platform/engine/detail/World.h"

namespace kx::engine {

GameObject* GameObject::Create(std::string name) {
    return detail::World::Get().NewGameObject(std::move(name), nullptr, 0);
}

GameObject* GameObject::Find(std::string_view name) {
    KX_ASSERT_MAIN_THREAD();
    if (name.find('/') == std::string_view::npos) {
        GameObject* found = nullptr;
        detail::ForEachGameObject(true, [&](GameObject& go) {
            if (go.name() == name) found = &go;
            return found != nullptr;
        });
        return found;
    }
    if (name.front() == '/') name.remove_prefix(1);
    std::string_view first = name.substr(0, name.find('/'));
    // For "Root/Child/Leaf", first is "Root" and rest is "Child/Leaf"; for "/Root" rest is empty.
    std::string_view rest = first.size() < name.size() ? name.substr(first.size() + 1) : std::string_view{};
    GameObject* found = nullptr;
    auto visitRoots = [&](const std::vector<GameObject*>& roots) {
        // Several roots may share a name: when the path fails under one, the search goes on to the
        // next.
        for (GameObject* root : roots) {
            if (root->name() != first || !root->activeSelf()) continue;
            Transform* t = root->transform().Find(rest);
            if (t && t->gameObject()->activeInHierarchy()) {
                found = t->gameObject();
                return true;
            }
        }
        return false;
    };
    auto& world = detail::World::Get();
    for (auto& scene : world.loadedScenes())
        if (visitRoots(scene->roots)) return found;
    visitRoots(world.dontDestroyOnLoadScene().roots);
    return found;
}

GameObject::GameObject(std::string name) : m_name(std::move(name)) {
    m_transform.m_gameObject = this;
}

GameObject::~GameObject() {
    for (Component* c : m_components)
        delete c;
}

bool GameObject::activeInHierarchy() const {
    // One inactive ancestor is enough for false, whatever this object's own flag says.
    for (const Transform* t = &m_transform; t; t = t->parent())
        if (!t->gameObject()->m_activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    KX_ASSERT_MAIN_THREAD();
    if (m_activeSelf == active || dying()) return;
    // Must be read before the flag changes, since the old state cannot be worked out afterwards.
    bool wasActive = activeInHierarchy();
    m_activeSelf = active;
    detail::World::Get().OnActiveChanged(*this, wasActive);
}

Scene GameObject::scene() const {
    if (destroyed()) return Scene();
    return Scene(detail::World::Get().SceneOf(*this).handle);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    KX_ASSERT_MAIN_THREAD();
    if (dying()) {
        Debug::LogError("Cannot add a component to the game object '" + m_name +
                        "' while it is being destroyed");
        return nullptr;
    }
    // From here the raw pointer is owned through m_components and deleted by the destructor.
    Component* c = component.release();
    c->m_gameObject = this;
    m_components.push_back(c);
    // OnAttached may destroy the component, so a Ref tells whether the raw pointer may still be
    // returned.
    Ref<Component> alive(c);
    detail::World::Get().OnAttached(*c);
    return alive && !c->dying() ? c : nullptr;
}

Component* GameObject::AddComponent(std::string_view typeName) {
    auto component = ComponentRegistry::Create(typeName);
    if (!component) {
        Debug::LogError("Cannot add the component '" + std::string(typeName) + "': no such component type");
        return nullptr;
    }
    return AttachComponent(std::move(component));
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    for (Component* c : m_components) {
        // typeid gives the dynamic type, so a base class name does not find a derived component.
        const std::string* name = ComponentRegistry::NameOf(typeid(*c));
        if (name && *name == typeName) return c;
    }
    // The Transform is a member, not an entry of m_components, so it needs its own case.
    return typeName == "Transform" ? const_cast<Transform*>(&m_transform) : nullptr;
}

} // namespace kx::engine
