#include "src/battle/UtilityHelper.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/LogCapture.h"
#include "src/battle/BattleComponents.h"
#include "src/battle/Containers.h"
#include "platform/engine/Exceptions.h"
#include "tests/src/content/support/ContentTestEnv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace kx {
namespace {

using namespace battle;
using engine::LogType;
using engine::Vector3;
namespace fs = std::filesystem;

class UtilityHelperTest : public ::testing::Test {
protected:
    void SetUp() override { battle::RegisterBattleComponents(); }
    test::ContentTestEnv env;
};

struct Unit : IELPoolObject {
    bool active = true;
    std::string made;
    bool PoolObjActive() const override { return active; }
    void SetPoolObjActive(bool a) override { active = a; }
};

struct Item : IRecyclable {
    int recycled = 0;
    int value = 0;
    void Recycle() override { ++recycled; }
};

struct Service : IGameBase {
    int inits = 0;
    std::size_t argCount = 99;
    void Init(const std::vector<std::any>& args) override {
        ++inits;
        argCount = args.size();
    }
    std::string Desc() const override { return "service"; }
};
struct Record : CountableInstance {};

TEST_F(UtilityHelperTest, TheKeyedStackPreMakesHandsOutTheTopAndTakesBackInactive) {
    int made = 0;
    ELStack<Unit> stack(2, "Knight", [&](const std::string& key) {
        auto u = std::make_shared<Unit>();
        u->made = key + std::to_string(++made);
        return u;
    });
    EXPECT_EQ(stack.Count(), 2);
    auto top = stack.Get();
    EXPECT_EQ(top->made, "Knight2") << "the last pushed";
    EXPECT_EQ(stack.Get()->made, "Knight1");
    EXPECT_EQ(stack.Get()->made, "Knight3") << "an empty stack makes one";
    stack.Return(nullptr);
    EXPECT_EQ(stack.Count(), 0);
    stack.Return(top);
    EXPECT_FALSE(top->active);
    EXPECT_EQ(stack.Count(), 1);
    EXPECT_EQ(stack.Get(), top);
    stack.Return(top);
    stack.Clear();
    EXPECT_EQ(stack.Count(), 0);

    ELStack<Unit> plain(0, "none");
    EXPECT_EQ(plain.Count(), 0);
    EXPECT_NE(plain.Get(), nullptr) << "without a function: a default object";
}

TEST_F(UtilityHelperTest, TheCounterMapNumbersFromOneAndServesOneInstanceInitialisedEmpty) {
    using Map = CounterMap<Service, Record>;
    Map::Reset();
    Service& first = Map::Instance();
    EXPECT_EQ(&Map::Instance(), &first);
    EXPECT_EQ(first.inits, 1);
    EXPECT_EQ(first.argCount, 0u);
    auto a = Map::Create();
    auto b = Map::Create();
    EXPECT_EQ(a->ID, 1);
    EXPECT_EQ(b->ID, 2);
    EXPECT_EQ(Map::Get(2), b);
    EXPECT_EQ(Map::Get(3), nullptr);
    Map::Reset();
}

TEST_F(UtilityHelperTest, TheRecyclableListHandsOutInOrderAndRecyclesTogether) {
    SingletonDyncRecyclableList<Item> list(4);
    EXPECT_EQ(list.GetFirst(), nullptr);
    EXPECT_EQ(list.GetUsed(), nullptr);
    auto a = list.Get(), b = list.Get(), c = list.Get();
    a->value = 3;
    b->value = 1;
    c->value = 2;
    EXPECT_EQ(list.BeUsedCount(), 3);
    list.Sort([](const auto& x, const auto& y) { return x->value < y->value; });
    EXPECT_EQ(list.GetFirst(), b);
    ASSERT_EQ(list.GetUsed()->size(), 3u);
    EXPECT_EQ((*list.GetUsed())[2], a);
    {
        engine::LogCapture log;
        list.Sort({});
        EXPECT_TRUE(log.Contains("SingletonDyncRecyclableList sort failed. None comparer!", LogType::Error));
        EXPECT_EQ(list.GetFirst(), b) << "order left";
    }

    list.Reset(-1);
    EXPECT_EQ(list.BeUsedCount(), 0);
    EXPECT_EQ(a->recycled + b->recycled + c->recycled, 3);
    EXPECT_EQ(list.Get(), b) << "reused from the front";
    EXPECT_EQ(list.Get(), c);
    EXPECT_EQ(b->recycled, 1) << "handing out again does not recycle";
    EXPECT_EQ(list.Length(), 3);

    list.Reset(1);
    EXPECT_EQ(list.Length(), 1);
    EXPECT_EQ(list.Get(), a) << "items removed from the front";
    EXPECT_EQ(a->recycled, 2);
    EXPECT_NE(list.Get(), a) << "then new ones";
}

TEST_F(UtilityHelperTest, NamesPathsAndVectorsFollowTheirRules) {
    engine::LogCapture log;
    EXPECT_EQ(UtilityHelper::GetFileName("a/b/skill.fx.prefab", true), "skill");
    EXPECT_EQ(UtilityHelper::GetFileName("a/b/skill.fx.prefab", false), "skill.fx.prefab");
    EXPECT_EQ(UtilityHelper::GetFileName("a/b/noext", true), "noext");
    EXPECT_EQ(UtilityHelper::GetFileName("bare.prefab", true), "");
    EXPECT_TRUE(log.Contains("获取文件名称失败", LogType::Error));
    EXPECT_EQ(UtilityHelper::RemoveSuffix("a/b.c/d.e.txt"), "a/b.c/d.e");
    EXPECT_THROW(UtilityHelper::RemoveSuffix("none"), ArgumentException);
    EXPECT_EQ(UtilityHelper::RemoveNameClone("Hero(Clone)(Clone)x"), "Herox");

    const std::string data = engine::Application::dataPath();
    EXPECT_EQ(UtilityHelper::ConvertToObsPath("Assets/Res/a.png"), data + "/Res/a.png");
    EXPECT_EQ(UtilityHelper::ConvertToObsPath("Other/Assets/a.png"), "Other/Assets/a.png");
    EXPECT_EQ(UtilityHelper::ConverToRelativePath(data + "/x;" + data + "/y"), "Assets/x;Assets/y");

    EXPECT_FLOAT_EQ(UtilityHelper::CalcDistanceInXYAxis({0, 0, 5}, {3, 4, -9}), 5);
    EXPECT_FALSE(UtilityHelper::CheckVector3Changed({0, 0, 0}, {0.03f, 0, 0})) << "exactly the threshold";
    EXPECT_TRUE(UtilityHelper::CheckVector3Changed({0, 0, 0}, {0, 0, -0.031f}));

    for (int c = -1; c <= 6; ++c) {
        const std::string format = UtilityHelper::GetColor(static_cast<LogColor>(c));
        const char* expected[] = {"<color=#000000>{0}</color>", "<color=#FF0000>{0}</color>",
                                  "<color=#00FF00>{0}</color>", "<color=#0000FF>{0}</color>",
                                  "<color=#FFFF00>{0}</color>", "<color=#FF00FF>{0}</color>"};
        EXPECT_EQ(format, expected[c >= 1 && c <= 5 ? c : 0]) << c;
    }
    log.Clear();
    UtilityHelper::Log("plain");
    UtilityHelper::Log("hot", LogColor::RED);
    EXPECT_TRUE(log.Contains("plain", LogType::Log));
    EXPECT_TRUE(log.Contains("<color=#FF0000>hot</color>", LogType::Log));
}

TEST_F(UtilityHelperTest, TheStopwatchMeasuresEachIntervalFromTheLastEnd) {
    UtilityHelper::TimerStart();
    env.clock().Advance(0.25);
    EXPECT_FLOAT_EQ(UtilityHelper::TimerEnd(), 250);
    env.clock().Advance(0.0125);
    EXPECT_FLOAT_EQ(UtilityHelper::TimerEnd(), 12) << "whole milliseconds, from the first end";
}

TEST_F(UtilityHelperTest, FilesAreHashedSizedAndCopiedWithFolders) {
    const fs::path root = env.root() / "files";
    fs::create_directories(root / "from" / "sub");
    test::WriteFile(root / "from" / "a.txt", "hello\n");
    test::WriteFile(root / "from" / "sub" / "b.bin", std::string(3000, 'x'));
    test::WriteFile(root / "from" / "noext", "n");

    // The digest as the system's md5sum prints it.
    const std::string file = (root / "from" / "sub" / "b.bin").string();
    std::string expected;
    if (FILE* p = popen(("md5sum '" + file + "'").c_str(), "r")) {
        char buf[64] = {};
        if (fgets(buf, 33, p)) expected = buf;
        pclose(p);
    }
    ASSERT_EQ(expected.size(), 32u);
    EXPECT_EQ(UtilityHelper::CalcMD5(file), expected);
    try {
        UtilityHelper::CalcMD5((root / "none").string());
        ADD_FAILURE() << "no error";
    } catch (const InvalidOperationException& e) {
        EXPECT_EQ(std::string(e.what()).rfind("GetMD5HashFromFile() fail,error:", 0), 0u) << e.what();
    }
    EXPECT_EQ(UtilityHelper::GetFileSize(file), 3000);

    UtilityHelper::CopyFolder((root / "from").string(), (root / "to").string());
    EXPECT_EQ(test::ReadFile(root / "to" / "a.txt"), "hello\n");
    EXPECT_EQ(test::ReadFile(root / "to" / "noext"), "n");
    EXPECT_EQ(fs::file_size(root / "to" / "sub" / "b.bin"), 3000u);
    test::WriteFile(root / "from" / "a.txt", "changed");
    UtilityHelper::CopyFolder((root / "from").string(), (root / "to").string());
    EXPECT_EQ(test::ReadFile(root / "to" / "a.txt"), "changed") << "overwritten";

    engine::LogCapture log;
    UtilityHelper::CopyFolder((root / "missing").string(), (root / "to2").string());
    EXPECT_TRUE(
        log.Contains("拷贝文件失败：文件不存在(" + (root / "missing").string() + ")", LogType::Error));
    EXPECT_FALSE(fs::exists(root / "to2"));
}

TEST_F(UtilityHelperTest, SceneObjectHelpersNormaliseRenameAndLayerTheTree) {
    auto* go = engine::GameObject::Create("Unit(Clone)");
    auto* child = engine::GameObject::Create("Child(Clone)");
    child->transform().SetParent(&go->transform(), false);
    go->transform().SetLocalPosition({4, 5, 6});
    go->transform().SetLocalScale({2, 2, 2});
    UtilityHelper::CleanName(&go->transform());
    EXPECT_EQ(go->name(), "Unit");
    UtilityHelper::SetAllLayer(&go->transform(), 9);
    EXPECT_EQ(child->layer(), 9);
    UtilityHelper::ShiftOut(&go->transform());
    EXPECT_FLOAT_EQ(go->transform().localPosition().y, 102.4f);
    UtilityHelper::SetUnused(&go->transform(), false, "Pooled");
    EXPECT_EQ(go->name(), "Pooled");
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FLOAT_EQ(go->transform().localPosition().y, 0);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 1);
    EXPECT_EQ(UtilityHelper::RequestorSTR(go), "Pooled_" + std::to_string(go->GetInstanceID()));

    auto* rect = child->AddComponent<engine::RectTransform>();
    rect->offsetMin = {3, 3};
    UtilityHelper::Normalize(rect);
    EXPECT_FLOAT_EQ(rect->anchorMax.x, 1);
    EXPECT_FLOAT_EQ(rect->offsetMin.x, 0);
    UtilityHelper::ResetPivot(rect, {0.2f, 0.9f}, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(rect->pivot.x, 0);
    EXPECT_FLOAT_EQ(rect->pivot.y, 1);

    engine::Ref<engine::GameObject> field;
    EXPECT_FALSE(UtilityHelper::SetClass<engine::GameObject>(field, nullptr));
    EXPECT_TRUE(UtilityHelper::SetClass(field, go));
    EXPECT_FALSE(UtilityHelper::SetClass(field, go));
    EXPECT_TRUE(UtilityHelper::SetClass(field, child));

    std::vector<int> list{1, 2, 3, 4, 5, 6};
    UtilityHelper::Shuffle(list);
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(UtilityHelperTest, AFrameTaskWaitingForATouchGoesOnOnlyAfterATouch) {
    auto wait = TarnBattleConst::WaitForTouchScreen();
    EXPECT_TRUE(wait->KeepWaiting());
    EXPECT_TRUE(wait->KeepWaiting()) << "no touch yet";
    engine::Input::InjectTouch({10, 20});
    EXPECT_FALSE(wait->KeepWaiting());
    EXPECT_TRUE(wait->KeepWaiting()) << "a new wait needs a new touch";
    engine::Input::InjectTouch({1, 2});
    EXPECT_FALSE(wait->KeepWaiting());
    EXPECT_FLOAT_EQ(engine::Input::lastTouchPosition().x, 1);
}

} // namespace
} // namespace kx
