#pragma once
// Built-in resources: assets and templates shipped in the application's "Resources/" folder,
// loaded by their path below it ("UI/Loading" for "Resources/UI/Loading.prefab"; the
// extension may be given or left out). They come from the installed ApplicationPackage, or
// from the directory Application::dataPath() when none is installed. Main thread only.
#include "platform/engine/content/AssetBundle.h"

#include <string_view>

namespace kx::engine {

class Resources {
public:
    // The same object on every call until it is unloaded; nullptr when no resource of that
    // path can be loaded as that type (a damaged file also logs an error).
    static Object* Load(std::string_view path, AssetType type = AssetType::Object);
    template <class T> static T* Load(std::string_view path) {
        return dynamic_cast<T*>(Load(path, AssetTypeOf<T>::value));
    }
    // Destroys an asset (not a template) loaded by Load (its Refs read as null); the next Load
    // reads it anew.
    static void UnloadAsset(Object* asset);
    // Destroys every loaded resource and forgets the folder's listing (after installing
    // another application).
    static void UnloadAll();
};

} // namespace kx::engine
