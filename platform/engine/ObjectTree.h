#pragma once
// JSON object trees: the "objects" arrays of scene files and template files (see
// docs/formats.md, "Object trees"). Used by the scene loader, by Instantiate and by template
// loaders of the content system.
#include "platform/engine/GameObject.h"

#include <rapidjson/document.h>

#include <string>
#include <vector>

namespace kx::engine {

class ObjectTree {
public:
    struct Result {
        std::vector<GameObject*> roots;
        std::string error; // empty on success; on failure nothing was created
    };

    // Builds the objects of a JSON array of object entries. Roots go under `parent` when given,
    // otherwise to the root of the scene with handle `sceneHandle` (0: the active scene). Fields
    // are set before any Awake runs; Awake/OnEnable run (for active objects) before this returns.
    // Unknown component types are skipped with a warning. allowInstanceIds lets references name
    // live objects by instance id ({"instanceId": n}); files must not.
    static Result Build(const rapidjson::Value& objects, Transform* parent = nullptr, int sceneHandle = 0,
                        bool allowInstanceIds = false);

    // Why the array is not a well-formed object tree ("objects[0].children[1]: ..."); empty when it is.
    static std::string Validate(const rapidjson::Value& objects);

    // Writes the tree under root (root included) as a one-element object array. References to
    // objects inside the tree become local ids; references outside it become instance ids.
    static rapidjson::Value Write(const GameObject& root, rapidjson::Document::AllocatorType& allocator);
};

} // namespace kx::engine
