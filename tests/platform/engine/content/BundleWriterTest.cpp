/*
 * Checks the writing side of asset bundles: that equal input gives equal bytes, that bad asset
 * paths are refused, and that a manifest answers questions about bundles and their dependencies.
 * BundleWriter collects entries first and reports problems only when Write is called, through an
 * empty result and an error text. The manifest is itself stored as an asset in a bundle, so its
 * test writes one, opens it like any other bundle and queries the loaded object.
 */
#include "SampleContent.h"

#include "platform/engine/content/AssetBundle.h"
#include "platform/engine/content/AssetBundleManifest.h"

namespace kx::engine::test {
namespace {

using BundleWriting = ContentTest;

TEST_F(BundleWriting, SameInputGivesTheSameBytes) {
    WriteFile(dir / "src/b.txt", "bee");
    WriteFile(dir / "src/a.png", Png(3, 3));
    // Writes the same three assets each time, the two from files in either order. The bundle name
    // stays x.bundle while the output name changes, so the output name must not find its way into
    // the bytes.
    auto write = [&](const std::string& out, bool reversed) {
        BundleWriter writer("x.bundle");
        std::vector<std::pair<std::string, std::string>> files{{"Assets/a.png", "src/a.png"},
                                                               {"Assets/b.txt", "src/b.txt"}};
        if (reversed) std::reverse(files.begin(), files.end());
        for (auto& [asset, file] : files)
            writer.AddFile(asset, dir / file);
        writer.Add("Assets/c.json", "{}");
        std::string error;
        auto written = writer.Write(dir / out, error);
        EXPECT_TRUE(written) << error;
        // An empty result has already been reported above; the default value lets the test go on
        // and return something to compare.
        return written.value_or(WrittenBundle{});
    };
    WrittenBundle first = write("one.bundle", false);
    // Other file times and another order of adding change nothing.
    std::filesystem::last_write_time(dir / "src/b.txt",
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(48));
    WrittenBundle second = write("two.bundle", true);
    EXPECT_EQ(ReadFile(dir / "one.bundle"), ReadFile(dir / "two.bundle"));
    EXPECT_EQ(first.crc, second.crc);
    EXPECT_EQ(first.hash, second.hash);
    // The hash covers the finished file as a whole, so it can be recomputed from the bytes on
    // disk.
    EXPECT_EQ(first.hash, Hash128::Compute(ReadFile(dir / "one.bundle")));
    // The counterpart: one more character in one source file has to change the checksum.
    WriteFile(dir / "src/b.txt", "bee!");
    EXPECT_NE(write("three.bundle", false).crc, first.crc);
}

TEST_F(BundleWriting, RefusesUnsafeAndRepeatedAssetPaths) {
    // In turn: a path that climbs out, an absolute one, one with an empty part, a plain name that
    // the writer does not accept as an asset, and one with a backslash (the literal holds a single
    // one).
    for (const char* bad : {"../x.txt", "/x.txt", "Assets//x.txt", "kxbundle.json", "Assets\\x.txt"}) {
        SCOPED_TRACE(bad);
        BundleWriter writer("x.bundle");
        // Add gives no sign of trouble; the refusal comes from Write.
        writer.Add(bad, "x");
        std::string error;
        EXPECT_FALSE(writer.Write(dir / "x.bundle", error));
        EXPECT_FALSE(error.empty());
    }
    BundleWriter twice("x.bundle");
    // The contents differ, but the path alone decides; neither entry silently wins.
    twice.Add("Assets/x.txt", "1");
    twice.Add("Assets/x.txt", "2");
    std::string error;
    EXPECT_FALSE(twice.Write(dir / "x.bundle", error));
    EXPECT_NE(error.find("added twice"), std::string::npos);
}

TEST_F(BundleWriting, ManifestBundleAnswersDependenciesAndHashes) {
    BundleManifestData data;
    auto hash = [](const char* text) { return Hash128::Compute(text); };
    // The order of this list and of each dependency list matters, as the answers below come back
    // in it.
    data.bundles = {{"ui/login.bundle", hash("login"), 11, {"ui/common.bundle", "fonts.bundle"}},
                    {"ui/common.bundle", hash("common"), 22, {"fonts.bundle", "atlas.bundle"}},
                    {"fonts.bundle", hash("fonts"), 33, {}},
                    {"atlas.bundle", hash("atlas"), 44, {"ui/common.bundle"}}};
    std::string error;
    ASSERT_TRUE(WriteManifestBundle(dir / "StreamingAssets", "StreamingAssets", data, error)) << error;
    auto bundle = AssetBundle::LoadFromFile((dir / "StreamingAssets").string());
    ASSERT_TRUE(bundle);
    auto* manifest = bundle->LoadAsset<AssetBundleManifest>("AssetBundleManifest");
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->GetAllAssetBundles(), (std::vector<std::string>{"ui/login.bundle", "ui/common.bundle",
                                                                        "fonts.bundle", "atlas.bundle"}));
    EXPECT_EQ(manifest->GetDirectDependencies("ui/login.bundle"),
              (std::vector<std::string>{"ui/common.bundle", "fonts.bundle"}));
    // Depth first, each once, never the bundle itself, also through the cycle common <-> atlas.
    EXPECT_EQ(manifest->GetAllDependencies("ui/login.bundle"),
              (std::vector<std::string>{"ui/common.bundle", "fonts.bundle", "atlas.bundle"}));
    // Here the cycle returns to the starting bundle, which must not be listed as its own
    // dependency.
    EXPECT_EQ(manifest->GetAllDependencies("ui/common.bundle"),
              (std::vector<std::string>{"fonts.bundle", "atlas.bundle"}));
    EXPECT_EQ(manifest->GetAssetBundleHash("fonts.bundle"), hash("fonts"));
    EXPECT_EQ(manifest->GetAssetBundleHash("fonts.bundle").ToString(), hash("fonts").ToString());
    // An unknown name is no error: it yields an invalid hash and an empty list.
    EXPECT_FALSE(manifest->GetAssetBundleHash("nope.bundle").isValid());
    EXPECT_TRUE(manifest->GetAllDependencies("nope.bundle").empty());
}

TEST_F(BundleWriting, ManifestParserRefusesInconsistentLists) {
    // In turn: a hash that is too short (two digits where the others have 32), a dependency that
    // is not in the list, a bundle that depends on itself, a name that climbs out of its
    // directory, and a different format number. A cycle through another bundle, as in the test
    // above, is a separate matter and does not stop a manifest from working.
    const char* bad[] = {
        R"({"format": "kx.bundlemanifest/1", "bundles": [{"name": "a", "hash": "00", "crc": 1, "dependencies": []}]})",
        R"({"format": "kx.bundlemanifest/1", "bundles": [{"name": "a", "hash": "0123456789abcdef0123456789abcdef", "crc": 1, "dependencies": ["b"]}]})",
        R"({"format": "kx.bundlemanifest/1", "bundles": [{"name": "a", "hash": "0123456789abcdef0123456789abcdef", "crc": 1, "dependencies": ["a"]}]})",
        R"({"format": "kx.bundlemanifest/1", "bundles": [{"name": "../a", "hash": "0123456789abcdef0123456789abcdef", "crc": 1, "dependencies": []}]})",
        R"({"format": "kx.bundlemanifest/2", "bundles": []})",
    };
    for (const char* json : bad) {
        std::string error;
        EXPECT_FALSE(BundleManifestData::Parse(json, error)) << json;
        // A refusal must also say why, so an empty result without a message fails too.
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
} // namespace kx::engine::test
