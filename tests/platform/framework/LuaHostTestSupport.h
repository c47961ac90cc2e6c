#pragma once
// A running engine with the Lua host registered as "LuaManager", scripts served from an in-memory
// content table and from a temporary development directory.
#include "platform/framework/AppFacade.h"
#include "platform/framework/LuaManager.h"
#include "platform/framework/LuaScriptLoader.h"
#include "tests/platform/engine/EngineTestSupport.h"
#include "tests/support/Files.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace kx::framework::test {

class LuaHostTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = kx::test::MakeTempDir("kx_luahost");
        LuaScriptLoader::SetScriptDirectory((root / "Lua").string());
        LuaScriptLoader::SetResolver([this](const std::string& name) -> std::optional<std::string> {
            auto it = content.find(name);
            if (it == content.end()) return std::nullopt;
            return it->second;
        });
        host = AppFacade::Instance().AddManager<LuaManager>();
        ASSERT_NE(host, nullptr);
    }
    void TearDown() override {
        LuaScriptLoader::SetResolver({});
        LuaScriptLoader::SetScriptDirectory({});
        EngineTest::TearDown();
        std::filesystem::remove_all(root);
    }

    // A script of the development directory, "<dir>/<name>.lua".
    void DevScript(const std::string& name, const std::string& code) {
        auto path = root / "Lua" / (name + ".lua");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << code;
    }

    // The value of a Lua expression in the host's state.
    LuaValue Eval(const std::string& expression) {
        host->DoString("function kxEval() return " + expression + " end");
        LuaResults results = host->CallFunction("kxEval");
        return results.empty() ? LuaValue{} : results.front();
    }
    template <class T> T EvalAs(const std::string& expression) { return std::get<T>(Eval(expression)); }

    std::filesystem::path root;
    std::map<std::string, std::string> content; // content text assets by name
    LuaManager* host = nullptr;
};

} // namespace kx::framework::test
