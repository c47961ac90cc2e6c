/*
 * Builds the content that the UI tests run on and sets up and tears down the toolkit around each
 * test. AddKelpPackage makes a description and an atlas and passes them to AddBundle, which writes
 * a real bundle, describes it in a manifest of its own and loads that manifest. The description
 * and the atlas depend on the same layout of 8 x 8 images in one row, so the two have to change
 * together.
 */
#include "tests/src/ui/UiTestSupport.h"

#include "platform/engine/content/BundleWriter.h"
#include "platform/engine/content/ImageCodec.h"
#include "platform/kelp/Toolkit.h"
#include "src/content/Manifest.h"
#include "src/content/Versions.h"
#include "src/resources/ResourceHooks.h"
#include "src/ui/ExUIPackage.h"

namespace kx::test {

std::string MakePng(int width, int height, unsigned char red) {
    std::string rgba;
    // Four bytes per pixel, red, green, blue and opaque alpha: a 6 x 4 image takes 24 rounds and
    // 96 bytes.
    for (int i = 0; i < width * height; ++i)
        rgba += {static_cast<char>(red), 10, 20, static_cast<char>(255)};
    return engine::EncodePng(width, height, rgba);
}

// The names are pasted into the JSON unescaped, so they must not contain quotes or backslashes.
std::string KelpPackageJson(const std::string& publishName, const std::string& id, const std::string& name,
                            const std::vector<std::string>& imageNames) {
    std::string items;
    if (!imageNames.empty())
        items = R"({"type": "atlas", "id": "atlas0", "file": ")" + publishName + R"(_atlas0.png"})";
    // Each entry can begin with a comma because the atlas entry comes first whenever there are
    // images. The image with index 2 gets the rectangle 16, 0, 8, 8.
    for (size_t i = 0; i < imageNames.size(); ++i)
        items += R"(, {"type": "image", "id": "img)" + std::to_string(i) + R"(", "name": ")" + imageNames[i] +
                 R"(", "atlas": "atlas0", "rect": [)" + std::to_string(i * 8) + R"(, 0, 8, 8]})";
    return R"({"format": "kx.kelp/1", "id": ")" + id + R"(", "name": ")" + name + R"(", "items": [)" + items +
           "]}";
}

void UiTest::SetUp() {
    InstallResourceHooks();
    kelp::Toolkit::Install();
}

// The package records are statics; left in place, they would carry this test's counts into the
// next one.
void UiTest::TearDown() {
    ExUIPackage::ClearAllData();
    kelp::Toolkit::Shutdown();
}

void UiTest::Frames(double seconds, double ms) {
    // Adding 0.1 again and again can end a hair below the target. The small margin prevents an
    // extra frame, so 5 seconds at 100 ms are 50 frames.
    for (double passed = 0; passed + 1e-9 < seconds; passed += ms / 1000)
        Frame(ms);
}

void UiTest::AddBundle(const std::string& bundleName, const Files& files) {
    engine::BundleWriter writer(bundleName);
    auto manifest = std::make_shared<Manifest>();
    manifest->includeInBuild = true;
    manifest->version = 1;
    auto bundle = std::make_shared<BundleInfo>();
    bundle->name = bundleName;
    std::vector<int32_t> held;
    for (const auto& [path, bytes] : files) {
        writer.Add(path, bytes);
        AssetInfo asset;
        // Taken before the path is appended, so the id equals the asset's index in both lists.
        asset.id = static_cast<int32_t>(manifest->allAssetPaths.size());
        held.push_back(asset.id);
        manifest->allAssetPaths.push_back(path);
        manifest->assets.push_back(asset);
    }
    bundle->assets = manifest->lists.Add(held);
    std::string error;
    ASSERT_TRUE(writer.Write(env.playerData() / bundleName, error)) << error;
    manifest->nameWithBundles[bundleName] = bundle;
    manifest->bundles.push_back(bundle);
    manifest->Remapping();
    // The counter gives every manifest a directory of its own (ui1, ui2), so a later bundle does
    // not overwrite the files of an earlier one in the same test.
    Versions::Load((env.root() / "cache" / ("ui" + std::to_string(++m_manifests))).string(), manifest);
}

void UiTest::AddKelpPackage(const std::string& publishName, const std::string& id, const std::string& name,
                            const std::vector<std::string>& imageNames) {
    // The atlas file name must match the one written into the description,
    // "<publishName>_atlas0.png".
    const std::string base = ExUIPackage::kPackageRoot + publishName + "/" + publishName;
    Files files{{base + "_kelp.json", KelpPackageJson(publishName, id, name, imageNames)}};
    if (!imageNames.empty())
        files.emplace_back(base + "_atlas0.png", MakePng(static_cast<int>(imageNames.size()) * 8, 8));
    AddBundle("kelp_" + id + ".bundle", files);
}

} // namespace kx::test
