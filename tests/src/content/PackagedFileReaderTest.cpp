/*
 * Checks how packaged content is read out of a real zip archive that the fixture builds on disk.
 * The fixture writes a small staging tree, zips it, appends one hostile entry and points the
 * application's data path and streaming-assets path at the result, so readers must be constructed
 * after it. The first two tests go through ApkReader by lookup, reading and copying; the last
 * opens the same archive through ObbReader, which takes full paths instead of asset-relative ones.
 */
#include "platform/engine/Application.h"
#include "platform/engine/LogCapture.h"
#include "src/content/ApkReader.h"
#include "src/content/ObbReader.h"
#include "tests/src/content/support/ContentTestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

// Counts the path-to-entry-name conversions and leaves their result alone, which makes the
// reader's caching observable from a test.
class CountingApkReader : public ApkReader {
public:
    // Mutable because the counted method is const.
    mutable int transforms = 0;

protected:
    std::string ToEntryName(std::string_view path) const override {
        ++transforms;
        return ApkReader::ToEntryName(path);
    }
};

// An application package made with the zip tool, plus one entry that tries to climb out.
class PackagedFileReaderTest : public ::testing::Test {
protected:
    // Declared before apk, whose initializer calls env.root(); members are initialized in
    // declaration order.
    test::ContentTestEnv env;
    engine::LogCapture log;
    fs::path apk = env.root() / "pkg" / "game.apk";

    PackagedFileReaderTest() {
        auto staging = env.root() / "staging";
        WriteFile(staging / "assets" / "Bundles" / "kx", "manifest");
        WriteFile(staging / "assets" / "Lua" / "Main.lua.txt", "print(1)");
        WriteFile(staging / "assets" / "Lua" / "sub" / "b.lua.txt", "print(2)");
        WriteFile(staging / "assets" / "Movies" / "m.bin", "mm");
        WriteFile(staging / "META-INF" / "MANIFEST.MF", "meta");
        fs::create_directories(apk.parent_path());
        // Changing into the staging folder first makes the entry names start with "assets/" and
        // "META-INF/" instead of the full staging path.
        auto zip = "cd '" + staging.string() + "' && zip -q -r '" + apk.string() + "' assets META-INF";
        EXPECT_EQ(std::system(zip.c_str()), 0);
        // Mode 'a' appends to the finished archive, and writestr stores the given name without
        // needing such a file on disk. The name starts with assets/Lua/, so it falls under the
        // folder that the copy test extracts.
        auto python = "python3 -c \"import zipfile; zipfile.ZipFile('" + apk.string() +
                      "', 'a').writestr('assets/Lua/../../../evil.txt', 'evil')\"";
        EXPECT_EQ(std::system(python.c_str()), 0);
        engine::Application::SetDataPath(apk.string());
        engine::Application::SetStreamingAssetsPath("jar:file://" + apk.string() + "!/assets");
    }
};

TEST_F(PackagedFileReaderTest, FindsAndReadsPackagedFiles) {
    CountingApkReader reader;
    EXPECT_TRUE(log.Contains("apkreader ", engine::LogType::Log));
    EXPECT_EQ(reader.AssetsPath(), apk.string() + "/assets");
    // The asset-relative path, the full streaming-assets path and the backslash form all have to
    // reach the same entry.
    EXPECT_TRUE(reader.Contains("Bundles/kx"));
    EXPECT_TRUE(reader.Contains(engine::Application::streamingAssetsPath() + "/Bundles/kx"));
    EXPECT_TRUE(reader.Contains("Bundles\\kx"));
    // The entry is in the archive but outside assets/, so this reader does not report it.
    EXPECT_FALSE(reader.Contains("META-INF/MANIFEST.MF"));
    EXPECT_FALSE(reader.Contains("Bundles/none"));

    auto bytes = reader.ReadAll("Bundles/kx");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "manifest");
    EXPECT_FALSE(reader.ReadAll("Bundles/none"));
    auto entry = reader.GetEntry("Lua/Main.lua.txt");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "assets/Lua/Main.lua.txt");
    EXPECT_EQ(entry->size, 8u);
    auto stream = reader.GetInputStream("Lua/Main.lua.txt");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(*stream), {}), "print(1)");
    EXPECT_EQ(reader.GetInputStream("nope"), nullptr);

    // This path has not been asked for yet: Contains must convert it once and ReadAll must reuse
    // that conversion, hence exactly one more.
    int before = reader.transforms;
    reader.Contains("Lua/sub/b.lua.txt");
    reader.ReadAll("Lua/sub/b.lua.txt");
    EXPECT_EQ(reader.transforms, before + 1);
}

TEST_F(PackagedFileReaderTest, CopiesFilesAndFoldersIntoTheDataDirectory) {
    CountingApkReader reader;
    EXPECT_TRUE(reader.CopyFile("Bundles/kx", "copies/kx"));
    EXPECT_EQ(ReadFile(env.persistent() / "copies" / "kx"), "manifest");
    // An absolute destination is used as it stands, while the relative one above landed under the
    // persistent directory.
    auto inside = (env.persistent() / "again.txt").string();
    EXPECT_TRUE(reader.CopyFile("Lua/Main.lua.txt", inside));
    EXPECT_EQ(ReadFile(inside), "print(1)");
    // A folder name is not a file to copy, even though the folder exists in the archive.
    EXPECT_FALSE(reader.CopyFile("Lua/", "x"));
    EXPECT_FALSE(reader.CopyFile("none", "x"));

    // CopyDirectory takes entry names including "assets/", unlike CopyFile. An empty name and the
    // name of a single file are both refused.
    EXPECT_FALSE(reader.CopyDirectory("", "out"));
    EXPECT_FALSE(reader.CopyDirectory("assets/Lua/Main.lua.txt", "out"));
    EXPECT_TRUE(reader.CopyDirectory("assets/Lua", "out"));
    EXPECT_EQ(ReadFile(env.persistent() / "out" / "assets" / "Lua" / "Main.lua.txt"), "print(1)");
    EXPECT_EQ(ReadFile(env.persistent() / "out" / "assets" / "Lua" / "sub" / "b.lua.txt"), "print(2)");
    EXPECT_FALSE(fs::exists(env.persistent() / "out" / "assets" / "Movies"));
    // The climbing entry is refused, whatever its position in the archive.
    EXPECT_FALSE(fs::exists(env.root() / "evil.txt"));
    // From out/assets/Lua the three ".." steps lead past Lua, assets and out, so an unchecked
    // extraction would have written here.
    EXPECT_FALSE(fs::exists(env.persistent() / "evil.txt"));
}

TEST_F(PackagedFileReaderTest, ObbReaderServesOnlyPathsInsideTheExpansionFile) {
    // Set before Instance() is called, so that the shared reader finds this test's archive.
    ObbReader::GetObbPath = [&] { return apk.string(); };
    auto& reader = ObbReader::Instance();
    EXPECT_EQ(reader.ObbPath(), apk.string());
    EXPECT_TRUE(log.Contains("obbreader ", engine::LogType::Log));
    // Paths must begin with the archive's own path. Behind that prefix META-INF is reachable too,
    // since this reader is not confined to assets/.
    EXPECT_FALSE(reader.Contains("assets/Bundles/kx"));
    EXPECT_TRUE(reader.Contains(apk.string() + "/assets/Bundles/kx"));
    EXPECT_TRUE(reader.Contains(apk.string() + "/META-INF/MANIFEST.MF"));
}

} // namespace
} // namespace kx
