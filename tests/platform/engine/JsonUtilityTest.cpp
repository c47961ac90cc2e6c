/*
 * Checks that JsonUtility writes and reads the fields that a type lists in VisitFields, for plain
 * structs and for components alike. The same visitor method serves both directions, so one list
 * fixes the keys and their order. Reading overwrites an existing object: keys that are absent and
 * values of the wrong type leave a field as it was, and text that cannot be used as a whole
 * changes nothing.
 */
#include "EngineTestSupport.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/JsonUtility.h"

namespace kx::engine::test {
namespace {

enum class Rank { Low = 0, High = 3 };

struct Item {
    std::string id;
    int32_t count = 0;
    void VisitFields(FieldVisitor& v) {
        v.Field("id", id);
        v.Field("count", count);
    }
};

struct Save {
    bool music = false;
    int64_t gold = 0;
    double ratio = 0;
    std::string name;
    Vector2 spot;
    Rank rank = Rank::Low;
    std::vector<Item> bag;
    Ref<GameObject> pet;
    void VisitFields(FieldVisitor& v) {
        v.Field("music", music);
        v.Field("gold", gold);
        v.Field("ratio", ratio);
        v.Field("name", name);
        v.Field("spot", spot);
        v.Field("rank", rank);
        v.Field("bag", bag);
        v.Field("pet", pet);
    }
};

class Hero : public Behaviour {
public:
    int32_t hp = 10;
    void VisitFields(FieldVisitor& v) override {
        // The base class visits its own fields first, so the keys of Hero come after them.
        Behaviour::VisitFields(v);
        v.Field("hp", hp);
    }
};

using JsonUtilityTest = EngineTest;

TEST_F(JsonUtilityTest, WritesFieldsInOrderAndReadsThemBack) {
    // 1LL << 40 is 1099511627776, too large for 32 bits, so gold must pass through as a 64-bit
    // integer. The enum is written as its number 3, and the object reference as its instance id.
    Save save{true, 1LL << 40, 0.5, "叶", {1, 2}, Rank::High, {{"potion", 3}}, GameObject::Create("Cat")};
    const std::string json = JsonUtility::ToJson(save);
    EXPECT_EQ(json, R"({"music":true,"gold":1099511627776,"ratio":0.5,"name":"叶","spot":{"x":1.0,"y":2.0},)"
                    R"("rank":3,"bag":[{"id":"potion","count":3}],"pet":{"instanceID":)" +
                        std::to_string(save.pet->GetInstanceID()) + "}}");
    EXPECT_NE(JsonUtility::ToJson(save, true).find("\n    \"music\": true"), std::string::npos);

    Save copy;
    ASSERT_TRUE(JsonUtility::FromJsonOverwrite(json, copy));
    // Comparing the text of the copy covers all visited fields at once, without an equality
    // operator on Save.
    EXPECT_EQ(JsonUtility::ToJson(copy), json);
    EXPECT_EQ(copy.pet.Get(), save.pet.Get());

    // A component's fields work the same way.
    auto* hero = GameObject::Create("Hero")->AddComponent<Hero>();
    ASSERT_TRUE(JsonUtility::FromJsonOverwrite(R"({"hp": 42})", *hero));
    EXPECT_EQ(hero->hp, 42);
    EXPECT_NE(JsonUtility::ToJson(*hero).find(R"("hp":42)"), std::string::npos);
}

TEST_F(JsonUtilityTest, OverwritesOnlyWhatTheTextHoldsAndSkipsWrongTypes) {
    Save save;
    save.name = "kept";
    save.gold = 7;
    // Gives an id that was valid once but whose object is gone, so reading it must yield an empty
    // reference.
    const int dead = [] {
        auto* gone = GameObject::Create("Gone");
        int id = gone->GetInstanceID();
        DestroyImmediate(gone);
        return id;
    }();
    ASSERT_TRUE(JsonUtility::FromJsonOverwrite(R"({"music": true, "gold": "lots", "pet": {"instanceID": )" +
                                                   std::to_string(dead) + "}}",
                                               save, nullptr, "SaveFile"));
    EXPECT_TRUE(save.music);
    EXPECT_EQ(save.gold, 7);
    EXPECT_EQ(save.name, "kept");
    EXPECT_FALSE(save.pet);
    EXPECT_TRUE(log.Contains("Field 'gold' of SaveFile is not an integer; left unchanged", LogType::Warning));
    // One warning is for gold, the other for the dead id of pet. Keys missing from the text are
    // not worth a warning.
    EXPECT_EQ(log.Count(LogType::Warning), 2);
}

TEST_F(JsonUtilityTest, TextThatIsNotAJsonObjectLeavesTheTargetAlone) {
    // Nested far deeper than a recursive parser's stack allows.
    const std::string deep = std::string(1'000'000, '[') + std::string(1'000'000, ']');
    // The second text is cut off after its 15th character, so the error is found at offset 15,
    // after a valid music value. music must still be false afterwards, so the whole text has to be
    // parsed before any field is written. The table keeps only a pointer into deep, which must
    // outlive it.
    const std::pair<const char*, const char*> cases[] = {
        {deep.c_str(), "not a JSON object"},
        {R"({"music": true,)", "(at 15)"},
        {"[1, 2]", "not a JSON object"},
        {"", "The document is empty."},
    };
    for (auto [text, reason] : cases) {
        SCOPED_TRACE(text);
        Save save;
        std::string error;
        EXPECT_FALSE(JsonUtility::FromJsonOverwrite(text, save, &error));
        EXPECT_NE(error.find(reason), std::string::npos) << error;
        EXPECT_FALSE(save.music);
    }
}

} // namespace
} // namespace kx::engine::test
