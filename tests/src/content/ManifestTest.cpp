/*
 * Drives the manifest's text format in both directions: manifests are built in memory, saved,
 * loaded back and compared record by record, and hand-written text probes what the reader
 * tolerates and what makes it throw. Records keep their integer lists in a pool owned by the
 * manifest, so serializing a record or reading its list needs the pool it was filled from. Tests
 * that build a manifest by hand fill the records and paths first and call Remapping before looking
 * assets up by path. The last tests cover the version file written beside the manifest, the
 * selection of bundles by group, and the checks on relative names.
 */
#include "src/content/Manifest.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/LogCapture.h"
#include "src/content/Crc32.h"
#include "src/content/SafeName.h"
#include "src/content/VersionFile.h"
#include "tests/src/content/support/ContentTestEnv.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

class ManifestTest : public ::testing::Test {
protected:
    // GoogleTest constructs a new fixture for each test, so files such as "kx" or "m" are not
    // shared between tests through this member.
    fs::path dir = test::MakeTempDir("kx-manifest");
    ~ManifestTest() override { fs::remove_all(dir); }

    // Two bundles, three assets (two in one directory, one without a directory), one group.
    static Manifest Sample() {
        // The lists are added to the pool of the same manifest that is returned. Handles from
        // another pool would refer to the wrong values.
        Manifest m;
        m.version = 7;
        auto a = std::make_shared<BundleInfo>();
        // Both numbers are chosen for their width: 4000000000 does not fit a signed 32-bit integer
        // and 5000000000 does not fit 32 bits at all, so a narrowing anywhere in the round trip
        // changes the text compared later.
        a->id = 0, a->name = "ui/main.bundle", a->crc = 4000000000u, a->size = 5000000000ull,
        a->assets = m.lists.Add({0, 1});
        auto b = std::make_shared<BundleInfo>();
        b->id = 1, b->name = "lua.bundle", b->crc = 12, b->size = 34, b->assets = m.lists.Add({2}), b->deps = m.lists.Add({0});
        m.bundles = {a, b};
        for (int i = 0; i < 3; ++i) {
            AssetInfo asset;
            asset.id = i;
            asset.bundle = i < 2 ? 0 : 1;
            // Only the third asset gets a list. The other two keep the default handle, which must
            // be written as an empty last field, as in "0,0,".
            if (i == 2) asset.bundles = m.lists.Add({0, 1});
            m.assets.push_back(asset);
        }
        auto g = std::make_shared<GroupInfo>();
        g->name = "base", g->bundles = m.lists.Add({1});
        m.groups = {g};
        // The order matters: an asset's id is its index in this list, so asset 2 is
        // "Main.lua.txt".
        m.SetAllAssetPaths({"Assets/UI/a.png", "Assets/UI/b.png", "Main.lua.txt"});
        m.Remapping();
        return m;
    }
};

TEST_F(ManifestTest, SaveThenLoadGivesTheSameContent) {
    auto saved = Sample();
    saved.Save(dir / "kx");
    Manifest loaded;
    loaded.Load(dir / "kx");

    EXPECT_EQ(loaded.version, 7);
    EXPECT_EQ(loaded.allAssetPaths,
              (std::vector<std::string>{"Assets/UI/a.png", "Assets/UI/b.png", "Main.lua.txt"}));
    ASSERT_EQ(loaded.bundles.size(), 2u);
    // The trailing comma is the empty dependency field, which is still written when a bundle
    // depends on nothing.
    EXPECT_EQ(loaded.bundles[0]->Serialize(loaded.lists), "0,ui/main.bundle,4000000000,5000000000,0|1,");
    EXPECT_EQ(loaded.bundles[1]->Serialize(loaded.lists), "1,lua.bundle,12,34,2,0");
    ASSERT_EQ(loaded.assets.size(), 3u);
    EXPECT_EQ(loaded.assets[2].Serialize(loaded.lists), "2,1,0|1");
    ASSERT_EQ(loaded.groups.size(), 1u);
    EXPECT_EQ(loaded.groups[0]->Serialize(loaded.lists), "base,1");
    for (const auto& path : loaded.allAssetPaths) {
        const AssetInfo* asset = loaded.GetAsset(path);
        ASSERT_NE(asset, nullptr) << path;
        // Ties the lookup to the id: the asset found for a path must carry the index of that same
        // path.
        EXPECT_EQ(loaded.allAssetPaths[static_cast<size_t>(asset->id)], path);
    }
    EXPECT_EQ(loaded.GetBundle("lua.bundle"), loaded.bundles[1]);
    // Compares shared pointers, so the dependency has to be the very object in the bundle list and
    // not an equal copy.
    EXPECT_EQ(loaded.GetDependencies(*loaded.bundles[1]), (std::vector<BundleInfoPtr>{loaded.bundles[0]}));
}

TEST_F(ManifestTest, WriterNumbersDirectoriesOnceAndKeepsBareNames) {
    auto m = Sample();
    // The second path uses backslashes, yet it must share directory 0 with the first: the writer
    // normalizes separators before numbering directories.
    m.SetAllAssetPaths({"Assets/UI/a.png", "Assets\\UI\\b.png", "Main.lua.txt"});
    m.Save(dir / "kx");
    // Pins the exact bytes, including the section order and the blank line between sections. A
    // path without a directory is written with directory -1.
    EXPECT_EQ(ReadFile(dir / "kx"),
              "[Version]\n7\n\n"
              "[Directories]\n0,Assets/UI\n\n"
              "[Paths]\n0,0,a.png\n1,0,b.png\n2,-1,Main.lua.txt\n\n"
              "[Assets]\n0,0,\n1,0,\n2,1,0|1\n\n"
              "[Bundles]\n0,ui/main.bundle,4000000000,5000000000,0|1,\n1,lua.bundle,12,34,2,0\n\n"
              "[Groups]\nbase,1\n");
    // The in-memory list holds the encoded entries afterwards.
    EXPECT_EQ(m.allAssetPaths[2], "2,-1,Main.lua.txt");
}

TEST_F(ManifestTest, ReaderSkipsCommentsAnywhereAndAcceptsCrLf) {
    // References go by position, not by the number written on the line. The directory labelled 9
    // is the first one, so "5,0,x.txt" becomes "Assets/A/x.txt", and the paths labelled 5, 6 and 7
    // belong to assets 0, 1 and 2. Directory 99 does not exist, so "z.txt" stays a bare name.
    // Bundles also come before assets here, unlike in the writer's order.
    WriteFile(
        dir / "m",
        "# head\r\nignored before any header\r\n[Version]\r\n// inside\r\n3\r\n[Directories]\r\n"
        "#x\r\n9,Assets/A\r\n[Paths]\r\n5,0,x.txt\r\n// c\r\n6,-1,y.txt\r\n7,99,z.txt\r\n"
        "[Bundles]\r\n0,b,1,2,0|1|2,\r\n[Assets]\r\n0,0,\r\n# c\r\n1,0,\r\n2,0,\r\n[Groups]\r\ng,0\r\n");
    Manifest m;
    m.Load(dir / "m");
    EXPECT_EQ(m.version, 3);
    EXPECT_EQ(m.allAssetPaths, (std::vector<std::string>{"Assets/A/x.txt", "y.txt", "z.txt"}));
    EXPECT_NE(m.GetAsset("Assets/A/x.txt"), nullptr);
    EXPECT_EQ(m.assets.size(), 3u);
    EXPECT_EQ(m.groups.size(), 1u);
}

// Lines next to the writer's form: the quick reading must hand each to the general rules intact.
TEST_F(ManifestTest, LinesNearTheWriterFormReadByTheGeneralRules) {
    Manifest m;
    // Each line departs from the written form in one way: an extra field is ignored, a carriage
    // return inside a name is kept but one at the line end is dropped, an empty name after
    // directory D gives "D/", a trailing "|" adds no value, and the last line has no newline.
    m.LoadFromText("[Directories]\n0,D\n[Paths]\n0,-1,a\n1,0,b,extra\n2,-1,c\rd\n3,0,\n4,-1,e\r\n"
                   "[Assets]\n0,0,1|2\n1,0,\n2,0,3|\n3,0,4\r\n4,-5,6|7");
    EXPECT_EQ(m.allAssetPaths, (std::vector<std::string>{"a", "D/b", "c\rd", "D/", "e"}));
    ASSERT_EQ(m.assets.size(), 5u);
    const std::vector<std::vector<int32_t>> lists = {{1, 2}, {}, {3}, {4}, {6, 7}};
    for (size_t i = 0; i < lists.size(); ++i) {
        EXPECT_EQ(m.lists.ToVector(m.assets[i].bundles), lists[i]) << i;
        EXPECT_EQ(m.GetAsset(m.allAssetPaths[i]), &m.assets[i]) << i;
    }
    EXPECT_EQ(m.assets[4].bundle, -5);
    // The pool's size counts values, not lists: 2 + 0 + 1 + 1 + 2 = 6.
    EXPECT_EQ(m.lists.size(), 6u); // nothing left behind by a line read twice
}

TEST_F(ManifestTest, LenientFieldsBecomeZero) {
    // Single number fields that do not parse read as 0 and the load goes on. List pieces are
    // stricter: the same kind of text there throws, as the malformed cases further down show.
    WriteFile(dir / "m", "[Version]\nseven\n[Paths]\n0,-1,a\n[Bundles]\nx,b,crc,size,,\n[Assets]\n0,y,\n");
    Manifest m;
    m.Load(dir / "m");
    EXPECT_EQ(m.version, 0);
    EXPECT_EQ(m.bundles[0]->Serialize(m.lists), "0,b,0,0,,");
    EXPECT_EQ(m.assets[0].bundle, 0);
}

// Lines as the writer makes them and lines that only the general rules read give the same records.
TEST(ManifestRecords, WriterFormAndGeneralFormReadAlike) {
    struct AssetCase {
        const char* line;
        int32_t id, bundle;
        std::vector<int32_t> bundles;
    };
    // Signs, blanks, leading zeros and empty pieces are accepted, and extra fields are ignored. An
    // id one past the 32-bit maximum, 2147483648, becomes 0 instead of wrapping to a negative
    // number.
    const AssetCase assets[] = {
        {"3,1,0|2", 3, 1, {0, 2}},
        {" 3,+1, 0 | 2 ", 3, 1, {0, 2}},
        {"-2147483648,2147483647,-1|2147483647", INT32_MIN, INT32_MAX, {-1, INT32_MAX}},
        {"2147483648,1,5", 0, 1, {5}},
        {"1,x,1||2|", 1, 0, {1, 2}},
        {"00000000000000000000007,1,", 7, 1, {}},
        {"1,2,3,extra", 1, 2, {3}},
    };
    for (const auto& c : assets) {
        ListPool lists;
        AssetInfo asset;
        // Gives the record an earlier list so that Deserialize has something to replace. Those
        // three values stay in the pool, which is why the size expected below starts at 3:
        // "3,1,0|2" ends with 3 + 2 = 5.
        asset.bundles = lists.Add({9, 9, 9});
        asset.Deserialize(c.line, lists);
        EXPECT_EQ(asset.id, c.id) << c.line;
        EXPECT_EQ(asset.bundle, c.bundle) << c.line;
        EXPECT_EQ(lists.ToVector(asset.bundles), c.bundles) << c.line;
        // A line the plain reader gives up on leaves none of its values behind.
        EXPECT_EQ(lists.size(), 3 + c.bundles.size()) << c.line;
    }
    struct BundleCase {
        const char* line;
        uint32_t crc;
        uint64_t size;
        std::vector<int32_t> assets, deps;
    };
    // The first row holds the largest values that fit. Beyond them the result is 0, not a wrapped
    // number: 4294967297 would wrap to 1 in 32 bits, and 99999999999999999999 would also leave a
    // nonzero remainder in 64 bits.
    const BundleCase bundles[] = {
        {"4,a/b.bundle,4294967295,18446744073709551615,1|2,3", UINT32_MAX, UINT64_MAX, {1, 2}, {3}},
        {"4,a/b.bundle,4294967297,18446744073709551616,,", 0, 0, {}, {}},
        {"4,a/b.bundle,-1,99999999999999999999,1,2,x", 0, 0, {1}, {2}},
    };
    for (const auto& c : bundles) {
        ListPool lists;
        BundleInfo bundle;
        bundle.Deserialize(c.line, lists);
        EXPECT_EQ(bundle.id, 4) << c.line;
        EXPECT_EQ(bundle.name, "a/b.bundle") << c.line;
        EXPECT_EQ(bundle.crc, c.crc) << c.line;
        EXPECT_EQ(bundle.size, c.size) << c.line;
        EXPECT_EQ(lists.ToVector(bundle.assets), c.assets) << c.line;
        EXPECT_EQ(lists.ToVector(bundle.deps), c.deps) << c.line;
        EXPECT_EQ(lists.size(), c.assets.size() + c.deps.size()) << c.line;
    }
}

TEST_F(ManifestTest, ManyAssetsRoundTripAndStayFindable) {
    Manifest saved;
    std::vector<std::string> paths;
    auto bundle = std::make_shared<BundleInfo>();
    bundle->name = "all.bundle";
    saved.bundles = {bundle};
    for (int i = 0; i < 3000; ++i) {
        // Every seventh path has no directory and the rest share 40 directories, so bare names and
        // reused directory numbers are mixed throughout the file.
        paths.push_back(i % 7 == 0 ? "top" + std::to_string(i)
                                   : "Assets/D" + std::to_string(i % 40) + "/f" + std::to_string(i) + ".txt");
        AssetInfo asset;
        asset.id = i;
        saved.assets.push_back(asset);
    }
    saved.SetAllAssetPaths(paths);
    saved.Remapping();
    for (size_t i = 0; i < paths.size(); ++i)
        ASSERT_EQ(saved.GetAsset(paths[i]), &saved.assets[i]) << paths[i];
    saved.Save(dir / "kx");

    Manifest loaded;
    loaded.Load(dir / "kx");
    ASSERT_EQ(loaded.allAssetPaths, paths);
    for (size_t i = 0; i < paths.size(); ++i)
        ASSERT_EQ(loaded.GetAsset(paths[i]), &loaded.assets[i]) << paths[i];
    // Directory "Assets/D1" and file "f2.txt" both exist, but f2 lies in D2. A lookup must match
    // the whole path, not its two parts separately.
    EXPECT_EQ(loaded.GetAsset("Assets/D1/f2.txt"), nullptr);
    EXPECT_EQ(loaded.GetAsset(""), nullptr);
}

// Paths and lists live in shared buffers that grow while a manifest is read: long paths, many
// lists of every length (none included) across that growth, and the manifest copied and moved
// before and after its first lookup.
TEST_F(ManifestTest, LongPathsAndManyListsSurviveGrowthCopiesAndMoves) {
    Manifest saved;
    saved.bundles = {std::make_shared<BundleInfo>()};
    saved.bundles[0]->name = "all.bundle";
    std::vector<std::string> paths;
    std::vector<std::vector<int32_t>> lists;
    for (int i = 0; i < 2000; ++i) {
        // Directory names run from 100 to 399 characters. Length repeats every 300 entries and
        // letter every 26, so the pair first repeats after 3900, and all 2000 directories are
        // distinct.
        paths.push_back("Assets/" + std::string(static_cast<size_t>(100 + i % 300), static_cast<char>('a' + i % 26)) +
                        "/f" + std::to_string(i));
        std::vector<int32_t> list;
        // List lengths cycle from 0 to 6. Because k stays below 10, i * 10 + k is unique across
        // all lists, so a handle pointing at a neighbour's values is noticed.
        for (int k = 0; k < i % 7; ++k)
            list.push_back(i * 10 + k);
        AssetInfo asset;
        asset.id = i;
        asset.bundles = saved.lists.Add(list);
        saved.assets.push_back(asset);
        lists.push_back(std::move(list));
    }
    saved.SetAllAssetPaths(paths);
    saved.Remapping();
    saved.Save(dir / "kx");
    // Saving leaves the encoded entries in the list; lookups still answer by the full paths.
    ASSERT_NE(saved.GetAsset(paths[5]), nullptr);
    EXPECT_EQ(saved.GetAsset(paths[5])->id, 5);

    // A fatal assertion inside the lambda leaves only the lambda, so later checks still run and
    // the label tells which manifest failed.
    auto check = [&](const Manifest& m, const char* which) {
        ASSERT_EQ(m.allAssetPaths, paths) << which;
        for (size_t i = 0; i < paths.size(); ++i) {
            const AssetInfo* asset = m.GetAsset(paths[i]);
            // Compares addresses within the manifest being checked. A copy whose lookup still led
            // to the source's assets would fail here even though the contents are equal.
            ASSERT_EQ(asset, &m.assets[i]) << which << " " << i;
            auto values = m.List(asset->bundles);
            ASSERT_EQ(std::vector<int32_t>(values.begin(), values.end()), lists[i]) << which << " " << i;
        }
    };
    Manifest loaded;
    loaded.Load(dir / "kx");
    Manifest copied = loaded; // before the first lookup
    check(loaded, "loaded");
    // By now the check above has done lookups in the source, so this moves a manifest after its
    // first lookup, while the copy was taken before it.
    Manifest moved = std::move(loaded);
    check(moved, "moved");
    check(copied, "copied");
    // Loading a missing file empties the copy. The moved manifest must keep its paths, lists and
    // lookups, which shows that the two share no state that clearing would damage.
    copied.Load(dir / "absent");
    check(moved, "moved after the copy was cleared");
    EXPECT_EQ(copied.GetAsset(paths[0]), nullptr);
}

TEST_F(ManifestTest, LaterAssetOfAPathWinsAndAFailedLoadKeepsWhatItRead) {
    Manifest m;
    // Path "a" stands at index 0 and index 1, and the later asset, with bundle 6, answers for it.
    // Id 9 is beyond the three paths and throws, but the three assets read before it remain and
    // can be looked up.
    EXPECT_THROW(m.LoadFromText("[Paths]\n0,-1,a\n1,-1,a\n2,-1,b\n[Assets]\n0,5,\n1,6,\n2,7,\n9,0,\n"),
                 FormatException);
    ASSERT_EQ(m.assets.size(), 3u);
    ASSERT_NE(m.GetAsset("a"), nullptr);
    EXPECT_EQ(m.GetAsset("a")->bundle, 6);
    ASSERT_NE(m.GetAsset("b"), nullptr);
    EXPECT_EQ(m.GetAsset("b")->bundle, 7);
}

TEST_F(ManifestTest, MalformedManifestsFailTheLoad) {
    const char* cases[] = {
        "[Paths]\n0,-1,a\n[Assets]\n0,0,1|x\n",        // a list piece that is not a number
        "[Paths]\n0,-1,a\n[Assets]\n0,0,2147483648\n", // a list piece beyond 32 bits
        "[Bundles]\n0,b,1,2,3,-\n",                    // a list piece that is only a sign
        "[Paths]\n0,-1,a\n[Assets]\n1,0,\n",           // asset id beyond the paths
        "[Paths]\n0,-1,a\n[Assets]\n-1,0,\n",          // negative asset id
        "[Groups]\ng,0\ng,1\n",                        // duplicate group
        "[Bundles]\n0,b,1\n",                          // missing fields
        "[Paths]\n0\n",                                // missing fields
        "[Directories]\n0,\n",                         // no directory
    };
    for (const char* text : cases) {
        WriteFile(dir / "m", text);
        // A new manifest per case keeps paths or groups of an earlier text from deciding whether
        // this one fails.
        Manifest m;
        EXPECT_THROW(m.Load(dir / "m"), FormatException) << text;
    }
}

TEST_F(ManifestTest, MissingFileGivesAnEmptyManifest) {
    // Starts from a filled manifest so that the test sees old content being dropped. A missing
    // file does not throw.
    auto m = Sample();
    m.Load(dir / "absent");
    EXPECT_TRUE(m.allAssetPaths.empty());
    EXPECT_TRUE(m.bundles.empty());
    EXPECT_EQ(m.GetAsset("Main.lua.txt"), nullptr);
}

TEST_F(ManifestTest, SaveWithoutAssetsLeavesNoFiles) {
    // Both files exist beforehand, so the test proves that saving an empty manifest deletes them,
    // not merely that it writes nothing.
    WriteFile(dir / "kx", "old");
    WriteFile(dir / "kx.version", "3,3,12345");
    Manifest empty;
    empty.Save(dir / "kx");
    EXPECT_FALSE(fs::exists(dir / "kx"));
    EXPECT_FALSE(fs::exists(dir / "kx.version"));
}

TEST_F(ManifestTest, VersionFileCarriesVersionLengthAndCrc) {
    engine::LogCapture log;
    auto m = Sample();
    m.Save(dir / "kx");
    auto bytes = ReadFile(dir / "kx");
    // The version file holds version, byte length and CRC, the last two taken from the manifest
    // file as it was written.
    auto expected =
        std::to_string(7) + "," + std::to_string(bytes.size()) + "," + std::to_string(ComputeCRC32(bytes));
    EXPECT_EQ(ReadFile(dir / "kx.version"), expected);
    EXPECT_FALSE(log.Contains("Version not changed."));

    // Nothing has changed since the save, so the second call only logs that fact and the file
    // keeps its text.
    m.SaveVersion(dir / "kx");
    EXPECT_TRUE(log.Contains("Version not changed.", engine::LogType::Log));
    EXPECT_EQ(ReadFile(dir / "kx.version"), expected);
}

TEST_F(ManifestTest, BundleLookupsByIndexAndGroup) {
    engine::LogCapture log;
    auto m = Sample();
    EXPECT_EQ(m.GetBundle(-1), nullptr);
    EXPECT_EQ(m.GetBundle(2), nullptr);
    EXPECT_EQ(m.GetBundle(1), m.bundles[1]);
    AssetInfo outOfRange;
    outOfRange.bundles = m.lists.Add({1, 5});
    // An index without a bundle leaves a null entry, so results stay aligned with the list and
    // callers must check each pointer.
    EXPECT_EQ(m.GetBundles(outOfRange), (std::vector<BundleInfoPtr>{m.bundles[1], nullptr}));

    // An empty selection of groups means all bundles, not none.
    EXPECT_EQ(m.GetBundlesWithGroups({}), m.bundles);
    auto g2 = std::make_shared<GroupInfo>();
    g2->name = "more", g2->bundles = m.lists.Add({1, 0, 9});
    m.groups.push_back(g2);
    m.nameWithGroups = {{"base", m.groups[0]}, {"more", g2}};
    // Group "base" gives bundle 1, the unknown name is skipped with a warning, and "more" lists 1,
    // 0 and 9: the repeated 1 is dropped, 0 is added and 9 has no bundle. Unlike GetBundles, no
    // null entry appears.
    EXPECT_EQ(m.GetBundlesWithGroups({"base", "nope", "more"}),
              (std::vector<BundleInfoPtr>{m.bundles[1], m.bundles[0]}));
    EXPECT_TRUE(log.Contains("Unable to get bundles from group nope", engine::LogType::Warning));
}

TEST(VersionFile, ParsesVersionAndCrcStrictly) {
    auto info = ParseVersionFile("12,3456,4294967295");
    EXPECT_EQ(info.version, 12);
    EXPECT_EQ(info.length, 3456u);
    EXPECT_EQ(info.crc, 4294967295u);
    // Shows that the length is not strict: "x" is accepted there, as are blanks around the line.
    // The bad inputs below fail through a missing field, or a version or CRC that is not a whole
    // number in range, such as 4294967296, one past the 32-bit maximum.
    EXPECT_EQ(ParseVersionFile(" 1,x,2\n").crc, 2u);
    for (const char* bad : {"", "1,2", "a,2,3", "1,2,-3", "1,2,4294967296", "1,2,3.5"})
        EXPECT_THROW(ParseVersionFile(bad), FormatException) << bad;
}

} // namespace
} // namespace kx

namespace kx {
namespace {

TEST(SafeName, NamesFromServersStayInsideTheirRoot) {
    // Only a component that is exactly ".." is refused. Dots inside a name, a leading dot and
    // "..." pass.
    for (const char* ok : {"a.bundle", "ui/main.bundle", "a..b", ".hidden", "a/.../b"})
        EXPECT_TRUE(IsSafeRelativeName(ok)) << ok;
    // Backslashes count as separators on every platform, and drive prefixes are refused even
    // without a slash, as in "C:x".
    for (const char* bad :
         {"", "..", "../x", "a/../b", "a/..", "a\\..\\b", "..\\x", "/abs", "\\abs", "C:x", "C:\\x"})
        EXPECT_FALSE(IsSafeRelativeName(bad)) << bad;
    // The explicit length keeps the embedded null in the view. Built from the literal alone, it
    // would end after "a", which is an accepted name.
    EXPECT_FALSE(IsSafeRelativeName(std::string_view("a\0b", 3)));
    EXPECT_TRUE(IsInsideDirectory("/data/Bundles/a/b", "/data/Bundles"));
    EXPECT_TRUE(IsInsideDirectory("/data/Bundles/a", "/data/Bundles/"));
    // The root does not count as being inside itself, with only paths below it accepted.
    EXPECT_FALSE(IsInsideDirectory("/data/Bundles", "/data/Bundles"));
    EXPECT_FALSE(IsInsideDirectory("/data/Bundles/../x", "/data/Bundles"));
    // Shares the root's leading text but is a sibling directory, so a plain prefix comparison
    // would wrongly accept it.
    EXPECT_FALSE(IsInsideDirectory("/data/BundlesX/a", "/data/Bundles"));
    EXPECT_FALSE(IsInsideDirectory("/data/Bundles/a", ""));
}

} // namespace
} // namespace kx
