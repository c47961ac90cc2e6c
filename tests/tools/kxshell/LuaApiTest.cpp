/*
 * Checks ReadLuaApi, which collects the classes and enumerations bound in a Lua state, and the two
 * texts made from its result: a Markdown reference and annotation stubs. The first test binds
 * small C++ types in a state of its own and compares the texts piece by piece. The second has the
 * kxshell program print both texts and looks in them for what the Lua host in this process binds.
 * Both tests also run the stubs in a fresh Lua state, because a text can hold the expected lines
 * and still not be valid Lua.
 */
#include "tools/kxshell/LuaApi.h"

#include "platform/engine/Engine.h"
#include "platform/framework/AppFacade.h"
#include "platform/framework/LuaManager.h"
#include "platform/lua/Lua.h"
#include "tests/tools/kxshell/ChildProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace kx::kxshell {
namespace {

// The signatures matter here, not the bodies: the reference takes its types from them. The second
// Resize has an optional parameter, which must show as "p2?".
struct Shape {
    double width = 0;
    double Area() const { return width * width; }
    bool IsSquare() const { return true; }
    void Resize(double) {}
    void Resize(const std::string&, std::optional<double>) {}
    static int Count() { return 2; }
};
struct Square : Shape {
    void Grow() { width += 1; }
};
// The gap between 0 and 3 shows that the recorded values are listed, not positions.
enum class Corner { TopLeft = 0, BottomRight = 3 };

// Every kind of member with its recorded types, an overload, a function that works the stack
// itself, a base taken over by a subclass, a name that is no identifier, an enumeration.
TEST(LuaApi, ReadsClassesMembersTypesBasesAndEnumerationsFromTheState) {
    lua::LuaState state;
    lua_State* L = state.Raw();
    // C++ signatures carry no parameter names, so the reference numbers them p1, p2 and so on. Raw
    // takes the lua_State itself and has no types to record, which is why it is expected as
    // "(...)" and, in the stubs, as returning any.
    lua::ClassBuilder<Shape>(L, "Shape")
        .Constructor<>()
        .Method("Area", &Shape::Area)
        .Method("Resize", lua::Overloads(static_cast<void (Shape::*)(double)>(&Shape::Resize),
                                         static_cast<void (Shape::*)(const std::string&, std::optional<double>)>(
                                             &Shape::Resize)))
        .Property("width", &Shape::width)
        .ReadOnly("isSquare", &Shape::IsSquare)
        .Static("Count", &Shape::Count)
        .Static("Raw", [](lua_State*) { return 0; })
        .Constant("Sides", 4);
    // "end" is a keyword of Lua, so "function Square:end()" would not compile; the stubs must
    // assign it through Square["end"] with self written out as a parameter.
    lua::ClassBuilder<Square, Shape>(L, "Square").Method("Grow", &Square::Grow).Method("end", &Square::Grow);
    // Registered with the higher value first, while the listing is expected as TopLeft = 0,
    // BottomRight = 3: by value, neither in the order of registration nor by name.
    lua::EnumBuilder(L, "Corner").Value("BottomRight", Corner::BottomRight).Value("TopLeft", Corner::TopLeft);

    const std::string md = LuaApiMarkdown(ReadLuaApi(L));
    // One unbroken string, so the order counts too: groups follow each other as written and names
    // are sorted within a group. The constructor appears as .New, functions have a dot and methods
    // a colon.
    EXPECT_NE(md.find("### Shape\n\n"
                      "- functions:\n  - `.Count(): integer`\n  - `.New(): Shape`\n  - `.Raw(...)`\n"
                      "- constants: `Sides` (number)\n"
                      "- methods:\n  - `:Area(): number`\n  - `:Resize(p1: number)`\n"
                      "  - `:Resize(p1: string, p2?: number)`\n"
                      "- properties:\n  - `isSquare`: boolean, read-only\n  - `width`: number\n"),
              std::string::npos)
        << md;
    // The subclass lists only what it adds; its base is named.
    EXPECT_NE(md.find("### Square\n\nBase: `Shape`\n\n- methods:\n  - `:Grow()`\n  - `:end()`\n\n"),
              std::string::npos)
        << md;
    EXPECT_NE(md.find("### Corner\n\n`TopLeft` = 0, `BottomRight` = 3\n"), std::string::npos) << md;
    EXPECT_EQ(md.find("### string"), std::string::npos) << "a library table is no enumeration";

    const std::string stubs = LuaApiAnnotations(ReadLuaApi(L));
    // Of the two Resize forms the first becomes the function line and the second an @overload
    // line, where self has to be named because it is written as a plain function type.
    for (const char* part :
         {"---@class Square : Shape\n", "---@field width number\n", "---@field isSquare boolean\n",
          "---@field Sides number\n", "\n---@return number\nfunction Shape:Area() end\n",
          "\n---@return Shape\nfunction Shape.New() end\n",
          "\n---@param p1 number\n---@overload fun(self: Shape, p1: string, p2?: number)\n"
          "function Shape:Resize(p1) end\n",
          "\n---@param ... any\n---@return any\nfunction Shape.Raw(...) end\n",
          "\nSquare[\"end\"] = function(self) end\n", "---@enum Corner\n"})
        EXPECT_NE(stubs.find(part), std::string::npos) << part << "\n" << stubs;

    // The unique_ptr closes the state also when an ASSERT leaves the test early. No libraries are
    // opened, so the stubs must run on the language alone.
    std::unique_ptr<lua_State, decltype(&lua_close)> plain(luaL_newstate(), &lua_close);
    ASSERT_EQ(luaL_loadbuffer(plain.get(), stubs.data(), stubs.size(), "=stubs"), 0) << lua_tostring(plain.get(), -1);
    ASSERT_EQ(lua_pcall(plain.get(), 0, 0, 0), 0) << lua_tostring(plain.get(), -1);
}

// The runner's reference names every class the Lua host binds (those of this test program's
// host are a part of them), and its stubs load in a plain Lua state.
TEST(LuaApi, TheRunnersReferenceCoversTheHostsClassesAndItsStubsLoad) {
    // The two runs also cover both spellings of an option's value, separate here and joined with
    // "=" below.
    test::ChildProcess annotations(KXSHELL_BINARY, {"--lua-api", "annotations"});
    ASSERT_EQ(annotations.Wait(), 0) << annotations.output();
    // Refers to the text inside annotations, which therefore has to live to the end of the test.
    const std::string& stubs = annotations.output();
    test::ChildProcess markdown(KXSHELL_BINARY, {"--lua-api=markdown"});
    ASSERT_EQ(markdown.Wait(), 0) << markdown.output();

    engine::Engine::Reset();
    auto* host = framework::AppFacade::Instance().AddManager<framework::LuaManager>();
    ASSERT_TRUE(host && host->state());
    const LuaApiReference api = ReadLuaApi(host->state());
    ASSERT_FALSE(api.classes.empty()); // the host binds its own classes (AppFacade, ...) at least
    for (const auto& cls : api.classes) {
        // The line break at the end keeps a name from matching a longer one that starts with it. A
        // class with a base is looked for as "---@class Square : Shape".
        EXPECT_NE(stubs.find("---@class " + cls.name + (cls.base.empty() ? "\n" : " : " + cls.base + "\n")),
                  std::string::npos)
            << cls.name;
        EXPECT_NE(markdown.output().find("### " + cls.name + "\n"), std::string::npos) << cls.name;
        // Every function and method with its recorded parameters.
        for (const auto& m : cls.members) {
            // Left out are members listed under their base, members without a recorded call form,
            // and names with a character other than ASCII letters, digits and the underscore,
            // which have no plain function line.
            if (m.inherited || m.forms.empty() || m.name.find_first_not_of(
                                                      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789") !=
                                                      std::string::npos)
                continue;
            // The first form alone makes the function line, as with Resize above. Parameters p1
            // and p2 give "p1, p2".
            std::string params = m.forms[0].variadic ? "..." : "";
            for (const auto& p : m.forms[0].params) params += (params.empty() ? "" : ", ") + p.name;
            const std::string line = "function " + cls.name + (m.kind == LuaApiMember::Kind::Method ? ":" : ".") +
                                     m.name + "(" + params + ") end\n";
            EXPECT_NE(stubs.find(line), std::string::npos) << line;
        }
    }
    // Types from the bindings' C++ signatures.
    for (const char* part : {"\n---@param p1 string\n---@return string\nfunction Util.md5(p1) end\n",
                             "\n---@return Window\nfunction Window.New() end\n"})
        EXPECT_NE(stubs.find(part), std::string::npos) << part;
    // Nothing below uses host or its Lua state; the stubs are text from the other process.
    engine::Engine::Reset();

    std::unique_ptr<lua_State, decltype(&lua_close)> plain(luaL_newstate(), &lua_close);
    // The libraries are needed here, unlike in the first test, because the check below calls
    // type().
    luaL_openlibs(plain.get());
    ASSERT_EQ(luaL_loadbuffer(plain.get(), stubs.data(), stubs.size(), "=stubs"), 0) << lua_tostring(plain.get(), -1);
    ASSERT_EQ(lua_pcall(plain.get(), 0, 0, 0), 0) << lua_tostring(plain.get(), -1);
    // Running the stubs must leave real tables and functions behind, not just parse. luaL_dostring
    // gives 0 on success and leaves the returned value on top of the stack, where the next line
    // reads it.
    ASSERT_EQ(luaL_dostring(plain.get(), "return type(Window.New) == 'function' and type(Util) == 'table'"), 0);
    EXPECT_TRUE(lua_toboolean(plain.get(), -1));
}

} // namespace
} // namespace kx::kxshell
