/*
 * Resolves an asset path to its own bundle and the bundles it depends on, starts them all in
 * OnLoad, then polls them in OnUpdate until one fails or all are done. `bundles` carries the set
 * from one call to the next, and OnUnload empties it. While loading, progress covers only the
 * range up to 0.5.
 */
#include "src/content/Dependencies.h"

#include "src/content/Versions.h"

#include <algorithm>

namespace kx {

void Dependencies::OnLoad() {
    BundleInfoPtr info;
    std::vector<BundleInfoPtr> dependencies;
    if (!Versions::GetDependencies(pathOrURL, info, dependencies)) {
        Finish("Dependencies not found");
        return;
    }
    // A dependency index outside the manifest's bundles names nothing to load.
    if (!info || std::ranges::any_of(dependencies, [](const BundleInfoPtr& d) { return !d; })) {
        Finish("info == null");
        return;
    }
    bundle = Bundle::LoadInternal(info, mustCompleteOnNextFrame);
    bundles.push_back(bundle);
    for (const auto& dependency : dependencies)
        bundles.push_back(Bundle::LoadInternal(dependency, mustCompleteOnNextFrame));
}

void Dependencies::OnUpdate() {
    if (status != LoadableStatus::Loading) return;
    float sum = 0;
    for (const auto& item : bundles) {
        sum += item->progress;
        if (!item->error.empty()) {
            error = item->error;
            status = LoadableStatus::FailedToLoad;
            progress = 1;
            return;
        }
        if (!item->isDone()) {
            // Bundles after the first unfinished one are not counted yet, and their errors are not
            // seen. With three bundles, the first at 1 and the second at 0.5, this gives 1.5 / 3 *
            // 0.5 = 0.25.
            progress = sum / static_cast<float>(bundles.size()) * 0.5f;
            return;
        }
    }
    progress = bundles.empty() ? 0.5f : sum / static_cast<float>(bundles.size()) * 0.5f;
    Finish(bundle && bundle->assetBundle ? "" : "assetBundle == null");
}

void Dependencies::LoadImmediate() {
    if (isDone()) return;
    for (const auto& item : bundles)
        item->LoadImmediate();
}

void Dependencies::OnUnload() {
    for (const auto& item : bundles)
        if (item->error.empty()) item->Release();
    bundles.clear();
    bundle.reset();
}

} // namespace kx
