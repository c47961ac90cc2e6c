/*
 * Renders a small Kelp window into a Canvas and checks the pixels, both against a stored golden
 * image and by counting colours at places worked out from the layout. The fixture serves the
 * package and its atlas from memory and puts the Panel component in a shown Window; tests then
 * change a widget or the screen and render again. The last tests use Canvas and FontRaster alone,
 * for blending, clipping, line breaking and a missing font.
 */
#include "platform/engine/Screen.h"
#include "platform/engine/content/ImageCodec.h"
#include "platform/engine/content/Texture2D.h"
#include "platform/kelp/Controller.h"
#include "platform/kelp/EngineTexture.h"
#include "platform/kelp/GProgressBar.h"
#include "platform/kelp/GRoot.h"
#include "platform/kelp/UIContentScaler.h"
#include "platform/kelp/UIRenderer.h"
#include "platform/kelp/Window.h"
#include "tests/support/Files.h"

#include "KelpTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace kx::kelp {
namespace {

namespace fs = std::filesystem;

// A small screen with every kind of thing the renderer draws: package images from an atlas
// (overlapping, one half transparent), a Chinese text that wraps and is clipped by its box, a
// bar at 42%, a button, a hidden text, two texts on the pages of a controller and a graph.
constexpr const char* kRenderPackage = R"({
  "format": "kx.kelp/1", "id": "rt01", "name": "画面",
  "items": [
    {"type": "atlas", "id": "atlas0", "file": "Render_atlas0.png"},
    {"type": "image", "id": "i1", "name": "logo", "atlas": "atlas0", "rect": [0, 0, 16, 16]},
    {"type": "image", "id": "i2", "name": "tile", "atlas": "atlas0", "rect": [16, 0, 16, 16]},
    {"type": "component", "id": "c1", "name": "Panel", "width": 320, "height": 240,
     "controllers": [{"name": "Ctrl_Mode", "pages": ["a", "b"], "selected": 1}],
     "children": [
       {"type": "loader", "name": "Img_Logo", "x": 10, "y": 10, "width": 64, "height": 64, "url": "ui://画面/logo"},
       {"type": "loader", "name": "Img_Tile", "x": 42, "y": 42, "width": 64, "height": 64, "url": "ui://画面/tile"},
       {"type": "text", "name": "Txt_Title", "x": 120, "y": 10, "width": 190, "height": 84, "fontSize": 20,
        "color": "#FFE080", "text": "健康游戏 Golden\n第二行文字会在框内自动换行并且被裁剪掉一部分内容"},
       {"type": "progress", "name": "pb", "x": 10, "y": 120, "width": 300, "height": 20, "value": 42},
       {"type": "button", "name": "Btn_Ok", "x": 10, "y": 160, "width": 120, "height": 40, "title": "确定"},
       {"type": "text", "name": "Txt_Hidden", "x": 150, "y": 160, "width": 90, "height": 30, "visible": false,
        "text": "不应出现"},
       {"type": "text", "name": "Txt_OnA", "x": 150, "y": 200, "width": 90, "height": 30, "text": "页面甲",
        "gear": {"controller": "Ctrl_Mode", "pages": [0]}},
       {"type": "text", "name": "Txt_OnB", "x": 150, "y": 200, "width": 90, "height": 30, "text": "页面乙",
        "color": "#80FF80", "gear": {"controller": "Ctrl_Mode", "pages": [1]}},
       {"type": "graph", "name": "Holder", "x": 250, "y": 160, "width": 60, "height": 60}
     ]}
  ]
})";

// The load function gets this path plus kDescriptionSuffix for the JSON, and its folder plus the
// atlas item's file name for the texture. Objects are created by the package name from the JSON
// instead, which differs from the path.
constexpr const char* kRenderPath = "Assets/ResSource/KELP/Render/Render";
// A channel that is off by exactly 8 still counts as equal; 9 makes the pixel differ.
constexpr int kTolerance = 8; // per channel, for every pixel

// 32x16: a red square with a transparent diagonal band and a blue square at half alpha.
engine::Image AtlasImage() {
    engine::Image image{32, 16, std::string(32 * 16 * 4, '\0')};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            // Four bytes a pixel in the order R, G, B, A, row by row: pixel (16, 0), the first of
            // the blue square, starts at byte 64.
            auto* p = reinterpret_cast<unsigned char*>(&image.rgba[(y * 32 + x) * 4]);
            if (x < 16) {
                // Green rises from 0 to 180 across the square, so a mirrored or shifted logo shows
                // up as a change of colour.
                p[0] = 220, p[1] = static_cast<unsigned char>(x * 12), p[2] = 40;
                // The band is where x - y runs from -2 to 2. Pixel (0, 0) is clear and (15, 0)
                // opaque, and the scaling test looks at the latter.
                p[3] = std::abs(x - y) < 3 ? 0 : 255;
            } else {
                p[0] = 30, p[1] = 90, p[2] = 230, p[3] = 128;
            }
        }
    return image;
}

struct Comparison {
    int differing = 0; // pixels with a channel off by more than the tolerance
    int worst = 0;
};

Comparison Compare(const Canvas& canvas, const engine::Image& golden) {
    Comparison c;
    // With other dimensions the byte offsets would mean other pixels and could run past the
    // canvas, so every pixel is reported as differing: 76,800 for a 320x240 canvas.
    if (golden.width != canvas.width() || golden.height != canvas.height())
        return {canvas.width() * canvas.height(), 255};
    for (std::size_t i = 0; i < golden.rgba.size(); i += 4) {
        int worst = 0;
        // The largest gap among the four channels stands for the pixel, so one that is off in both
        // red and blue counts once. The golden bytes go through unsigned char because char may be
        // signed: 200 would otherwise read as -56.
        for (std::size_t k = 0; k < 4; ++k)
            worst = std::max(worst, std::abs(int(canvas.pixels()[i + k]) -
                                             int(static_cast<unsigned char>(golden.rgba[i + k]))));
        c.worst = std::max(c.worst, worst);
        if (worst > kTolerance) ++c.differing;
    }
    return c;
}

// Fixture with the Panel component on a 320x240 screen, one pixel to a design unit. It keeps the
// pane, so a test can change children by name and see the result in its next render.
class RenderTest : public test::KelpTest {
protected:
    void SetUp() override {
        KelpTest::SetUp();
        engine::Screen::SetResolution(320, 240);
        // TheContentScalerScalesTheDesignToTheScreen changes both the resolution and the scale
        // factor, so both are put back before each test.
        UIContentScaler::Reset();
        atlas = engine::Texture2D::Create(AtlasImage(), "Render_atlas0");
        // Takes the place of reading files and has to be installed before AddPackage, which is
        // given just a path. A request for some other path gets an asset with neither text nor
        // texture.
        UIPackage::SetLoadFunc([this](const std::string& path, PackageAssetKind kind) {
            PackageAsset asset;
            if (kind == PackageAssetKind::Description &&
                path == std::string(kRenderPath) + kDescriptionSuffix)
                asset.text = kRenderPackage;
            if (kind == PackageAssetKind::Texture && path == "Assets/ResSource/KELP/Render/Render_atlas0.png")
                asset.texture = std::make_shared<EngineTexture>(atlas.Get());
            return asset;
        });
        ASSERT_TRUE(UIPackage::AddPackage(kRenderPath));
        pane = UIPackage::CreateObject("画面", "Panel").As<GComponent>();
        ASSERT_TRUE(pane);
        window = NewObject<Window>();
        // UIRenderer::Render is handed no widget, so the pane has to hang in a shown window to be
        // drawn.
        window->SetContentPane(pane);
        window->Show();
    }
    void TearDown() override {
        // The packages are dropped while the base fixture is still set up, the reverse of the
        // order in SetUp.
        UIPackage::RemoveAllPackages();
        KelpTest::TearDown();
    }

    static fs::path GoldenPath() { return fs::path(KX_SOURCE_DIR) / "tests/platform/kelp/golden/frame.png"; }

    // The golden image's font and FreeType, as its side file records them.
    static std::string RasterIdentity(UIRenderer& renderer) {
        // Just the font's file name is used, so the same font in another folder still matches. The
        // line break counts too, as the whole side file is compared.
        return FontRaster::Version() + " " + fs::path(renderer.font().fontFile()).filename().string() + "\n";
    }

    engine::Ref<engine::Texture2D> atlas;
    Ref<GComponent> pane;
    Ref<Window> window;
};

TEST_F(RenderTest, TheFrameMatchesTheGoldenImage) {
    UIRenderer renderer;
    ASSERT_TRUE(renderer.font().ok()) << renderer.font().error();
    Canvas canvas;
    renderer.Render(canvas);
    ASSERT_EQ(canvas.width(), 320);
    ASSERT_EQ(canvas.height(), 240);

    const fs::path golden = GoldenPath();
    // concat adds to the file name without a separator, giving frame.png.txt. It changes the path
    // in place, so it works on a copy.
    const fs::path identity = fs::path(golden).concat(".txt");
    // The mere presence of the variable counts, so a value of 0 also rewrites both files. The test
    // then goes on to compare the frame with the image it has just written.
    if (std::getenv("KX_UPDATE_GOLDEN")) {
        std::string error;
        ASSERT_TRUE(canvas.WritePng(golden.string(), error)) << error;
        // The temporary stream is closed at the end of this statement, so the text is written out
        // before ReadFile opens the file below.
        std::ofstream(identity) << RasterIdentity(renderer);
    }
    // Checked ahead of the pixels, as another font changes the glyph shapes and would otherwise
    // show up as a mass of unexplained differences.
    ASSERT_EQ(kx::test::ReadFile(identity), RasterIdentity(renderer))
        << "the golden image was drawn with another font or FreeType; check it by eye and regenerate it "
           "with KX_UPDATE_GOLDEN=1";
    std::string error;
    auto expected = engine::DecodeImage(kx::test::ReadFile(golden), error);
    ASSERT_TRUE(expected) << error;
    Comparison c = Compare(canvas, *expected);
    // ADD_FAILURE does not end the test, so the direct checks below still run and help to tell
    // what changed.
    if (c.differing > 0) {
        fs::path actual = fs::temp_directory_path() / "kelp_frame_actual.png";
        canvas.WritePng(actual.string(), error);
        ADD_FAILURE() << c.differing << " pixels differ (worst channel by " << c.worst
                      << "); this run's frame is " << actual;
    }

    // What the golden image holds, said directly.
    // The bar: 42% of 300 pixels filled, the rest track.
    int filled = 0;
    // The bar spans x 10 to 309 and y 120 to 139, so row 130 runs through its middle, and 0.42 x
    // 300 gives 126 columns.
    for (int x = 10; x < 310; ++x)
        filled += canvas.Pixel(x, 130) == 0x3DBE5AFF;
    EXPECT_EQ(filled, 126);
    // The hidden text and the text of the page that is not selected leave the background.
    for (int y = 160; y < 190; ++y)
        for (int x = 150; x < 240; ++x)
            ASSERT_EQ(canvas.Pixel(x, y), UIRenderer::kBackground) << x << "," << y;
    // The blue half-transparent tile over the red logo blends; over the background it darkens.
    const std::uint32_t overLogo = canvas.Pixel(70, 46), overBlack = canvas.Pixel(100, 100);
    EXPECT_GT(overLogo >> 24, 100u) << std::hex << overLogo; // red shows through
    // Pixels are 0xRRGGBBAA, so this shift brings blue down. The margin of 2 takes in rounding and
    // the fact that 128 / 255 is slightly above a half.
    EXPECT_NEAR(static_cast<int>(overBlack >> 8 & 0xFF), 230 / 2, 2) << std::hex << overBlack;
}

TEST_F(RenderTest, OneChildMovedFailsTheComparison) {
    const std::string golden = kx::test::ReadFile(GoldenPath());
    std::string error;
    auto expected = engine::DecodeImage(golden, error);
    ASSERT_TRUE(expected) << error;
    UIRenderer renderer;
    Canvas canvas;
    renderer.Render(canvas);
    // The untouched frame has to match first, or a difference found after the move would prove
    // nothing.
    ASSERT_EQ(Compare(canvas, *expected).differing, 0);

    // Two pixels to the right of its place in the package: a small shift that the tolerance must
    // not swallow.
    pane->GetChild("Txt_OnB")->SetXY(152, 200);
    renderer.Render(canvas);
    EXPECT_GT(Compare(canvas, *expected).differing, 0);
}

TEST_F(RenderTest, ControllerPagesAndVisibilityChangeWhatIsDrawn) {
    UIRenderer renderer;
    Canvas before, after;
    renderer.Render(before);
    // The gears of Txt_OnA and Txt_OnB follow the selected page, so this swaps the two texts in
    // their shared box.
    pane->GetController("Ctrl_Mode")->SetSelectedIndex(0);
    pane->GetChild("Txt_Hidden")->SetVisible(true);
    renderer.Render(after);
    // Counts the pixels that are not background. The right and bottom edges are left out: an x1 of
    // 240 means up to column 239.
    auto inkIn = [](const Canvas& c, int x0, int y0, int x1, int y1) {
        int ink = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                ink += c.Pixel(x, y) != UIRenderer::kBackground;
        return ink;
    };
    EXPECT_EQ(inkIn(before, 150, 160, 240, 190), 0);
    EXPECT_GT(inkIn(after, 150, 160, 240, 190), 0);
    // Page 0's text is white, page 1's green: the same box, another colour.
    auto greenIn = [](const Canvas& c) {
        // The match is exact, so green pixels blended with the background at the edges of a glyph
        // are not counted.
        int green = 0;
        for (int y = 200; y < 230; ++y)
            for (int x = 150; x < 240; ++x)
                green += c.Pixel(x, y) == 0x80FF80FF;
        return green;
    };
    EXPECT_GT(greenIn(before), 0);
    EXPECT_EQ(greenIn(after), 0);
    // No green could also mean that nothing was drawn, so the box must still hold ink, now from
    // page 0's text.
    EXPECT_GT(inkIn(after, 150, 200, 240, 230), 0);
}

TEST_F(RenderTest, TheContentScalerScalesTheDesignToTheScreen) {
    engine::Screen::SetResolution(640, 480);
    // A 320x240 design on a 640x480 screen gives a factor of 2 both ways.
    GRoot::inst().SetContentScaleFactor(320, 240);
    window->MakeFullScreen();
    UIRenderer renderer;
    Canvas canvas;
    renderer.Render(canvas);
    ASSERT_EQ(canvas.width(), 640);
    int filled = 0;
    // The bar's y 120 to 140 becomes 240 to 280, so row 260 is its middle, and the 126 filled
    // columns become 252.
    for (int x = 0; x < 640; ++x)
        filled += canvas.Pixel(x, 260) == 0x3DBE5AFF;
    EXPECT_EQ(filled, 252);
    // The logo's opaque corner now covers 2 x 64 screen pixels from (20, 20).
    EXPECT_EQ(canvas.Pixel(20 + 127, 20 + 2) >> 8, canvas.Pixel(20 + 120, 20 + 2) >> 8);
    // Just past the logo's right edge at 148, and above the tile, which starts at y 84.
    EXPECT_EQ(canvas.Pixel(20 + 128 + 1, 20 + 2), UIRenderer::kBackground);
}

TEST_F(RenderTest, ScalePivotAndAnchorPlaceTheBox) {
    // A 100x20 bar, fully filled, so its pixels show exactly where its box lands.
    auto bar = pane->GetChild("pb").As<GProgressBar>();
    bar->SetValue(100);
    bar->SetSize(100, 20);
    // Without anchor, x and y place the unscaled top-left corner; with it, they place the pivot.
    // Scaled about the centre: the pivot is at 60 + 50 = 110 and half the doubled width is 100,
    // giving 10 to 210. Centre as anchor: 60 is the pivot itself, so the box runs from 60 - 50 =
    // 10 to 110.
    struct Case {
        const char* label;
        float x, y, scale, pivot;
        bool anchor;
        int left, right; // first and one past the last filled column on the bar's middle row
        int row;
    } cases[] = {
        {"plain", 10, 120, 1, 0, false, 10, 110, 130},
        {"scaled about the top-left", 10, 120, 2, 0, false, 10, 210, 140},
        {"scaled about the centre", 60, 120, 2, 0.5f, false, 10, 210, 130},
        {"centre as anchor", 60, 130, 1, 0.5f, true, 10, 110, 130},
    };
    UIRenderer renderer;
    Canvas canvas;
    // Position, scale and pivot are all set in each round, so no case depends on the one before
    // it.
    for (const Case& c : cases) {
        bar->SetXY(c.x, c.y);
        bar->SetScale(c.scale, c.scale);
        bar->SetPivot(c.pivot, c.pivot, c.anchor);
        renderer.Render(canvas);
        // If no filled pixel is found both stay at -1, which matches none of the expected edges.
        int left = -1, right = -1;
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.Pixel(x, c.row) == 0x3DBE5AFF) {
                if (left < 0) left = x;
                right = x + 1;
            }
        EXPECT_EQ(left, c.left) << c.label;
        EXPECT_EQ(right, c.right) << c.label;
    }
}

TEST(Canvas, BlendsSourceOverAndKeepsToTheClip) {
    Canvas canvas(4, 1);
    canvas.Clear(0x000000FF);
    canvas.SetClip({0, 0, 3, 1});
    // Alpha 0x80 is 128 of 255, so white over black gives 128, or 0x80, in each colour, while the
    // opaque background keeps its alpha. The clip ends at column 3, so the last pixel stays black.
    canvas.FillRect({0, 0, 4, 1}, 0xFFFFFF80);
    EXPECT_EQ(canvas.Pixel(0, 0), 0x808080FFu);
    EXPECT_EQ(canvas.Pixel(3, 0), 0x000000FFu);      // outside the clip
    // The last two numbers are the right and bottom edges, not a size: 0.6 to 1.4 lies between the
    // pixel centres at 0.5 and 1.5.
    canvas.FillRect({0.6f, 0, 1.4f, 1}, 0xFF0000FF); // covers no pixel centre
    EXPECT_EQ(canvas.Pixel(1, 0), 0x808080FFu);
    canvas.FillRect({0, 0, 1, 1}, 0x00FF0000); // fully transparent
    EXPECT_EQ(canvas.Pixel(0, 0), 0x808080FFu);
}

TEST(FontRaster, BreaksLinesAtNewlinesSpacesAndBetweenChineseCharacters) {
    FontRaster font;
    // GetGlyph returns null when no font is loaded, so the advances below may be read only after
    // this assert. Taking them from the font keeps the limits right for whichever font it is.
    ASSERT_TRUE(font.ok()) << font.error();
    const int size = 20;
    const int han = font.GetGlyph(U'字', size)->advance;
    const int a = font.GetGlyph(U'a', size)->advance, space = font.GetGlyph(U' ', size)->advance;
    // A maxWidth of 0 sets no limit, which leaves newlines as the only breaks. In "字aa" one of the
    // two letters would still fit, yet the word moves down whole; "aaaaa" is too long for a line
    // of its own, so it is cut after every two letters.
    struct Case {
        const char* label;
        std::string text;
        int maxWidth;
        std::vector<std::u32string> lines;
    } cases[] = {
        {"newlines only", "字字\n\n字", 0, {U"字字", U"", U"字"}},
        {"between Chinese characters", "字字字字字", han * 2, {U"字字", U"字字", U"字"}},
        {"at the space, which goes", "aaa aaa", a * 3 + space, {U"aaa", U"aaa"}},
        {"inside a word too long alone", "aaaaa", a * 2, {U"aa", U"aa", U"a"}},
        {"a word after Chinese", "字aa", han + a, {U"字", U"aa"}},
        {"malformed UTF-8", "a\xFF", 0, {U"a\uFFFD"}},
    };
    for (const Case& c : cases) {
        std::vector<std::u32string> got;
        for (const TextLine& line : font.Layout(c.text, size, c.maxWidth))
            got.push_back(line.chars);
        EXPECT_EQ(got, c.lines) << c.label;
    }
}

TEST(FontRaster, AMissingFontFileIsReportedNotFatal) {
    kx::test::TempDir dir;
    FontRaster font((dir / "none.ttf").string());
    EXPECT_FALSE(font.ok());
    EXPECT_NE(font.error().find("none.ttf"), std::string::npos);
    EXPECT_EQ(font.GetGlyph(U'a', 12), nullptr);
    // Layout still answers without glyphs: the text stays on one line even at a limit of 5.
    EXPECT_EQ(font.Layout("a b", 12, 5).size(), 1u);
}

} // namespace
} // namespace kx::kelp
