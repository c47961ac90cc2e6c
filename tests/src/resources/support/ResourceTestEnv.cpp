/*
 * Gives each test fresh global resource state plus bundles it can load from disk. The constructor
 * clears the statics before it installs the hooks, and the destructor clears them again so nothing
 * carries over into the next test. AddBuiltinContent turns plans into bundle files and one
 * in-memory manifest that refers to bundles, assets and lists by integer id. The remaining
 * functions build small file contents for those plans.
 */
#include "tests/src/resources/support/ResourceTestEnv.h"

#include "platform/engine/content/AssetBundle.h"
#include "platform/engine/content/BundleWriter.h"
#include "src/content/Manifest.h"
#include "src/content/Versions.h"
#include "src/resources/Asset.h"
#include "src/resources/InstantiateObject.h"
#include "src/resources/ResourceHooks.h"
#include "src/resources/ResourceMgrEx.h"

#include <gtest/gtest.h>

#include <map>

namespace kx::test {

namespace {

std::string FileName(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void PutU16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

} // namespace

void ResetResourceState() {
    Asset::Cache.clear();
    Asset::Unused.clear();
    InstantiateObject::AllObjects.clear();
    ResourceMgrEx::_instance = nullptr;
    engine::AssetBundle::UnloadAllAssetBundles(true);
}

ResourceTestEnv::ResourceTestEnv() {
    ResetResourceState();
    InstallResourceHooks();
    Versions::customLoadPath = &FileName;
}

ResourceTestEnv::~ResourceTestEnv() {
    ResetResourceState();
}

void ResourceTestEnv::AddBuiltinContent(const std::vector<BundlePlan>& bundles, const std::string& name) {
    auto manifest = std::make_shared<Manifest>();
    manifest->includeInBuild = true;
    manifest->version = 1;
    std::map<std::string, int32_t> ids;
    // Numbering the bundles first lets a plan depend on one listed later. The right side is
    // evaluated before the key is inserted, so ids start at 0 and match positions in
    // manifest->bundles, provided the names are unique.
    for (const auto& plan : bundles)
        ids[plan.name] = static_cast<int32_t>(ids.size());
    for (const auto& plan : bundles) {
        auto info = std::make_shared<BundleInfo>();
        info->id = ids[plan.name];
        info->name = plan.name;
        std::vector<int32_t> deps, held;
        // A dependency that names no plan makes ids.at throw instead of adding a wrong id.
        for (const auto& dependency : plan.dependencies)
            deps.push_back(ids.at(dependency));
        info->deps = manifest->lists.Add(deps);
        engine::BundleWriter writer(plan.name);
        for (const auto& [path, bytes] : plan.assets) {
            AssetInfo asset;
            // Taken before the push, so the id is the asset's index in both vectors.
            asset.id = static_cast<int32_t>(manifest->allAssetPaths.size());
            asset.bundle = info->id;
            held.push_back(asset.id);
            manifest->allAssetPaths.push_back(path);
            manifest->assets.push_back(asset);
            writer.Add(path, bytes);
        }
        info->assets = manifest->lists.Add(held);
        if (plan.written) {
            std::string error;
            auto written = writer.Write(playerData() / plan.name, error);
            // A failed write returns from here, so the manifest is not registered.
            ASSERT_TRUE(written) << error;
            info->crc = written->crc;
            info->size = written->size;
        }
        manifest->nameWithBundles[plan.name] = info;
        manifest->bundles.push_back(info);
    }
    manifest->Remapping();
    Versions::Load((playerData() / name).string(), manifest);
}

std::string TemplateFile(const std::string& objectName) {
    return R"({"format": "kx.prefab/1", "objects": [{"name": ")" + objectName + R"("}]})";
}

std::string SceneFile(const std::string& objectName) {
    return R"({"format": "kx.scene/1", "objects": [{"name": ")" + objectName + R"("}]})";
}

std::string WavFile() {
    const uint32_t rate = 8000, samples = 8000;
    std::string out = "RIFF";
    // The RIFF size leaves out the first 8 bytes of the file: 4 for WAVE, 24 for the format chunk
    // and 8 for the data header make 36, plus the samples.
    PutU32(out, 36 + samples);
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, 1); // PCM
    PutU16(out, 1); // mono
    PutU32(out, rate);
    PutU32(out, rate); // bytes per second
    PutU16(out, 1);    // block align
    PutU16(out, 8);    // bits per sample
    out += "data";
    PutU32(out, samples);
    // Unsigned 8-bit samples rest at 0x80; zero bytes would be the lowest level, not silence.
    out.append(samples, static_cast<char>(0x80));
    return out;
}

} // namespace kx::test
