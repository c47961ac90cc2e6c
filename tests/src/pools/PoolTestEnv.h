#pragma once
// Real templates in a real bundle under the content loader, an "ObjectPoolManager" registered
// with the facade, on a fresh engine with a manual clock.
#include "platform/engine/GameObject.h"
#include "platform/framework/AppFacade.h"
#include "src/pools/ObjectPoolManager.h"
#include "src/pools/PoolsComponents.h"
#include "tests/src/resources/support/ResourceTestEnv.h"

#include <gtest/gtest.h>

namespace kx::test {

inline constexpr const char* kHero = "Assets/ResSource/Models/Hero.prefab";
inline constexpr const char* kOtherHero = "Assets/ResSource/Other/Hero.prefab";
inline constexpr const char* kBroken = "Assets/ResSource/Models/Broken.prefab";
inline constexpr const char* kMissing = "Assets/ResSource/Models/Missing.prefab";

// A hero at (1, 2, 3) on layer 3 with a weapon child; the other hero has no child.
inline constexpr const char* kHeroTemplate = R"({"format": "kx.prefab/1", "objects": [
  {"name": "Hero", "layer": 3, "position": {"x": 1, "y": 2, "z": 3},
   "children": [{"name": "Weapon", "layer": 3}]}]})";
inline constexpr const char* kOtherHeroTemplate =
    R"({"format": "kx.prefab/1", "objects": [{"name": "OtherHero"}]})";
// Names a component type this build does not have: the template is refused.
inline constexpr const char* kBrokenTemplate = R"({"format": "kx.prefab/1", "objects": [
  {"name": "Broken", "components": [{"type": "NoSuchComponent"}]}]})";

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPoolsComponents();
        env.AddBuiltinContent(
            {{"models.bundle",
              {{kHero, kHeroTemplate}, {kOtherHero, kOtherHeroTemplate}, {kBroken, kBrokenTemplate}},
              {}}});
        manager = framework::AppFacade::Instance().AddManager<ObjectPoolManager>();
        ASSERT_NE(manager, nullptr);
    }

    // Frames of 100 ms until `seconds` have passed.
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.1)
            env.Tick(100);
    }
    GameObjectPool::Ptr Pool(const std::string& name, const char* path = kHero, int initSize = 1,
                             float checkTime = 10, int maxSize = 10) {
        return manager->CreatePool(name, path, checkTime, false, initSize, maxSize, {});
    }

    // Messages of that type that are exactly the text.
    int Lines(engine::LogType type, const std::string& text) const {
        int n = 0;
        for (const auto& line : env.log.texts(type))
            n += line == text;
        return n;
    }

    ResourceTestEnv env;
    ObjectPoolManager* manager = nullptr;
};

} // namespace kx::test
