/*
 * Connects command-line options to script reloading, device settings and sound output. Start
 * applies the one-time setup, and Frame does the recurring work on the caller's thread. The SIGHUP
 * handler shares only an atomic counter with Frame, so no Lua code runs inside a signal handler.
 */
#include "tools/kxshell/ServicesRunner.h"

#include "platform/audio/AudioMixer.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/framework/LuaManager.h"
#include "platform/framework/LuaScriptLoader.h"
#include "src/boot/AppSettings.h"
#include "src/scriptbridge/Util.h"
#include "src/services/DeviceUtil.h"
#include "src/services/LuaReloadHelper.h"

#include <atomic>
#include <csignal>
#include <filesystem>

namespace kx::kxshell {

namespace {

std::atomic<int> g_hangups{0};

void OnHangup(int) {
    g_hangups.fetch_add(1, std::memory_order_relaxed);
}

void InstallHangup() {
    struct sigaction action {};
    action.sa_handler = &OnHangup;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets many interrupted system calls resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGHUP, &action, nullptr);
}

// A script error of a reload is the host's error: logged, and the run goes on.
template <class F> void Guarded(F&& f) {
    // Only Lua exceptions stop here; other exceptions pass on to the caller.
    try {
        f();
    } catch (const lua::LuaException& e) {
        framework::LuaManager::LogException(e.what());
    }
}

} // namespace

ServicesRunner::~ServicesRunner() {
    // The mixer is a global instance that outlives this object, so the sink has to be taken back
    // from it explicitly.
    audio::AudioMixer::Instance().SetSink(nullptr);
}

bool ServicesRunner::Start(const Options& options, std::ostream& err) {
    std::map<std::string, std::string, std::less<>> device;
    // Keys keep their "device." prefix when passed on.
    for (const auto& [key, value] : AppSettings::All())
        if (key.starts_with("device.")) device.emplace(key, value);
    DeviceUtil::ApplySettings(device);

    if (!options.luaDir.empty()) {
        const std::string dir = std::filesystem::absolute(options.luaDir).lexically_normal().string();
        framework::LuaScriptLoader::SetScriptDirectory(dir);
        LuaReloadHelper::SetLuaPath(dir);
    }
    m_liveReload = options.liveReload;
    InstallHangup();

    if (!options.audioOut.empty()) {
        std::string error;
        auto sink = audio::WavFileSink::Open(options.audioOut, audio::kSampleRate, audio::kChannels, error);
        if (!sink) {
            err << "kxshell: cannot write the sound to " << options.audioOut << ": " << error << "\n";
            return false;
        }
        audio::AudioMixer::Instance().SetSink(std::move(sink));
    }
    return true;
}

void ServicesRunner::Frame() {
    framework::LuaManager* host = Util::LuaHost();
    const bool running = host && host->started() && host->state();
    // The exchange clears the counter in one step, so several hangups between two frames cause a
    // single reload. It stands before the `running` test, so the count is cleared even while no
    // Lua host runs.
    if (g_hangups.exchange(0, std::memory_order_relaxed) > 0 && running) {
        engine::Debug::Log("kxshell: SIGHUP, reloading every script");
        Guarded([] { LuaReloadHelper::ReloadAllFile(); });
    }
    if (!m_liveReload || !running) return;
    const double now = engine::Engine::Instance().clock().Now();
    if (!m_baselineTaken) {
        // Init leaves the build's debug switch alone: live reload is the runner's choice.
        LuaReloadHelper::Init();
        m_baselineTaken = true;
        // Starts the interval at the baseline, so the first check for changes comes at least a
        // second later.
        m_lastScan = now;
        return;
    }
    if (now - m_lastScan < kScanSeconds) return;
    // Stored before the reload, so a script that fails is not tried again on the very next frame.
    m_lastScan = now;
    Guarded([] { LuaReloadHelper::ReloadLuaFile(); });
}

} // namespace kx::kxshell
