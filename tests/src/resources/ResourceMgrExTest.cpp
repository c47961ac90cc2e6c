/*
 * Checks the singleton through which resources are loaded by short name, instances are made and
 * destroyed, and files are saved. The fixture places five assets in one bundle, and the tests
 * compare what the manager returns with the handles in the asset cache underneath. Short names are
 * completed with a folder and an extension to form the cache key, whereas text assets and
 * asynchronous calls take the full path. An instance made by Instantiate holds a reference that
 * only the manager's own Destroy is shown giving back.
 */
#include "tests/src/resources/support/ResourceTestEnv.h"

#include "platform/engine/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/content/AudioClip.h"
#include "platform/engine/content/TextAsset.h"
#include "platform/engine/content/Texture2D.h"
#include "src/resources/ResourceMgrEx.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kx {
namespace {

using engine::GameObject;
using engine::LogType;

constexpr const char* kHero = "Assets/ResSource/UI/Hero.prefab";
constexpr const char* kNote = "Assets/ResSource/Config/note.txt";

class ResourceMgrExTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The .ogg and .mp3 entries hold plain text and so give no clip. They still allow a check
        // of which path a name leads to; the .wav entry is the one that yields a clip.
        env.AddBuiltinContent({{"res.bundle",
                                {{kHero, test::TemplateFile("Hero")},
                                 {kNote, "note"},
                                 {"Assets/ResSource/Sound/bgm.ogg", "not decodable"},
                                 {"Assets/ResSource/Sound/hit.wav", test::WavFile()},
                                 {"Assets/ResSource/Sound/jump.mp3", "not read"}},
                                {}}});
        manager = ResourceMgrEx::Instance();
        ASSERT_NE(manager, nullptr);
    }

    test::ResourceTestEnv env;
    ResourceMgrEx* manager = nullptr;
};

TEST_F(ResourceMgrExTest, TheSingletonLivesOnItsOwnObjectAcrossSceneChanges) {
    EXPECT_EQ(ResourceMgrEx::Instance(), manager);
    EXPECT_EQ(manager->gameObject()->name(), "ResourceMgrEx");
    EXPECT_EQ(manager->gameObject()->scene().name(), "DontDestroyOnLoad");
    // With the static pointer cleared, Instance has to search for the living component. Creating a
    // second one here would leave two managers side by side.
    ResourceMgrEx::_instance = nullptr;
    EXPECT_EQ(ResourceMgrEx::Instance(), manager) << "found again among the scene objects";
}

TEST_F(ResourceMgrExTest, LoadAudioAppendsOggUnlessTheNameEndsWithWavOrMp3) {
    struct Case {
        const char* name;
        const char* path;
        bool clip;
    };
    // The cache entry shows which path was asked for even when no clip comes out, so the first and
    // third rows test the name and not the sound.
    for (const Case& c : {Case{"Sound/bgm", "Assets/ResSource/Sound/bgm.ogg", false},
                          Case{"Sound/hit.wav", "Assets/ResSource/Sound/hit.wav", true},
                          Case{"Sound/jump.mp3", "Assets/ResSource/Sound/jump.mp3", false}}) {
        auto* clip = manager->LoadAudio(c.name);
        EXPECT_TRUE(Asset::Cache.contains(c.path)) << c.name;
        EXPECT_EQ(clip != nullptr, c.clip) << c.name;
    }
    EXPECT_FLOAT_EQ(manager->LoadAudio("Sound/hit.wav")->length(), 1.0f);
    EXPECT_FALSE(env.log.Contains("FileNotFoundException")) << "resources load without logging";
}

TEST_F(ResourceMgrExTest, LoadResourceGivesNullForMissingAssetsAndOtherTypes) {
    EXPECT_EQ(manager->LoadTexture("Config/none"), nullptr);
    ASSERT_NE(manager->LoadResource<engine::TextAsset>("Config/note", ".txt"), nullptr);
    // The line before has already loaded this path as text. The type does not match what is asked
    // for now, and the caller gets null and not a wrongly typed pointer.
    EXPECT_EQ(manager->LoadResource<engine::Texture2D>("Config/note", ".txt"), nullptr);
    EXPECT_FALSE(env.log.Contains("FileNotFoundException"));
}

TEST_F(ResourceMgrExTest, LoadPrefabInstantiatesOrLogsThatTheResourceIsMissing) {
    GameObject* hero = manager->LoadPrefab("UI/Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->name(), "Hero(Clone)");

    // Other missing resources stay silent, but a missing prefab is logged twice: once as a file
    // that was not found and once with the message of LoadPrefab.
    EXPECT_EQ(manager->LoadPrefab("UI/None"), nullptr);
    EXPECT_TRUE(env.log.Contains("LoadPrefab Error ! path = Assets/ResSource/UI/None.prefab，资源不存在",
                                 LogType::Error));
    EXPECT_TRUE(env.log.Contains("FileNotFoundException Assets/ResSource/UI/None.prefab", LogType::Error));
}

TEST_F(ResourceMgrExTest, DestroyReleasesTheHandleOfAnInstanceMadeByInstantiateOnly) {
    GameObject* first = manager->Instantiate("UI/Hero");
    GameObject* second = manager->Instantiate("UI/Hero");
    ASSERT_NE(first, nullptr);
    // Kept in a local so that the status can still be read after the handle has left the cache.
    // Each instance holds its own reference, which makes the count 2.
    auto handle = Asset::Cache.at(kHero);
    EXPECT_EQ(handle->reference.count, 2);

    manager->Destroy(first);
    EXPECT_EQ(handle->reference.count, 1);
    auto* other = GameObject::Create("Other");
    // An object that did not come from Instantiate is destroyed as well, but it has no handle to
    // release, so the hero's count must stay at 1.
    manager->Destroy(other);
    manager->Destroy(nullptr);
    EXPECT_EQ(handle->reference.count, 1);
    // The object goes only at the end of the frame, so it cannot be found any more after this
    // tick.
    env.Tick();
    EXPECT_EQ(engine::GameObject::Find("Other"), nullptr);
    manager->Destroy(second);
    env.Tick();
    EXPECT_EQ(handle->status, LoadableStatus::Unloaded);
    EXPECT_EQ(manager->Instantiate("UI/None"), nullptr);
}

TEST_F(ResourceMgrExTest, LoadTextAssetReleasesWhenAskedAndRaisesForUnknownPaths) {
    auto* text = manager->LoadTextAsset(kNote, true);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "note");
    // The count is already 0, but no tick has passed, so the text above could still be read. A
    // caller that asks for the release should take what it needs before the next frame.
    EXPECT_EQ(Asset::Cache.at(kNote)->reference.count, 0);
    EXPECT_NE(manager->LoadTextAsset(kNote, false), nullptr);
    EXPECT_EQ(Asset::Cache.at(kNote)->reference.count, 1);
    EXPECT_EQ(manager->LoadTextAsset(kHero, false), nullptr) << "not a text asset";
    // An unknown path raises here, whereas LoadResource and LoadPrefab return null for one.
    EXPECT_THROW(manager->LoadTextAsset("Assets/ResSource/none.txt", true), FileNotFoundException);
}

TEST_F(ResourceMgrExTest, AsyncLoadsAndInstantiationsCallBackOnALaterFrame) {
    std::vector<std::string> calls;
    auto handle = manager->LoadAssetAsync(kNote, typeid(engine::TextAsset), [&](Asset& a) {
        calls.push_back(std::string(a.Get<engine::TextAsset>()->text()));
    });
    auto op =
        manager->InstantiateAsync(kHero, [&](GameObject* instance) { calls.push_back(instance->name()); });
    // The type of the callback's parameter picks the overload. The one above receives the
    // instance, this one the operation, from which it can read the error text.
    auto replaced = manager->InstantiateAsync(
        kHero, [&](Operation& o) { calls.push_back(o.error.empty() ? "ok" : o.error); });
    // Thrown from the call itself, so the callback is not registered and its text must not turn up
    // in the list below.
    EXPECT_THROW(
        manager->LoadAssetAsync("Assets/ResSource/none.prefab", [&](Asset&) { calls.push_back("never"); }),
        FileNotFoundException);
    EXPECT_TRUE(calls.empty());
    ASSERT_TRUE(env.TickUntil([&] { return calls.size() == 3; }));
    // The order in which the three loads finish is not part of what is tested, so the list is
    // sorted before comparing.
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{"Hero(Clone)", "note", "ok"}));

    manager->Destroy(op);
    EXPECT_EQ(op->result.Get(), nullptr);
    manager->UnLoadResource(handle);
    // A null handle must be accepted and leave the count alone.
    manager->UnLoadResource(nullptr);
    EXPECT_EQ(handle->reference.count, 0);
}

TEST_F(ResourceMgrExTest, SaveFileCreatesTheDirectoryAndReplacesTheFile) {
    auto file = env.root() / "out" / "deep" / "a.bin";
    // The length is given because the text contains a zero byte: 5 + 1 + 5 = 11. Without it the
    // string would end after "first". The second write is shorter, so bytes left over from the
    // first would show in the check.
    manager->SaveFile(std::string("first\0bytes", 11), file.string());
    manager->SaveFile("2nd", file.string());
    EXPECT_EQ(test::ReadFile(file), "2nd");
}

} // namespace
} // namespace kx
