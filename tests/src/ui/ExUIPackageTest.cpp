/*
 * Tests loading UI packages by name together with their relations, counting the users of each
 * package, and removing packages either in a later sweep or at once. The fixture writes four
 * packages into bundles, and AddData supplies the JSON that ties names, ids and relations
 * together, so it has to run before the first load that needs it. The records, loaders and sweep
 * state are statics of ExUIPackage, which UiTest::TearDown clears between tests. The checks
 * compare three views of that state: the toolkit's package list, the stored counts and the
 * captured log.
 */
#include "src/ui/ExUIPackage.h"

#include "platform/kelp/FontManager.h"
#include "platform/kelp/UIConfig.h"
#include "platform/kelp/UIObjectFactory.h"
#include "platform/kelp/UIPackage.h"
#include "src/ui/ExLoader.h"
#include "tests/src/ui/UiTestSupport.h"

namespace kx {
namespace {

using engine::LogType;
using Ids = std::vector<std::string>;

// A uses B and C, B uses C; D names a package without a record.
constexpr const char* kPackageData = R"({"target": [
    {"pkgId": "pA", "pkgName": "A", "publishName": "PubA", "relations": ["pB", "pC"], "refCount": 0},
    {"pkgId": "pB", "pkgName": "B", "publishName": "PubB", "relations": ["pC"], "refCount": 0},
    {"pkgId": "pC", "pkgName": "C", "publishName": "PubC", "relations": [], "refCount": 0},
    {"pkgId": "pD", "pkgName": "D", "publishName": "PubD", "relations": ["pNone"], "refCount": 0}]})";

class ExUIPackageTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Only the packages are written here. The data file is left to each test, so that it can
        // also be broken or absent.
        for (const char* p : {"A", "B", "C", "D"})
            AddKelpPackage(std::string("Pub") + p, std::string("p") + p, std::string("包") + p);
        Frame();
    }
    void AddData(const std::string& json) {
        AddBundle("kelp_data.bundle", {{ExUIPackage::kPackageDataPath, json}});
    }

    // Keeps the toolkit's own order, so comparing the result also checks the order in which
    // packages were added.
    static Ids ToolkitIds() {
        Ids ids;
        for (const auto& package : kelp::UIPackage::GetPackages())
            ids.push_back(package->id());
        return ids;
    }
    // Needs the records of pA, pB and pC to be read already, because the result of Find is used
    // without a check. pD is left out; a test that cares about it looks it up itself.
    static std::vector<int> Counts() {
        std::vector<int> counts;
        for (const char* id : {"pA", "pB", "pC"})
            counts.push_back(ExUIPackage::m_datasById.Find(id)->refCount);
        return counts;
    }
    // The log gathers warnings from the whole test until log.Clear(), so an unchanged number after
    // a second load means that nothing was loaded again.
    std::vector<std::string> Warnings(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& text : log.texts(LogType::Warning))
            if (text.starts_with(prefix)) found.push_back(text);
        return found;
    }
};

TEST_F(ExUIPackageTest, LoadsAPackageWithItsDependenciesOnceAndCountsEachUser) {
    AddData(kPackageData);
    ExUIPackage::LoadPackage("A");
    EXPECT_EQ(ToolkitIds(), (Ids{"pA", "pB", "pC"}));
    // C is reached twice, from A and from B, yet counts one user: a load raises each package of
    // the walked set once, not once per relation.
    EXPECT_EQ(Counts(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(Warnings("加载包: "), (Ids{"加载包: PubA", "加载包: PubB", "加载包: PubC"}));

    ExUIPackage::LoadPackage("A");
    EXPECT_EQ(ToolkitIds(), (Ids{"pA", "pB", "pC"}));
    // The second load raises the whole set from 1 to 2, although no package is added and no
    // loading warning is logged.
    EXPECT_EQ(Counts(), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(Warnings("加载包: ").size(), 3u);
    EXPECT_EQ(ExUIPackage::m_datasById.Find("pD")->refCount, 0);

    // Reading the data set the toolkit's defaults.
    EXPECT_EQ(kelp::UIConfig::defaultFont, "MSYHBD");
    // A font asked for by this other name resolves to the default font.
    EXPECT_EQ(kelp::FontManager::GetFont("H LT 57 c")->name(), "MSYHBD");
    const engine::Color modal = kelp::UIConfig::modalLayerColor;
    EXPECT_EQ(std::vector<float>({modal.r, modal.g, modal.b, modal.a}), std::vector<float>({0, 0, 0, 0.5f}));
    // Reading the data also makes the toolkit's factory produce ExLoader objects, which is what
    // lets plain loaders understand the extra URL kinds.
    EXPECT_TRUE(kelp::UIObjectFactory::NewLoader().As<ExLoader>());
}

TEST_F(ExUIPackageTest, UnloadingLeavesThePackagesToASweepFiveSecondsLater) {
    AddData(kPackageData);
    ExUIPackage::LoadPackage("A");
    // With false the counts drop to 0 at once, but the packages stay in the toolkit until the
    // sweep.
    ExUIPackage::UnloadPackage("A", false);
    EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(ExUIPackage::checkingUnused());

    // 49 frames of 100 ms stop just short of the sweep; the single 100 ms frame below brings the
    // clock to 5.0 seconds.
    Frames(4.9);
    EXPECT_EQ(ToolkitIds(), (Ids{"pA", "pB", "pC"}));
    Frame(100);
    EXPECT_TRUE(ToolkitIds().empty());
    EXPECT_TRUE(ExUIPackage::m_loadersById.empty());
    // A sweep that removed something leaves the checking on, so a further one follows five seconds
    // later.
    EXPECT_TRUE(ExUIPackage::checkingUnused());
    Frames(5);
    EXPECT_FALSE(ExUIPackage::checkingUnused()); // the next sweep found nothing and stopped
}

TEST_F(ExUIPackageTest, LoadingAgainBeforeTheSweepOnlyRaisesTheCounts) {
    AddData(kPackageData);
    ExUIPackage::LoadPackage("A");
    ExUIPackage::UnloadPackage("A", false);
    Frames(3);
    ExUIPackage::LoadPackage("A");
    EXPECT_EQ(Counts(), (std::vector<int>{1, 1, 1}));
    // 3 + 2.5 seconds is past the sweep due five seconds after the unload. It finds every count
    // back at 1, removes nothing and stops.
    Frames(2.5);
    EXPECT_EQ(ToolkitIds(), (Ids{"pA", "pB", "pC"}));
    EXPECT_EQ(Warnings("加载包: ").size(), 3u);
    EXPECT_FALSE(ExUIPackage::checkingUnused());
}

TEST_F(ExUIPackageTest, ImmediateRemovalTakesEveryDependencyEvenOneStillInUse) {
    AddData(kPackageData);
    ExUIPackage::LoadPackage("A");
    ExUIPackage::LoadPackage("B");
    // Before this call the counts are 1, 2 and 2, since B was loaded both through A and by itself.
    // The call lowers each by one, but takes all three packages out of the toolkit.
    ExUIPackage::UnloadPackage("A", true);
    EXPECT_TRUE(ToolkitIds().empty());
    // B and C still show the user that came from loading B, even though their packages are gone.
    EXPECT_EQ(Counts(), (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(Warnings("RemovePackage"), (Ids{"RemovePackage + pkgId = pA", "RemovePackage + pkgId = pB",
                                              "RemovePackage + pkgId = pC"}));
    EXPECT_FALSE(ExUIPackage::checkingUnused());

    // Added again, a package starts over at one user.
    ExUIPackage::LoadPackage("B");
    EXPECT_EQ(ToolkitIds(), (Ids{"pB", "pC"}));
    // pB and pC were at 1 before this load and are at 1 after it: adding a package sets its count
    // afresh instead of raising the old one to 2.
    EXPECT_EQ(Counts(), (std::vector<int>{0, 1, 1}));
}

TEST_F(ExUIPackageTest, RelationsAreWalkedDepthFirstEachOnceHoweverLongTheChain) {
    // Writes a record straight into the table, with no data file involved. One text serves as id,
    // name and publish name.
    auto add = [](const std::string& id, Ids relations) {
        ExUIPackage::m_datasById[id] = ExPackageDataItem{id, id, id, std::move(relations), 0};
    };
    // A diamond with a cycle back to the start, and a relation without a record.
    add("a", {"b", "c"});
    add("b", {"d"});
    add("c", {"d", "e", "none"});
    add("d", {});
    add("e", {"a"});
    // The walk collects its result in this shared container, so it is emptied first to hold the
    // ids of this walk alone.
    ExUIPackage::m_needIds.clear();
    ExUIPackage::SearchAllRelations("a");
    Ids order;
    for (const auto& [id, flag] : ExUIPackage::m_needIds)
        order.push_back(id);
    // From a the walk goes to b and on to d, then back to c. There d is already known, e is new,
    // and e's way back to a ends the cycle. "none" has no record and is left out.
    EXPECT_EQ(order, (Ids{"a", "b", "d", "c", "e"}));

    // Far longer than a recursive walk's stack allows.
    constexpr int kChain = 150'000;
    for (int i = 0; i < kChain; ++i)
        add("q" + std::to_string(i), {"q" + std::to_string(i + 1)});
    ExUIPackage::m_needIds.clear();
    ExUIPackage::SearchAllRelations("q0");
    // The records run from q0 to q149999. The last one names q150000, which has no record, so the
    // result is exactly 150,000 ids.
    EXPECT_EQ(ExUIPackage::m_needIds.size(), static_cast<size_t>(kChain));
    ExUIPackage::m_needIds.clear();
}

TEST_F(ExUIPackageTest, LogsUsersBuildsUrlsIgnoresUnknownNamesAndClears) {
    AddData(kPackageData);
    ExUIPackage::LoadPackage("A");
    ExUIPackage::LoadPackage("B");
    log.Clear();
    ExUIPackage::LogLoadedPackage();
    // B has two users, its own load and the one through A, and C is counted along with both. D has
    // none and is not listed.
    EXPECT_EQ(log.texts(LogType::Log),
              (Ids{"包 A 正在被引用。个数 1", "包 B 正在被引用。个数 2", "包 C 正在被引用。个数 2"}));
    EXPECT_EQ(ExUIPackage::CreateExtensionUrl("A", "Btn_Ok"), "ui://A/Btn_Ok");

    log.Clear();
    ExUIPackage::LoadPackage("Nope");
    ExUIPackage::UnloadPackage("Nope", false);
    // An unknown name is passed over silently: no log entry of any kind, and no sweep is started.
    EXPECT_TRUE(log.entries().empty());
    EXPECT_FALSE(ExUIPackage::checkingUnused());

    ExUIPackage::UnloadPackage("B", false);
    ExUIPackage::ClearAllData();
    EXPECT_FALSE(ExUIPackage::checkingUnused());
    EXPECT_TRUE(ExUIPackage::m_idsByName.empty() && ExUIPackage::m_datasById.empty() &&
                ExUIPackage::m_loadersById.empty());
    EXPECT_EQ(ToolkitIds(), (Ids{"pA", "pB", "pC"})); // the toolkit keeps what it has
    ExUIPackage::LoadPackage("D");                    // the data is read again
    // D's relation pNone has no record, so pD is the only package added.
    EXPECT_EQ(ToolkitIds(), (Ids{"pA", "pB", "pC", "pD"}));
}

// One unusable data file. The error is a piece of text looked for inside the logged errors, not
// the whole message, so the parser's own wording after the path is not pinned down.
struct BadData {
    const char* name;
    const char* json; // null: no data file
    const char* error;
};

class ExUIPackageBadDataTest : public ExUIPackageTest, public ::testing::WithParamInterface<BadData> {};

TEST_P(ExUIPackageBadDataTest, NothingIsAddedAndTheFileIsTriedAgain) {
    if (GetParam().json) AddData(GetParam().json);
    // Nothing is remembered from a failed read, so every call reads the file again. Load and
    // Unload log one matching error each, and the log is not cleared in between: 2 after the first
    // attempt, 4 after the second.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        ExUIPackage::LoadPackage("A");
        ExUIPackage::UnloadPackage("A", true);
        EXPECT_TRUE(ToolkitIds().empty());
        EXPECT_TRUE(ExUIPackage::m_idsByName.empty());
        size_t errors = 0;
        for (const auto& text : log.texts(LogType::Error))
            errors += text.find(GetParam().error) != std::string::npos;
        EXPECT_EQ(errors, 2u * attempt) << "one per call";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ExUIPackageBadDataTest,
                         ::testing::Values(BadData{"Missing", nullptr, "KelpPackageData == null"},
                                           BadData{"Malformed", R"({"target": [{"pkgId": "pA",)",
                                                   "Assets/ResSource/KELP/KelpPackageData.json: "},
                                           BadData{"NotAnObject", R"([{"pkgId": "pA"}])",
                                                   "KelpPackageData.json: not a JSON object"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kx
