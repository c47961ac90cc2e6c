/*
 * Checks the battle data types and the way they are read from data assets. ReadBattleData turns an
 * asset into a typed object, or returns null and fills in an error text. One test reads an asset
 * from a bundle; others build data in memory, write it with JsonUtility::ToJson, wrap it in a
 * DataAsset and read it back. Check points keep their ids and records in two parallel lists, so a
 * change to one has to be matched in the other.
 */
#include "tests/src/battle/BattleTestEnv.h"

#include "platform/engine/JsonUtility.h"
#include "platform/engine/LogCapture.h"
#include "src/battle/BattleData.h"

namespace kx {
namespace {

using namespace battle;

// Adds nothing to BattleTest; it only gives these tests a suite name of their own.
class BattleDataTest : public test::BattleTest {};

TEST_F(BattleDataTest, AKeyedAssetFromABundleIsSortedByIdAndLookedUpByKey) {
    const engine::DataAsset* asset = LoadDataAsset(test::kCheckPointsPath);
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->typeName(), "SO_CheckPointData");
    EXPECT_EQ(asset->name(), "CheckPoints");
    std::string error;
    auto data = ReadBattleData<SO_CheckPointData>(*asset, error);
    ASSERT_NE(data, nullptr) << error;
    EXPECT_EQ(data->_checkPointIDs, (std::vector<int>{7, 12, 30})) << "sorted, the repeated 7 dropped";
    ASSERT_EQ(data->_checkPointInfos.size(), 3u);

    const CheckPointInfo* info = nullptr;
    // A hit points info at the record found. A miss returns false and sets it to null, so the
    // record of an earlier hit is not left behind.
    ASSERT_TRUE(data->GetCheckPoint(7, info));
    EXPECT_EQ(info->tipsStr, "seven") << "the first record of a repeated id";
    ASSERT_TRUE(data->GetCheckPoint(12, info));
    EXPECT_EQ(info->monsterFormationID, 4);
    ASSERT_TRUE(data->GetCheckPoint(30, info));
    EXPECT_EQ(info->tipsStr, "thirty");
    EXPECT_FALSE(data->GetCheckPoint(8, info));
    EXPECT_EQ(info, nullptr);

    // Additions out of order land at their sorted place; an existing id keeps its record.
    CheckPointInfo nine;
    nine.tipsStr = "nine";
    // With 7, 12 and 30 present, the 9 goes to index 1. The 1 added next goes to the front and
    // moves the 9 on to index 2, where it is checked below.
    EXPECT_TRUE(data->AddCheckPointInfo(9, nine));
    CheckPointInfo one;
    one.tipsStr = "one";
    EXPECT_TRUE(data->AddCheckPointInfo(1, one));
    CheckPointInfo other;
    other.tipsStr = "other";
    // The return value tells the caller that the id was taken; the loop below then finds the old
    // text, twelve, and not other.
    EXPECT_FALSE(data->AddCheckPointInfo(12, other));
    EXPECT_EQ(data->_checkPointIDs, (std::vector<int>{1, 7, 9, 12, 30}));
    // Looks each record up again after the additions, since they shift places: the 12 has moved
    // from index 1 to index 3. A record that had not moved along with its id would show a wrong
    // text here.
    for (auto [id, text] : {std::pair{1, "one"}, {7, "seven"}, {9, "nine"}, {12, "twelve"}, {30, "thirty"}}) {
        ASSERT_TRUE(data->GetCheckPoint(id, info)) << id;
        EXPECT_EQ(info->tipsStr, text) << id;
    }
    EXPECT_EQ(data->_checkPointInfos[2].tipsStr, "nine") << "records parallel to the ids";

    // The asset read well as its own type above. The error names both the recorded type and the
    // wanted one, so a mismatch is not mistaken for a record with missing fields.
    EXPECT_EQ(ReadBattleData<SO_FetterData>(*asset, error), nullptr);
    EXPECT_EQ(error, "data asset CheckPoints is a SO_CheckPointData, not a SO_FetterData");
}

TEST_F(BattleDataTest, EveryKeyedAssetFindsItsRecordsAndASkillTimelineRoundTripsThroughARecord) {
    SO_MonsterFormation formations;
    MonsterFormations f;
    f.formationID = 5;
    MonsterFormation m;
    m.monsterID = 77;
    m.gridsPos = {{1, 2}, {3, 4}};
    m.atkCoefficient = 1.5f;
    f.monsterFormations.push_back(m);
    EXPECT_TRUE(formations.AddMonsterFormations(5, f));
    const MonsterFormations* found = nullptr;
    ASSERT_TRUE(formations.GetMonsterFormations(5, found));
    EXPECT_EQ(found->monsterFormations[0].monsterID, 77);

    SO_FetterData fetters;
    FetterInfo fetter;
    fetter.affectType = AffectType::Atk;
    // No id is set in the record, so the 3 is known only from this argument.
    fetters.AddFetterInfos(3, fetter);
    const FetterInfo* fi = nullptr;
    ASSERT_TRUE(fetters.GetFetterInfo(3, fi));
    EXPECT_EQ(fi->affectType, AffectType::Atk);

    SO_GuideConfigData guides;
    GuideInfo guide;
    guide.guideID = 2;
    GuideConfigData step;
    step.guideType = EGuideType::Touch;
    step.stringParams = {"tap"};
    guide.guideConfigDatas.push_back(step);
    guides.AddGuideInfos(2, guide);

    // Written as a data record and read back.
    std::string json = engine::JsonUtility::ToJson(guides);
    // The record pairs a type name with the JSON of the fields. ToJson is given only the object,
    // so the name is supplied here, and it has to match the type asked of ReadBattleData.
    auto* asset = engine::DataAsset::Create("Guides", {"SO_GuideConfigData", json});
    std::string error;
    auto back = ReadBattleData<SO_GuideConfigData>(*asset, error);
    ASSERT_NE(back, nullptr) << error;
    const GuideInfo* gi = nullptr;
    ASSERT_TRUE(back->GetGuideInfos(2, gi));
    // An enum value and a list of strings inside nested lists both have to survive the way through
    // text.
    EXPECT_EQ(gi->guideConfigDatas.at(0).guideType, EGuideType::Touch);
    EXPECT_EQ(gi->guideConfigDatas.at(0).stringParams, (std::vector<std::string>{"tap"}));

    SO_SkillInfo skill;
    skill._skillid = 1203;
    // CreateEvent returns an event with its type already set, and for a shake also a _shakeType of
    // 1. The other values are filled in by hand before the event is copied into the skill.
    auto shake = AniShakeEvent::CreateEvent();
    EXPECT_EQ(shake.aniEventType, AniEventType::ECameraShake);
    EXPECT_EQ(shake._shakeType, 1);
    shake._shakeTime = 0.4f;
    skill._shakeEvents.push_back(shake);
    auto effect = AniEffectEvent::CreateEvent();
    effect._bind = ROLE_EFFECT_BIND::WeaponPoint;
    effect._offset = {1, 2, 3};
    skill._effectEvents.push_back(effect);
    auto camera = CameraCtlrEvent::CreateEvent();
    camera._moveCurve = kelp::EaseType::QuadOut;
    skill._cameraCtlrEvents.push_back(camera);
    auto* skillAsset =
        engine::DataAsset::Create("Skill", {"SO_SkillInfo", engine::JsonUtility::ToJson(skill)});
    auto skillBack = ReadBattleData<SO_SkillInfo>(*skillAsset, error);
    ASSERT_NE(skillBack, nullptr) << error;
    EXPECT_EQ(skillBack->_skillid, 1203);
    EXPECT_FLOAT_EQ(skillBack->_shakeEvents.at(0)._shakeTime, 0.4f);
    EXPECT_EQ(skillBack->_effectEvents.at(0)._bind, ROLE_EFFECT_BIND::WeaponPoint);
    EXPECT_FLOAT_EQ(skillBack->_effectEvents.at(0)._offset.z, 3);
    EXPECT_EQ(skillBack->_cameraCtlrEvents.at(0)._moveCurve, kelp::EaseType::QuadOut);
    // The type was set by CreateEvent and not by this test, so it too has to be written out and
    // read back.
    EXPECT_EQ(skillBack->_cameraCtlrEvents.at(0).aniEventType, AniEventType::ECameraCtrl);

    // A field of the wrong type refuses the record.
    auto* bad = engine::DataAsset::Create("Bad", {"SO_SkillInfo", R"({"_skillid": "twelve"})"});
    // Lives until the end of the test, so that anything logged about the refused record lands in
    // the capture.
    engine::LogCapture quiet;
    EXPECT_EQ(ReadBattleData<SO_SkillInfo>(*bad, error), nullptr);
    // Only the field's name is looked for, which leaves the rest of the message free to change.
    EXPECT_NE(error.find("_skillid"), std::string::npos) << error;
}

// Each kind is a struct with its own CreateEvent, so a wrong type in one does not show in the
// others. A new kind needs a line of its own here.
TEST_F(BattleDataTest, EveryEventKindIsCreatedWithItsType) {
    EXPECT_EQ(AniEffectEvent::CreateEvent().aniEventType, AniEventType::EEffect);
    EXPECT_EQ(AniProjectileEvent::CreateEvent().aniEventType, AniEventType::EProjectile);
    EXPECT_EQ(AniDamageEvent::CreateEvent().aniEventType, AniEventType::EDamage);
    EXPECT_EQ(AniShakeEvent::CreateEvent().aniEventType, AniEventType::ECameraShake);
    EXPECT_EQ(CameraCtlrEvent::CreateEvent().aniEventType, AniEventType::ECameraCtrl);
    EXPECT_EQ(PlayAnimatorEvent::CreateEvent().aniEventType, AniEventType::EPlayAnimator);
    EXPECT_EQ(CommonEvent::CreateEvent().aniEventType, AniEventType::ECommon);
    EXPECT_EQ(AnimatorEndEvent::CreateEvent().aniEventType, AniEventType::EAnimatorEnd);
}

TEST_F(BattleDataTest, DataRecordsOfOtherFormsAreRefused) {
    // The cases go from the outer value to the format, the type name and the fields, each correct
    // in what the earlier ones got wrong. An empty type name counts as a missing one.
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {"[]", "not a JSON object"},
        {R"({"format": "kx.prefab/1", "type": "X", "fields": {}})", "not a kx.data/1 file"},
        {R"({"format": "kx.data/1", "fields": {}})", "the record has no type name"},
        {R"({"format": "kx.data/1", "type": "", "fields": {}})", "the record has no type name"},
        {R"({"format": "kx.data/1", "type": "X", "fields": []})", "the record's fields are not an object"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::DataRecord::Parse(c.json, error)) << c.json;
        EXPECT_EQ(error, c.error) << c.json;
    }
    std::string error;
    auto record =
        engine::DataRecord::Parse(R"({"format": "kx.data/1", "type": "X", "fields": {"a": [1, 2]}})", error);
    ASSERT_TRUE(record);
    // The fields are kept as compact JSON text, so the spaces of the input are gone. That makes a
    // plain text comparison possible after the record is written out and parsed again.
    EXPECT_EQ(record->fields, R"({"a":[1,2]})");
    EXPECT_EQ(engine::DataRecord::Parse(record->ToJson(), error)->fields, record->fields);
}

} // namespace
} // namespace kx
