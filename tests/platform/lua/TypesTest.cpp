/*
 * Checks the Lua type records kept for functions and properties bound through ClassBuilder, by
 * comparing their text with what the C++ signatures call for. SetUp binds Item and Shop into the
 * Lua state L. Forms then evaluates a Lua expression and turns the records of the resulting
 * function into texts, while PropertyOf reads a property's record out of Shop's metatable. The
 * records depend on signatures and not on results, so the bodies in Shop do next to nothing.
 */
#include "LuaTestSupport.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace kx::lua::test {
namespace {

struct Item {
    std::string name;
};
// Has no ClassBuilder in SetUp, so Keep has a parameter whose class has no Lua name and its record
// falls back to any.
struct Unbound {};

class Shop {
public:
    explicit Shop(int size) : size(size) {}
    int Count() const { return size; }
    double Price(int, const std::string&) const { return 1.5; }
    bool Buy(Item&, std::optional<int>) { return true; }
    void Restock(std::optional<int>, int) {}
    void SetNames(const std::vector<std::string>&) {}
    std::map<std::string, int> Prices() const { return {}; }
    void OnSold(std::function<void(const Item&, int)>) {}
    // The empty function is enough, because the test fetches Filter to read its record but does
    // not call it.
    std::function<bool(std::string)> Filter() const { return {}; }
    std::tuple<int, std::string> Stock() const { return {0, ""}; }
    void Visit(LuaFunction, LuaTable, std::vector<std::function<void()>>) {}
    void Keep(const Unbound&) {}
    static std::shared_ptr<Item> Find(std::string_view) { return nullptr; }
    // A raw Lua function takes its arguments from the stack, so its C++ signature says nothing
    // about them and the record can only be fun(...: any): any.
    static int Raw(lua_State*) { return 0; }
    // Returns the size after the addition, which lets a script call show that the right overload
    // ran.
    int Add(int amount) { return size += amount; }
    void Add(const std::string&, bool) {}
    bool IsOpen() const { return true; }

    int size;
    std::string owner;
    float discount = 0;
};

// The forms of a bound function as `fun(...)` texts; the function is the value of `expression`.
class TypesTest : public LuaTest {
protected:
    void SetUp() override {
        ClassBuilder<Item>(L, "Item").Property("name", &Item::name);
        // Add is overloaded, so each member pointer needs a cast to pick one form. The order given
        // to Overloads is the order in which Forms lists the texts.
        ClassBuilder<Shop>(L, "Shop")
            .Constructor<int>()
            .Method("Count", &Shop::Count)
            .Method("Price", &Shop::Price)
            .Method("Buy", &Shop::Buy)
            .Method("Restock", &Shop::Restock)
            .Method("SetNames", &Shop::SetNames)
            .Method("Prices", &Shop::Prices)
            .Method("OnSold", &Shop::OnSold)
            .Method("Filter", &Shop::Filter)
            .Method("Stock", &Shop::Stock)
            .Method("Visit", &Shop::Visit)
            .Method("Keep", &Shop::Keep)
            .Method("Add", Overloads(static_cast<int (Shop::*)(int)>(&Shop::Add),
                                     static_cast<void (Shop::*)(const std::string&, bool)>(&Shop::Add)))
            .Static("Find", &Shop::Find)
            .Static("Raw", &Shop::Raw)
            .Property("owner", &Shop::owner)
            .ReadOnly("isOpen", &Shop::IsOpen)
            .WriteOnly("discount", &Shop::discount)
            .StaticReadOnly("limit", [] { return 3; });
    }

    // Gives one text for each overload, in the order of the record. A null record leaves the list
    // empty, which is what the cases for print and a plain Lua function expect.
    std::vector<std::string> Forms(const std::string& expression) {
        Run("kxValue = " + expression);
        lua_getglobal(L, "kxValue");
        std::vector<std::string> forms;
        if (const FunctionTypes* types = FunctionTypesAt(L, -1))
            for (int i = 0; i < types->count; ++i)
                forms.push_back(FunText(types->overloads[i]));
        // Balances lua_getglobal, so that the many calls made in one test do not grow the Lua
        // stack.
        lua_pop(L, 1);
        return forms;
    }

    // "type read write" of a property of Shop.
    std::string PropertyOf(const char* name, detail::ClassSlot slot = detail::kPropertiesSlot) {
        // Leaves the metatable on the stack; the slot's table and then the property's entry go on
        // top of it, each read from index -1. The later pop of three removes them together.
        EXPECT_TRUE(detail::PushMetatable(L, &ClassOf<Shop>()));
        lua_rawgeti(L, -1, slot);
        lua_getfield(L, -1, name);
        const PropertyTypes* types = PropertyTypesAt(L, -1);
        lua_pop(L, 3);
        if (!types) return "unrecorded";
        return TypeText(types->type) + (types->readable ? " r" : "") + (types->writable ? " w" : "");
    }
};

TEST_F(TypesTest, RecordsTheLuaTypesOfEveryFormFromTheCppSignature) {
    // Each expression is evaluated in Lua and must yield the function itself, not a call of it.
    // Methods are reached through an instance, for which New(1) supplies the constructor's int.
    const struct {
        const char* function;
        std::vector<std::string> forms;
    } cases[] = {
        {"Shop.New", {"fun(p1: integer): Shop"}},
        {"Shop.New(1).Count", {"fun(): integer"}},
        {"Shop.New(1).Price", {"fun(p1: integer, p2: string): number"}},
        // A bound class by reference; a trailing std::optional may be left out.
        {"Shop.New(1).Buy", {"fun(p1: Item, p2?: integer): boolean"}},
        // One that is followed by a required parameter only takes nil.
        {"Shop.New(1).Restock", {"fun(p1: integer?, p2: integer)"}},
        {"Shop.New(1).SetNames", {"fun(p1: string[])"}},
        {"Shop.New(1).Prices", {"fun(): table<string, integer>"}},
        {"Shop.New(1).OnSold", {"fun(p1: fun(p1: Item, p2: integer))"}},
        {"Shop.New(1).Filter", {"fun(): fun(p1: string): boolean"}},
        {"Shop.New(1).Stock", {"fun(): integer, string"}},
        {"Shop.New(1).Visit", {"fun(p1: function, p2: table, p3: (fun())[])"}},
        // A class no state has registered is unknown.
        {"Shop.New(1).Keep", {"fun(p1: any)"}},
        {"Shop.New(1).Add", {"fun(p1: integer): integer", "fun(p1: string, p2: boolean)"}},
        {"Shop.Find", {"fun(p1: string): Item"}},
        {"Shop.Raw", {"fun(...: any): any"}},
        // Functions not bound by a class builder have no record.
        {"print", {}},
        {"function() end", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Forms(c.function), c.forms) << c.function;

    EXPECT_EQ(PropertyOf("owner"), "string r w");
    EXPECT_EQ(PropertyOf("isOpen"), "boolean r");
    EXPECT_EQ(PropertyOf("discount"), "number w");
    // The getter's int return value makes this an integer. Static properties have a slot of their
    // own in the metatable, so the default slot has to be replaced here.
    EXPECT_EQ(PropertyOf("limit", detail::kStaticPropertiesSlot), "integer r");
}

// A subclass takes over its base's members with their records; scripts see the same functions.
TEST_F(TypesTest, InheritedMembersKeepTheirTypesAndCallsAreUnchanged) {
    // Starts with a size of 2 and adds no members, so whatever its scripts can call beyond New
    // comes from Shop.
    struct Outlet : Shop {
        Outlet() : Shop(2) {}
    };
    // Only the constructor is bound here; Price and Add reach Outlet through the base named as the
    // second template argument.
    ClassBuilder<Outlet, Shop>(L, "Outlet").Constructor<>();
    EXPECT_EQ(Forms("Outlet.New().Price"), std::vector<std::string>{"fun(p1: integer, p2: string): number"});
    EXPECT_EQ(Forms("Outlet.New"), std::vector<std::string>{"fun(): Outlet"});
    // The integer argument selects the first form of Add, and 2 + 3 gives 5.
    EXPECT_EQ(Eval<int>("Outlet.New():Add(3)"), 5);
    EXPECT_EQ(Eval<int>("Shop.limit"), 3);
}

} // namespace
} // namespace kx::lua::test
