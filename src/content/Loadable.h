#pragma once

#include "platform/engine/FrameTask.h"
#include "src/content/CompactingWalk.h"
#include "src/content/Updater.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

enum class LoadableStatus : int32_t {
    Wait = 0,
    Loading = 1,
    DependentLoading = 2,
    SuccessToLoad = 3,
    FailedToLoad = 4,
    Unloaded = 5,
    CheckVersion = 6,
    Downloading = 7,
};

const char* ToString(LoadableStatus status);

class Reference {
public:
    int32_t count = 0;
    void Retain() { ++count; }
    void Release() { --count; }
    bool unused() const { return count < 1; }
};

// What the loadable pass reads of every item in every frame: the class pointer and the status, first
// in the object and within 16 bytes, so that stepping an item touches a single cache line.
struct LoadableHead : engine::Waitable {
    LoadableStatus status = LoadableStatus::Wait;
};

// A reference-counted content item: loaded, completed by the loadable pass, released and finally
// unloaded by its type's unused pass. Create it with std::make_shared.
class Loadable : public LoadableHead, public std::enable_shared_from_this<Loadable> {
public:
    using Ptr = std::shared_ptr<Loadable>;

    // Unused passes of the types defined outside this package, run in this order after the loading
    // walk and before those of bundles, raw files and manifest files.
    enum class UnusedPass { Assets, Scenes, SceneObjects, Count };

    // While the loadable pass runs, the slots of the items it has taken off so far are null (see
    // CompactingWalk).
    static inline std::vector<Ptr> Loading;

    Reference reference;
    std::string pathOrURL;
    bool mustCompleteOnNextFrame = false;
    std::string error;
    bool keepAliveOnLoad = false;
    float progress = 0;

    ~Loadable() override;

    bool KeepWaiting() override { return !isDone(); }

    void Load();
    void Finish(std::string_view errorCode = {});
    void Update() { OnUpdate(); }
    void Complete();
    void Release();
    void Unload();
    bool isDone() const {
        return status == LoadableStatus::SuccessToLoad || status == LoadableStatus::FailedToLoad ||
               status == LoadableStatus::Unloaded;
    }

    // Only types that can load synchronously override it; the base throws InvalidOperationException.
    virtual void LoadImmediate();

    static void UpdateLoadables();
    static void SetUnusedPass(UnusedPass pass, std::function<void()> run);

    // Walks an unused list from the start, stopping at the time slice; every done item is taken off
    // the list and handed to `unload`.
    template <class T, class F> static void DrainUnused(std::vector<std::shared_ptr<T>>& unused, F&& unload) {
        Updater::SlicedLoop sliced;
        CompactingWalk walk(unused);
        while (auto* slot = walk.Current()) {
            if (Updater::busy()) return;
            if (!(*slot)->isDone()) {
                walk.Keep();
                continue;
            }
            auto item = walk.Take();
            unload(item);
        }
    }

protected:
    virtual void OnUpdate() {}
    virtual void OnLoad() {}
    virtual void OnUnload() {}
    virtual void OnComplete() {}
    virtual void OnUnused() {}

private:
    // False when the slice ran out before the end of the list.
    static bool StepLoading();

    static inline std::array<std::function<void()>, static_cast<size_t>(UnusedPass::Count)> s_unusedPasses;
};

} // namespace kx
