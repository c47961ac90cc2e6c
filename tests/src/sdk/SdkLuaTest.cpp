/*
 * Checks the SDK as Lua scripts see it. The fixture binds the engine types and the SDK classes
 * into one Lua state; each test runs a piece of script, lets frames pass where callbacks are
 * involved, and reads the results from Lua globals. Handlers set by a script run from the run loop
 * during Frame(), so their results appear only after it.
 */
#include "src/sdk/Sdk_lua.h"
#include "tests/src/sdk/SdkTestSupport.h"

#include "platform/framework/EngineTypes_lua.h"
#include "platform/lua/Lua.h"

namespace kx {
namespace {

using sdktest::SdkFixture;
namespace fs = std::filesystem;

class SdkLuaTest : public SdkFixture {
protected:
    // The base SetUp comes first, since it resets the engine and prepares the core's environment;
    // the run loop made here would not outlive that reset.
    void SetUp() override {
        SdkFixture::SetUp();
        Runloop::Instance();
        framework::BindEngineTypes(lua.Raw());
        BindSdkLua(lua.Raw());
    }
    // The Lua state is closed while the engine still stands, so objects released by the closing
    // state do not outlast what they refer to.
    void TearDown() override {
        lua.Close();
        SdkFixture::TearDown();
    }
    // ASSERT_TRUE leaves only this helper, so after a failed script the test itself goes on and
    // its later checks may fail too.
    void Run(const std::string& code) {
        auto result = lua.DoString(code);
        ASSERT_TRUE(result.ok) << result.error;
    }
    // Results are read as strings, which is why a number such as 7 is compared with "7".
    std::string Global(const std::string& name) { return lua.GetTable("_G").Get<std::string>(name); }
    lua::LuaState lua;
};

// Every member the scripts may use, by class: a method is called through the object (or the
// class for statics), a property is read.
TEST_F(SdkLuaTest, EveryScriptVisibleMemberIsBound) {
    // Gaps are collected instead of stopping at the first one, so one run lists all missing names.
    // A property is read under pcall, because a bound property may well be nil and only an error
    // counts as missing. Enum entries must also have the right number.
    Run(R"(
        local missing = {}
        local function need(ok, where) if not ok then missing[#missing + 1] = where end end
        local function methods(obj, cls, names)
            for _, n in ipairs(names) do need(type(obj[n]) == "function", cls .. ":" .. n) end
        end
        local function statics(tbl, cls, names)
            for _, n in ipairs(names) do need(type(tbl[n]) == "function", cls .. "." .. n) end
        end
        local function props(obj, cls, names)
            for _, n in ipairs(names) do need(pcall(function() return obj[n] end), cls .. "." .. n) end
        end
        local function values(tbl, cls, names)
            for n, v in pairs(names) do need(tbl[n] == v, cls .. "." .. n) end
        end
        statics(SDKCenter, "SDKCenter", {"GetInstance", "GetAccount", "GetShare", "GetPush", "GetGameAnalysis",
            "GetBugReport", "GetGameVoice", "GetDevice", "SetGameAnalysis"})
        local e = Error.New()
        props(e, "Error", {"Domain", "Code", "NativeCode", "Description"})
        local a = SDKCenter.GetAccount()
        statics(Account, "Account", {"New", "Operate"})
        props(a, "Account", {"DidLoginFinishedCallback", "DidLoginCancelCallback", "DidLogoutFinishedCallback",
            "DidBindingFinishedCallback", "DidInitFinishedCallback", "DidCommentFinishedCallback",
            "DidShareFinishedCallback"})
        methods(a, "Account", {"Prepare", "Clean", "IsDefault", "HasUserCenter", "GotoUserCenter",
            "HasServiceCenter", "GotoServiceCenter", "Name", "Id", "SessionId", "Gender", "Locale", "Email",
            "ProfileImage", "ChannelId", "ChannelName", "AppId", "AppKey", "Login", "Logout", "SwtichAccount",
            "GotoBBS", "GotoComment", "GotoEnterAPPCetner", "ShowToolbar", "ShowDealView", "BindingAccount",
            "GetOtherInfo", "SetOtherInfo", "CallFuntionBegin", "AddFunctionParam", "CallFunction",
            "CallFunctionEnd", "SetSyncParam", "GetSyncParam", "GetAllSyncParam", "CleanSyncParam",
            "HasExitWindow", "UseSDKExitWindow"})
        statics(GameAnalysis, "GameAnalysis", {"New"})
        methods(SDKCenter.GetGameAnalysis(), "GameAnalysis", {"Prepare", "GetOtherInfo", "SetOtherInfo", "Commit"})
        statics(Device, "Device", {"New"})
        methods(SDKCenter.GetDevice(), "Device", {"GetDeviceType", "GetDeviceModel", "GetIP", "HasNotchInScreen",
            "GetNotchWidth", "GetNotchHeight", "GetUdid", "GetDeviceRam", "GetDeviceSystem", "GetAppVersion",
            "GetAppBuild", "GetObbPath", "GetAndroidId", "IsAndroid64bit"})
        values(DeviceType, "DeviceType", {None = 0, iPhone = 1, iPad = 2, iTouch = 3, Mac = 4, Android = 5,
            Windows = 6, AndroidTV = 7, WP = 8})
        local f = FileUtils.Instance
        props(f, "FileUtils", {"SearchPathArray"})
        statics(FileUtils, "FileUtils", {"LuaGetDataFromFile"})
        methods(f, "FileUtils", {"AddSearchPath", "FullPathForFilename", "IsFileExists", "IsDirectoryExists",
            "GetDataFromFile", "PurgeCachedEntries", "Copy", "CreateDirectory", "GetWritablePath",
            "CleanDirectory", "DeleteDirectory", "Rename"})
        methods(SDKCenter.GetBugReport(), "BugReport", {"Prepare", "SetUserIdentifier", "SetUserValue", "SetTag",
            "ReportExceptionWithCategory"})
        values(LogSeverity, "LogSeverity", {Log = 0, LogDebug = 1, LogInfo = 2, LogWarning = 3, LogAssert = 4,
            LogError = 5, LogException = 6})
        missingText = table.concat(missing, ", ")
    )");
    // The joined list is empty when nothing is missing; otherwise the failure shows the names.
    EXPECT_EQ(Global("missingText"), "");
}

TEST_F(SdkLuaTest, ScriptLoginThroughTheHubRunsItsHandlerAtTheNextFrame) {
    // The login callback carries a null error, which the script sees as nil and takes for success.
    // The binding callback carries a text and a code, which the script sees as one Error object.
    Script(R"({"operations": {"CAccountLogin": {"callbacks": [{"name": "DidLoginFinished", "args": [0, null]}]},
        "CAccountBindingAccount": {"callbacks": [{"name": "DidBindingFinished", "args": ["taken", 3]}]}}})");
    Run(R"(
        state = "waiting"
        local account = SDKCenter.GetAccount()
        account.DidLoginFinishedCallback = function(err)
            state = (err == nil) and ("in as " .. account:Name()) or "failed"
        end
        account.DidBindingFinishedCallback = function(err)
            binding = err.Domain .. "/" .. err.Code .. "/" .. err.NativeCode .. "/" .. err.Description
        end
        account:Login()
        account:BindingAccount()
    )");
    // One event comes from the login and one from the binding. Both are waiting, yet the state is
    // unchanged because no frame has run.
    ASSERT_TRUE(WaitQueued(2));
    EXPECT_EQ(Global("state"), "waiting");
    Frame();
    EXPECT_EQ(Global("state"), "in as Tester");
    // The code 3 fills both Code and NativeCode, and "taken" is the description.
    EXPECT_EQ(Global("binding"), "-5000/3/3/taken");
}

TEST_F(SdkLuaTest, AScriptHandlerErrorBecomesTheServicesWarning) {
    Run(R"(
        local account = SDKCenter.GetAccount()
        account.DidLogoutFinishedCallback = function(from) error("logout went wrong " .. from) end
        account.DidInitFinishedCallback = function(code) initCode = code end
    )");
    // The static entry points are called directly, without the core, but the handlers still wait
    // for the next frame.
    Account::CAccountDidLogoutFinished(2);
    Account::CAccountDidInitFinished(7);
    Frame();
    const auto warnings = log.texts(engine::LogType::Warning);
    // Only the logout handler fails. Its error becomes a single warning and does not keep the init
    // handler, queued behind it, from running.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("===-PELK.Account.cs Operate CAccountDidLogoutFinishedError: ", 0), 0u);
    EXPECT_NE(warnings[0].find("logout went wrong 2"), std::string::npos) << warnings[0];
    EXPECT_EQ(Global("initCode"), "7");
    // Setting the property to nil removes the handler, so the 8 sent next leaves initCode at 7.
    Run("SDKCenter.GetAccount().DidInitFinishedCallback = nil");
    Account::CAccountDidInitFinished(8);
    Frame();
    EXPECT_EQ(Global("initCode"), "7");
}

// Each value is checked through a Lua global. An unknown sync key gives nil, which tostring turns
// into "nil", and Lua joins the number 5 and "d" to "5d". The "gold" entry is set after the object
// was handed to the hub and is read back through the hub.
TEST_F(SdkLuaTest, ScriptsReachTheirValues) {
    Run(R"(
        local a = SDKCenter.GetAccount()
        a:SetSyncParam("k", "v")
        local all = a:GetAllSyncParam()
        sync = all.k
        missingSync = tostring(a:GetSyncParam("none"))
        local e = Error.New()
        e.Code = 5; e.Description = "d"
        errorText = e.Code .. e.Description
        kind = SDKCenter.GetDevice():GetDeviceType() == DeviceType.Android and "android" or "other"
        local ga = GameAnalysis.New()
        SDKCenter.SetGameAnalysis(ga)
        ga:SetOtherInfo("gold", "3")
        gold = SDKCenter.GetGameAnalysis():GetOtherInfo("gold")
    )");
    EXPECT_EQ(Global("sync"), "v");
    EXPECT_EQ(Global("missingSync"), "nil");
    EXPECT_EQ(Global("errorText"), "5d");
    EXPECT_EQ(Global("kind"), "android");
    EXPECT_EQ(Global("gold"), "3");
}

TEST_F(SdkLuaTest, AMissingEntryIsALuaErrorNamingItEveryTime) {
    // Replaces the path chosen in SetUp with a library that lacks some entries.
    sdkcore::SetLibraryPath(KX_ZUZORUDA_PARTIAL_LIBRARY); // before the library is first opened
    // The call is made twice because the second failure must name the entry just as the first
    // does. The last argument of string.find turns pattern matching off, so the name is searched
    // as plain text. If a name is absent, "named" holds both error texts and the failure shows
    // them.
    Run(R"(
        local device = SDKCenter.GetDevice()
        local ok1, e1 = pcall(function() return device:GetAndroidId() end)
        local ok2, e2 = pcall(function() return device:GetAndroidId() end)
        failures = tostring(ok1) .. " " .. tostring(ok2)
        named = (string.find(e1, "CDeviceGetAndroidId", 1, true) and string.find(e2, "CDeviceGetAndroidId", 1, true))
            and "yes" or (tostring(e1) .. " | " .. tostring(e2))
        build = device:GetAppBuild()
    )");
    EXPECT_EQ(Global("failures"), "false false");
    EXPECT_EQ(Global("named"), "yes");
    EXPECT_EQ(Global("build"), "1") << "the entries that are there still work";
}

} // namespace
} // namespace kx
