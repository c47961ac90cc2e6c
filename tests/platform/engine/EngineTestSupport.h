#pragma once
// A fresh engine per test with a manual clock, and a behaviour that writes its hooks to a journal.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kx::engine::test {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        clock = std::make_shared<ManualClock>();
        Engine::Instance().SetClock(clock);
    }
    void TearDown() override { Engine::Reset(); }

    // Advances the clock, then runs one frame.
    void Frame(double seconds = 0.1) {
        clock->Advance(seconds);
        Engine::Instance().Tick();
    }
    void Frames(int count, double seconds = 0.1) {
        for (int i = 0; i < count; ++i)
            Frame(seconds);
    }

    std::shared_ptr<ManualClock> clock;
    LogCapture log;
};

// Hook calls of Recorder behaviours, as "<object name>:<hook>".
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Returns the journal so far and clears it.
inline std::vector<std::string> TakeJournal() {
    std::vector<std::string> taken;
    taken.swap(Journal());
    return taken;
}

class Recorder : public Behaviour {
public:
    void Note(const std::string& what) { Journal().push_back(name() + ":" + what); }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus(true)" : "Focus(false)"); }
    void OnLowMemory() override { Note("LowMemory"); }
    void OnApplicationQuit() override { Note("Quit"); }
};

using Events = std::vector<std::string>;

} // namespace kx::engine::test
