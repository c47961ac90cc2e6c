#include "platform/engine/LogCapture.h"
#include "platform/lua/Lua.h"
#include "src/content/ContentClock.h"
#include "src/content/Content_lua.h"
#include "src/content/Loadable.h"
#include "src/content/Manifest.h"
#include "src/content/Operation.h"
#include "src/content/Updater.h"
#include "src/content/Versions.h"
#include "tests/src/content/support/ContentTestEnv.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

// Finishes on its first step, with the error it was given.
class OneStep : public Operation {
public:
    explicit OneStep(std::string failure = {}) : m_failure(std::move(failure)) {}
    void Update() override { Finish(m_failure); }

private:
    std::string m_failure;
};

class Item : public Loadable {};

class ContentLuaTest : public ::testing::Test {
protected:
    test::ContentTestEnv env;
    engine::LogCapture log;
    lua::LuaState lua;
    std::vector<std::string> scriptErrors;

    ContentLuaTest() {
        lua.SetErrorHook([this](const std::string& error) { scriptErrors.push_back(error); });
        BindContentLua(lua.Raw());
        Updater::time = NowMilliseconds(); // the passes find this frame's slice unspent
    }

    void Run(std::string_view code) {
        auto result = lua.DoString(code);
        ASSERT_TRUE(result.ok) << result.error;
    }
    // The error of code that must fail, without its traceback.
    std::string ErrorOf(std::string_view code) {
        auto result = lua.DoString(code);
        EXPECT_FALSE(result.ok) << code;
        return result.error.substr(0, result.error.find("\nstack traceback:"));
    }
};

TEST_F(ContentLuaTest, EnumerationsAndSkiffInfo) {
    Run(R"(
        assert(OperationStatus.Idle == 0 and OperationStatus.Processing == 1)
        assert(OperationStatus.Success == 2 and OperationStatus.Failed == 3)
        assert(LoadableStatus.Wait == 0 and LoadableStatus.Loading == 1 and LoadableStatus.DependentLoading == 2)
        assert(LoadableStatus.SuccessToLoad == 3 and LoadableStatus.FailedToLoad == 4)
        assert(LoadableStatus.Unloaded == 5 and LoadableStatus.CheckVersion == 6 and LoadableStatus.Downloading == 7)
        assert(SkiffInfo.GetVersion() == "" and SkiffInfo.GetInfo() == "")
    )");
    Versions::DownloadURL = "http://cdn.test/";
    auto manifest = std::make_shared<Manifest>();
    manifest->version = 12;
    Versions::Load((env.downloadData() / "kx").string(), manifest);
    Run(R"(assert(SkiffInfo.GetDownloadURL() == "http://cdn.test/" and SkiffInfo.GetVersion() == "12"))");
}

TEST_F(ContentLuaTest, AScriptStartsCancelsAndHearsOfAnOperationOnce) {
    lua.SetGlobal("op", std::make_shared<Operation>());
    Run(R"(
        assert(op.status == OperationStatus.Idle and not op.isDone and op.progress == 0 and op.Current == nil)
        calls, seen = 0, nil
        -- Held weakly here: once the operation lets go of it, it can be collected.
        held = setmetatable({}, {__mode = "v"})
        held.replaced = function() error("replaced subscribers never run") end
        op.completed = held.replaced
        held.fn = function(o) calls = calls + 1; seen = o end
        op.completed = held.fn
        assert(op.completed == held.fn)
        op:Start()
        assert(op.status == OperationStatus.Processing)
        Operation.UpdateOperations()
        assert(calls == 0 and not op.isDone)
        op:Cancel()
        assert(op.status == OperationStatus.Failed and op.error == "User Cancel." and op.progress == 1)
        Operation.UpdateOperations()
        Operation.UpdateOperations()
        assert(calls == 1 and seen == op and op.isDone and op.completed == nil)
    )");
    EXPECT_TRUE(
        log.Contains("Unable to complete Operation with error: User Cancel.", engine::LogType::Warning));
    Run(R"(
        collectgarbage()
        assert(held.replaced == nil and held.fn == nil)
    )");
    EXPECT_TRUE(scriptErrors.empty());
    EXPECT_TRUE(Operation::Processing.empty());
}

TEST_F(ContentLuaTest, SubscribersSeeTheFinishedOperationAndAFailingOneIsReported) {
    auto ok = std::make_shared<OneStep>();
    auto bad = std::make_shared<OneStep>("no disk");
    lua.SetGlobal("ok", std::static_pointer_cast<Operation>(ok));
    lua.SetGlobal("bad", std::static_pointer_cast<Operation>(bad));
    int cppCalls = 0;
    bad->completed.Add([&](Operation&) { ++cppCalls; });
    Run(R"(
        order = {}
        ok.completed = function(o) order[#order + 1] = "ok " .. o.error end
        bad.completed = function(o) order[#order + 1] = "bad " .. o.error; error("subscriber broke") end
        ok:Start(); bad:Start()
    )");
    EXPECT_EQ(cppCalls, 0) << "assigning from Lua replaces every subscriber";
    Operation::UpdateOperations();
    Run(R"(assert(#order == 2 and order[1] == "ok " and order[2] == "bad no disk", table.concat(order, ",")))");
    ASSERT_EQ(scriptErrors.size(), 1u);
    EXPECT_NE(scriptErrors[0].find("subscriber broke"), std::string::npos) << scriptErrors[0];
    EXPECT_EQ(ok->status, OperationStatus::Success);
    EXPECT_EQ(bad->status, OperationStatus::Failed);

    for (const char* field : {"status", "progress", "error", "isDone", "Current"})
        EXPECT_NE(ErrorOf(std::string("ok.") + field + " = 1").find("of Operation is read-only"),
                  std::string::npos)
            << field;
}

TEST_F(ContentLuaTest, AScriptReadsLoadablesAndSetsTheirPath) {
    auto item = std::make_shared<Item>();
    lua.SetGlobal("item", std::static_pointer_cast<Loadable>(item));
    Run(R"(
        assert(item.status == LoadableStatus.Wait and item.pathOrURL == "" and not item.isDone)
        item.pathOrURL = "Assets/a.txt"
    )");
    EXPECT_EQ(item->pathOrURL, "Assets/a.txt");
    EXPECT_NE(ErrorOf("item:LoadImmediate()").find("Item cannot load synchronously"), std::string::npos);
    EXPECT_NE(ErrorOf("item.status = 1").find("of Loadable is read-only"), std::string::npos);

    item->Load();
    item->Finish("broken");
    Run(R"(
        assert(item.status == LoadableStatus.FailedToLoad and item.isDone and item.progress == 1)
        assert(item.error == "broken")
        Loadable.UpdateLoadables()
        item:Release()
    )");
    EXPECT_TRUE(Loadable::Loading.empty());
    // The failed load gave its reference back, so the script's release is one too many.
    EXPECT_TRUE(log.Contains("Unable to load Item Assets/a.txt with error: broken", engine::LogType::Error));
    EXPECT_TRUE(log.Contains("Release Item Assets/a.txt.", engine::LogType::Warning));
}

} // namespace
} // namespace kx
