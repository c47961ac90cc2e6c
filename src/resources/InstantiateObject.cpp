#include "src/resources/InstantiateObject.h"

#include "src/content/Updater.h"

namespace kx {

InstantiateObject::Ptr InstantiateObject::InstantiateAsync(std::string path) {
    auto operation = std::make_shared<InstantiateObject>(std::move(path));
    operation->Start();
    return operation;
}

void InstantiateObject::Start() {
    Operation::Start();
    asset = Asset::LoadAsync(path, typeid(engine::GameObject), {}, true);
    AllObjects.push_back(std::static_pointer_cast<InstantiateObject>(shared_from_this()));
}

void InstantiateObject::Update() {
    if (status != OperationStatus::Processing) return;
    if (!asset) {
        Finish("asset == null");
        return;
    }
    progress = asset->progress;
    if (!asset->isDone()) return;
    if (asset->status == LoadableStatus::FailedToLoad) {
        Finish("asset.status == LoadableStatus.LoadFailed");
        return;
    }
    // A handle made earlier for another type may hold something that is not a template.
    auto* original = asset->Get<engine::GameObject>();
    if (!original) {
        Finish("asset.asset == null");
        return;
    }
    result = engine::Instantiate(*original);
    Finish();
}

void InstantiateObject::Destroy() {
    if (!isDone()) {
        Finish("User Cancelled");
        return;
    }
    if (auto* instance = result.Get()) engine::DestroyImmediate(instance);
    // A failed handle already gave its reference back.
    if (asset && asset->error.empty()) asset->Release();
    asset.reset();
    result = nullptr;
}

void InstantiateObject::UpdateObjects() {
    Updater::SlicedLoop sliced;
    for (size_t index = 0; index < AllObjects.size(); ++index) {
        if (Updater::busy()) return;
        auto operation = AllObjects[index];
        if (!operation->isDone() || operation->result) continue;
        AllObjects.erase(AllObjects.begin() + static_cast<std::ptrdiff_t>(index));
        --index;
        operation->Destroy();
    }
}

} // namespace kx
