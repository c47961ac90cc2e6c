/*
 * Checks reading from asset bundles: finding assets by name and type, instantiating prefabs,
 * loading over several frames, and what becomes of loaded objects when they or their bundle go
 * away. Most tests write the same sample bundle to the temporary directory, open it and compare
 * what comes out with known content. A bundle hands out one shared object per asset until that
 * object is destroyed, so many checks compare pointers rather than content. Open bundles are
 * registered globally, which is why a test has to unload one before it can open the same bundle
 * again.
 */
#include "SampleContent.h"

#include "platform/engine/content/AssetBundle.h"
#include "platform/engine/content/AudioClip.h"
#include "platform/engine/content/Material.h"
#include "platform/engine/content/Sprite.h"
#include "platform/engine/content/TemplateRoot.h"
#include "platform/engine/content/TextAsset.h"
#include "platform/engine/content/ZipWriter.h"

namespace kx::engine::test {
namespace {

using Bundle = ContentTest;

TEST_F(Bundle, ListsAssetsAndScenesAndLoadsEveryKind) {
    auto bundle = AssetBundle::LoadFromFile(WriteSampleBundle(dir).string());
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->name(), "ui/login.bundle");
    EXPECT_EQ(bundle->GetAllScenePaths(), std::vector<std::string>{"Assets/Scenes/ScLogin.scene"});
    auto names = bundle->GetAllAssetNames();
    EXPECT_EQ(names.size(), 8u);
    // The sample holds a scene next to ordinary assets, so it does not count as a scene bundle.
    EXPECT_FALSE(bundle->isStreamedSceneAssetBundle());

    auto* tips = bundle->LoadAsset<TextAsset>("Assets/ResSource/Config/Tips.txt");
    ASSERT_TRUE(tips);
    EXPECT_EQ(tips->text(), "hello");
    EXPECT_EQ(tips->name(), "Tips");
    // Short names, file names and other letter cases find the same object.
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("tips"), tips);
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("ASSETS/RESSOURCE/CONFIG/TIPS.TXT"), tips);
    auto* main = bundle->LoadAsset<TextAsset>("Main.lua");
    ASSERT_TRUE(main);
    // Only the last extension is cut from the file name: Main.lua.txt becomes Main.lua, as
    // Tips.txt became Tips. Both the cut and the full form find the asset.
    EXPECT_EQ(main->name(), "Main.lua");
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("Main.lua.txt"), main);

    auto* texture = bundle->LoadAsset<Texture2D>("Assets/ResSource/UI/Icon.png");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 4);
    EXPECT_EQ(texture->height(), 2);
    // The length is given because the literal contains zero bytes; without it the string would end
    // after the first byte.
    EXPECT_EQ(texture->pixels().substr(0, 4), std::string("\xff\x00\x00\xff", 4));
    auto* sprite = bundle->LoadAsset<Sprite>("Icon");
    ASSERT_TRUE(sprite);
    // The sprite is built on the very texture that was loaded before. Its rectangle covers the
    // whole 4 by 2 image and its pivot is the middle, as a fraction of the size.
    EXPECT_EQ(sprite->texture(), texture);
    EXPECT_EQ(sprite->rect(), Rect(0, 0, 4, 2));
    EXPECT_EQ(sprite->normalizedPivot(), Vector2(0.5f, 0.5f));
    // Loaded as Object, an image is its texture.
    EXPECT_EQ(bundle->LoadAsset("Icon"), texture);

    auto* click = bundle->LoadAsset<AudioClip>("Click");
    ASSERT_TRUE(click);
    // Lengths are in seconds.
    EXPECT_FLOAT_EQ(click->length(), 0.5f);
    auto* theme = bundle->LoadAsset<AudioClip>("Theme.ogg");
    ASSERT_TRUE(theme);
    EXPECT_FLOAT_EQ(theme->length(), 10.f);
    EXPECT_EQ(theme->channels(), 2);

    auto* material = bundle->LoadAsset<Material>("Line");
    ASSERT_TRUE(material);
    EXPECT_EQ(material->shaderName(), "Unlit/Texture");
    EXPECT_EQ(material->mainTextureOffset(), Vector2(0.25f, 0.5f));
    EXPECT_EQ(material->GetTextureScale("_MainTex"), Vector2(2, 2));
    EXPECT_FLOAT_EQ(material->GetFloat("_Speed"), 3.f);

    auto* prefab = bundle->LoadAsset<GameObject>("Assets/ResSource/UI/Login.prefab");
    ASSERT_TRUE(prefab);
    EXPECT_EQ(prefab->name(), "Login");
}

// Asking for the wrong type or an unknown name is an ordinary answer, null, and logs no error.
// Callers can therefore probe for an asset without filling the log.
TEST_F(Bundle, WrongTypesMissingNamesAndScenesGiveNoAsset) {
    auto bundle = AssetBundle::LoadFromFile(WriteSampleBundle(dir).string());
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->LoadAsset<Texture2D>("Tips"), nullptr);
    EXPECT_EQ(bundle->LoadAsset<GameObject>("Icon"), nullptr);
    EXPECT_EQ(bundle->LoadAsset<Sprite>("Tips"), nullptr);
    EXPECT_EQ(bundle->LoadAsset("Nothing"), nullptr);
    // A scene is part of the bundle, as Contains shows below, but it cannot be had as an asset.
    EXPECT_EQ(bundle->LoadAsset("ScLogin"), nullptr);
    EXPECT_EQ(bundle->LoadAssetAsync<Material>("Tips")->asset(), nullptr);
    EXPECT_TRUE(bundle->Contains("ScLogin"));
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(Bundle, TemplatesStayInertAndInstantiateIntoTheActiveScene) {
    auto bundle = AssetBundle::LoadFromFile(WriteSampleBundle(dir).string());
    // The counter is static and may hold a value from earlier tests, so it is reset before the
    // load that must not raise it.
    Spinner::awakeCount = 0;
    auto* prefab = bundle->LoadAsset<GameObject>("Login");
    ASSERT_TRUE(prefab);
    // The loaded prefab is only a template: no Awake has run, and neither the search by name nor
    // the one by type comes across it.
    EXPECT_EQ(Spinner::awakeCount, 0);
    EXPECT_EQ(GameObject::Find("Login"), nullptr);
    EXPECT_EQ(FindObjectOfType<Spinner>(), nullptr);

    GameObject* copy = Instantiate(*prefab);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), "Login(Clone)");
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(Spinner::awakeCount, 1);
    auto* spinner = copy->GetComponent<Spinner>();
    ASSERT_TRUE(spinner);
    EXPECT_FLOAT_EQ(spinner->speed, 2.5f);
    EXPECT_EQ(spinner->label, "hi");
    ASSERT_TRUE(spinner->target);
    // The reference saved in the prefab must lead to the Button of this copy. If it were copied as
    // it stands, it would still point into the template.
    EXPECT_EQ(spinner->target.Get(), copy->transform().Find("Button")->gameObject());
    EXPECT_EQ(copy->scene(), SceneManager::GetActiveScene());
}

TEST_F(Bundle, OpensAndLoadsAsynchronously) {
    auto path = WriteSampleBundle(dir).string();
    auto open = AssetBundle::LoadFromFileAsync(path);
    int opened = 0;
    // Counts the calls, since a callback that ran twice would go unnoticed with a plain flag.
    open->OnCompleted([&](AsyncOperation&) { ++opened; });
    FramesUntil([&] { return open->isDone(); });
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(open->progress(), 1.f);
    EXPECT_EQ(open->error(), "");
    auto bundle = open->assetBundle();
    ASSERT_TRUE(bundle);

    auto load = bundle->LoadAssetAsync<Sprite>("Icon");
    // No frame has run since the request, so the load must still be pending.
    EXPECT_FALSE(load->isDone());
    Object* completedWith = nullptr;
    // Reads the asset inside the callback, to show that the result is already in place when
    // completion is announced.
    load->OnCompleted([&](AsyncOperation&) { completedWith = load->asset(); });
    FramesUntil([&] { return load->isDone(); });
    ASSERT_TRUE(load->asset<Sprite>());
    EXPECT_EQ(completedWith, load->asset());
    // The asynchronous load hands out the same objects as the synchronous one.
    EXPECT_EQ(bundle->LoadAsset<Sprite>("Icon"), load->asset());
    EXPECT_EQ(load->asset<Sprite>()->texture(), bundle->LoadAsset<Texture2D>("Icon"));

    // Asking for the result before it is ready finishes the load at once.
    auto now = bundle->LoadAssetAsync<GameObject>("Login");
    ASSERT_TRUE(now->asset<GameObject>());
    EXPECT_TRUE(now->isDone());
}

TEST_F(Bundle, FrameTasksWaitOnOpensAndLoads) {
    auto path = WriteSampleBundle(dir).string();
    // The task's input and result are members because the coroutine runs on over later frames, and
    // the test can only watch it from outside.
    struct Loader : Behaviour {
        std::string path;
        Ref<TextAsset> loaded;
        FrameTask Run() {
            auto open = AssetBundle::LoadFromFileAsync(path);
            // Suspends the task until the open is done; only then is assetBundle() used without a
            // wait. The load below follows the same pattern.
            co_await open;
            auto load = open->assetBundle()->LoadAssetAsync<TextAsset>("Data");
            co_await load;
            loaded = load->asset<TextAsset>();
        }
    };
    auto* loader = GameObject::Create("loader")->AddComponent<Loader>();
    loader->path = path;
    loader->StartTask(loader->Run());
    // The Ref turns true once the task has passed both waits and stored the asset.
    FramesUntil([&] { return static_cast<bool>(loader->loaded); });
    EXPECT_EQ(loader->loaded->text(), R"({"a": 1})");
}

TEST_F(Bundle, UnloadWithObjectsDestroysThemAndWithoutKeepsThem) {
    auto path = WriteSampleBundle(dir).string();
    // The same file is opened in both rounds, which works because the first round ends with its
    // bundle unloaded.
    for (bool withObjects : {true, false}) {
        SCOPED_TRACE(withObjects);
        auto bundle = AssetBundle::LoadFromFile(path);
        ASSERT_TRUE(bundle);
        Ref<TextAsset> text = bundle->LoadAsset<TextAsset>("Tips");
        Ref<Sprite> sprite = bundle->LoadAsset<Sprite>("Icon");
        Ref<GameObject> prefab = bundle->LoadAsset<GameObject>("Login");
        // Started but not finished when the bundle goes away, so this covers a load caught
        // halfway.
        auto pending = bundle->LoadAssetAsync<Material>("Line");
        bundle->Unload(withObjects);
        EXPECT_FALSE(bundle->isLoaded());
        // Unload(true) destroys the loaded objects and empties the Refs; Unload(false) leaves them
        // alive, though the bundle itself is closed in both cases.
        EXPECT_EQ(static_cast<bool>(text), !withObjects);
        EXPECT_EQ(static_cast<bool>(sprite), !withObjects);
        EXPECT_EQ(static_cast<bool>(prefab), !withObjects);
        // Nothing loads from an unloaded bundle, not even what was on its way.
        EXPECT_EQ(pending->asset(), nullptr);
        EXPECT_EQ(pending->error(), "the AssetBundle has been unloaded");
        EXPECT_EQ(bundle->LoadAsset("Tips"), nullptr);
        EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
    }
}

TEST_F(Bundle, AssetsAreDestroyedLikeOtherEngineObjects) {
    auto bundle = AssetBundle::LoadFromFile(WriteSampleBundle(dir).string());
    ASSERT_TRUE(bundle);
    Ref<TextAsset> tips = bundle->LoadAsset<TextAsset>("Tips");
    Ref<Texture2D> icon = bundle->LoadAsset<Texture2D>("Icon");
    ASSERT_TRUE(tips && icon);
    // Taken after both loads and before either is destroyed, so that the difference at the end is
    // exactly these two.
    const size_t live = LiveAssetCount();
    // Destroy waits for the frame to end, DestroyImmediate does not. That is why icon is gone at
    // once, while tips lives until Frame() has run.
    Destroy(tips.Get());
    DestroyImmediate(icon.Get());
    EXPECT_FALSE(icon);
    EXPECT_TRUE(tips);
    Frame();
    EXPECT_FALSE(tips);
    EXPECT_EQ(LiveAssetCount(), live - 2);
    // The bundle makes a destroyed asset afresh.
    auto* again = bundle->LoadAsset<TextAsset>("Tips");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->text(), "hello");
    bundle->Unload(true);
}

TEST_F(Bundle, ABundleOfTheSameNameCannotBeLoadedTwice) {
    auto path = WriteSampleBundle(dir).string();
    auto first = AssetBundle::LoadFromFile(path);
    ASSERT_TRUE(first);
    // The synchronous call can only return null; the asynchronous one also carries the reason in
    // error().
    EXPECT_EQ(AssetBundle::LoadFromFile(path), nullptr);
    auto second = AssetBundle::LoadFromFileAsync(path);
    EXPECT_EQ(second->assetBundle(), nullptr);
    EXPECT_NE(second->error().find("another AssetBundle with the same files is already loaded"),
              std::string::npos);
    // Keeping the loaded objects does not keep the bundle registered: after Unload(false) it can
    // be opened again.
    first->Unload(false);
    EXPECT_TRUE(AssetBundle::LoadFromFile(path));
}

TEST_F(Bundle, OpensBundlesInsideTheApplicationPackage) {
    // The bundle's bytes become an entry of an outer archive, so opening it means reading one ZIP
    // inside another. The second entry exists but is no archive, which gives a failure different
    // from a missing entry.
    ZipWriter package;
    package.Add("assets/Bundles/login.bundle", ReadFile(WriteSampleBundle(dir)));
    package.Add("assets/Bundles/fake.bundle", "not a zip");
    std::string error;
    ASSERT_TRUE(package.Write(dir / "game.apk", error)) << error;
    const std::string jar = "jar:file://" + (dir / "game.apk").string() + "!/assets/Bundles/";

    for (bool async : {false, true}) {
        SCOPED_TRACE(async ? "async" : "sync");
        // Hides the difference between the two ways of opening, so that one set of checks serves
        // both.
        auto open = [&](const std::string& url) {
            if (!async) return AssetBundle::LoadFromFile(url);
            auto request = AssetBundle::LoadFromFileAsync(url);
            FramesUntil([&] { return request->isDone(); });
            return request->assetBundle();
        };
        auto bundle = open(jar + "login.bundle");
        ASSERT_TRUE(bundle);
        EXPECT_EQ(bundle->path(), jar + "login.bundle");
        EXPECT_EQ(bundle->LoadAsset<TextAsset>("Tips")->text(), "hello");
        // Needed for the asynchronous round, which opens a bundle of the same name.
        bundle->Unload(true);

        // Cleared in each round, or the messages of the synchronous round would satisfy the checks
        // of the asynchronous one.
        log.Clear();
        for (const char* bad : {"absent.bundle", "fake.bundle"})
            EXPECT_EQ(open(jar + bad), nullptr) << bad;
        // The message names the URL that was asked for, then the cause: here the archive on disk
        // and the entry it lacks. For the fake bundle only the part up to the cause is checked.
        EXPECT_TRUE(log.Contains("Unable to open archive file: " + jar +
                                     "absent.bundle: " + (dir / "game.apk").string() +
                                     " has no entry assets/Bundles/absent.bundle",
                                 LogType::Error));
        EXPECT_TRUE(log.Contains("Unable to open archive file: " + jar + "fake.bundle: ", LogType::Error));
    }
}

} // namespace
} // namespace kx::engine::test
