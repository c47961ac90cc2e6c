// The shell's one module list: every module binds after the modules it builds on, and the Lua
// host binds exactly that.
#include "src/boot/ShellModules.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/framework/AppFacade.h"
#include "platform/framework/Framework_lua.h"
#include "platform/framework/LuaManager.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/LuaState.h"
#include "tests/src/boot/BootFixture.h"

#include <map>
#include <string>
#include <vector>

namespace kx::test {
namespace {

// A class as bound, with the module that bound it (framework classes: "host").
struct Bound {
    std::string name;
    std::string module;
    bool extendedAfterSubclass = false;
};

// Binds the host's own classes, then each module of the list in order, into a fresh state.
std::vector<Bound> BindInListOrder(lua_State* L, std::map<std::string, std::string>& moduleOf) {
    framework::BindFrameworkLua(L);
    for (const lua::ClassRecord& c : lua::BoundClasses(L))
        moduleOf.emplace(c.cls->name, "host");
    for (const ShellModule& module : ShellModules()) {
        if (!module.bindLua) continue;
        module.bindLua(L);
        for (const lua::ClassRecord& c : lua::BoundClasses(L))
            moduleOf.emplace(c.cls->name, std::string(module.name));
    }
    std::vector<Bound> bound;
    for (const lua::ClassRecord& c : lua::BoundClasses(L))
        bound.push_back({c.cls->name, moduleOf[c.cls->name], c.extendedAfterSubclass});
    return bound;
}

using ShellModulesTest = BootFixture;

TEST_F(ShellModulesTest, EveryDerivedClassIsBoundAfterItsBaseFromTheSameOrAnEarlierModule) {
    std::map<std::string, int> rank{{"host", -1}};
    for (std::size_t i = 0; i < ShellModules().size(); ++i)
        rank.emplace(std::string(ShellModules()[i].name), static_cast<int>(i));

    lua::LuaState state;
    std::map<std::string, std::string> moduleOf;
    std::vector<Bound> bound;
    ASSERT_NO_THROW(bound = BindInListOrder(state.Raw(), moduleOf));
    const std::vector<lua::ClassRecord> classes = lua::BoundClasses(state.Raw());
    std::map<const lua::ClassInfo*, std::size_t> position;
    for (std::size_t i = 0; i < classes.size(); ++i)
        position.emplace(classes[i].cls, i);

    int derived = 0;
    for (std::size_t i = 0; i < classes.size(); ++i) {
        const lua::ClassInfo* cls = classes[i].cls;
        EXPECT_FALSE(classes[i].extendedAfterSubclass)
            << cls->name << " gained members after a subclass was bound";
        if (!cls->parent) continue;
        ++derived;
        ASSERT_TRUE(position.count(cls->parent))
            << cls->parent->name << ", base of " << cls->name << ", is not bound";
        EXPECT_LT(position[cls->parent], i) << cls->name << " before its base " << cls->parent->name;
        EXPECT_LE(rank[moduleOf[cls->parent->name]], rank[moduleOf[cls->name]])
            << cls->name << " (" << moduleOf[cls->name] << ") derives from " << cls->parent->name
            << " of the later module " << moduleOf[cls->parent->name];
    }
    EXPECT_GT(derived, 10); // the check saw the shell's class tree, not an empty state

    // Each module binds its own classes: a module missing from the list, or bound by another
    // module, shows here.
    const std::pair<const char*, const char*> owners[] = {
        {"GameObject", "host"},  {"TextAsset", "host"},
        {"AppFacade", "host"},   {"GObject", "Kelp"},
        {"GButton", "Kelp"},     {"Operation", "Content"},
        {"Loadable", "Content"}, {"Util", "Scriptbridge"},
        {"Asset", "Resources"},  {"ResourceMgrEx", "Resources"},
        {"ZiviClient", "Net"},   {"HTTPRequest", "Net"},
        {"ExUIPackage", "Ui"},   {"LevelManager", "Scenes"},
        {"AppConst", "Boot"},    {"GameManager", "Boot"},
    };
    for (const auto& [name, module] : owners)
        EXPECT_EQ(moduleOf[name], module) << name;
}

TEST_F(ShellModulesTest, TheLuaHostBindsTheListInItsOrderOnEveryState) {
    lua::LuaState reference;
    std::map<std::string, std::string> moduleOf;
    std::vector<std::string> expected;
    for (const Bound& b : BindInListOrder(reference.Raw(), moduleOf))
        expected.push_back(b.name);

    auto* host = framework::AppFacade::Instance().AddManager<framework::LuaManager>();
    ASSERT_TRUE(host && host->state());
    const auto namesIn = [](lua_State* L) {
        std::vector<std::string> names;
        for (const lua::ClassRecord& c : lua::BoundClasses(L))
            names.push_back(c.cls->name);
        return names;
    };
    EXPECT_EQ(namesIn(host->state()), expected);
    WriteScript("Again.lua", "again = true");
    host->Restart("Again.lua.txt", "none");
    EXPECT_EQ(namesIn(host->state()), expected);
}

TEST_F(ShellModulesTest, ComponentsOfEveryModuleAndOfApplicationModulesAreRegistered) {
    for (const char* name :
         {"LuaManager", "MainThreadDispatcher", "Updater", "QLog", "ResourceMgrEx", "ZiviMain",
          "LevelManager", "SceneLoader", "DownloadView", "HealthTipsView", "Runloop", "Main", "Startup"})
        EXPECT_TRUE(engine::ComponentRegistry::IsRegistered(name)) << name;

    // An application's module comes after the shell's; once installed it registers at once,
    // and its classes may derive from any shell class.
    struct Probe : engine::Behaviour {};
    static int registered = 0;
    AddApplicationModule(
        {"Probe",
         [] {
             ++registered;
             engine::ComponentRegistry::Register<Probe>("ModuleProbe");
         },
         [](lua_State* L) { lua::ClassBuilder<Probe, engine::Component>(L, "ModuleProbe"); }});
    EXPECT_EQ(registered, 1);
    EXPECT_TRUE(engine::ComponentRegistry::IsRegistered("ModuleProbe"));
    InstallShellModules(); // again: nothing registers twice
    EXPECT_EQ(registered, 1);
    EXPECT_EQ(AllModules().back().name, "Probe");

    auto* host = framework::AppFacade::Instance().AddManager<framework::LuaManager>();
    ASSERT_TRUE(host && host->state());
    host->DoString("probeIsClass = type(ModuleProbe) == 'table' and type(LevelManager) == 'table'");
    lua_getglobal(host->state(), "probeIsClass");
    EXPECT_TRUE(lua_toboolean(host->state(), -1));
    lua_pop(host->state(), 1);
}

} // namespace
} // namespace kx::test
