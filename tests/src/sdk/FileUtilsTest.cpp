/*
 * Checks the file helper against a real directory and a real zip package. SetUp builds both, and
 * the tests then look names up through the search paths, read and copy from either place, and do
 * the usual directory work. A path that goes on past the package file names an entry inside the
 * archive.
 */
#include "src/sdk/FileUtils.h"
#include "tests/src/sdk/SdkTestSupport.h"

#include "platform/engine/Application.h"

#include <cstdlib>

namespace kx {
namespace {

using sdktest::SdkFixture;
namespace fs = std::filesystem;
using engine::Application;

class FileUtilsTest : public SdkFixture {
protected:
    // The base SetUp runs first because it makes the directory everything here is built in.
    void SetUp() override {
        SdkFixture::SetUp();
        // An application package with one streaming asset, made by the standard zip tool.
        fs::create_directories(dir / "pkg/assets/data");
        std::ofstream(dir / "pkg/assets/data/config.txt") << "from the package";
        // Zipping from inside pkg makes the entry names start with "assets/", which the paths of
        // the form app.apk/assets/... rely on.
        const std::string zip = "cd '" + (dir / "pkg").string() + "' && zip -qr ../app.apk assets";
        ASSERT_EQ(std::system(zip.c_str()), 0);
        package = (dir / "app.apk").string();
        Application::SetDataPath(package);
        Application::SetStreamingAssetsPath(package + "/assets");
        // The package lies outside the persistent data path, as an installed one does.
        data = dir / "data";
        // Replaces the path set by the base class, which also contains the package.
        Application::SetPersistentDataPath(data.string());
        fs::create_directories(data / "res");
        std::ofstream(data / "res/a.txt") << "disk";
    }
    void Write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }
    std::string package;
    fs::path data;
};

TEST_F(FileUtilsTest, FoundNamesAreCachedUntilPurgedAndMissingOnesAreNot) {
    FileUtils f;
    EXPECT_EQ(f.SearchPathArray(), (std::vector<std::string>{package + "/ResSource"}));
    f.AddSearchPath((data / "res").string(), false);
    const std::string full = (data / "res/a.txt").string();
    EXPECT_EQ(f.FullPathForFilename("a.txt"), full);
    fs::remove(full);
    // The file is gone by now, so only the remembered answer can explain the result; the purge
    // below makes the next lookup go to the disk.
    EXPECT_EQ(f.FullPathForFilename("a.txt"), full) << "answered from the cache";
    EXPECT_TRUE(f.IsFileExists("a.txt"));
    f.PurgeCachedEntries();
    EXPECT_EQ(f.FullPathForFilename("a.txt"), "");
    Write(data / "res/b.txt", "late");
    // The same name space was searched in vain a moment ago for a.txt; a file written later is
    // found without another purge.
    EXPECT_EQ(f.FullPathForFilename("b.txt"), (data / "res/b.txt").string()) << "a miss is not cached";
    EXPECT_EQ(f.FullPathForFilename(std::nullopt), "");
    // The name is not shortened to b.txt by folding "sub\.." away, so nothing is found although
    // b.txt exists.
    EXPECT_EQ(f.FullPathForFilename("sub\\..\\b.txt"), "");
}

// False appends and true puts in front, and a path is skipped only if it already stands at that
// end. From [first] the calls give [first, p], no change, [p, first, p], no change, and then [p,
// first, p, first].
TEST_F(FileUtilsTest, SearchPathsAreNotAddedTwiceInARowAtTheSameEnd) {
    FileUtils f;
    const std::string first = f.SearchPathArray()[0];
    f.AddSearchPath("p", false);
    f.AddSearchPath("p", false);
    f.AddSearchPath("p", true);
    f.AddSearchPath("p", true);
    f.AddSearchPath(first, false);
    EXPECT_EQ(f.SearchPathArray(), (std::vector<std::string>{"p", first, "p", first}));
}

TEST_F(FileUtilsTest, ReadsFromDiskAndFromInsideThePackage) {
    FileUtils f;
    const std::string inPackage = package + "/assets/data/config.txt";
    auto bytes = f.GetDataFromFile(inPackage);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "from the package");
    bytes = f.GetDataFromFile((data / "res/a.txt").string());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "disk");
    // A missing file gives an empty optional, not an empty list of bytes.
    EXPECT_FALSE(f.GetDataFromFile("nowhere.txt"));
    // The directory "copied" does not exist yet, so the copy has to create it as well as read from
    // the archive.
    f.Copy(inPackage, (data / "copied/config.txt").string());
    EXPECT_EQ(Lines(data / "copied/config.txt"), (std::vector<std::string>{"from the package"}));
}

// The three bad calls leave a message in the log instead of throwing, and the failed copy must not
// leave an empty out.txt behind.
TEST_F(FileUtilsTest, CopyRefusesWithItsMessages) {
    FileUtils f;
    const std::string missing = (data / "missing.txt").string();
    f.Copy(std::nullopt, "x");
    f.Copy("same", "same");
    f.Copy(missing, (data / "out.txt").string());
    EXPECT_TRUE(log.Contains("Source path or destination path can not null when copy"));
    EXPECT_TRUE(log.Contains("Source path and destination path can not same when copy : same"));
    EXPECT_TRUE(log.Contains("Source file not exists persistentDataPath : " + missing));
    EXPECT_FALSE(fs::exists(data / "out.txt"));
    f.Copy((data / "res/a.txt").string(), (data / "out.txt").string());
    EXPECT_EQ(Lines(data / "out.txt"), (std::vector<std::string>{"disk"}));
}

TEST_F(FileUtilsTest, DirectoryChores) {
    FileUtils f;
    const fs::path root = data / "work";
    f.CreateDirectory((root / "a/b").string());
    // One file lies deep and one at the top, so cleaning has to remove whole subdirectories as
    // well as plain files.
    Write(root / "a/b/x.txt", "x");
    Write(root / "y.txt", "y");
    EXPECT_TRUE(f.IsDirectoryExists((root / "a").string()));
    EXPECT_FALSE(f.IsDirectoryExists(std::nullopt));
    f.CleanDirectory(root.string());
    // Cleaning keeps the directory itself, while DeleteDirectory below removes it with its
    // contents.
    EXPECT_TRUE(fs::is_directory(root));
    EXPECT_TRUE(fs::is_empty(root));
    Write(root / "z.txt", "z");
    f.Rename((root / "z.txt").string(), (root / "w.txt").string());
    EXPECT_TRUE(fs::exists(root / "w.txt"));
    f.DeleteDirectory(root.string());
    EXPECT_FALSE(fs::exists(root));
    EXPECT_EQ(f.GetWritablePath(), data.string());
    // The package path and "/assets" are cut off, and the slash that follows stays.
    EXPECT_EQ(f.SubAndroidAssetsPath(package + "/assets/data/config.txt"), "/data/config.txt");
}

} // namespace
} // namespace kx
