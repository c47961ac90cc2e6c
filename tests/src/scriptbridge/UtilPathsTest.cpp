/*
 * Checks which directories and URLs Util derives from the engine's paths for each platform, and
 * how the editor's runtime file check reports what is absent. The fixture points the engine paths
 * and the working directory into one temporary tree, so relative results and created folders stay
 * inside it. Each test selects a platform through Application before asking Util.
 */
#include "src/scriptbridge/Util.h"

#include "platform/engine/Application.h"
#include "tests/platform/engine/EngineTestSupport.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace kx {
namespace {

namespace fs = std::filesystem;
using engine::Application;
using engine::RuntimePlatform;

class UtilPathsTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = kx::test::MakeTempDir("kx_paths").string();
        // The old working directory is saved before it is changed, because TearDown has to go back
        // to it.
        previous = fs::current_path();
        fs::current_path(root); // the "anywhere else" data path is relative: keep it in here
        Application::SetDataPath(root + "/app/Data");
        Application::SetPersistentDataPath(root + "/persistent");
        Application::SetStreamingAssetsPath(root + "/app/Data/StreamingAssets");
    }
    void TearDown() override {
        // Leave the temporary tree before deleting it; otherwise the process would be left
        // standing in a removed directory.
        fs::current_path(previous);
        fs::remove_all(root);
        EngineTest::TearDown();
    }
    std::string root;
    fs::path previous;
};

TEST_F(UtilPathsTest, PathsPerPlatform) {
    struct Case {
        RuntimePlatform platform;
        std::string dataPath;
        std::string relativePath;
        std::string contentPath;
    };
    // Two bases appear in the expected values: this data path, and root itself, which is also the
    // working directory. For the editors the relative path is built on the working directory, not
    // on the data path.
    const std::string data = root + "/app/Data";
    const Case cases[] = {
        {RuntimePlatform::Android, root + "/persistent/code/quillwork/",
         "file:///" + root + "/persistent/code/quillwork/", "jar:file://" + data + "!/assets/"},
        {RuntimePlatform::IPhonePlayer, root + "/persistent/code/quillwork/",
         "file:///" + root + "/persistent/code/quillwork/", data + "/Raw/"},
        {RuntimePlatform::OSXEditor, root + "/app/code/quillwork/",
         "file://" + root + "/Assets/StreamingAssets/", data + "/StreamingAssets/"},
        {RuntimePlatform::WindowsEditor, "c:/code/quillwork/", "file://" + root + "/Assets/StreamingAssets/",
         data + "/../../AssetBundle/Full/"},
        {RuntimePlatform::WindowsPlayer, data + "/code/quillwork/", "file://" + data + "/StreamingAssets/",
         data + "/StreamingAssets/"},
        {RuntimePlatform::LinuxPlayer, "c:/code/quillwork/", "file://" + data + "/StreamingAssets/",
         data + "/StreamingAssets/"},
    };
    // DataPath also creates its directory off mobile platforms, so the directory check must come
    // after that call. The c:/ result is a plain relative path on the machine running the test and
    // lands under root.
    for (const Case& c : cases) {
        Application::SetPlatform(c.platform);
        const char* name = engine::ToString(c.platform);
        EXPECT_EQ(Util::DataPath(), c.dataPath) << name;
        EXPECT_EQ(Util::GetRelativePath(), c.relativePath) << name;
        EXPECT_EQ(Util::AppContentPath(), c.contentPath) << name;
        // Created off mobile platforms only.
        EXPECT_EQ(fs::is_directory(c.dataPath), !Application::isMobilePlatform()) << name;
    }
}

TEST_F(UtilPathsTest, RuntimeFileCheckLooksForContentThenBindingsInTheEditor) {
    // On a platform that is no editor the check returns 0, although neither folder exists yet.
    Application::SetPlatform(RuntimePlatform::Android);
    EXPECT_EQ(Util::CheckRuntimeFile(), 0);

    Application::SetPlatform(RuntimePlatform::OSXEditor);
    // The steps below add one item at a time, since the result names the first thing found
    // wanting: -1 for the content folder, -2 for the generated bindings. An empty folder counts
    // the same as a missing one.
    const fs::path streaming = root + "/app/Data/StreamingAssets";
    const fs::path generated = root + "/app/Data/Code/Quillwork/ToLua/Source/Generate";
    EXPECT_EQ(Util::CheckRuntimeFile(), -1); // missing
    fs::create_directories(streaming);
    EXPECT_EQ(Util::CheckRuntimeFile(), -1); // empty
    std::ofstream(streaming / "other.txt") << "x";
    EXPECT_EQ(Util::CheckRuntimeFile(), -1); // no files.txt
    std::ofstream(streaming / "files.txt") << "x";
    EXPECT_EQ(Util::CheckRuntimeFile(), -2); // no bindings
    fs::create_directories(generated);
    EXPECT_EQ(Util::CheckRuntimeFile(), -2); // empty bindings
    // One file in the generated folder is enough to turn -2 into 0.
    std::ofstream(generated / "UtilWrap.cs") << "x";
    EXPECT_EQ(Util::CheckRuntimeFile(), 0);
}

} // namespace
} // namespace kx
