// Mixing 32 playing sources for one second of 48 kHz stereo output, side by side with a plain
// float multiply-add loop over the same samples with the same gains (the least any mixer must
// do). Both produce the same output, checked before timing. Counter "rtf": seconds of audio
// mixed per second of time (the real-time factor).
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Engine.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace kx::audio;

constexpr int kSources = 32;
constexpr size_t kFrames = kSampleRate; // one second

struct Scene {
    std::vector<AudioDataPtr> clips;
    std::vector<float> gains;
};

// 2 s stereo clips at the output rate, each with its own signal and volume.
const Scene& Clips() {
    static const Scene scene = [] {
        Scene s;
        for (int c = 0; c < kSources; ++c) {
            auto d = std::make_shared<AudioData>();
            d->rate = kSampleRate;
            d->channels = 2;
            d->samples.resize(2 * 2 * kSampleRate);
            for (size_t i = 0; i < d->samples.size(); ++i)
                d->samples[i] = static_cast<float>(std::sin(0.001 * double(i) * (c + 1)));
            s.clips.push_back(d);
            s.gains.push_back(0.5f + 0.01f * c);
        }
        return s;
    }();
    return scene;
}

void StartSources() {
    AudioMixer& mixer = AudioMixer::Instance();
    mixer.Reset();
    for (int c = 0; c < kSources; ++c) {
        PlayOptions o;
        o.volume = Clips().gains[c];
        o.loop = true;
        mixer.Play(AudioType::Sound, Clips().clips[c], o);
    }
}

void MultiplyAdd(std::vector<float>& out, size_t offsetFrames) {
    std::fill(out.begin(), out.end(), 0.0f);
    for (int c = 0; c < kSources; ++c) {
        const float* in = Clips().clips[c]->samples.data() + 2 * offsetFrames;
        const float g = Clips().gains[c];
        for (size_t k = 0; k < 2 * kFrames; ++k)
            out[k] += in[k] * g;
    }
}

bool SameOutput() {
    StartSources();
    std::vector<float> mixed(2 * kFrames), plain(2 * kFrames);
    AudioMixer::Instance().Render(mixed.data(), kFrames);
    MultiplyAdd(plain, 0);
    for (size_t k = 0; k < mixed.size(); ++k)
        if (std::abs(mixed[k] - plain[k]) > 1e-5f) return false;
    return true;
}

void BM_Mix32Sources(benchmark::State& state) {
    kx::engine::Engine::Reset();
    if (!SameOutput()) {
        state.SkipWithError("the mixer's output differs from the multiply-add loop");
        return;
    }
    StartSources();
    std::vector<float> out(2 * kFrames);
    for (auto _ : state) {
        AudioMixer::Instance().Render(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    if (AudioMixer::Instance().sourceCount() != kSources) state.SkipWithError("sources ended");
    state.counters["rtf"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetItemsProcessed(state.iterations() * int64_t(kFrames) * kSources);
    AudioMixer::Instance().Reset();
    kx::engine::Engine::Reset();
}

void BM_MultiplyAddBaseline(benchmark::State& state) {
    std::vector<float> out(2 * kFrames);
    size_t offset = 0;
    for (auto _ : state) {
        MultiplyAdd(out, offset);
        offset = kFrames - offset; // both halves of the clips, as the looping mixer reads them
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["rtf"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetItemsProcessed(state.iterations() * int64_t(kFrames) * kSources);
}

double Min(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

BENCHMARK(BM_Mix32Sources)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Min);
BENCHMARK(BM_MultiplyAddBaseline)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Min);

} // namespace

BENCHMARK_MAIN();
