// Drawing a whole phone screen (1080x1920) with the software renderer against the cheapest thing
// that touches every pixel of the same image: one memset, in the same run. The renderer is kept
// between frames as the runner keeps it while recording (glyphs stay cached).
#include "platform/engine/Screen.h"
#include "platform/engine/content/ImageCodec.h"
#include "platform/engine/content/Texture2D.h"
#include "platform/kelp/EngineTexture.h"
#include "platform/kelp/GLoader.h"
#include "platform/kelp/GProgressBar.h"
#include "platform/kelp/GRoot.h"
#include "platform/kelp/Toolkit.h"
#include "platform/kelp/UIContentScaler.h"
#include "platform/kelp/UIPackage.h"
#include "platform/kelp/UIRenderer.h"
#include "platform/kelp/Window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace kx;
using namespace kx::kelp;

constexpr int kWidth = 1080, kHeight = 1920;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The demo's own packages and loading picture, served as the content loader would.
void AddDemoPackages() {
    static bool added = false;
    if (added) return;
    added = true;
    const std::string kelp = std::string(KX_SOURCE_DIR) + "/demo/content/Assets/ResSource/KELP/";
    static std::string login = ReadFile(kelp + "Login/Login_kelp.json");
    static std::string update = ReadFile(kelp + "GameUpdate/GameUpdate_kelp.json");
    static engine::Texture2D* picture = [] {
        std::string error;
        auto image =
            engine::DecodeImage(ReadFile(std::string(KX_SOURCE_DIR) + "/demo/app/assets/Loading.png"), error);
        return engine::Texture2D::Create(std::move(*image), "Loading");
    }();
    auto load = [](const std::string& path, PackageAssetKind kind) {
        PackageAsset asset;
        if (kind == PackageAssetKind::Description)
            asset.text = path.find("Login") != std::string::npos ? login : update;
        else if (path == "LocalRes/Loading.png")
            asset.texture = std::make_shared<EngineTexture>(picture),
            asset.destroyMethod = DestroyMethod::None;
        return asset;
    };
    UIPackage::SetLoadFunc(load);
    UIPackage::AddPackage("Login");
    UIPackage::AddPackage("GameUpdate");
}

Ref<Window> ShowWindow(const std::string& package, const std::string& item) {
    auto pane = UIPackage::CreateObject(package, item).As<GComponent>();
    auto window = NewObject<Window>();
    window->SetContentPane(pane);
    window->SetPivot(0.5f, 0.5f);
    window->Center();
    window->MakeFullScreen();
    window->Show();
    return window;
}

void Prepare() {
    engine::Screen::SetResolution(kWidth, kHeight);
    UIContentScaler::SetDesignResolution(kWidth, kHeight);
    AddDemoPackages();
    GRoot::inst().RemoveChildren(true);
}

// Pixels that are not the background: proof that the frame was drawn.
long Ink(const Canvas& canvas) {
    long ink = 0;
    const auto& px = canvas.pixels();
    for (std::size_t i = 0; i < px.size(); i += 4)
        ink += px[i] | px[i + 1] | px[i + 2] ? 1 : 0;
    return ink;
}

void Finish(benchmark::State& state, const Canvas& canvas) {
    const long ink = Ink(canvas);
    if (ink == 0) state.SkipWithError("nothing was drawn");
    state.counters["ink_px"] = static_cast<double>(ink);
    state.SetBytesProcessed(state.iterations() * static_cast<long>(canvas.pixels().size()));
}

void BM_MemsetScreen(benchmark::State& state) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (auto _ : state) {
        std::memset(pixels.data(), 0x20, pixels.size());
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long>(pixels.size()));
}

// Draws the screen as it stands once per iteration, then checks and reports what was drawn.
void RenderEachIteration(benchmark::State& state) {
    UIRenderer renderer;
    Canvas canvas;
    for (auto _ : state) {
        renderer.Render(canvas);
        benchmark::DoNotOptimize(canvas.pixels().data());
    }
    Finish(state, canvas);
}

// The demo's login screen after the server's reply: title, version lines, button, status text.
void BM_RenderLoginScreen(benchmark::State& state) {
    Prepare();
    auto window = ShowWindow("登录", "登录界面");
    auto pane = window->contentPane();
    pane->GetChild("Txt_Version")->SetText("内容版本 2\n新闻：第二版带来了新的活动与奖励");
    pane->GetChild("Txt_Status")->SetText("服务器回复：勇者，欢迎来到 KX 演示服务器！");
    RenderEachIteration(state);
}

// The update screen: its full-screen picture scaled up from 18x32, the bar and the status text.
void BM_RenderUpdateScreen(benchmark::State& state) {
    Prepare();
    auto window = ShowWindow("游戏更新", "资源更新界面");
    auto pane = window->contentPane();
    pane->GetChild("Image_Bg").As<GLoader>()->SetURL("LocalRes/Loading.png");
    pane->GetChild("pb").As<GProgressBar>()->SetValue(42);
    pane->GetChild("title_Value")->SetText("正在更新资源 1.2 MB / 2.9 MB");
    RenderEachIteration(state);
}

// What a recorded frame costs on top of drawing it: the PNG of the login screen.
void BM_EncodeLoginScreenPng(benchmark::State& state) {
    Prepare();
    ShowWindow("登录", "登录界面");
    UIRenderer renderer;
    Canvas canvas;
    renderer.Render(canvas);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string png = canvas.EncodePng();
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    if (bytes == 0) state.SkipWithError("no PNG was made");
    state.counters["png_bytes"] = static_cast<double>(bytes);
}

double Min(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

BENCHMARK(BM_MemsetScreen)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Min);
BENCHMARK(BM_RenderLoginScreen)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Min);
BENCHMARK(BM_RenderUpdateScreen)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Min);
BENCHMARK(BM_EncodeLoginScreenPng)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Min);

} // namespace

int main(int argc, char** argv) {
    Toolkit::Install();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
