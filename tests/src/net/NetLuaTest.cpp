/*
 * Runs Lua scripts against the bindings of the network classes and checks what comes back in
 * script globals, on a socket or in the log. The fixture binds the engine types and the network
 * types into a fresh Lua state and puts the engine on a manual clock, so frames pass only when a
 * test asks for them. Most tests run a script, let the C++ side act and then read the globals the
 * script left. ZiviClient::app, the engine instance and the Event queues outlive a single test, so
 * teardown resets them. The converter test instead works on the raw Lua stack.
 */
#include "src/net/JsonLua.h"
#include "src/net/NetLua.h"
#include "src/net/Net_lua.h"
#include "src/net/RequestArgsLua.h"
#include "src/net/UrlManager.h"
#include "src/net/ZiviClient.h"
#include "src/net/clientZiviApp.h"
#include "tests/support/HttpServers.h"

#include <httplib.h>
#include "tests/src/net/NetTestSupport.h"

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/framework/EngineTypes_lua.h"
#include "platform/framework/LuaEngineRefs.h"
#include "platform/lua/Lua.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

class NetLuaTest : public ::testing::Test {
protected:
    // Starts from a fresh engine and gives it the manual clock before a component can be created.
    void SetUp() override {
        engine::Engine::Reset();
        engine::Engine::Instance().SetClock(clock);
        framework::BindEngineTypes(lua.Raw());
        BindNetLua(lua.Raw());
    }
    // The client and the engine's objects go before lua.Close because they may hold script
    // functions that belong to this Lua state. Event is static, so registrations and fired events
    // left in it would reach the next test.
    void TearDown() override {
        if (ZiviClient::app) ZiviClient::app->destroy();
        engine::Engine::Reset();
        lua.Close();
        Event::clear();
        Event::clearFiredEvents();
    }
    // A script error fails the test with the Lua message, but the ASSERT only leaves this helper,
    // so the statements after a failed Run still execute.
    void Run(const std::string& code) {
        auto result = lua.DoString(code);
        ASSERT_TRUE(result.ok) << result.error;
    }
    std::string Text(const std::string& global) { return lua.GetTable("_G").Get<std::string>(global); }
    // One frame is 0.02 s of manual time followed by a single tick.
    void Frame() {
        clock->Advance(0.02);
        engine::Engine::Instance().Tick();
    }

    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    lua::LuaState lua;
};

TEST_F(NetLuaTest, HttpDataFromScripts) {
    Run(R"(
        local d = HttpData.New("http://h/x")
        d.method = "post"
        d.timeout = 1500
        d.retryCount = 0
        d:AddGetData("a", "1")
        d:AddPostData("k", "v")
        d:AddPostData("u", "n", 5)
        d:AddPostData("u", "p", "x", "y")
        d:AddCandidateUrl("http://h/y")
        result = table.concat({d.method, tostring(d.IsPost), d.timeout, d:GetSB(), d.body, d:GetCurUrl(),
                               tostring(d:CheckRetryUrl()), d:GetCurUrl(), tostring(d:CheckRetryUrl())}, "|")
        local r = HTTPResponse.New()
        r.Response = "text"
        r.Error = ""
        r.Url = "u"
        response = r:GetResponseText() .. r.Url
    )");
    // The method reads back in upper case, and the number 5 is stored as the string "5". With
    // retryCount at 0 the first CheckRetryUrl moves on to the candidate /y and the second returns
    // false.
    EXPECT_EQ(
        Text("result"),
        R"(POST|true|1500|?a=%31|{"k":"v","u":{"n":"5","p":{"x":"y"}}}|http://h/x|true|http://h/y|false)");
    EXPECT_EQ(Text("response"), "textu");
}

TEST_F(NetLuaTest, RequestWithoutDataIsAScriptError) {
    // Both ways of making a request must turn missing data into a Lua error that names httpData,
    // which a script can catch with pcall.
    for (const char* code : {"HTTPRequest.New(nil, nil)", "ZiviClient.CreateHTTPRequest(nil, nil)"}) {
        auto result = lua.DoString(code);
        EXPECT_FALSE(result.ok) << code;
        EXPECT_NE(result.error.find("httpData"), std::string::npos) << result.error;
    }
}

TEST_F(NetLuaTest, ScriptRequestCompletesIntoTheScriptsCallback) {
    test::TestHttpServer server;
    server.server.Post("/cfg", [](const httplib::Request& req, httplib::Response& res) {
        // The handler checks the body itself and answers "bad" on a mismatch, so a wrongly built
        // body shows up in the answer the script receives.
        res.set_content(req.body == R"({"action":"9"})" ? R"({"code":0})" : "bad", "application/json");
    });
    server.Start();
    // The request is kept in a global so that Lua's collector can't take the script's reference
    // while the reply is under way.
    Run(R"(
        local data = HttpData.New(")" +
        server.Url("/cfg") + R"(")
        data.method = "POST"
        data:AddPostData("action", "9")
        request = ZiviClient.CreateHTTPRequest(data, function(response)
            answer = response:GetResponseText() .. "|" .. response.Error
        end)
        request:Start()
    )");
    // The callback runs on the main thread through the dispatcher, so it needs pumping here. Once
    // answer is a string, the callback has finished its assignment.
    ASSERT_TRUE(test::PumpUntil([&] {
        engine::MainThreadDispatcher::RunPending();
        return lua.GetTable("_G").TypeOf("answer") == LUA_TSTRING;
    }));
    EXPECT_EQ(Text("answer"), R"({"code":0}|)");
}

TEST_F(NetLuaTest, ZiviClientFromScripts) {
    test::NetRecorder recorder;
    test::TcpPeer peer;
    engine::LogCapture log;
    // Nothing is connected yet, so both calls with id 7 go to the cache. The pcall around the
    // second New catches its error, and select(2, ...) picks out the message.
    Run(R"(
        client = ZiviClient.New()
        same = ZiviClient.app == client
        second = select(2, pcall(ZiviClient.New))
        json = ZiviClient.AnalyzeTableToJson({x = 1.5})
        client:SendClientCall(7, {"old", 1})
        client:SendClientCall(7, {"k", 2.5, "t", {1, "s", {y = 3}, true}})
    )");
    EXPECT_TRUE(lua.GetTable("_G").Get<bool>("same"));
    EXPECT_NE(Text("second").find("Only one instance of ZiviClient!"), std::string::npos);
    // Numbers are written as integers, with halves going to the even neighbour: 1.5 becomes 2
    // here, and 2.5 also becomes 2 in the packet read further down.
    EXPECT_EQ(Text("json"), R"({"x":2})");
    // The second call with id 7 has replaced the first, so the "old" argument never reaches the
    // peer.
    ASSERT_EQ(ZiviClient::app->CachedRequests().size(), 1u);

    Run("client:ConnectServer('127.0.0.1', " + std::to_string(peer.port()) + ")");
    peer.Accept();
    // Waits for a reported connection status, since the script below asks for the connection state
    // and sends at once.
    ASSERT_TRUE(test::PumpUntil([&] { return !recorder.statuses.empty(); }));
    Run(R"(
        connected = client:IsConnecting()
        client:SendRequestToCache()
        client:SendClientCall(8)
        client:SendClientCall(9, {"f", print})
    )");
    EXPECT_TRUE(lua.GetTable("_G").Get<bool>("connected"));
    // The flat argument list is read as key and value pairs, so "k", 2.5, "t", {...} becomes an
    // object with k and t. The trailing true in the list is left out. The field c counts the
    // packets sent: 1 for the cached call and 2 for the next.
    EXPECT_EQ(peer.ReadBody(), R"({"e":7,"c":1,"p":{"k":2,"t":[1,"s",{"y":3}]}})");
    // A call without arguments has no p field at all, rather than an empty one.
    EXPECT_EQ(peer.ReadBody(), R"({"e":8,"c":2})");
    // A function can't be turned into packet data, so the value is reported in the log by its Lua
    // type name and the script goes on.
    EXPECT_TRUE(log.Contains("=====----不支持的数据对象类型 function", engine::LogType::Error));
    Run("client:destroy()");
    EXPECT_FALSE(ZiviClient::app);
}

TEST_F(NetLuaTest, SelfContainingTableIsAnErrorNotACrash) {
    Run("client = ZiviClient.New()");
    // The table contains itself, so walking it would never end. The depth limit stops the walk and
    // raises an ordinary script error before the C++ stack runs out.
    auto result = lua.DoString("local t = {} t.t = t client:SendClientCall(7, {'a', t})");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("nested too deeply"), std::string::npos) << result.error;
}

// Leftover stack slots would shift the indexes of whatever the calling binding reads next, so the
// readers must leave the height unchanged and PushJson must add exactly one value.
TEST_F(NetLuaTest, ConvertersLeaveTheStackAsTheyFoundIt) {
    lua_State* L = lua.Raw();
    for (const char* value : {"nil", "1.5", "'text'", "true", "{}", "{1, 2, {x = 3}}", "{a = {b = {1}}}", "{[2] = 'y'}",
                              "function() end"}) {
        ASSERT_EQ(luaL_dostring(L, (std::string("return ") + value).c_str()), 0) << value;
        const int top = lua_gettop(L);
        JsonPtr json = ReadJson(L, -1);
        EXPECT_EQ(lua_gettop(L), top) << value;
        // Index -1 still means the original value because ReadJson left nothing on top of it.
        ReadRequestValue(L, -1);
        EXPECT_EQ(lua_gettop(L), top) << value;
        PushJson(L, *json);
        EXPECT_EQ(lua_gettop(L), top + 1) << value;
        // Now -1 is the table or value PushJson made, so this compares the text after a full round
        // trip from Lua to JSON and back.
        EXPECT_EQ(JsonToText(*ReadJson(L, -1)), JsonToText(*json)) << value;
        lua_settop(L, 0);
    }
    // A document too deep for a table leaves nothing behind.
    std::string deep;
    // The loop includes its upper limit, so it writes MAX_JSON_DEPTH + 1 brackets, one level more
    // than allowed.
    for (int i = 0; i <= MAX_JSON_DEPTH; ++i)
        deep += "[";
    for (int i = 0; i <= MAX_JSON_DEPTH; ++i)
        deep += "]";
    rapidjson::Document doc;
    // Iterative parsing keeps the parser from recursing once per bracket, so the depth limit being
    // tested is the one in PushJson.
    doc.Parse<rapidjson::kParseIterativeFlag>(deep.c_str());
    ASSERT_FALSE(doc.HasParseError());
    // A marker below the failing push: the height must be back at 1 after the exception, which
    // means the half-built tables were removed.
    lua_pushinteger(L, 7);
    EXPECT_THROW(PushJson(L, doc), std::runtime_error);
    EXPECT_EQ(lua_gettop(L), 1);
}

TEST_F(NetLuaTest, BridgeHandlersReceiveTablesAndTheirErrorsAreLogged) {
    engine::GameObject::Create("Network")->AddComponent<clientZiviApp>();
    // Gives the new component a frame before the script uses clientZiviApp.Instance and events are
    // fired.
    Frame();
    Run(R"(
        seen = {}
        clientZiviApp.Instance:SetNetPacketCall(function(id, code, p)
            if id == 66 then error("handler broke") end
            seen[#seen + 1] = id .. ":" .. code .. ":" .. (p and (p.hero and p.hero.name or p[2]) or "nil")
        end)
        clientZiviApp.Instance:SetConnectStateCall(function(ok) state = ok end)
        clientZiviApp.Instance:SetWindEventCall(function(id, a, b, c) notice = id .. a .. b .. tostring(c) end)
    )");
    auto reply = [](int32_t id, int32_t code, const char* json) {
        Event::fireOut("onEventBackFromServer", id, code, json ? ParseJson(json) : JsonPtr());
    };
    engine::LogCapture log;
    // This reply carries several results under one id. The handler is called once for 101 and once
    // for 102, with the key as its id. In the second, p[2] is "two" because the JSON array becomes
    // a Lua table counted from 1.
    reply(9998, 1, R"({"101":{"hero":{"name":"ann"}},"102":[1,"two"]})");
    // The handler raises an error for id 66. The reply after it must still arrive, which is why 5
    // appears in the result and 66 doesn't.
    reply(66, 1, nullptr);
    reply(5, 0, nullptr);
    Event::fireOut("onConnectStatus", true);
    Event::fireOut("onWindEventToLua", std::string("n"), std::string("x"), int32_t{1}, std::string("y"));
    Frame();
    Run("result = table.concat(seen, ',')");
    EXPECT_EQ(Text("result"), "101:1:ann,102:1:two,5:0:nil");
    EXPECT_TRUE(lua.GetTable("_G").Get<bool>("state"));
    // The integer 1 isn't passed on to the script: the handler gets n, x and y, and its fourth
    // parameter stays nil.
    EXPECT_EQ(Text("notice"), "nxynil");
    EXPECT_TRUE(
        log.Contains("Event::processOutEvents: event=onEventBackFromServer\n", engine::LogType::Error));
    EXPECT_TRUE(log.Contains("handler broke", engine::LogType::Error));
}

TEST_F(NetLuaTest, UrlManagerThroughScripts) {
    auto* url = engine::GameObject::Create("Url")->AddComponent<UrlManager>();
    // The object is pushed as a plain Component reference, yet the script calls UrlManager's own
    // methods on it, so the binding has to find the real type.
    lua::Push(lua.Raw(), engine::Ref<engine::Component>(url));
    lua_setglobal(lua.Raw(), "url");
    Run(R"(
        url:ParseServerJson('{"code":0,"isss":"1","updateUrl":"u","show":"1"}')
        result = table.concat({url:GetUpdateUrl(false), tostring(url:isReview()), url:GetGameKey(),
                               tostring(url:GetIsShowUpdateView("show")), tostring(url:GetIsShowUpdateView()),
                               url:GetServerData("code")}, "|")
    )");
    // The flag "show":"1" counts as true only when asked for by name, since the call without an
    // argument gives false. The numeric code comes back as empty text.
    EXPECT_EQ(Text("result"), "u|true|47_312_5_6|true|false|");
}

// Every member the scripts may use, read through the object the scripts hold.
TEST_F(NetLuaTest, ScriptsSeeEveryMemberTheyUse) {
    auto* url = engine::GameObject::Create("Url")->AddComponent<UrlManager>();
    lua::Push(lua.Raw(), engine::Ref<engine::Component>(url));
    lua_setglobal(lua.Raw(), "url");
    engine::GameObject::Create("Network")->AddComponent<clientZiviApp>();
    // A missing member may raise an error or just read as nil, so missing() wraps the read in
    // pcall and counts both. ZiviClient.New() stands first in the list so that app is set when the
    // next entry looks it up. The final assignment covers retryCount, which isn't in the name
    // lists.
    Run(R"(
        local function missing(object, names)
            local absent = {}
            for name in names:gmatch("%S+") do
                local ok, value = pcall(function() return object[name] end)
                if not ok or value == nil then absent[#absent + 1] = name end
            end
            return table.concat(absent, " ")
        end
        local data = HttpData.New("http://h/")
        data.method = "GET"
        local request = HTTPRequest.New(data, nil)
        result = table.concat({
            missing(ZiviClient.New(), "ConnectServer SendClientCall SaveRequestToCache SendRequestToCache " ..
                "ClearRequestCache Close reset destroy IsConnecting OnEnterGameStatus OnDisconnected " ..
                "OnRegister OnRemove initZiviClient installEvents"),
            missing(ZiviClient, "app netDatas AnalyzeTableToJson CreateHTTPRequest"),
            missing(clientZiviApp.Instance, "SetNetPacketCall RemoveNetPacketCall SetConnectStateCall " ..
                "RemoveConnectStateCall SetWindEventCall RemoveWindEventCall onResourceInitFinish " ..
                "onConnectStatus onEventBackFromServer fireServerEvent onWindEventToLua initZiviClient Update"),
            missing(data, "method IsPost timeout contentType AddPostData AddGetData AddCandidateUrl body " ..
                "GetSB GetCurUrl CheckRetryUrl"),
            missing(request, "SetDownloadEvent Start Retry Clear isZip OnWriteTimeOut OnDownloadEvent " ..
                "OnWebException OnDoneEvent"),
            missing(HTTPResponse.New(), "GetResponseText Response Error Url"),
            missing(url, "OnInitUrl ParseServerJson GetServerData GetServerDataValue GetGameUrl " ..
                "GetAccountUrl GetGameKey GetSource IsOutPackage GetUpdateUrl GetForceUpdateUrl " ..
                "GetLangUpdateUrl isReview GetIsShowUpdateView"),
        }, "|")
        data.retryCount = 0
    )");
    // Seven empty lists joined by six bars. If a member is absent, its name appears between the
    // bars of its object.
    EXPECT_EQ(Text("result"), "||||||");
}

} // namespace
} // namespace kx
