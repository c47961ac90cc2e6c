// An application's native module opened in this process, which links the shell library as the
// runner does: what the module registers is found here.
#include "tools/kxshell/AppModule.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/framework/AppFacade.h"
#include "platform/framework/LuaManager.h"
#include "src/boot/ShellModules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace kx::kxshell {
namespace {

namespace fs = std::filesystem;

// Gives each test its own folder with an empty app and data directory, and an engine holding just
// the shell's modules. Tests put the prebuilt probe libraries where the case needs them.
class AppModule : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("kx_module_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "app");
        fs::create_directories(dir / "data");
        // The reset comes before the install, so the shell modules are registered in a fresh
        // engine and not wiped again.
        engine::Engine::Reset();
        InstallShellModules();
    }
    void TearDown() override {
        engine::Engine::Reset();
        fs::remove_all(dir);
    }
    // Copies a built library under the name a case asks for, so one build can stand in several
    // places.
    void Place(const char* built, const fs::path& as) {
        fs::copy_file(built, as, fs::copy_options::overwrite_existing);
    }

    fs::path dir;
};

TEST_F(AppModule, WhatTheModuleRegistersIsFoundThroughTheShellLibrary) {
    // The library goes beside the app folder, not into it, since that is where LoadAppModule
    // looks.
    Place(KX_PROBE_MODULE, dir / "libprobe.so");
    std::string error;
    ASSERT_TRUE(LoadAppModule(dir / "app", "libprobe.so", dir / "data", error)) << error;

    EXPECT_TRUE(engine::ComponentRegistry::IsRegistered("ModuleProbe"));
    EXPECT_NE(engine::ComponentRegistry::Create("ModuleProbe"), nullptr);
    // The probe is added behind the shell's own modules, which were installed in SetUp.
    EXPECT_EQ(AllModules().back().name, "Probe");

    // Its Lua class derives from the shell's Component, bound by the host before the module.
    auto* host = framework::AppFacade::Instance().AddManager<framework::LuaManager>();
    ASSERT_TRUE(host && host->state());
    // The chunk leaves its result in a global, because DoString is not asked for one; the value is
    // then fetched through the Lua stack.
    host->DoString("probe = type(ModuleProbe) == 'table' and type(Util) == 'table'");
    lua_getglobal(host->state(), "probe");
    EXPECT_TRUE(lua_toboolean(host->state(), -1));
    // Takes off the value that lua_getglobal pushed, so the stack is left as it was found.
    lua_pop(host->state(), 1);
}

TEST_F(AppModule, TheModuleIsLookedForOnlyBesideTheApplication) {
    EXPECT_EQ(ModuleFolder(dir / "app"), fs::weakly_canonical(dir));
    // The empty last part adds a trailing slash. A plain parent_path would then give the app
    // folder itself, so the slash must not change the answer.
    EXPECT_EQ(ModuleFolder(dir / "app" / ""), fs::weakly_canonical(dir));
    // The folder is worked out from the path alone: no game.apk exists here.
    EXPECT_EQ(ModuleFolder(dir / "game.apk"), fs::weakly_canonical(dir));

    Place(KX_PROBE_MODULE, dir / "app" / "libprobe.so"); // inside the application: not beside it
    Place(KX_PROBE_FAILING_MODULE, dir / "libfailing.so");
    Place(KX_PROBE_NO_ENTRY_MODULE, dir / "libnoentry.so");
    std::ofstream(dir / "libtext.so") << "not a library";
    fs::create_directories(dir / "data" / "Bundles" / "app");
    Place(KX_PROBE_MODULE, dir / "data" / "Bundles" / "libprobe.so"); // downloaded content
    // The link has a bare name and lies beside the application, but leads into the data folder, so
    // the check must follow it to its target.
    fs::create_symlink(dir / "data" / "Bundles" / "libprobe.so", dir / "liblinked.so");
    struct Case {
        fs::path app;
        const char* name;
        const char* error;
    };
    // The name with "app/" leads to a library that does exist, so it is the form of the name that
    // is refused and not a missing file. In the case with the app under data/Bundles, the library
    // does lie beside the application, and the place alone rules it out.
    const Case cases[] = {
        {dir / "app", "libprobe.so", "does not exist"},
        {dir / "app", "../libprobe.so", "is not a bare file name"},
        {dir / "app", "app/libprobe.so", "is not a bare file name"},
        {dir / "app", "app\\libprobe.so", "is not a bare file name"},
        {dir / "app", "libtext.so", "cannot open the native module"},
        {dir / "app", "libnoentry.so", "has no entry KxAppModuleMain"},
        {dir / "app", "libfailing.so", "KxAppModuleMain failed with 3"},
        {dir / "data" / "Bundles" / "app", "libprobe.so", "where no module is opened"},
        {dir / "app", "liblinked.so", "where no module is opened"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(LoadAppModule(c.app, c.name, dir / "data", error)) << c.name;
        // The reason is compared as well, since a case refused at the wrong step would also return
        // false.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

} // namespace
} // namespace kx::kxshell
