// A battle frame against its baseline in the same run: 200 units, each a skeletal-animation
// component of 30 bones sampling its animation (one timeline per bone, 4 keys), and 50 line
// effects (25 lightning chains between units, 25 arcs), all updating; against the same frame
// with 250 objects carrying a bare behaviour whose Update does nothing. Both count the frames
// and check that the work happened (every skeleton posed, every line at its point count).
// Run: taskset -c N battle_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include "platform/engine/Behaviour.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/content/Renderers.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "src/battle/BattleComponents.h"
#include "src/battle/LineEffects.h"

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <memory>
#include <vector>

namespace {

using namespace kx;
using engine::GameObject;

constexpr int kUnits = 200;
constexpr int kBones = 30;
constexpr int kEffects = 50;

class Idle : public engine::Behaviour {
public:
    void Update() override { ++frames; }
    long frames = 0;
};

// A chain of 30 bones, one looping animation with a 4-key timeline on every bone.
skeleton::SkeletonData::Ptr ThirtyBones() {
    std::string bones, timelines;
    for (int i = 0; i < kBones; ++i) {
        bones += fmt::format(R"({}{{"name": "b{}"{}, "x": 0.1, "rotation": 3}})", i ? "," : "", i,
                             i ? fmt::format(R"(, "parent": "b{}")", i - 1) : "");
        timelines += fmt::format(
            R"({}{{"bone": "b{}", "keys": [{{"time": 0}}, {{"time": 0.3, "rotation": 10, "y": 0.1}},
            {{"time": 0.6, "rotation": -10}}, {{"time": 1, "rotation": 0}}]}})",
            i ? "," : "", i);
    }
    const std::string json = fmt::format(
        R"({{"bones": [{}], "skins": [{{"name": "default"}}], "animations": [{{"name": "walk", "duration": 1, "timelines": [{}]}}]}})",
        bones, timelines);
    std::string error;
    auto data = skeleton::SkeletonData::Parse(json, error);
    if (!data) throw std::runtime_error(error);
    return data;
}

struct Scene {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::vector<skeleton::SkeletonAnimation*> skeletons;
    std::vector<engine::LineRenderer*> lines;
    std::vector<Idle*> idles;

    explicit Scene(bool battle) {
        engine::Engine::Reset();
        engine::Engine::Instance().SetClock(clock);
        engine::Debug::SetConsoleEcho(false);
        battle::RegisterBattleComponents();
        if (!battle) {
            for (int i = 0; i < kUnits + kEffects; ++i)
                idles.push_back(GameObject::Create("Idle")->AddComponent<Idle>());
            return;
        }
        auto data = ThirtyBones();
        std::vector<GameObject*> units;
        for (int i = 0; i < kUnits; ++i) {
            GameObject* unit = GameObject::Create("Unit");
            unit->transform().SetPosition({static_cast<float>(i % 20), 0, static_cast<float>(i / 20)});
            auto* skeleton = unit->AddComponent<skeleton::SkeletonAnimation>();
            skeleton->animationName = "walk";
            skeleton->SetSkeletonData(data);
            skeleton->Advance(i * 0.01f); // out of step
            skeletons.push_back(skeleton);
            units.push_back(unit);
        }
        for (int i = 0; i < kEffects; ++i) {
            GameObject* effect = GameObject::Create("Effect");
            lines.push_back(effect->AddComponent<engine::LineRenderer>());
            if (i % 2 == 0) {
                auto* chain = effect->AddComponent<battle::UVChainLightning>();
                chain->start = &units[static_cast<std::size_t>(i)]->transform();
                chain->target = &units[static_cast<std::size_t>(i + 100)]->transform();
            } else {
                auto* arc = effect->AddComponent<battle::BeizerLine>();
                arc->_StartPos = {0, 0, static_cast<float>(i)};
                arc->_EndPos = {10, 0, static_cast<float>(i)};
            }
        }
    }
    ~Scene() { engine::Engine::Reset(); }

    void Frame() {
        clock->Advance(1.0 / 60);
        engine::Engine::Instance().Tick();
    }

    // Every skeleton posed for this frame's time and every line drawn at full length.
    bool Worked() const {
        for (const auto* s : skeletons)
            if (s->bones().size() != kBones || s->animationTime() <= 0) return false;
        for (const auto* l : lines)
            if (l->positionCount() != 100 && l->positionCount() != 50) return false;
        for (const auto* idle : idles)
            if (idle->frames == 0) return false;
        return true;
    }
};

void Run(benchmark::State& state, bool battle) {
    Scene scene(battle);
    scene.Frame(); // the start pass
    long frames = 0;
    for (auto _ : state) {
        scene.Frame();
        ++frames;
    }
    if (!scene.Worked()) state.SkipWithError("the frame did not do its work");
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["objects"] = kUnits + kEffects;
}

void BM_BattleFrame(benchmark::State& state) {
    Run(state, true);
}
void BM_BareBehavioursFrame(benchmark::State& state) {
    Run(state, false);
}

BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBehavioursFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
