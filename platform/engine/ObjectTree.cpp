/*
 * Converts GameObject trees to and from JSON, and copies live objects by doing both in turn.
 * Building validates the whole array, creates objects and components while Awake is suspended, and
 * sets component fields last, when the ids of the tree are known. Writing likewise numbers the
 * whole tree before emitting it, so references can point forward. The JSON handed to Build must
 * stay alive until the fields are set, since the builder keeps pointers into it.
 */
#include "platform/engine/ObjectTree.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/Debug.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/RunLogged.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/detail/JsonFields.h"
#include "platform/engine/detail/World.h"

#include <set>
#include <unordered_map>

namespace kx::engine {

namespace {

using Json = rapidjson::Value;

// Null means the member is absent; a member holding JSON null still yields a pointer and so fails
// the type checks.
const Json* Member(const Json& object, const char* name) {
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// The vector member (already validated), or the default when absent.
Vector3 VectorMember(const Json& entry, const char* name, Vector3 fallback) {
    if (const Json* v = Member(entry, name)) detail::ReadVector3(*v, fallback);
    return fallback;
}

// Object trees nest at most this deep, so building and validating never exhaust the stack.
constexpr int kMaxDepth = 64;

struct Validator {
    // Shared by GameObjects and components across the whole tree, so a component cannot reuse the
    // id of an object.
    std::set<int64_t> ids;
    int depth = 0;

    std::string Id(const Json& entry, const std::string& where) {
        const Json* id = Member(entry, "id");
        if (!id) return {};
        if (!id->IsInt64()) return where + ": \"id\" must be an integer";
        if (!ids.insert(id->GetInt64()).second)
            return where + ": duplicate id " + std::to_string(id->GetInt64());
        return {};
    }

    std::string Objects(const Json& objects, const std::string& where) {
        if (!objects.IsArray()) return where + ": must be an array";
        // depth counts the arrays already entered: the outermost is checked at 0, the 64th at 63,
        // and a 65th, at 64, is refused.
        if (depth >= kMaxDepth) return where + ": nested deeper than " + std::to_string(kMaxDepth) + " levels";
        ++depth;
        // Gives the level back on error returns too, so sibling arrays are measured from the same
        // depth.
        struct Leave {
            int& d;
            ~Leave() { --d; }
        } leave{depth};
        for (rapidjson::SizeType i = 0; i < objects.Size(); ++i) {
            std::string error = Object(objects[i], where + "[" + std::to_string(i) + "]");
            if (!error.empty()) return error;
        }
        return {};
    }

    // Returns the first problem found, prefixed with its path. Whether a component type is
    // registered and what its fields contain is not checked here.
    std::string Object(const Json& entry, const std::string& where) {
        if (!entry.IsObject()) return where + ": must be an object";
        if (const Json* name = Member(entry, "name"); name && !name->IsString())
            return where + ": \"name\" must be a string";
        for (const char* flag : {"active"})
            if (const Json* v = Member(entry, flag); v && !v->IsBool())
                return where + ": \"" + flag + "\" must be a boolean";
        if (const Json* v = Member(entry, "layer"); v && !v->IsInt())
            return where + ": \"layer\" must be an integer";
        for (const char* part : {"position", "rotation", "scale"}) {
            Vector3 ignored;
            if (const Json* v = Member(entry, part); v && !detail::ReadVector3(*v, ignored))
                return where + ": \"" + part + "\" must be an object of numbers x, y, z";
        }
        if (std::string error = Id(entry, where); !error.empty()) return error;
        if (const Json* components = Member(entry, "components")) {
            if (!components->IsArray()) return where + ".components: must be an array";
            for (rapidjson::SizeType i = 0; i < components->Size(); ++i) {
                std::string at = where + ".components[" + std::to_string(i) + "]";
                const Json& c = (*components)[i];
                if (!c.IsObject()) return at + ": must be an object";
                const Json* type = Member(c, "type");
                if (!type || !type->IsString()) return at + ": \"type\" must be a string";
                if (const Json* v = Member(c, "enabled"); v && !v->IsBool())
                    return at + ": \"enabled\" must be a boolean";
                if (const Json* v = Member(c, "fields"); v && !v->IsObject())
                    return at + ": \"fields\" must be an object";
                if (std::string error = Id(c, at); !error.empty()) return error;
            }
        }
        if (const Json* children = Member(entry, "children")) return Objects(*children, where + ".children");
        return {};
    }
};

// Works in two steps: Create must have run for all roots before SetFields, because a field of the
// first object may refer to an id in the last. It relies on validated input and reads members
// without checking their types again.
class Builder {
public:
    explicit Builder(bool allowInstanceIds) : m_allowInstanceIds(allowInstanceIds) {}

    GameObject* Create(const Json& entry, Transform* parent, int sceneHandle) {
        const Json* name = Member(entry, "name");
        GameObject* go =
            detail::World::Get().NewGameObject(name ? name->GetString() : "GameObject", parent, sceneHandle);
        Remember(entry, *go);
        if (const Json* v = Member(entry, "active")) go->SetActive(v->GetBool());
        if (const Json* v = Member(entry, "layer")) go->SetLayer(v->GetInt());
        Transform& t = go->transform();
        t.SetLocalPosition(VectorMember(entry, "position", Vector3::zero()));
        t.SetLocalEulerAngles(VectorMember(entry, "rotation", Vector3::zero()));
        t.SetLocalScale(VectorMember(entry, "scale", Vector3::one()));
        if (const Json* components = Member(entry, "components")) {
            for (const Json& c : components->GetArray())
                AddComponent(*go, c);
        }
        if (const Json* children = Member(entry, "children")) {
            for (const Json& child : children->GetArray())
                Create(child, &t, 0);
        }
        return go;
    }

    void SetFields() {
        for (auto& [ref, fields] : m_fields) {
            Component* c = ref.Get();
            // VisitFields runs component code, so an earlier turn of this loop may have destroyed
            // this component.
            if (!c) continue;
            std::string context = "component '" + std::string(Member(*fields.entry, "type")->GetString()) +
                                  "' of '" + c->name() + "'";
            detail::JsonFieldReader reader(
                *fields.values, context,
                [this](const Json& r, std::string& error) { return Resolve(r, error); });
            RunLogged([&] { c->VisitFields(reader); });
        }
    }

private:
    // Both pointers lead into the caller's JSON, which has to outlive SetFields.
    struct PendingFields {
        const Json* entry;
        const Json* values;
    };

    // Stores a Ref rather than a pointer, so looking up an object that was destroyed meanwhile
    // yields null.
    void Remember(const Json& entry, Object& object) {
        if (const Json* id = Member(entry, "id")) m_byId[id->GetInt64()] = Ref<Object>(&object);
    }

    void AddComponent(GameObject& go, const Json& entry) {
        std::string_view type = Member(entry, "type")->GetString();
        // Skipping the entry also keeps its id out of m_byId, so a reference to it is later
        // reported as having no object.
        if (!ComponentRegistry::IsRegistered(type)) {
            Debug::LogWarning("Unknown component type '" + std::string(type) + "' on '" + go.name() +
                              "'; skipped");
            return;
        }
        Component* c = go.AddComponent(type);
        if (!c) return;
        Remember(entry, *c);
        if (const Json* enabled = Member(entry, "enabled"))
            if (auto* b = dynamic_cast<Behaviour*>(c)) b->SetEnabled(enabled->GetBool());
        if (const Json* fields = Member(entry, "fields"))
            m_fields.push_back({Ref<Component>(c), {&entry, fields}});
    }

    // Understands {"ref": 4}, an id of this tree, and {"instanceId": 12}, a live object anywhere.
    // Another shape, or an instance id where these are not allowed, gives null and leaves error
    // untouched; a well-formed reference without a target also sets error.
    Object* Resolve(const Json& reference, std::string& error) {
        if (!reference.IsObject()) return nullptr;
        if (const Json* local = Member(reference, "ref")) {
            if (!local->IsInt64()) return nullptr;
            auto it = m_byId.find(local->GetInt64());
            if (it == m_byId.end() || !it->second) {
                error = "no object with id " + std::to_string(local->GetInt64());
                return nullptr;
            }
            return it->second.Get();
        }
        if (const Json* live = Member(reference, "instanceId"); live && m_allowInstanceIds && live->IsInt()) {
            Object* o = Object::FindByInstanceID(live->GetInt());
            if (!o) error = "the referenced object no longer exists";
            return o;
        }
        return nullptr;
    }

    bool m_allowInstanceIds;
    std::unordered_map<int64_t, Ref<Object>> m_byId;
    std::vector<std::pair<Ref<Component>, PendingFields>> m_fields;
};

// Holds Awake back for a scope. The destructor resumes it even when an exception leaves the scope,
// so the two calls stay paired.
struct AwakeSuspension {
    AwakeSuspension() { detail::World::Get().SuspendAwake(); }
    ~AwakeSuspension() { detail::World::Get().ResumeAwake(); }
};

// Number has to visit the tree before Object does, because Object looks ids up with at(), which
// throws for an object that has none.
class Writer {
public:
    explicit Writer(rapidjson::Document::AllocatorType& allocator) : m_allocator(allocator) {}

    // Hands out ids depth first, starting at 1: a root listing two components takes 1, the
    // components take 2 and 3, and the first child takes 4.
    void Number(const GameObject& go) {
        m_ids[&go] = ++m_lastId;
        m_ids[&go.transform()] = m_lastId;
        for (Component* c : go.components())
            m_ids[c] = ++m_lastId;
        const Transform& t = go.transform();
        for (int i = 0; i < t.childCount(); ++i)
            Number(*t.GetChild(i)->gameObject());
    }

    // Emits members under the names that Validator and Builder read, so renaming one means
    // changing all three.
    Json Object(const GameObject& go) {
        Json out(rapidjson::kObjectType);
        const Transform& t = go.transform();
        out.AddMember("name", Json(go.name().c_str(), m_allocator), m_allocator);
        out.AddMember("id", m_ids.at(&go), m_allocator);
        out.AddMember("active", go.activeSelf(), m_allocator);
        out.AddMember("layer", go.layer(), m_allocator);
        out.AddMember("position", detail::Vector3Json(t.localPosition(), m_allocator), m_allocator);
        out.AddMember("rotation", detail::Vector3Json(t.localEulerAngles(), m_allocator), m_allocator);
        out.AddMember("scale", detail::Vector3Json(t.localScale(), m_allocator), m_allocator);
        Json components(rapidjson::kArrayType);
        for (Component* c : go.components()) {
            const std::string* type = ComponentRegistry::NameOf(typeid(*c));
            // A type without a registered name could not be created again by
            // Builder::AddComponent, so it is left out.
            if (!type) continue;
            Json entry(rapidjson::kObjectType);
            entry.AddMember("type", Json(type->c_str(), m_allocator), m_allocator);
            entry.AddMember("id", m_ids.at(c), m_allocator);
            if (auto* b = dynamic_cast<Behaviour*>(c)) entry.AddMember("enabled", b->enabled(), m_allocator);
            Json fields(rapidjson::kObjectType);
            // Inside this class Object names the method, hence the qualified type. Being found in
            // m_ids is the test for whether the target lies inside the tree.
            detail::JsonFieldWriter writer(fields, m_allocator, [this](kx::engine::Object* o, auto& alloc) {
                Json ref(rapidjson::kObjectType);
                if (auto it = m_ids.find(o); it != m_ids.end()) {
                    ref.AddMember("ref", it->second, alloc);
                } else {
                    ref.AddMember("instanceId", o->GetInstanceID(), alloc);
                }
                return ref;
            });
            RunLogged([&] { c->VisitFields(writer); });
            // AddMember moves the value out and leaves fields null, so the field writer has to be
            // finished with it by now.
            entry.AddMember("fields", fields, m_allocator);
            components.PushBack(entry, m_allocator);
        }
        out.AddMember("components", components, m_allocator);
        Json children(rapidjson::kArrayType);
        for (int i = 0; i < t.childCount(); ++i)
            children.PushBack(Object(*t.GetChild(i)->gameObject()), m_allocator);
        out.AddMember("children", children, m_allocator);
        return out;
    }

private:
    rapidjson::Document::AllocatorType& m_allocator;
    std::unordered_map<const kx::engine::Object*, int> m_ids;
    int m_lastId = 0;
};

} // namespace

std::string ObjectTree::Validate(const rapidjson::Value& objects) {
    return Validator{}.Objects(objects, "objects");
}

ObjectTree::Result ObjectTree::Build(const rapidjson::Value& objects, Transform* parent, int sceneHandle,
                                     bool allowInstanceIds) {
    Result result;
    result.error = Validate(objects);
    if (!result.error.empty()) return result;
    if (parent && parent->gameObject()->dying()) {
        result.error = "the parent object is being destroyed";
        return result;
    }
    // Held as Refs because hooks that run before Build returns can destroy the new objects, and
    // raw pointers would then dangle.
    std::vector<Ref<GameObject>> roots;
    {
        // Declared before the builder, so it is destroyed after it: Awake resumes at the end of
        // the block, with the fields already set.
        AwakeSuspension suspended;
        Builder builder(allowInstanceIds);
        for (const Json& entry : objects.GetArray())
            roots.emplace_back(builder.Create(entry, parent, sceneHandle));
        builder.SetFields();
    }
    for (const Ref<GameObject>& root : roots)
        if (GameObject* go = root.Get()) detail::World::Get().OnActiveChanged(*go, false);
    // Collected in a second pass, after the activation pass has ended: with roots A and B, a hook
    // of B may destroy A, which must then be missing from the result.
    for (const Ref<GameObject>& root : roots)
        if (GameObject* go = root.Get()) result.roots.push_back(go);
    return result;
}

rapidjson::Value ObjectTree::Write(const GameObject& root, rapidjson::Document::AllocatorType& allocator) {
    Writer writer(allocator);
    writer.Number(root);
    rapidjson::Value objects(rapidjson::kArrayType);
    objects.PushBack(writer.Object(root), allocator);
    return objects;
}

// The copy holds only what the tree format carries; a component whose type is not registered, for
// instance, is absent. Returns null when building fails or the new root did not survive its own
// hooks.
GameObject* Instantiate(GameObject& original, Transform* parent) {
    KX_ASSERT_MAIN_THREAD();
    rapidjson::Document doc;
    auto& allocator = doc.GetAllocator();
    rapidjson::Value objects = ObjectTree::Write(original, allocator);
    rapidjson::Value& entry = objects[0];
    entry["name"].SetString((original.name() + "(Clone)").c_str(), allocator);
    // Without a parent the copy becomes a scene root, where local and world pose coincide, so
    // world values replace the local ones. An original at local x 1 under an unrotated, unscaled
    // parent at x 10 is copied to x 11.
    if (!parent) {
        entry["position"] = detail::Vector3Json(original.transform().position(), allocator);
        entry["rotation"] = detail::Vector3Json(original.transform().eulerAngles(), allocator);
    }
    // Instance ids are allowed here because Write uses them for references that leave the copied
    // tree.
    ObjectTree::Result result = ObjectTree::Build(objects, parent, 0, true);
    if (!result.error.empty())
        Debug::LogError("Instantiate of '" + original.name() + "' failed: " + result.error);
    return result.roots.empty() ? nullptr : result.roots.front();
}

namespace detail {
// The whole GameObject that owns the component is copied, children included. Null comes back when
// the component has no GameObject or the copy failed.
Component* InstantiateComponent(Component& component, Transform* parent) {
    GameObject* go = component.gameObject();
    if (!go) return nullptr;
    auto list = go->components();
    auto index = std::find(list.begin(), list.end(), &component) - list.begin();
    GameObject* copy = Instantiate(*go, parent);
    if (!copy) return nullptr;
    if (&component == &go->transform()) return &copy->transform();
    return index < static_cast<std::ptrdiff_t>(copy->components().size()) ? copy->components()[index]
                                                                          : nullptr;
}
} // namespace detail

} // namespace kx::engine
