#include "platform/kelp/GComponent.h"
#include "platform/kelp/GLoader.h"
#include "platform/kelp/UIObjectFactory.h"

#include "KelpTestSupport.h"

#include <functional>
#include <vector>

namespace kx::kelp {
namespace {

using engine::LogType;

// A loader extension in the way applications write one: it serves "tex://" images from its own
// cache, counting users on the shared texture, and can answer later.
class CachingLoader : public GLoader {
public:
    // These are static because the factory creates the loaders and a test has no other way to hand
    // them a cache. All loaders share them, so SetUp must reset them.
    static inline std::map<std::string, NTexturePtr> cache;
    static inline std::vector<std::string> calls;
    static inline std::vector<std::function<void()>> pending; // answers held back
    static inline bool answerLater = false;

    // Reports of the base class, for answers that arrive later.
    void Succeed(const NTexturePtr& t) { onExternalLoadSuccess(t); }

protected:
    // Looks the url up in the cache and answers either right away or when the test runs the
    // closure from pending.
    void LoadExternal() override {
        calls.push_back("external " + url());
        if (url().starts_with("LocalRes/")) ReplaceURL(url().substr(9));
        // The closure also holds a plain this, which may be gone when a late answer runs, so the
        // weak pointer is checked before any member is touched.
        std::weak_ptr<GObject> weak = weak_from_this();
        auto answer = [this, weak, key = url()] {
            if (weak.expired()) return;
            auto it = cache.find(key);
            if (it == cache.end()) return onExternalLoadFailed();
            if (isDisposed()) return; // disposed meanwhile: do not take a reference
            // One reference per successful load, taken before the base class gets the texture;
            // FreeExternal gives exactly this one back.
            it->second->AddRef();
            onExternalLoadSuccess(it->second);
        };
        if (answerLater)
            pending.push_back(answer);
        else
            answer();
    }
    // Only returns the reference. The texture itself stays in the cache for other loaders.
    void FreeExternal(const NTexturePtr& texture) override {
        calls.push_back("free");
        texture->ReleaseRef();
    }
    void LoadFromPackage(const std::string& itemURL) override {
        calls.push_back("package " + itemURL);
        GLoader::LoadFromPackage(itemURL);
    }
};

class LoaderTest : public test::KelpTest {
protected:
    void SetUp() override {
        KelpTest::SetUp();
        CachingLoader::cache.clear();
        CachingLoader::calls.clear();
        CachingLoader::pending.clear();
        CachingLoader::answerLater = false;
        native = std::make_shared<test::FakeTexture>(32, 16);
        // With DestroyMethod::None, disposing the cached texture would leave the native one alone.
        CachingLoader::cache["tex://a"] = std::make_shared<NTexture>(native, DestroyMethod::None);
        UIObjectFactory::SetLoaderExtension<CachingLoader>();
    }
    std::shared_ptr<test::FakeTexture> native;
};

TEST_F(LoaderTest, TheInstalledExtensionMakesEveryLoader) {
    auto loader = UIObjectFactory::NewLoader();
    EXPECT_TRUE(loader.As<CachingLoader>());
    assets.texts["p_kelp.json"] = R"({"format":"kx.kelp/1","id":"p","name":"P","items":[
        {"type":"component","id":"c","name":"Main","children":[{"type":"loader","name":"icon","url":"tex://a"}]}]})";
    UIPackage::AddPackage("p");
    // Building the component already sets the loader's url, so the single load has been recorded
    // by the time CreateObject returns.
    auto main = UIPackage::CreateObject("P", "Main").As<GComponent>();
    auto icon = main->GetChild("icon").As<CachingLoader>();
    ASSERT_TRUE(icon);
    EXPECT_TRUE(icon->texture());
    EXPECT_EQ(CachingLoader::calls, std::vector<std::string>{"external tex://a"});
}

TEST_F(LoaderTest, SuccessFailureAndFreeingThroughTheHook) {
    const NTexturePtr& shared = CachingLoader::cache["tex://a"];
    auto first = UIObjectFactory::NewLoader();
    auto second = UIObjectFactory::NewLoader();
    first->SetURL("tex://a");
    second->SetURL("tex://a");
    EXPECT_EQ(first->texture(), shared);
    EXPECT_EQ(shared->refCount(), 2) << "two loaders share one cached texture";

    first->SetURL("tex://missing");
    EXPECT_FALSE(first->texture());
    EXPECT_TRUE(first->errorState());
    EXPECT_EQ(shared->refCount(), 1);

    second->Dispose();
    EXPECT_EQ(shared->refCount(), 0);
    EXPECT_FALSE(shared->disposed()) << "freeing is the cache's business";
    EXPECT_EQ(native->destroyed, 0);
    EXPECT_EQ(CachingLoader::calls, (std::vector<std::string>{"external tex://a", "external tex://a", "free",
                                                              "external tex://missing", "free"}));
}

TEST_F(LoaderTest, SettingTheSameUrlAgainDoesNotReload) {
    auto loader = UIObjectFactory::NewLoader();
    loader->SetURL("tex://a");
    // A second load would take a second reference, and the count could not return to 0 when the
    // url is cleared.
    loader->SetURL("tex://a");
    EXPECT_EQ(CachingLoader::calls.size(), 1u);
    loader->SetURL("");
    EXPECT_FALSE(loader->texture());
    EXPECT_EQ(CachingLoader::cache["tex://a"]->refCount(), 0);
}

TEST_F(LoaderTest, AnExtensionMayShortenTheUrlItLoads) {
    auto loader = UIObjectFactory::NewLoader();
    loader->SetURL("LocalRes/tex://a");
    EXPECT_EQ(loader->url(), "tex://a");
    EXPECT_TRUE(loader->texture());
    EXPECT_EQ(CachingLoader::calls, std::vector<std::string>{"external LocalRes/tex://a"});
}

TEST_F(LoaderTest, ALateAnswerToADisposedLoaderTakesNothing) {
    CachingLoader::answerLater = true;
    auto loader = UIObjectFactory::NewLoader();
    loader->SetURL("tex://a");
    EXPECT_FALSE(loader->texture());
    // Holding the loader keeps the weak pointer from expiring, so the answer gets as far as its
    // isDisposed check, the one under test.
    auto held = loader.Lock(); // the answer's closure would keep it in memory in real code
    loader->Dispose();
    EXPECT_TRUE(held->isDisposed());
    for (auto& answer : CachingLoader::pending)
        answer();
    EXPECT_EQ(CachingLoader::cache["tex://a"]->refCount(), 0);
    EXPECT_FALSE(held->texture());
    // Goes round the closure's own check to show that the base class ignores a late success by
    // itself.
    std::static_pointer_cast<CachingLoader>(held)->Succeed(CachingLoader::cache["tex://a"]);
    EXPECT_FALSE(held->texture()) << "reports after dispose are ignored";
}

TEST_F(LoaderTest, PackageUrlsGoThroughLoadFromPackage) {
    assets.texts[std::string(test::kUpdatePath) + "_kelp.json"] = test::kUpdatePackage;
    assets.textures["Assets/ResSource/KELP/Update/Update_atlas0.png"] =
        std::make_shared<test::FakeTexture>(128, 64);
    UIPackage::AddPackage(test::kUpdatePath);
    auto loader = UIObjectFactory::NewLoader();
    loader->SetURL("ui://游戏更新/i18n_logo");
    EXPECT_EQ(CachingLoader::calls, std::vector<std::string>{"package ui://游戏更新/i18n_logo"});
    ASSERT_TRUE(loader->texture());
    // The region is the item's rect from the package description, inside an atlas of 128x64.
    EXPECT_EQ(loader->texture()->region(), engine::Rect(64, 0, 64, 64));
    loader->SetURL("ui://游戏更新/nope");
    EXPECT_TRUE(loader->errorState());
    EXPECT_TRUE(log.Contains("no image at 'ui://游戏更新/nope'", LogType::Warning));
}

TEST_F(LoaderTest, AnImageOutsideItsAtlasIsRefused) {
    assets.texts[std::string(test::kUpdatePath) + "_kelp.json"] = test::kUpdatePackage;
    // The logo spans x from 64 to 128, which no longer fits an atlas 100 wide.
    assets.textures["Assets/ResSource/KELP/Update/Update_atlas0.png"] =
        std::make_shared<test::FakeTexture>(100, 64);
    UIPackage::AddPackage(test::kUpdatePath);
    auto loader = UIObjectFactory::NewLoader();
    loader->SetURL("ui://游戏更新/i18n_logo");
    EXPECT_FALSE(loader->texture());
    EXPECT_TRUE(log.Contains("lies outside its atlas", LogType::Warning));
}

TEST_F(LoaderTest, TheBaseLoaderAsksTheLoadFunctionAndDisposesWhatItMade) {
    // Without an extension the factory makes plain loaders, and their urls go to the load function
    // that KelpTest installed, which finds the picture under its full path.
    UIObjectFactory::SetLoaderExtension(nullptr);
    auto picture = std::make_shared<test::FakeTexture>(8, 8);
    assets.textures["LocalRes/Logo.png"] = picture;
    auto loader = UIObjectFactory::NewLoader();
    loader->SetURL("LocalRes/Logo.png");
    ASSERT_TRUE(loader->texture());
    EXPECT_EQ(loader->texture()->width(), 8);
    loader->SetURL("LocalRes/None.png");
    EXPECT_TRUE(loader->errorState());
    // Moving to another url disposes the texture the loader had made, and that unloads the picture
    // once, although the new url fails.
    EXPECT_EQ(picture->unloaded, 1);
}

TEST_F(LoaderTest, AnExtensionThatMakesNothingFallsBackToTheBaseLoader) {
    // A factory function may return nothing; callers of NewLoader still get a loader, and a
    // warning is logged.
    UIObjectFactory::SetLoaderExtension([] { return std::shared_ptr<GLoader>(); });
    EXPECT_TRUE(UIObjectFactory::NewLoader());
    EXPECT_TRUE(log.Contains("the loader extension made no loader", LogType::Warning));
}

} // namespace
} // namespace kx::kelp
