#pragma once

#include "platform/engine/Object.h"
#include "src/content/Loadable.h"
#include "src/content/Manifest.h"
#include "src/content/Multicast.h"
#include "src/content/Versions.h"

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace kx {

// The reference-counted handle of one asset path: loads the asset's bundles, then the asset.
// One handle exists per path from its first load until the unused pass unloads it. Every
// successful Load / LoadAsync holds one reference that the caller gives back with Release().
class Asset : public Loadable {
public:
    using Ptr = std::shared_ptr<Asset>;
    using Callback = std::function<void(Asset&)>;

    static inline StringMap<Ptr> Cache;
    static inline std::vector<Ptr> Unused;

    // Called once when the load completes (also when it failed; `asset` is then null).
    Multicast<Asset&> completed;
    // The loaded asset; reads null before the load finished, after a failure or once unloaded.
    engine::Ref<engine::Object> asset;
    // The type the handle was created for; a later load of the path with another type keeps it.
    AssetType type;

    Asset(std::string path, AssetType type);

    // Loadable::Load stays reachable beside the static loads.
    using Loadable::Load;

    // Finished on return. Null when no manifest knows the path ("FileNotFoundException {0}" in
    // the content log when isShowLog is set and the path does not end with ".lua.txt").
    static Ptr Load(std::string path, AssetType type, bool isShowLog = true);
    // Finished on a later frame; `callback` (may be empty) joins `completed`. Null as for Load.
    static Ptr LoadAsync(std::string path, AssetType type, Callback callback = {}, bool isShowLog = true);
    template <class T> static Ptr Load(std::string path, bool isShowLog = true) {
        return Load(std::move(path), typeid(T), isShowLog);
    }
    template <class T> static Ptr LoadAsync(std::string path, Callback callback = {}, bool isShowLog = true) {
        return LoadAsync(std::move(path), typeid(T), std::move(callback), isShowLog);
    }

    // The handle ignores every later Release.
    static void KeepAliveOnLoad(const Ptr& handle);
    // The unused pass of asset handles (run by the loadable pass).
    static void UpdateAssets();

    // The loaded asset as T, or null.
    template <class T> T* Get() const { return dynamic_cast<T*>(asset.Get()); }

protected:
    void OnComplete() override;
    void OnUnused() override;
};

} // namespace kx
