#include "src/content/Crc32.h"
#include "src/content/Manifest.h"
#include "tests/src/content/support/ContentTestEnv.h"
#include "tests/tools/kxpack/KxpackRunner.h"

#include <gtest/gtest.h>

#include <map>

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::Quote;
using test::ReadFile;
using test::RunKxpack;
using test::WriteFile;

std::map<std::string, std::string> FilesIn(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(dir).generic_string()] = ReadFile(entry.path());
    return files;
}

std::string ZipListing(const fs::path& zip) {
    std::string out;
    std::string command = "unzip -Z1 " + Quote(zip.string());
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

class KxpackTest : public ::testing::Test {
protected:
    fs::path dir = test::MakeTempDir("kx-kxpack");
    fs::path project = dir / "project";
    ~KxpackTest() override { fs::remove_all(dir); }

    KxpackTest() {
        WriteFile(project / "Assets" / "UI" / "a.png", "png-a");
        WriteFile(project / "Assets" / "UI" / "b.png", "png-b");
        WriteFile(project / "Assets" / "UI" / "Icons" / "i.png", "icon");
        WriteFile(project / "Assets" / "Lua" / "Main.lua.txt", "print('hi')");
        WriteFile(project / "Assets" / "root.txt", "root");
        WriteFile(project / "Assets" / ".hidden", "not content");
    }

    test::KxpackRun Pack(const fs::path& out, const std::string& extra = "") {
        return RunKxpack("content " + Quote(project.string()) + " " + Quote(out.string()) +
                         " --name KX --version 4 " + extra);
    }
};

TEST_F(KxpackTest, PacksOneBundlePerDirectoryWithAManifest) {
    auto run = Pack(dir / "out");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("5 assets in 4 bundles"), std::string::npos) << run.output;
    auto content = dir / "out" / "Android";
    Manifest m;
    m.Load(content / "kx");
    EXPECT_EQ(m.version, 4);
    ASSERT_EQ(m.bundles.size(), 4u);
    for (const auto& path : {"Assets/Lua/Main.lua.txt", "Assets/UI/a.png", "Assets/UI/b.png",
                             "Assets/UI/Icons/i.png", "Assets/root.txt"}) {
        const AssetInfo* asset = m.GetAsset(path);
        ASSERT_NE(asset, nullptr) << path;
        auto bundle = m.GetBundle(asset->bundle);
        ASSERT_NE(bundle, nullptr);
        EXPECT_EQ(bundle->name.find('/'), std::string::npos);
        EXPECT_NE(ZipListing(content / bundle->name).find(std::string(path) + "\n"), std::string::npos)
            << path;
    }
    auto ui = m.GetBundle(m.GetAsset("Assets/UI/a.png")->bundle);
    EXPECT_EQ(ui, m.GetBundle(m.GetAsset("Assets/UI/b.png")->bundle));
    EXPECT_TRUE(ui->name.starts_with("assets_ui_"));
    EXPECT_TRUE(ui->name.ends_with(".bundle"));
    for (const auto& bundle : m.bundles) {
        auto bytes = ReadFile(content / bundle->name);
        EXPECT_EQ(bundle->size, bytes.size());
        EXPECT_EQ(bundle->crc, ComputeCRC32(bytes));
    }
    auto manifestBytes = ReadFile(content / "kx");
    EXPECT_EQ(ReadFile(content / "kx.version"), "4," + std::to_string(manifestBytes.size()) + "," +
                                                    std::to_string(ComputeCRC32(manifestBytes)));
}

TEST_F(KxpackTest, SameInputGivesTheSameBytesAndAChangeRenamesOnlyItsBundle) {
    ASSERT_EQ(Pack(dir / "one").exitCode, 0);
    ASSERT_EQ(Pack(dir / "two", "--layout builtin").exitCode, 0);
    auto one = FilesIn(dir / "one" / "Android");
    EXPECT_EQ(one, FilesIn(dir / "two"));

    WriteFile(project / "Assets" / "Lua" / "Main.lua.txt", "print('changed')");
    ASSERT_EQ(Pack(dir / "three").exitCode, 0);
    auto three = FilesIn(dir / "three" / "Android");
    std::vector<std::string> onlyInOne, onlyInThree;
    for (const auto& [name, bytes] : one) {
        if (!three.contains(name)) {
            onlyInOne.push_back(name);
        } else if (name.ends_with(".bundle")) {
            EXPECT_EQ(three[name], bytes) << name;
        }
    }
    for (const auto& [name, bytes] : three)
        if (!one.contains(name)) onlyInThree.push_back(name);
    ASSERT_EQ(onlyInOne.size(), 1u);
    ASSERT_EQ(onlyInThree.size(), 1u);
    EXPECT_TRUE(onlyInOne[0].starts_with("assets_lua_"));
    EXPECT_TRUE(onlyInThree[0].starts_with("assets_lua_"));
}

TEST_F(KxpackTest, RulesGroupFoldersAndBundles) {
    WriteFile(dir / "rules.json", R"({
        "bundles": [{"name": "ui/all", "folders": ["Assets/UI"], "deps": ["lua"]},
                    {"name": "lua", "folders": ["Assets/Lua/"]}],
        "groups": [{"name": "start", "bundles": ["lua"]}, {"name": "full", "bundles": ["ui/all", "lua"]}]
    })");
    auto run = Pack(dir / "out", "--rules " + Quote((dir / "rules.json").string()) + " --platform iOS");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Manifest m;
    m.Load(dir / "out" / "iOS" / "kx");
    auto ui = m.GetBundle(m.GetAsset("Assets/UI/Icons/i.png")->bundle);
    auto lua = m.GetBundle(m.GetAsset("Assets/Lua/Main.lua.txt")->bundle);
    EXPECT_TRUE(ui->name.starts_with("ui/all_"));
    EXPECT_TRUE(fs::exists(dir / "out" / "iOS" / ui->name));
    EXPECT_EQ(m.GetDependencies(*ui), std::vector<BundleInfoPtr>{lua});
    EXPECT_EQ(m.GetBundlesWithGroups({"start"}), std::vector<BundleInfoPtr>{lua});
    EXPECT_EQ(m.GetBundlesWithGroups({"full"}).size(), 2u);
}

TEST_F(KxpackTest, HelpAndErrors) {
    auto help = RunKxpack("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("Usage: kxpack content PROJECT_DIR OUT_DIR"), std::string::npos);

    struct Case {
        std::string args;
        int exitCode;
        const char* message;
    };
    WriteFile(dir / "bad.json", "{\"bundles\": [");
    WriteFile(dir / "unknown.json", R"({"groups": [{"name": "g", "bundles": ["nope"]}]})");
    auto p = Quote(project.string()), out = Quote((dir / "o").string());
    for (const auto& c : std::vector<Case>{
             {"", 2, "unknown or missing command"},
             {"content " + p, 2, "needs PROJECT_DIR and OUT_DIR"},
             {"content " + p + " " + out + " --version 1", 2, "--name is required"},
             {"content " + p + " " + out + " --name kx --version x1", 2,
              "--version must be a decimal integer"},
             {"content " + p + " " + out + " --name kx --version 1 --layout flat", 2,
              "--layout must be server or builtin"},
             {"content " + p + " " + out + " --name kx --version 1 --bogus", 2, "unknown option --bogus"},
             {"content " + Quote((dir / "none").string()) + " " + out + " --name kx --version 1", 1,
              "No Assets folder"},
             {"content " + p + " " + out + " --name ../kx --version 1", 1, "Invalid manifest name"},
             {"content " + p + " " + out + " --name kx --version 1 --rules " +
                  Quote((dir / "bad.json").string()),
              1, "invalid JSON"},
             {"content " + p + " " + out + " --name kx --version 1 --rules " +
                  Quote((dir / "unknown.json").string()),
              1, "Group g names unknown bundle \"nope\""},
         }) {
        auto run = RunKxpack(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << "\n" << run.output;
    }
}

} // namespace
} // namespace kx
