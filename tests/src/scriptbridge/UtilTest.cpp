/*
 * Tests the Util helpers that need no Lua host: number and text conversion, time spans, hashing,
 * dictionary and JSON lookup, scene search and network state. The plain tests call static
 * functions and compare exact results, including the error type for bad input. The scene tests
 * share a small object tree built afresh in SetUp, and run a Frame where a change takes effect
 * later.
 */
#include "src/scriptbridge/Util.h"

#include "platform/engine/Application.h"
#include "platform/engine/Exceptions.h"
#include "src/scriptbridge/OrderedDictionary.h"
#include "tests/platform/engine/EngineTestSupport.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>

namespace kx {
namespace {

using namespace std::chrono_literals;

// Without an underscore the whole text is returned; with one at the very end nothing follows it,
// so the result is empty.
TEST(UtilTest, UidIsTheTextAfterTheLastUnderscore) {
    EXPECT_EQ(Util::Uid("a_b_c"), "c");
    EXPECT_EQ(Util::Uid("abc"), "abc");
    EXPECT_EQ(Util::Uid("abc_"), "");
}

TEST(UtilTest, NumberConversionsRoundHalvesToEvenAndParseTextStrictly) {
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Text is not
    // rounded at all, so the string 2.5 is a format error, though blanks around an integer are
    // accepted.
    EXPECT_EQ(Util::Int(2.5), 2);
    EXPECT_EQ(Util::Int(3.5), 4);
    EXPECT_EQ(Util::Int(-2.5), -2);
    EXPECT_EQ(Util::Int(" 12 "), 12);
    EXPECT_THROW(Util::Int("2.5"), FormatException);
    // 3e9 is above the 32-bit maximum of 2147483647 and must raise an error instead of wrapping.
    EXPECT_THROW(Util::Int(3e9), OverflowException);
    EXPECT_EQ(Util::Long(4294967296.5), 4294967296LL);
    EXPECT_EQ(Util::Long("-9000000000"), -9000000000LL);

    // 0.125 and 0.375 are exact in binary, so they are true ties and go to the even digit, 0.12
    // and 0.38. 2.675 is stored slightly below its written value and goes down to 2.67;
    // multiplying by 100 first would make it a false tie at 267.5.
    struct Case {
        double in;
        float out;
    } cases[] = {{0.125, 0.12f}, {0.375, 0.38f}, {1.005, 1.0f},
                 {2.675, 2.67f}, {1.235, 1.24f}, {-0.125, -0.12f}};
    for (auto c : cases)
        EXPECT_EQ(Util::Float(c.in), c.out) << c.in;
    EXPECT_EQ(Util::Float("3.14159"), 3.14f);
    EXPECT_THROW(Util::Float("pi"), FormatException);
}

TEST(UtilTest, FloatNeverPrintsMoreThanTwoDecimals) {
    // A fixed seed repeats the same draws on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> values(-1000, 1000);
    for (int i = 0; i < 10000; ++i) {
        const double v = values(random);
        const std::string printed = text::FormatFloat(Util::Float(v));
        // Text with no point is fine. Otherwise the digits after it are counted: 12.34 has size 5
        // and its point at 2, leaving 5 - 2 - 1 = 2.
        const auto point = printed.find('.');
        EXPECT_TRUE(point == std::string::npos || printed.size() - point - 1 <= 2) << v << " -> " << printed;
    }
}

TEST(UtilTest, DateDiffGivesTheAbsoluteSpanAndMovesTheSecondInstant) {
    const Util::TimePoint t0{std::chrono::milliseconds(1700000000000)};
    Util::TimePoint same = t0;
    EXPECT_EQ(Util::DateDiff(t0, same), "0天0小时0分钟0秒0毫秒");

    // 24h + 2h must split into one day and two hours, and the 600 microseconds are cut off, not
    // rounded up to a sixth millisecond.
    const Util::TimePoint later = t0 + 24h + 2h + 3min + 4s + 5ms + 600us;
    Util::TimePoint second = t0;
    EXPECT_EQ(Util::DateDiff(later, second), "1天2小时3分钟4秒5毫秒");
    // The second instant takes the full value of the first, including the microseconds the text
    // leaves out. The reverse order below gives the same text, as the span is absolute, but moves
    // the instant back to t0.
    EXPECT_EQ(second, later);
    second = later;
    EXPECT_EQ(Util::DateDiff(t0, second), "1天2小时3分钟4秒5毫秒");
    EXPECT_EQ(second, t0);
    second = t0;
    // Days are the largest unit, so 40 of them stay 40.
    EXPECT_EQ(Util::DateDiff(t0 + 40 * 24h, second), "40天0小时0分钟0秒0毫秒");
}

TEST(UtilTest, Md5OfTextAndFiles) {
    EXPECT_EQ(Util::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Util::md5("a"), "0cc175b9c0f1b6a831c399e269772661");
    // The hash is taken over the UTF-8 bytes of the text.
    EXPECT_EQ(Util::md5("中文"), "a7bac2239fcdcb3a067903d8077c4a07");

    const test::TempDir dir("kx_md5");
    test::WriteFile(dir / "a.txt", "a");
    EXPECT_EQ(Util::md5file((dir / "a.txt").string()), "0cc175b9c0f1b6a831c399e269772661");
    EXPECT_EQ(Util::GetFileText((dir / "a.txt").string()), "a");

    const std::string missing = (dir / "missing.txt").string();
    try {
        Util::md5file(missing);
        // Without this the test would pass when nothing is thrown, because the checks sit in the
        // catch block.
        ADD_FAILURE() << "no error";
    } catch (const IOException& e) {
        EXPECT_EQ(std::string(e.what()), "md5file() fail, error:Could not find file '" + missing + "'.");
    }
    try {
        Util::md5file(dir.string()); // a directory opens but cannot be read
        ADD_FAILURE() << "no error";
    } catch (const IOException& e) {
        // The text after the prefix comes from the failed read, so just the prefix is compared.
        EXPECT_TRUE(std::string(e.what()).starts_with("md5file() fail, error:")) << e.what();
    }
    EXPECT_THROW(Util::GetFileText(missing), FileNotFoundException);
}

TEST(UtilTest, DictionaryObjectCountsEntriesInEnumerationOrder) {
    OrderedDictionary<int, std::string> empty;
    EXPECT_EQ(Util::GetDictionaryObject<std::string>(empty, 0), "");
    OrderedDictionary<int, std::string> ordered;
    // Key 3 is added before key 1, so index 0 must give its value: the dictionary enumerates in
    // insertion order. An index past the end or below zero gives a default value instead of an
    // error.
    ordered.Add(3, "c");
    ordered.Add(1, "a");
    EXPECT_EQ(Util::GetDictionaryObject<std::string>(ordered, 0), "c");
    EXPECT_EQ(Util::GetDictionaryObject<std::string>(ordered, 1), "a");
    EXPECT_EQ(Util::GetDictionaryObject<std::string>(ordered, 2), "");
    EXPECT_EQ(Util::GetDictionaryObject<std::string>(ordered, -1), "");
    // A std::map enumerates by key, so index 0 is key 1 with value 10, although key 2 is listed
    // first.
    std::map<int, int> sorted{{2, 20}, {1, 10}};
    EXPECT_EQ(Util::GetDictionaryObject<int>(sorted, 0), 10);
}

TEST(UtilTest, JsonValuesParseTheNodeText) {
    rapidjson::Document doc;
    // The nodes cover text with blanks, a fraction, a whole number written as 100.0, both boolean
    // spellings, null and an object. As with Lua tables, conversion works on the node's printed
    // text.
    doc.Parse(R"({"i":5,"s":" 12 ","f":2.5,"b":true,"bs":"False","n":null,"o":{"x":1},"d":100.0,"one":1})");
    EXPECT_EQ(Util::GetJsonValue<int32_t>(doc, "i"), 5);
    EXPECT_EQ(Util::GetJsonValue<int64_t>(doc, "s"), 12);
    EXPECT_EQ(Util::GetJsonValue<int32_t>(doc, "d"), 100); // printed "100" as the scripts' runtime does
    EXPECT_THROW(Util::GetJsonValue<int32_t>(doc, "f"), FormatException);
    EXPECT_EQ(Util::GetJsonValue<float>(doc, "f"), 2.5f);
    EXPECT_TRUE(Util::GetJsonValue<bool>(doc, "b"));
    EXPECT_FALSE(Util::GetJsonValue<bool>(doc, "bs"));
    // The printed text is 1, which is neither True nor False, so a number does not pass as a
    // boolean.
    EXPECT_THROW(Util::GetJsonValue<bool>(doc, "one"), FormatException);
    EXPECT_EQ(Util::GetJsonValue<int32_t>(doc, "missing"), 0);
    EXPECT_EQ(Util::GetJsonValue<std::string>(doc, "n"), "");
    EXPECT_EQ(Util::GetJsonValue<std::string>(doc, "f"), "2.5");
    EXPECT_EQ(Util::GetJsonValue<std::string>(doc, "b"), "True");
    EXPECT_EQ(Util::GetJsonValue<std::string>(doc, "o"), R"({"x":1})");
    // The pointer refers to the node inside doc, not to a copy, so it must not outlive the
    // document. A null node gives nullptr.
    EXPECT_EQ(Util::GetJsonValue<const rapidjson::Value*>(doc, "o"), &doc["o"]);
    EXPECT_EQ(Util::GetJsonValue<const rapidjson::Value*>(doc, "n"), nullptr);
    EXPECT_EQ(Util::GetJsonValue<int32_t>(doc["i"], "x"), 0); // not an object
}

class UtilSceneTest : public engine::test::EngineTest {
protected:
    // Builds root with children a, b and c, and a leaf under a that carries the sole Recorder. The
    // base SetUp runs before the objects are created.
    void SetUp() override {
        EngineTest::SetUp();
        root = engine::GameObject::Create("root");
        for (const char* name : {"a", "b", "c"}) {
            auto* child = engine::GameObject::Create(name);
            child->transform().SetParent(&root->transform());
        }
        auto* leaf = engine::GameObject::Create("leaf");
        leaf->transform().SetParent(root->transform().Find("a"));
        leaf->AddComponent<engine::test::Recorder>();
    }
    engine::GameObject* root = nullptr;
};

TEST_F(UtilSceneTest, ChildPeerAndGetFindObjectsByRelativePath) {
    engine::GameObject* a = Util::Child(root, "a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Util::Child(&root->transform(), "a/leaf")->name(), "leaf");
    EXPECT_EQ(Util::Child(root, "nope"), nullptr);
    // The cast picks the GameObject overload; a bare nullptr would fit the Transform one as well.
    EXPECT_EQ(Util::Child(static_cast<engine::GameObject*>(nullptr), "a"), nullptr);
    EXPECT_EQ(Util::Peer(a, "b")->name(), "b");
    EXPECT_EQ(Util::Peer(&a->transform(), "c")->name(), "c");
    // Peer searches from the parent of the given object, so root finds nothing even though it has
    // a child of that name.
    EXPECT_EQ(Util::Peer(root, "a"), nullptr); // a root has no parent

    EXPECT_NE(Util::Get<engine::test::Recorder>(root, "a/leaf"), nullptr);
    EXPECT_NE(Util::Get<engine::test::Recorder>(&a->transform(), "leaf"), nullptr);
    // The object b exists but has no Recorder, so a missing component gives null just as a missing
    // object does.
    EXPECT_EQ(Util::Get<engine::test::Recorder>(root, "b"), nullptr);
    EXPECT_EQ(Util::Get<engine::test::Recorder>(static_cast<engine::GameObject*>(nullptr), "a"), nullptr);
}

TEST_F(UtilSceneTest, AddReplacesComponentsOfTheTypeAndClearChildDestroysAllChildren) {
    engine::GameObject* leaf = Util::Child(root, "a/leaf");
    auto* old = leaf->GetComponent<engine::test::Recorder>();
    // The Ref lets the test watch the old component after its destruction, when the raw pointer
    // may no longer be followed. After the frame it reads null and just the new component is left.
    engine::Ref<engine::test::Recorder> oldRef(old);
    auto* fresh = Util::Add<engine::test::Recorder>(leaf);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    Frame();
    EXPECT_EQ(oldRef.Get(), nullptr);
    EXPECT_EQ(leaf->GetComponents<engine::test::Recorder>().size(), 1u);

    Util::ClearChild(&root->transform());
    // A null transform is accepted and does nothing.
    Util::ClearChild(nullptr);
    Frame();
    EXPECT_EQ(root->transform().childCount(), 0);
}

TEST_F(UtilSceneTest, NetworkStateFollowsTheEngineReachability) {
    using engine::NetworkReachability;
    // Both kinds of connection count as available, but only the local network counts as wifi.
    struct Case {
        NetworkReachability reach;
        bool available;
        bool wifi;
    } cases[] = {{NetworkReachability::NotReachable, false, false},
                 {NetworkReachability::ReachableViaCarrierDataNetwork, true, false},
                 {NetworkReachability::ReachableViaLocalAreaNetwork, true, true}};
    for (auto c : cases) {
        engine::Application::OverrideInternetReachability(c.reach);
        EXPECT_EQ(Util::NetAvailable(), c.available);
        EXPECT_EQ(Util::IsWifi(), c.wifi);
    }
}

} // namespace
} // namespace kx
