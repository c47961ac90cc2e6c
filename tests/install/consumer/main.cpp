// A program of another engine linking the installed shell. It installs the shell's modules, uses
// parts that only exist through their registrations (components by type name, Lua bindings) and
// a plain class, and exits 0 only when all of them work.
// Usage: kxshell_consumer <empty data directory>
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/framework/AppFacade.h"
#include "platform/framework/LuaManager.h"
#include "src/boot/ShellModules.h"
#include "src/content/Manifest.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>

namespace {

using namespace kx;
namespace fs = std::filesystem;

int failures = 0;

void Check(bool ok, const std::string& what) {
    if (!ok) {
        std::fprintf(stderr, "FAILED: %s\n", what.c_str());
        ++failures;
    }
}

// Registered by modules whose files the program never refers to.
void ComponentsByTypeName() {
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    holder->SetActive(false); // keeps the components asleep: only their creation is checked
    for (const char* name : {"LuaManager", "Updater", "ResourceMgrEx", "LevelManager", "ZiviMain",
                             "HealthTipsView", "QLog", "Runloop", "Main", "SceneLoader"}) {
        engine::Component* component = holder->AddComponent(name);
        const std::string* registered =
            component ? engine::ComponentRegistry::NameOf(typeid(*component)) : nullptr;
        Check(registered && *registered == name, std::string("component ") + name);
    }
}

// The Lua host opens its state with every module of the shell bound.
void ScriptCallsShellFunctions() {
    auto* host = framework::AppFacade::Instance().AddManager<framework::LuaManager>();
    Check(host && host->state(), "Lua host");
    if (!host || !host->state()) return;
    host->DoString(
        "function Probe()\n"
        "  return table.concat({ Util.md5('abc'), type(AppConst), type(ZiviClient), type(UIPackage) }, ' ')\n"
        "end");
    const auto answer = host->CallFunction<std::string>("Probe");
    Check(answer == "900150983cd24fb0d6963f7d28e17f72 table table table", "script answered '" + answer + "'");
}

void ManifestRoundTrip(const fs::path& dir) {
    Manifest saved;
    saved.version = 3;
    auto bundle = std::make_shared<BundleInfo>();
    bundle->name = "lua.bundle", bundle->crc = 12, bundle->size = 34, bundle->assets = saved.lists.Add({0});
    saved.bundles = {bundle};
    AssetInfo asset;
    saved.assets = {asset};
    saved.SetAllAssetPaths({"Lua/Main.lua.txt"});
    saved.Remapping();
    saved.Save(dir / "manifest");

    Manifest loaded;
    loaded.Load(dir / "manifest");
    const AssetInfo* found = loaded.GetAsset("Lua/Main.lua.txt");
    const BundleInfoPtr holder = found ? loaded.GetBundle(found->bundle) : nullptr;
    Check(loaded.version == 3 && holder && holder->Serialize(loaded.lists) == "0,lua.bundle,12,34,0,",
          "manifest read back");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kxshell_consumer <data directory>\n");
        return 2;
    }
    const fs::path dir = argv[1];
    engine::Application::SetDataPath(dir.string());
    engine::Application::SetPersistentDataPath((dir / "persistent").string());
    engine::Application::SetTemporaryCachePath((dir / "cache").string());
    try {
        InstallShellModules();
        ComponentsByTypeName();
        ScriptCallsShellFunctions();
        ManifestRoundTrip(dir);
    } catch (const std::exception& e) {
        Check(false, std::string("exception: ") + e.what());
    }
    engine::Engine::Reset();
    if (failures == 0) std::printf("kxshell consumer: all parts work\n");
    return failures == 0 ? 0 : 1;
}
