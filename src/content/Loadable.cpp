/*
 * Drives reference-counted items from request to unload. Load() takes a reference and puts the
 * item on the shared Loading list; UpdateLoadables() steps that list, and an item found done
 * leaves it and gets Complete(). Finish() only records the outcome, so the follow-up work waits
 * for that step. Unused items are handled after the walk.
 */
#include "src/content/Loadable.h"

#include "platform/engine/Exceptions.h"
#include "src/content/Bundle.h"
#include "src/content/Logger.h"
#include "src/content/ManifestFile.h"
#include "src/content/RawFile.h"
#include "src/content/TypeName.h"

namespace kx {

const char* ToString(LoadableStatus status) {
    switch (status) {
    case LoadableStatus::Wait:
        return "Wait";
    case LoadableStatus::Loading:
        return "Loading";
    case LoadableStatus::DependentLoading:
        return "DependentLoading";
    case LoadableStatus::SuccessToLoad:
        return "SuccessToLoad";
    case LoadableStatus::FailedToLoad:
        return "FailedToLoad";
    case LoadableStatus::Unloaded:
        return "Unloaded";
    case LoadableStatus::CheckVersion:
        return "CheckVersion";
    case LoadableStatus::Downloading:
        return "Downloading";
    }
    return "Unknown";
}

Loadable::~Loadable() = default;

void Loadable::Load() {
    // Each call adds one reference and one list entry, even for an item already loaded, so each
    // call is answered by its own Complete(). Two calls on an item that fails raise the count to
    // 2, and the two completions bring it back to 0.
    reference.Retain();
    Loading.push_back(shared_from_this());
    if (status != LoadableStatus::Wait) return;
    Logger::I("Load {0} {1}.", ClassName(typeid(*this)), pathOrURL);
    progress = 0;
    status = LoadableStatus::Loading;
    OnLoad();
}

void Loadable::Finish(std::string_view errorCode) {
    error = errorCode;
    status = errorCode.empty() ? LoadableStatus::SuccessToLoad : LoadableStatus::FailedToLoad;
    progress = 1;
}

void Loadable::Complete() {
    if (status == LoadableStatus::FailedToLoad) {
        Logger::E("Unable to load {0} {1} with error: {2}", ClassName(typeid(*this)), pathOrURL, error);
        // Gives back the reference Load() took, so the caller need not release a failed item.
        // OnUnused() can therefore run before OnComplete().
        Release();
    }
    OnComplete();
}

void Loadable::Release() {
    if (reference.count > 0) {
        if (keepAliveOnLoad) return;
        Logger::I("Release {0} {1}.", ClassName(typeid(*this)), pathOrURL);
        reference.Release();
        if (reference.count <= 0) OnUnused();
    } else {
        Logger::W("Release {0} {1}.", ClassName(typeid(*this)), pathOrURL);
    }
}

void Loadable::Unload() {
    if (status == LoadableStatus::Unloaded) return;
    Logger::I("Unload {0} {1}.", ClassName(typeid(*this)), pathOrURL);
    // Runs while the status still shows the state before unloading; a later call returns early.
    OnUnload();
    status = LoadableStatus::Unloaded;
}

void Loadable::LoadImmediate() {
    throw InvalidOperationException(ClassName(typeid(*this)) + " cannot load synchronously");
}

void Loadable::SetUnusedPass(UnusedPass pass, std::function<void()> run) {
    s_unusedPasses[static_cast<size_t>(pass)] = std::move(run);
}

bool Loadable::StepLoading() {
    Updater::SlicedLoop sliced;
    CompactingWalk walk(Loading);
    while (walk.Current()) {
        if (Updater::busy()) return false;
        // Held outside the list while it steps, so no pass started from inside Update steps it too.
        Ptr item = walk.Take();
        try {
            item->Update();
        } catch (...) {
            // An item whose step throws stays on the list and is stepped again in a later pass.
            walk.Restore(std::move(item));
            throw;
        }
        if (!item->isDone()) {
            walk.Restore(std::move(item));
            continue;
        }
        item->Complete();
    }
    return true;
}

void Loadable::UpdateLoadables() {
    // Unloading waits for a walk that reaches the end of the list.
    if (!StepLoading()) return;
    for (auto& pass : s_unusedPasses)
        if (pass) pass();
    Bundle::UpdateUnused();
    RawFile::UpdateUnused();
    ManifestFile::UpdateUnused();
}

} // namespace kx
