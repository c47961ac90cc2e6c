#include "src/services/LuaReloadHelper.h"

#include "platform/engine/Application.h"
#include "src/services/LuaConst.h"
#include "tests/platform/framework/LuaHostTestSupport.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

namespace fs = std::filesystem;
using engine::LogType;

// Scripts of a real development directory, each appending its name to the global `ran`; times
// are set explicitly, so a change is a change whatever the file system's clock resolution.
class LuaReloadHelperTest : public framework::test::LuaHostTest {
protected:
    void SetUp() override {
        LuaHostTest::SetUp();
        dir = root / "Lua";
        LuaReloadHelper::SetLuaPath(dir.string());
        host->DoString("ran = {}");
        Write("a.lua", "ran[#ran + 1] = 'a'");
        Write("ui/b.lua", "ran[#ran + 1] = 'b'");
        Write("notes.txt", "not a script");
        LuaReloadHelper::Init();
        log.Clear();
    }
    void TearDown() override {
        LuaReloadHelper::SetLuaPath({});
        LuaHostTest::TearDown();
    }
    void Write(const std::string& name, const std::string& code) {
        fs::create_directories((dir / name).parent_path());
        std::ofstream(dir / name) << code;
        Touch(name);
    }
    void Touch(const std::string& name) {
        fs::last_write_time(dir / name, base + std::chrono::seconds(++stamp));
    }
    std::string Ran() { return EvalAs<std::string>("table.concat(ran, ',')"); }

    fs::path dir;
    fs::file_time_type base = fs::file_time_type::clock::now() - std::chrono::hours(1);
    int stamp = 0;
};

TEST_F(LuaReloadHelperTest, ChangedScriptsRunAgainOnceEachAndAreNamedInTheLog) {
    EXPECT_EQ(LuaReloadHelper::GetFileList(),
              (std::vector<std::string>{(dir / "a.lua").string(), (dir / "ui/b.lua").string()}));
    Touch("ui/b.lua");
    Touch("ui/b.lua"); // saved twice between two scans
    Touch("a.lua");
    LuaReloadHelper::ReloadLuaFile();
    EXPECT_EQ(Ran(), "a,b");
    EXPECT_EQ(LuaReloadHelper::reloadList, (std::vector<std::string>{"a.lua", "ui/b.lua"}));
    EXPECT_TRUE(log.Contains("更新文件：a.lua", LogType::Log));
    EXPECT_TRUE(log.Contains("更新文件：ui/b.lua", LogType::Log));

    log.Clear();
    LuaReloadHelper::ReloadLuaFile();
    EXPECT_EQ(Ran(), "a,b") << "no change runs nothing";
    EXPECT_TRUE(log.texts().empty()) << "and logs nothing";
}

TEST_F(LuaReloadHelperTest, ADeletedScriptLeavesTheBaselineAndTheOthersStillReload) {
    fs::remove(dir / "a.lua");
    Touch("ui/b.lua");
    EXPECT_NO_THROW(LuaReloadHelper::ReloadLuaFile());
    EXPECT_EQ(Ran(), "b");
    EXPECT_FALSE(LuaReloadHelper::timeDic.contains((dir / "a.lua").string()));
    Write("a.lua", "ran[#ran + 1] = 'a2'"); // back again: a new file, baseline first
    LuaReloadHelper::ReloadLuaFile();
    EXPECT_EQ(Ran(), "b");
}

TEST_F(LuaReloadHelperTest, AnAddedScriptRunsOnlyFromItsNextChange) {
    Write("new.lua", "ran[#ran + 1] = 'new'");
    LuaReloadHelper::ReloadLuaFile();
    EXPECT_EQ(Ran(), "");
    Touch("new.lua");
    LuaReloadHelper::ReloadLuaFile();
    EXPECT_EQ(Ran(), "new");
}

TEST_F(LuaReloadHelperTest, AnErrorInAReloadedScriptStopsTheRemainingReloads) {
    Write("a.lua", "error('half-typed')");
    Touch("ui/b.lua");
    EXPECT_THROW(LuaReloadHelper::ReloadLuaFile(), lua::LuaException);
    EXPECT_EQ(Ran(), "");
    EXPECT_FALSE(log.Contains("更新文件：ui/b.lua"));
}

TEST_F(LuaReloadHelperTest, ReloadAllRestartsTheStateAndCallsRestartAndTheToolFrameRunsMain) {
    Write("Main.lua", "mainRuns = (mainRuns or 0) + 1\n"
                      "function restart() restarted = true end\n"
                      "function Fun_OpenToolFrame() toolOpened = true end");
    host->DoString("leftover = 1");
    LuaReloadHelper::ReloadAllFile();
    EXPECT_TRUE(EvalAs<bool>("restarted"));
    EXPECT_TRUE(EvalAs<bool>("leftover == nil")) << "a new state";
    LuaReloadHelper::OpenToolFrame();
    EXPECT_TRUE(EvalAs<bool>("toolOpened"));
    EXPECT_EQ(EvalAs<double>("mainRuns"), 2);
}

TEST(LuaConstTest, PathsFollowTheApplicationsPaths) {
    engine::Application::SetDataPath("/data/app");
    engine::Application::SetPersistentDataPath("/data/user");
    EXPECT_EQ(LuaConst::luaDir(), "/data/app/Code/Quillwork/Lua");
    EXPECT_EQ(LuaConst::luaResDir(), "/data/user/Android/Lua");
    EXPECT_EQ(LuaConst::zbsDir(), "/data/user/Android/Lua/mobdebug/");
    EXPECT_EQ(LuaReloadHelper::luaPath(), "/data/app/Code/Quillwork/Lua/");
    EXPECT_TRUE(LuaConst::openLuaSocket);
    EXPECT_FALSE(LuaConst::openLuaDebugger);
}

} // namespace
} // namespace kx
