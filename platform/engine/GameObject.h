#pragma once
// A scene object: name, active flag, layer, a Transform and an ordered list of components.
// Objects live in a scene (see SceneManager); creating one puts it at the root of the active
// scene. The engine owns objects; keep Ref<GameObject> to hold on to one across frames.
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kx::engine {

class Scene;

class GameObject final : public Object {
public:
    static GameObject* Create(std::string name = "GameObject");
    // First active object with that name over the loaded scenes (depth first). A name with '/'
    // is a path from a root object ("Root/Child").
    static GameObject* Find(std::string_view name);

    ~GameObject() override;

    const std::string& name() const override { return m_name; }
    void SetName(std::string name) override { m_name = std::move(name); }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const;
    // Activating runs Awake/OnEnable of the components that become active; deactivating runs
    // OnDisable and stops the frame tasks of every behaviour in the subtree.
    void SetActive(bool active);

    int layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    Scene scene() const;

    // Adds a new component; Awake/OnEnable run before this returns when the object is active.
    // Returns nullptr when the component was destroyed by its own hooks or the object is being
    // destroyed.
    template <class T>
    requires std::derived_from<T, Component> &&(!std::same_as<T, Transform>)T* AddComponent() {
        ComponentRegistry::Ensure<T>();
        return static_cast<T*>(AttachComponent(std::make_unique<T>()));
    }
    // Adds a component by registered type name; nullptr (error log) when unknown.
    Component* AddComponent(std::string_view typeName);
    // Destroys (at once) the first component of type T; false when there is none.
    template <class T> bool RemoveComponent() {
        T* c = GetComponent<T>();
        if (!c) return false;
        DestroyImmediate(c);
        return true;
    }

    template <class T> T* GetComponent() const;
    Component* GetComponent(std::string_view typeName) const;
    template <class T> std::vector<T*> GetComponents() const;
    // This object first, then descendants depth first; inactive ones only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Components other than the Transform, in the order they were added.
    std::span<Component* const> components() const { return m_components; }

private:
    friend class detail::World;
    friend class Transform;
    explicit GameObject(std::string name);
    Component* AttachComponent(std::unique_ptr<Component> component);

    std::string m_name;
    bool m_activeSelf = true;
    int m_layer = 0;
    int m_scene = 0; // scene handle
    Transform m_transform;
    std::vector<Component*> m_components; // owned
};

// Deep copy of a scene object tree through field serialization. References between objects and
// components inside the copied tree point to the copies; references to outside objects stay.
// The copy is named "<name>(Clone)". Without a parent it becomes a root of the active scene at
// the original's world position and rotation; with a parent it keeps the original's local
// transform. Awake/OnEnable run on the copy before this returns (when it is active). Fields not
// named in VisitFields are not copied.
GameObject* Instantiate(GameObject& original, Transform* parent = nullptr);
// Copies the component's whole object and returns the matching component of the copy.
template <class T>
requires std::derived_from<T, Component> T* Instantiate(T& component, Transform* parent = nullptr);

// First component of type T on an active scene object, searched over the loaded scenes in load
// order (the "DontDestroyOnLoad" scene last), depth first; nullptr when none.
template <class T> T* FindObjectOfType();
template <class T> std::vector<T*> FindObjectsOfType();

} // namespace kx::engine

#include "platform/engine/GameObject.inl"
