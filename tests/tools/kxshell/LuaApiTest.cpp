#include "tools/kxshell/LuaApi.h"

#include "platform/engine/Engine.h"
#include "platform/framework/AppFacade.h"
#include "platform/framework/LuaManager.h"
#include "platform/lua/Lua.h"
#include "tests/tools/kxshell/ChildProcess.h"

#include <gtest/gtest.h>

#include <memory>

namespace kx::kxshell {
namespace {

struct Shape {
    double width = 0;
    double Area() const { return width * width; }
    static int Count() { return 2; }
};
struct Square : Shape {
    void Grow() { width += 1; }
};
enum class Corner { TopLeft = 0, BottomRight = 3 };

// Every kind of member, a base taken over by a subclass, an enumeration.
TEST(LuaApi, ReadsClassesMembersBasesAndEnumerationsFromTheState) {
    lua::LuaState state;
    lua_State* L = state.Raw();
    lua::ClassBuilder<Shape>(L, "Shape")
        .Constructor<>()
        .Method("Area", &Shape::Area)
        .Property("width", &Shape::width)
        .Static("Count", &Shape::Count)
        .Constant("Sides", 4);
    lua::ClassBuilder<Square, Shape>(L, "Square").Method("Grow", &Square::Grow);
    lua::EnumBuilder(L, "Corner").Value("BottomRight", Corner::BottomRight).Value("TopLeft", Corner::TopLeft);

    const std::string md = LuaApiMarkdown(ReadLuaApi(L));
    EXPECT_NE(md.find("### Shape\n\n- functions: `.Count()`, `.New()`\n- constants: `Sides` (number)\n"
                      "- methods: `:Area()`\n- properties: `width`\n"),
              std::string::npos)
        << md;
    // The subclass lists only what it adds; its base is named.
    EXPECT_NE(md.find("### Square\n\nBase: `Shape`\n\n- methods: `:Grow()`\n\n"), std::string::npos) << md;
    EXPECT_NE(md.find("### Corner\n\n`TopLeft` = 0, `BottomRight` = 3\n"), std::string::npos) << md;
    EXPECT_EQ(md.find("### string"), std::string::npos) << "a library table is no enumeration";

    const std::string stubs = LuaApiAnnotations(ReadLuaApi(L));
    for (const char* line : {"---@class Square : Shape\n", "---@field width any\n", "---@field Sides number\n",
                             "function Shape:Area(...) end\n", "function Shape.New(...) end\n", "---@enum Corner\n"})
        EXPECT_NE(stubs.find(line), std::string::npos) << line << "\n" << stubs;
}

// The runner's reference names every class the Lua host binds (those of this test program's
// host are a part of them), and its stubs load in a plain Lua state.
TEST(LuaApi, TheRunnersReferenceCoversTheHostsClassesAndItsStubsLoad) {
    test::ChildProcess annotations(KXSHELL_BINARY, {"--lua-api", "annotations"});
    ASSERT_EQ(annotations.Wait(), 0) << annotations.output();
    const std::string& stubs = annotations.output();
    test::ChildProcess markdown(KXSHELL_BINARY, {"--lua-api=markdown"});
    ASSERT_EQ(markdown.Wait(), 0) << markdown.output();

    engine::Engine::Reset();
    auto* host = framework::AppFacade::Instance().AddManager<framework::LuaManager>();
    ASSERT_TRUE(host && host->state());
    const LuaApiReference api = ReadLuaApi(host->state());
    ASSERT_FALSE(api.classes.empty()); // the host binds its own classes (AppFacade, ...) at least
    for (const auto& cls : api.classes) {
        EXPECT_NE(stubs.find("---@class " + cls.name + (cls.base.empty() ? "\n" : " : " + cls.base + "\n")),
                  std::string::npos)
            << cls.name;
        EXPECT_NE(markdown.output().find("### " + cls.name + "\n"), std::string::npos) << cls.name;
    }
    engine::Engine::Reset();

    std::unique_ptr<lua_State, decltype(&lua_close)> plain(luaL_newstate(), &lua_close);
    luaL_openlibs(plain.get());
    ASSERT_EQ(luaL_loadbuffer(plain.get(), stubs.data(), stubs.size(), "=stubs"), 0) << lua_tostring(plain.get(), -1);
    ASSERT_EQ(lua_pcall(plain.get(), 0, 0, 0), 0) << lua_tostring(plain.get(), -1);
    ASSERT_EQ(luaL_dostring(plain.get(), "return type(Window.New) == 'function' and type(Util) == 'table'"), 0);
    EXPECT_TRUE(lua_toboolean(plain.get(), -1));
}

} // namespace
} // namespace kx::kxshell
