#pragma once
// Base of everything the engine owns (scene objects and components), and the engine-wide object
// operations: destroy and survive scene changes. Instantiate and FindObjectOfType are in
// GameObject.h.
#include "platform/engine/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace kx::engine {

class GameObject;
class Transform;
namespace detail {
class World;
class TaskScheduler;
struct Notices;
} // namespace detail

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique per process, never reused; never 0.
    int GetInstanceID() const { return m_instanceId; }
    virtual const std::string& name() const = 0;
    virtual void SetName(std::string name) = 0;

    // Destroyed: its Refs read as null.
    bool destroyed() const { return m_anchor->object == nullptr; }
    // Destruction has begun (its OnDisable/OnDestroy hooks may still be running).
    bool dying() const { return m_dying; }

    // The live object with that id, or nullptr.
    static Object* FindByInstanceID(int id);

protected:
    Object();
    // Destroy and DestroyImmediate of an object that is neither a scene object nor a component
    // (an asset, for one) end here, at once or at the end of the frame: its owner frees it, so its
    // Refs read as null. By default such an object is not destroyable and nothing happens.
    virtual void DestroyDetached() {}

private:
    friend std::shared_ptr<detail::Anchor> detail::AnchorOf(const Object&);
    friend class detail::World;
    int m_instanceId;
    bool m_dying = false;
    std::shared_ptr<detail::Anchor> m_anchor;
};

// Destroys a scene object (with its children and components), a component, or another object
// whose kind can be destroyed (Object::DestroyDetached) at the end of the current frame (or of the
// next frame when called between frames). Destroying a Transform is refused; destroy its
// GameObject instead.
void Destroy(Object* object);
// Destroys now: OnDisable then OnDestroy hooks run before this returns and Refs read as null.
// Memory is released at the end of the frame, so code still running inside a destroyed
// behaviour's hook does not touch freed memory.
void DestroyImmediate(Object* object);
// Keeps a root scene object (or the root object of a component) across single scene loads by
// moving it into the "DontDestroyOnLoad" scene. Warns and does nothing for a child object.
void DontDestroyOnLoad(Object* object);

} // namespace kx::engine
