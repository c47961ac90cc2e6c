/*
 * Feeds tip tables, good and broken, to the TipCenter singleton and checks its map, its lookups
 * and its log. A table that cannot be used must leave the map empty, and looking up an unknown
 * name must give an empty string, not an error.
 */
#include "src/ui/startup/TipCenter.h"

#include "tests/src/ui/startup/StartUpTestSupport.h"

#include <algorithm>

namespace kx {
namespace {

using engine::LogType;

class TipCenterTest : public test::StartUpTest {};

TEST_F(TipCenterTest, FirstEntryOfANameWinsAndMissingLanguageReadsEmpty) {
    AddTips(R"({"tips": [
        {"name": "retry", "zh_cn": "重试", "en": "Retry"},
        {"name": "retry", "zh_cn": "再来"},
        {"name": "english_only", "en": "Only English"},
        {"name": "blank", "zh_cn": ""}]})");
    auto& tips = TipCenter::Instance();
    EXPECT_EQ(tips.GetTipStr("retry"), "重试");
    EXPECT_EQ(tips.tipsMap.at("retry").at("en"), "Retry");
    EXPECT_EQ(tips.tipsMap.at("retry").at("name"), "retry");
    EXPECT_EQ(tips.GetTipStr("english_only"), "");
    EXPECT_EQ(tips.GetTipStr("blank"), "");
    EXPECT_EQ(tips.GetTipStr("absent"), "");
    // Four rows but three names, since the second "retry" is dropped. That single repeat goes with
    // exactly one warning.
    EXPECT_EQ(tips.tipsMap.size(), 3u);
    EXPECT_EQ(std::ranges::count(log.texts(LogType::Warning), "InitTips() 2"), 1);
}

class UnreadableTipTableTest : public test::StartUpTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnreadableTipTableTest, LeavesEveryTipEmpty) {
    // The planted entry shows that a failed load clears old tips. Without it, an empty map could
    // just mean that nothing was ever loaded.
    TipCenter::Instance().tipsMap["stale"]["zh_cn"] = "旧";
    AddTips(GetParam());
    EXPECT_TRUE(TipCenter::Instance().tipsMap.empty());
    EXPECT_EQ(TipCenter::Instance().GetTipStr("stale"), "");
    EXPECT_FALSE(log.Contains("InitTips() 2"));
}

// The tables below, in order.
std::string TableName(const ::testing::TestParamInfo<const char*>& info) {
    // Indexed by parameter position, so the names must stay in step with the Values list below. An
    // extra table without a name here would read past the end of the array.
    static const char* const kNames[] = {"NotJson", "NoTips", "TipsNotAnArray", "TopLevelArray", "Empty"};
    return kNames[info.index];
}

INSTANTIATE_TEST_SUITE_P(Tables, UnreadableTipTableTest,
                         ::testing::Values("not json", R"({"other": []})", R"({"tips": {"name": "retry"}})",
                                           "[1, 2]", ""),
                         TableName);

TEST_F(TipCenterTest, ATableNestedTooDeeplyLeavesEveryTipEmpty) {
    // Nested far deeper than a recursive parser's stack allows, and never closed.
    AddTips(R"({"tips": )" + std::string(1'000'000, '['));
    EXPECT_TRUE(TipCenter::Instance().tipsMap.empty());
    EXPECT_FALSE(log.Contains("InitTips() 2"));
}

TEST_F(TipCenterTest, MissingTableFileLeavesEveryTipEmpty) {
    TipCenter::Instance().tipsMap["stale"]["zh_cn"] = "旧";
    // InitTips is called directly, with no tip bundle added, so the table file cannot be found.
    TipCenter::Instance().InitTips();
    EXPECT_TRUE(TipCenter::Instance().tipsMap.empty());
    EXPECT_FALSE(log.Contains("InitTips() 2"));
}

} // namespace
} // namespace kx
