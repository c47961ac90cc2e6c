// Reply decoding into the scripts' payload table against lua-cjson in the same LuaJIT, and replies
// per second end to end: game server → socket → out-queue → frame loop → Lua handler, against a
// bare blocking socket client of the same server that, like the shell, writes one request per
// write and decodes and checks every reply.
#include "src/net/Event.h"
#include "src/net/JsonLua.h"
#include "src/net/NetLua.h"
#include "src/net/Net_lua.h"
#include "src/net/PacketCodec.h"
#include "src/net/ZiviClient.h"
#include "src/net/clientZiviApp.h"
#include "tools/kxserve/GameServer.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/framework/EngineTypes_lua.h"
#include "platform/lua/Lua.h"

#include <asio/read.hpp>
#include <asio/write.hpp>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>

namespace {

std::string SmallReply() {
    return R"({"e":101,"r":1,"p":{"uid":12345,"name":"hero_abc","level":37,"gold":123456,"items":[1,2,3,4,5],)"
           R"("pos":{"x":12.5,"y":-3.25},"flags":[true,false],"title":"勇者","guild":null}})";
}

std::string LargeReply() {
    std::string list;
    for (int i = 0; list.size() < 64 * 1024 - 200; ++i) {
        if (i) list += ",";
        list += R"({"id":)" + std::to_string(100000 + i) + R"(,"name":"item_)" + std::to_string(i) +
                R"(","count":)" + std::to_string(i % 97) + R"(,"star":)" + std::to_string(i % 5) +
                R"(,"attrs":[)" + std::to_string(i) + "," + std::to_string(i * 3) + R"(,7.5],"bound":true})";
    }
    return R"({"e":102,"r":1,"p":{"bag":[)" + list + "]}}";
}

// One LuaJIT state with cjson loaded.
struct LuaWithCjson {
    LuaWithCjson() {
        auto loaded =
            lua.DoString("package.cpath = '/usr/lib/x86_64-linux-gnu/lua/5.1/?.so;' .. package.cpath "
                         "cjson = require('cjson')");
        if (!loaded.ok) throw std::runtime_error(loaded.error);
    }
    kx::lua::LuaState lua;
};

void DecodeIntoLua(benchmark::State& state, const std::string& reply) {
    LuaWithCjson env;
    lua_State* L = env.lua.Raw();
    kx::PacketLimits limits;
    for (auto _ : state) {
        kx::Reply decoded = kx::DecodeReply(reply, false, limits);
        kx::PushJson(L, *decoded.payload);
        lua_pop(L, 1);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply.size()));
}

void CjsonDecode(benchmark::State& state, const std::string& reply) {
    LuaWithCjson env;
    lua_State* L = env.lua.Raw();
    lua_getglobal(L, "cjson");
    lua_getfield(L, -1, "decode");
    const int decode = lua_gettop(L);
    lua_pushlstring(L, reply.data(), reply.size());
    const int text = lua_gettop(L);
    for (auto _ : state) {
        lua_pushvalue(L, decode);
        lua_pushvalue(L, text);
        lua_call(L, 1, 1);
        lua_getfield(L, -1, "p"); // the payload, as the scripts would take it
        lua_pop(L, 2);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply.size()));
}

void BM_Decode200B_Shell(benchmark::State& state) {
    DecodeIntoLua(state, SmallReply());
}
void BM_Decode200B_Cjson(benchmark::State& state) {
    CjsonDecode(state, SmallReply());
}
void BM_Decode64KB_Shell(benchmark::State& state) {
    DecodeIntoLua(state, LargeReply());
}
void BM_Decode64KB_Cjson(benchmark::State& state) {
    CjsonDecode(state, LargeReply());
}
BENCHMARK(BM_Decode200B_Shell);
BENCHMARK(BM_Decode200B_Cjson);
BENCHMARK(BM_Decode64KB_Shell);
BENCHMARK(BM_Decode64KB_Cjson);

// A burst of queued events drained in one frame, against calling the same handler directly from a
// plain vector of the same arguments.
class Counter : public kx::EventReceiver {
public:
    void OnText(std::string text) { bytes += text.size(); }
    const kx::EventMethodTable& GetEventMethods() const override {
        static const kx::EventMethodTable table = kx::EventMethodTable().Add("OnText", &Counter::OnText);
        return table;
    }
    size_t bytes = 0;
};

void BM_DrainQueuedEvents(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    Counter counter;
    kx::Event::registerOut("bench", &counter, "OnText");
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < count; ++i)
            kx::Event::fireOut("bench", std::string("payload"));
        counter.bytes = 0;
        state.ResumeTiming();
        kx::Event::processOutEvents();
        if (counter.bytes != count * 7) state.SkipWithError("not every event ran");
    }
    kx::Event::deregisterOut(&counter);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}

void BM_DrainQueuedEvents_DirectCalls(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    Counter counter;
    const kx::EventMethod* method = counter.GetEventMethods().Find("OnText");
    std::vector<kx::EventArgList> queued;
    for (auto _ : state) {
        state.PauseTiming();
        queued.clear();
        for (size_t i = 0; i < count; ++i)
            queued.push_back(kx::EventArgList{kx::EventValue(std::string("payload"))});
        counter.bytes = 0;
        state.ResumeTiming();
        for (const auto& args : queued)
            (*method)(counter, args);
        if (counter.bytes != count * 7) state.SkipWithError("not every call ran");
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}

BENCHMARK(BM_DrainQueuedEvents)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrainQueuedEvents_DirectCalls)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

constexpr int kBatch = 100; // requests in flight per iteration

struct GameServerFixture {
    GameServerFixture()
        : server(
              kx::serve::ReplyScript(), [](const std::string&) {}, true) {
        port = server.Start("127.0.0.1", 0);
    }
    kx::serve::GameServer server;
    uint16_t port = 0;
};

// The request both clients send; the server echoes its parameters as the reply's payload.
kx::RequestArgs BenchRequestArgs() {
    return {std::string("n"), 1.0, std::string("name"), std::string("hero")};
}

// Context switches of the whole process (every thread, the in-process server's included).
long ContextSwitches() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw + usage.ru_nivcsw;
}

// Frames back to back. With `waitBetweenFrames` a frame that leaves nothing queued is followed by a
// wait for the next event (at most a 60 fps frame), as a frame loop with nothing else to do would;
// without it the loop spins, and on two cores the spinning frames compete with the network thread
// and the server for the CPU.
void EndToEnd(benchmark::State& state, bool waitBetweenFrames) {
    kx::engine::Debug::SetConsoleEcho(false);
    kx::engine::Engine::Reset();
    GameServerFixture game;
    kx::lua::LuaState lua;
    kx::framework::BindEngineTypes(lua.Raw());
    kx::BindNetLua(lua.Raw());
    auto* app = kx::engine::GameObject::Create("Network")->AddComponent<kx::clientZiviApp>();
    kx::engine::Engine::Instance().Tick();
    // Every reply is counted; those that are the echo of the request as the scripts see it are good.
    auto init =
        lua.DoString("count = 0 good = 0 clientZiviApp.Instance:SetNetPacketCall(function(id, code, p) "
                     "count = count + 1 "
                     "if id == 7 and code == 1 and p and p.n == 1 and p.name == 'hero' then "
                     "good = good + 1 end end)");
    if (!init.ok) throw std::runtime_error(init.error);
    app->initZiviClient();
    auto client = kx::ZiviClient::app;
    client->ConnectServer("127.0.0.1", game.port);
    while (!client->IsConnecting())
        kx::engine::Engine::Instance().Tick();
    kx::RequestArgs args = BenchRequestArgs();
    kx::lua::LuaTable globals = lua.GetTable("_G");
    int expected = 0;
    long switches = ContextSwitches();
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            client->SendClientCall(7, args);
        expected += kBatch;
        while (globals.Get<int>("count") < expected) {
            kx::engine::Engine::Instance().Tick();
            if (waitBetweenFrames && globals.Get<int>("count") < expected)
                kx::Event::WaitForFired(std::chrono::milliseconds(16));
        }
    }
    switches = ContextSwitches() - switches;
    if (globals.Get<int>("good") != expected || globals.Get<int>("count") != expected)
        state.SkipWithError("a reply was missing, extra or not the echo of its request");
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["switches_per_reply"] = expected ? static_cast<double>(switches) / expected : 0;
    client->destroy();
    kx::engine::Engine::Reset();
}

void BM_EndToEnd_ShellToLuaHandler(benchmark::State& state) {
    EndToEnd(state, true);
}
void BM_EndToEnd_ShellToLuaHandler_SpinningFrames(benchmark::State& state) {
    EndToEnd(state, false);
}

// The same job without the shell: one request per write, every reply cut from the stream, decoded
// and checked.
void BM_EndToEnd_BareSocketBaseline(benchmark::State& state) {
    GameServerFixture game;
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    socket.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), game.port));
    socket.set_option(asio::ip::tcp::no_delay(true));
    std::string request = kx::FramePacket(kx::EncodeRequestBody(7, 1, BenchRequestArgs()));
    std::vector<char> buffer(1 << 16);
    kx::PacketReassembler reassembler;
    int64_t good = 0;
    int64_t received = 0;
    long switches = ContextSwitches();
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            asio::write(socket, asio::buffer(request));
        const int64_t expected = received + kBatch;
        while (received < expected) {
            size_t count = socket.read_some(asio::buffer(buffer));
            reassembler.Append(buffer.data(), count, [&](std::string_view body, bool gzip) {
                kx::Reply reply = kx::DecodeReply(body, gzip, kx::PacketLimits{});
                ++received;
                if (reply.e != 7 || reply.r != 1 || !reply.payload || !reply.payload->IsObject()) return;
                auto n = reply.payload->FindMember("n");
                auto name = reply.payload->FindMember("name");
                if (n != reply.payload->MemberEnd() && n->value.IsInt() && n->value.GetInt() == 1 &&
                    name != reply.payload->MemberEnd() && name->value.IsString() &&
                    std::string_view(name->value.GetString(), name->value.GetStringLength()) == "hero")
                    ++good;
            });
        }
    }
    switches = ContextSwitches() - switches;
    if (good != received || received != state.iterations() * kBatch)
        state.SkipWithError("a reply was missing, extra or not the echo of its request");
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["switches_per_reply"] = received ? static_cast<double>(switches) / received : 0;
}

BENCHMARK(BM_EndToEnd_ShellToLuaHandler)->UseRealTime();
BENCHMARK(BM_EndToEnd_ShellToLuaHandler_SpinningFrames)->UseRealTime();
BENCHMARK(BM_EndToEnd_BareSocketBaseline)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
