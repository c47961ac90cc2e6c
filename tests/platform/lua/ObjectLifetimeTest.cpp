/*
 * Registers small C++ classes with Lua and checks who keeps their objects alive. A shared_ptr
 * pushed to Lua counts as an owner until the userdata is collected or the state closes. A Ref does
 * not own its object: once C++ destroys that object, Lua's copy compares equal to nil and using it
 * raises an error. The test fixture owns two nodes and lends them to scripts through static
 * functions, so a test can destroy one while Lua still holds it.
 */
#include "LuaTestSupport.h"

#include <memory>
#include <string>

namespace kx::lua::test {
namespace {

// The virtual destructor makes the type polymorphic, so an Item pointer can be recognised as a
// Weapon at run time.
struct Item {
    virtual ~Item() = default;
    int id = 0;
};
struct Weapon : Item {
    int damage = 12;
};

class ObjectLifetimeTest : public LuaTest {
protected:
    void SetUp() override {
        // Base classes are registered before the classes derived from them, and each derived
        // builder names its base.
        ClassBuilder<Item>(L, "Item").ReadOnly("id", &Item::id);
        ClassBuilder<Weapon, Item>(L, "Weapon").ReadOnly("damage", &Weapon::damage);
        ClassBuilder<Node>(L, "Node")
            .Property("name", &Node::name)
            .Method("Rename", [](Node& node, const std::string& name) { node.name = name; });
        ClassBuilder<Sprite, Node>(L, "Sprite").Property("frame", &Sprite::frame);
        // World has no objects of its own and just groups static functions. Their parameters
        // differ on purpose: a pointer accepts nil, a reference requires a live object, and a Ref
        // receives the handle itself, even when stale.
        ClassBuilder<World>(L, "World")
            .Static("Find", [this](const std::string& name) { return Ref<Node>(Lookup(name)); })
            .Static("NameOf", [](const Node* node) { return node ? node->name : std::string("<none>"); })
            .Static("Rename", [](Node& node, const std::string& name) { node.name = name; })
            .Static("IsLive", [](const Ref<Node>& ref) { return ref.Get() != nullptr; });
    }
    // Compares current names, so a renamed node is found under its new name. The null checks
    // matter because a test resets hero.
    Node* Lookup(const std::string& name) {
        if (hero && hero->name == name) return hero.get();
        if (flag && flag->name == name) return flag.get();
        return nullptr;
    }

    struct World {};
    // C++ is the sole owner of both nodes; Lua gets weak handles that cannot extend their lives.
    std::unique_ptr<Node> hero = std::make_unique<Node>("hero");
    std::unique_ptr<Sprite> flag = std::make_unique<Sprite>("flag");
};

TEST_F(ObjectLifetimeTest, SharedObjectsLiveWhileLuaHoldsThem) {
    auto item = std::make_shared<Item>();
    // Observes the object without owning it, so expiry shows that Lua's share was the last one.
    std::weak_ptr<Item> watch = item;
    lua.SetGlobal("item", item);
    item.reset();
    // Collecting while the global still refers to the item proves that the userdata holds a real
    // share after the C++ pointer is gone.
    lua.Collect();
    ASSERT_FALSE(watch.expired());
    Run("item = nil");
    lua.Collect();
    EXPECT_TRUE(watch.expired());
}

TEST_F(ObjectLifetimeTest, EqualityComparesTheObjectNotTheUserdata) {
    auto weapon = std::make_shared<Weapon>();
    lua.SetGlobal("a", weapon);
    // Pushing the same pointer twice makes two userdata, so raw equality differs while the class's
    // comparison sees one object.
    lua.SetGlobal("b", weapon);
    // Pushed through its base type, the object must still show the Weapon fields.
    lua.SetGlobal("asItem", std::shared_ptr<Item>(weapon));
    lua.SetGlobal("other", std::make_shared<Weapon>());
    Run(R"(
        assert(not rawequal(a, b) and a == b)
        assert(asItem == a and asItem.damage == 12)  -- shown as its dynamic class
        assert(a ~= other)
        assert(tostring(a):match("^Weapon: 0x"))
    )");
}

TEST_F(ObjectLifetimeTest, WeaklyHeldObjectsReadAsNilOnceDestroyed) {
    Run(R"(
        hero = World.Find("hero")
        assert(hero.name == "hero")
        hero:Rename("knight")
        assert(World.Find("knight") == hero)
        flag = World.Find("flag")
        flag.frame = 4                   -- a Ref<Node> to a Sprite shows the Sprite
    )");
    EXPECT_EQ(hero->name, "knight");
    EXPECT_EQ(flag->frame, 4);
    // Destroys the node while the Lua global hero still holds its handle. The global is not
    // cleared, so the script below works with a stale handle.
    hero.reset();
    Run(R"(
        assert(World.Find("knight") == nil)
        assert(World.NameOf(hero) == "<none>")   -- a nullable parameter gets null
        assert(not World.IsLive(hero))           -- a handle parameter gets the stale handle
        assert(hero ~= World.Find("flag"))
        assert(tostring(hero) == "Node: destroyed")
    )");
    EXPECT_EQ(ErrorOf("hero:Rename('x')"), "Cannot use Node object after it has been destroyed");
    EXPECT_EQ(ErrorOf("return hero.name"), "Cannot use Node object after it has been destroyed");
    EXPECT_EQ(ErrorOf("hero.name = 'x'"), "Cannot use Node object after it has been destroyed");
    // A reference parameter has no null form, so a destroyed object is refused before the C++
    // function runs. The message also differs from the one for nil.
    EXPECT_EQ(ErrorOf("World.Rename(hero, 'x')"),
              "bad argument #1 to 'Rename' (Cannot use Node object after it has been destroyed)");
    EXPECT_EQ(ErrorOf("World.Rename(nil, 'x')"), "bad argument #1 to 'Rename' (Node expected, got nil)");
}

TEST_F(ObjectLifetimeTest, AWeaklyHeldObjectCannotPassAsShared) {
    ClassBuilder<Node>(L, "Node").Static("Keep", [](const std::shared_ptr<Node>&) {});
    // A weak handle has no share of ownership to hand over, so no shared_ptr can be made from it
    // even though the node is alive.
    EXPECT_EQ(ErrorOf("Node.Keep(World.Find('hero'))"),
              "bad argument #1 to 'Keep' (Node expected, got a weakly held Node)");
}

TEST_F(ObjectLifetimeTest, ClosingTheStateReleasesEverything) {
    auto item = std::make_shared<Item>();
    std::weak_ptr<Item> watch = item;
    lua.SetGlobal("item", item);
    item.reset();
    // The global still refers to the item and no collection is requested, so Close itself has to
    // release Lua's share.
    lua.Close();
    EXPECT_TRUE(watch.expired());
}

TEST_F(ObjectLifetimeTest, PushingAnUnregisteredClassIsAnError) {
    struct Stranger {};
    // Registering the function succeeds; the error comes when its result is pushed and no class is
    // found for the type.
    lua.SetFunction("MakeStranger", [] { return std::make_shared<Stranger>(); });
    EXPECT_NE(ErrorOf("MakeStranger()").find("is not registered in this Lua state"), std::string::npos);
}

} // namespace
} // namespace kx::lua::test
