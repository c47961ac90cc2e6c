#pragma once
// Member templates of GameObject and Component, and the typed object searches.
#include <functional>

namespace kx::engine {

namespace detail {
// Visits scene objects of the loaded scenes (load order, then "DontDestroyOnLoad") depth first;
// with activeOnly, inactive objects and their subtrees are skipped. Stops when visit returns true.
void ForEachGameObject(bool activeOnly, const std::function<bool(GameObject&)>& visit);
void ForEachInSubtree(const GameObject& root, bool activeOnly, const std::function<bool(GameObject&)>& visit);
Component* InstantiateComponent(Component& component, Transform* parent);
} // namespace detail

// The Transform counts as the first component.
template <class T> T* GameObject::GetComponent() const {
    if constexpr (std::is_base_of_v<T, Transform>) {
        return const_cast<Transform*>(&m_transform);
    } else {
        for (Component* c : m_components)
            if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    if constexpr (std::is_base_of_v<T, Transform>) found.push_back(const_cast<Transform*>(&m_transform));
    for (Component* c : m_components)
        if (auto* t = dynamic_cast<T*>(c)) found.push_back(t);
    return found;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    detail::ForEachInSubtree(*this, !includeInactive, [&](GameObject& go) {
        found = go.GetComponent<T>();
        return found != nullptr;
    });
    return found;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    detail::ForEachInSubtree(*this, !includeInactive, [&](GameObject& go) {
        for (T* t : go.GetComponents<T>())
            found.push_back(t);
        return false;
    });
    return found;
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &m_transform; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T> T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}

template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}

template <class T>
requires std::derived_from<T, Component> T* Instantiate(T& component, Transform* parent) {
    return static_cast<T*>(detail::InstantiateComponent(component, parent));
}

template <class T> T* FindObjectOfType() {
    T* found = nullptr;
    detail::ForEachGameObject(true, [&](GameObject& go) {
        found = go.GetComponent<T>();
        return found != nullptr;
    });
    return found;
}

template <class T> std::vector<T*> FindObjectsOfType() {
    std::vector<T*> found;
    detail::ForEachGameObject(true, [&](GameObject& go) {
        for (T* t : go.GetComponents<T>())
            found.push_back(t);
        return false;
    });
    return found;
}

} // namespace kx::engine
