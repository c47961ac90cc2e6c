/*
 * Checks that scenes can be loaded by name from asset bundles once those bundles are open. One
 * bundle is written for each scene, and the test goes through a single load, an additive load and
 * an unload, running frames until each operation is done. Root objects with known names show which
 * scenes are present at each step.
 */
#include "SampleContent.h"

#include "platform/engine/SceneManager.h"
#include "platform/engine/content/AssetBundle.h"

namespace kx::engine::test {
namespace {

using BundleScenes = ContentTest;

// Returns a value, so the ASSERT macros, which return void, cannot be used here; a failed write
// throws instead and fails the test.
std::filesystem::path SceneBundle(const TempDir& dir, const std::string& name, const std::string& scene,
                                  const std::string& root) {
    BundleWriter writer(name);
    writer.Add("Assets/Scenes/" + scene + ".scene", SceneJson(root));
    std::string error;
    auto path = dir / name;
    if (!writer.Write(path, error)) throw std::runtime_error(error);
    return path;
}

TEST_F(BundleScenes, LoadSingleAndAdditiveFromLoadedBundles) {
    auto login = AssetBundle::LoadFromFile(SceneBundle(dir, "login.bundle", "ScLogin", "LoginRoot").string());
    auto main = AssetBundle::LoadFromFile(SceneBundle(dir, "main.bundle", "ScMain", "MainRoot").string());
    ASSERT_TRUE(login && main);
    EXPECT_TRUE(login->isStreamedSceneAssetBundle());
    // Keeper and Doomed differ only in the DontDestroyOnLoad call, so the single load below must
    // remove one and spare the other.
    GameObject* keeper = GameObject::Create("Keeper");
    DontDestroyOnLoad(keeper);
    GameObject::Create("Doomed");
    std::vector<std::string> loaded;
    SceneManager::sceneLoaded().Connect([&](Scene s, LoadSceneMode) { loaded.push_back(s.name()); });

    auto single = SceneManager::LoadSceneAsync("ScLogin");
    ASSERT_TRUE(single);
    FramesUntil([&] { return single->isDone(); });
    EXPECT_EQ(single->error(), "");
    EXPECT_EQ(SceneManager::GetActiveScene().path(), "Assets/Scenes/ScLogin.scene");
    EXPECT_TRUE(GameObject::Find("LoginRoot"));
    EXPECT_TRUE(GameObject::Find("Keeper"));
    EXPECT_FALSE(GameObject::Find("Doomed"));

    // The full path works as well as the short name used above.
    auto additive = SceneManager::LoadSceneAsync("Assets/Scenes/ScMain.scene", LoadSceneMode::Additive);
    ASSERT_TRUE(additive);
    FramesUntil([&] { return additive->isDone(); });
    EXPECT_TRUE(GameObject::Find("LoginRoot"));
    EXPECT_TRUE(GameObject::Find("MainRoot"));
    // Just ScLogin and ScMain count; the surviving Keeper adds no scene.
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(loaded, (std::vector<std::string>{"ScLogin", "ScMain"}));

    auto unload = SceneManager::UnloadSceneAsync("ScMain");
    ASSERT_TRUE(unload);
    FramesUntil([&] { return unload->isDone(); });
    EXPECT_FALSE(GameObject::Find("MainRoot"));

    // Once its bundle is unloaded the scene is not found any more.
    main->Unload(true);
    EXPECT_EQ(SceneManager::LoadSceneAsync("ScMain"), nullptr);
}

} // namespace
} // namespace kx::engine::test
