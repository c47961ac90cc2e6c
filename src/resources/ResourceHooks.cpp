#include "src/resources/ResourceHooks.h"

#include "platform/engine/content/TextAsset.h"
#include "platform/framework/LuaScriptLoader.h"
#include "src/content/Operation.h"
#include "src/resources/BundledAsset.h"
#include "src/resources/InstantiateObject.h"

namespace kx {

namespace {

// Scripts come from the content as text assets "<name>.lua.txt"; a downloaded one replaces the
// built-in one by the registry's order. Nothing is kept: the text is read at once.
std::optional<std::string> LoadScript(const std::string& assetName) {
    auto handle = Asset::Load(assetName, typeid(engine::TextAsset), true);
    if (!handle) return std::nullopt;
    std::optional<std::string> code;
    if (auto* text = handle->Get<engine::TextAsset>()) code.emplace(text->text());
    handle->Release();
    return code;
}

} // namespace

void InstallResourceHooks() {
    Versions::DefaultCreateAsset = &BundledAsset::Create;
    if (!Versions::FuncCreateAsset) Versions::FuncCreateAsset = Versions::DefaultCreateAsset;
    Loadable::SetUnusedPass(Loadable::UnusedPass::Assets, &Asset::UpdateAssets);
    Operation::AfterUpdateOperations = &InstantiateObject::UpdateObjects;
    framework::LuaScriptLoader::SetResolver(&LoadScript);
}

} // namespace kx
