/*
 * Checks that ReadPackage turns Kelp package JSON into a PackageDesc, or refuses it with an error
 * text. The first tests read well-formed packages and compare the parsed items, children, gears
 * and text formats with what the JSON says. The later ones feed it malformed, cyclic or over-deep
 * input and expect no package, mostly with a telling phrase in the error. Small inputs are wrapped
 * by Package(), so a case spells out just the items it is about.
 */
#include "platform/kelp/PackageReader.h"

#include "KelpTestSupport.h"

#include <gtest/gtest.h>

namespace kx::kelp {
namespace {

TEST(PackageReader, ReadsItemsChildrenControllersAndTransitions) {
    PackageReadResult result = ReadPackage(test::kUpdatePackage);
    ASSERT_TRUE(result.package) << result.error;
    const PackageDesc& pkg = *result.package;
    EXPECT_EQ(pkg.id, "upd001");
    EXPECT_EQ(pkg.name, "游戏更新");
    // Fatal, unlike the EXPECT lines: the code below indexes up to items[4], which would read past
    // the end of a shorter vector.
    ASSERT_EQ(pkg.items.size(), 5u);
    EXPECT_EQ(pkg.items[0].type, ItemType::Atlas);
    EXPECT_EQ(pkg.items[0].file, "Update_atlas0.png");
    EXPECT_EQ(pkg.items[1].type, ItemType::Image);
    EXPECT_EQ(pkg.items[1].rect.width, 64);
    const ItemDesc& tip = pkg.items[4];
    EXPECT_EQ(tip.name, "更新提示界面");
    EXPECT_EQ(tip.width, 1080);
    ASSERT_EQ(tip.controllers.size(), 1u);
    EXPECT_EQ(tip.controllers[0].pages, (std::vector<std::string>{"none", "error"}));
    ASSERT_EQ(tip.transitions.size(), 1u);
    EXPECT_FLOAT_EQ(tip.transitions[0].duration, 0.5f);
    ASSERT_EQ(tip.children.size(), 7u);
    EXPECT_EQ(tip.children[0].text, "提示");
    EXPECT_EQ(tip.children[0].x, 10);
    EXPECT_EQ(tip.children[2].type, ChildType::Button);
    EXPECT_EQ(tip.children[2].text, "确定");
    // The gear is optional, so it has to be present before it is dereferenced. It names its page
    // by index: page 1 is "error" in the pages checked above.
    ASSERT_TRUE(tip.children[3].gear);
    EXPECT_EQ(tip.children[3].gear->pages, std::vector<int>{1});
    EXPECT_EQ(tip.children[4].type, ChildType::ProgressBar);
    EXPECT_EQ(tip.children[4].value, 25);
    EXPECT_EQ(tip.children[4].max, 100);
    EXPECT_EQ(tip.children[5].url, "ui://游戏更新/bg");
    EXPECT_EQ(tip.children[6].src, "错误面板");
    EXPECT_FALSE(tip.children[6].visible);
}

// Wraps a comma-separated list of item objects in a valid header, so a refusal comes from the
// items and not from the format, id or name. An empty string gives an empty items array, which is
// still well-formed.
std::string Package(const std::string& items) {
    return R"({"format":"kx.kelp/1","id":"p1","name":"P","items":[)" + items + "]}";
}

TEST(PackageReader, ReadsTextFormatsWithCentredTitlesByDefault) {
    PackageReadResult result = ReadPackage(Package(R"({"type":"component","id":"c","name":"a","children":[
        {"type":"text","fontSize":30,"color":"#FF8000","align":"right"},
        {"type":"text","color":"#10203040"},
        {"type":"button"},
        {"type":"button","align":"left"}]})"));
    ASSERT_TRUE(result.package) << result.error;
    const auto& children = result.package->items[0].children;
    // Colours are held as 0xRRGGBBAA. Six digits get a full alpha, so #FF8000 becomes 0xFF8000FF,
    // while eight digits carry their own, so #10203040 keeps alpha 0x40.
    EXPECT_EQ(children[0].format, (TextFormat{30, 0xFF8000FF, TextAlign::Right}));
    EXPECT_EQ(children[1].format, (TextFormat{0, 0x10203040, TextAlign::Left}));
    // An absent fontSize reads as 0 and an absent color as opaque white. The next child shows that
    // a written align wins over the button's centred default.
    EXPECT_EQ(children[2].format, (TextFormat{0, 0xFFFFFFFF, TextAlign::Center}));
    EXPECT_EQ(children[3].format.align, TextAlign::Left);
}

struct BadCase {
    const char* label;
    std::string json;
    const char* error; // part of the refusal text
};

TEST(PackageReader, RefusesMalformedFilesWithAReason) {
    // The order of the checks matters in some rows: "foreign file" and "format not text" also lack
    // an id, yet the refusal must be about the format. In "nesting cycle" component a refers to b
    // before b is declared, so names must be resolved after the items are read, or the error would
    // be an unknown component instead of a cycle.
    const BadCase cases[] = {
        {"not json", "{\"format\":", "not valid JSON"},
        {"trailing garbage", Package("") + "x", "not valid JSON"},
        {"not an object", "[1,2]", "must be an object"},
        {"foreign file", R"({"format":"kx.scene/1"})",
         "not a Kelp package file (\"format\" is not \"kx.kelp/1\")"},
        {"no format", R"({"id":"a","name":"b"})", "not a Kelp package file"},
        {"format not text", R"({"format":1})", "not a Kelp package file"},
        {"future version", R"({"format":"kx.kelp/2","id":"a","name":"b"})",
         "unsupported Kelp package version \"kx.kelp/2\""},
        {"no id", R"({"format":"kx.kelp/1","name":"b"})", "missing \"id\""},
        {"items not array", R"({"format":"kx.kelp/1","id":"a","name":"b","items":{}})", "must be an array"},
        {"unknown item type", Package(R"({"type":"sound","id":"s","name":"s"})"), "unknown item type"},
        {"duplicate id",
         Package(R"({"type":"component","id":"c","name":"a"},{"type":"component","id":"c","name":"b"})"),
         "duplicate item id"},
        {"duplicate name",
         Package(R"({"type":"component","id":"c","name":"a"},{"type":"component","id":"d","name":"a"})"),
         "duplicate item name"},
        {"unknown child type",
         Package(R"({"type":"component","id":"c","name":"a","children":[{"type":"slider"}]})"),
         "unknown child type"},
        {"string as number",
         Package(R"({"type":"component","id":"c","name":"a","children":[{"type":"text","x":"1"}]})"),
         "\"x\" must be a number"},
        {"negative size", Package(R"({"type":"component","id":"c","name":"a","width":-1})"),
         "must not be negative"},
        {"huge number", Package(R"({"type":"component","id":"c","name":"a","width":1e300})"), "out of range"},
        {"gear without controller",
         Package(
             R"({"type":"component","id":"c","name":"a","children":[{"type":"text","gear":{"controller":"x","pages":[0]}}]})"),
         "no controller \"x\""},
        {"gear page out of range",
         Package(R"({"type":"component","id":"c","name":"a","controllers":[{"name":"k","pages":["p"]}],
                    "children":[{"type":"text","gear":{"controller":"k","pages":[1]}}]})"),
         "is no page"},
        {"selected out of range",
         Package(
             R"({"type":"component","id":"c","name":"a","controllers":[{"name":"k","pages":["p"],"selected":3}]})"),
         "\"selected\" is no page"},
        {"controller without pages",
         Package(R"({"type":"component","id":"c","name":"a","controllers":[{"name":"k","pages":[]}]})"),
         "at least one page"},
        {"atlas path escapes", Package(R"({"type":"atlas","id":"a","file":"../../secret.png"})"),
         "bare file name"},
        {"image without atlas",
         Package(R"({"type":"image","id":"i","name":"i","atlas":"none","rect":[0,0,1,1]})"), "unknown atlas"},
        {"bad rect",
         Package(
             R"({"type":"atlas","id":"a","file":"a.png"},{"type":"image","id":"i","name":"i","atlas":"a","rect":[0,0,1]})"),
         "\"rect\" must be"},
        {"unknown nested component",
         Package(R"({"type":"component","id":"c","name":"a","children":[{"type":"component","src":"zz"}]})"),
         "unknown component \"zz\""},
        {"nesting cycle",
         Package(R"({"type":"component","id":"c","name":"a","children":[{"type":"component","src":"b"}]},
                    {"type":"component","id":"d","name":"b","children":[{"type":"component","src":"a"}]})"),
         "contains itself"},
        {"zero max",
         Package(R"({"type":"component","id":"c","name":"a","children":[{"type":"progress","max":0}]})"),
         "\"max\" must be above 0"},
        {"colour without #",
         Package(R"({"type":"component","id":"c","name":"a","children":[{"type":"text","color":"ff0000"}]})"),
         "\"color\" must be"},
        {"colour of five digits",
         Package(R"({"type":"component","id":"c","name":"a","children":[{"type":"text","color":"#ff000"}]})"),
         "\"color\" must be"},
        {"unknown alignment",
         Package(R"({"type":"component","id":"c","name":"a","children":[{"type":"text","align":"middle"}]})"),
         "\"align\" must be"},
        {"negative font size",
         Package(R"({"type":"component","id":"c","name":"a","children":[{"type":"text","fontSize":-2}]})"),
         "must not be negative"},
    };
    for (const auto& c : cases) {
        PackageReadResult result = ReadPackage(c.json);
        EXPECT_FALSE(result.package) << c.label;
        // Matching a part leaves the rest of the message free to change. The label tells which row
        // failed, as the rows share one loop.
        EXPECT_NE(result.error.find(c.error), std::string::npos) << c.label << ": " << result.error;
    }
}

TEST(PackageReader, RefusesNestingDeeperThanTheLimit) {
    std::string items;
    // Builds n0 to n(kMaxNestingDepth + 1), each holding the next and the last holding nothing.
    // With a limit of 3 that would be n0 > n1 > n2 > n3 > n4, four nestings, one more than the
    // limit. Names and ids are unique and every src exists, so no duplicate, cycle or unknown
    // component can cause the refusal instead.
    for (int i = 0; i <= kMaxNestingDepth + 1; ++i) {
        // JSON allows no trailing comma, so the separator goes before each item but the first.
        if (i) items += ",";
        items +=
            R"({"type":"component","id":"c)" + std::to_string(i) + R"(","name":"n)" + std::to_string(i) +
            R"(","children":[)" +
            (i <= kMaxNestingDepth ? R"({"type":"component","src":"n)" + std::to_string(i + 1) + "\"}" : "") +
            "]}";
    }
    PackageReadResult result = ReadPackage(Package(items));
    EXPECT_FALSE(result.package);
    EXPECT_NE(result.error.find("nest deeper"), std::string::npos) << result.error;
}

TEST(PackageReader, SurvivesDeeplyNestedJson) {
    // The brackets are balanced, so depth is the difficulty here. A parser that recurses once per
    // bracket could run out of stack, so returning at all is the main check and no particular
    // error text is asked for.
    std::string json = std::string(100000, '[') + std::string(100000, ']');
    PackageReadResult result = ReadPackage(json);
    EXPECT_FALSE(result.package);
}

TEST(PackageReader, BareFileNames) {
    EXPECT_TRUE(IsBareFileName("Login_atlas0.png"));
    // Both kinds of slash and the drive colon are refused whatever the platform, and so are the
    // empty name and the two dot names, which stand for directories.
    for (const char* bad : {"", ".", "..", "a/b.png", "a\\b.png", "/abs.png", "c:x.png"})
        EXPECT_FALSE(IsBareFileName(bad)) << bad;
}

} // namespace
} // namespace kx::kelp
