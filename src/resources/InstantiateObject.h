#pragma once

#include "platform/engine/GameObject.h"
#include "src/content/Operation.h"
#include "src/resources/Asset.h"

#include <memory>
#include <string>
#include <vector>

namespace kx {

// Loads a template asynchronously and instantiates it; the template is given back once the
// instance is gone (Destroy, or the clean-up pass after the engine destroyed the instance).
class InstantiateObject : public Operation {
public:
    using Ptr = std::shared_ptr<InstantiateObject>;

    static inline std::vector<Ptr> AllObjects;

    Asset::Ptr asset;
    std::string path;
    engine::Ref<engine::GameObject> result;

    explicit InstantiateObject(std::string path) : path(std::move(path)) {}

    // Makes the operation for `path` and starts it.
    static Ptr InstantiateAsync(std::string path);

    void Start() override;
    void Update() override;
    // Finished: destroys the instance now and gives the template back. Running: fails it with
    // "User Cancelled" (the clean-up pass gives the template back later).
    void Destroy();
    // The clean-up pass, run after each full operation pass.
    static void UpdateObjects();
};

} // namespace kx
