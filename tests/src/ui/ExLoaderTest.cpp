/*
 * Checks where the image loader gets its picture from, depending on the URL: bundled assets, a web
 * server with local copies, the streaming assets folder, or a package item. Besides the picture
 * itself, the tests follow reference counts, since textures and package assets are shared and must
 * be released by their last user. The web tests run a local HTTP server and record the download
 * callbacks as a string of letters. Slow work is awaited by ticking the environment until a
 * condition holds.
 */
#include "platform/kelp/EngineTexture.h"
#include "src/ui/ExLoader.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/content/ImageCodec.h"
#include "platform/kelp/UIObjectFactory.h"
#include "platform/kelp/UIPackage.h"
#include "src/ui/ExUIPackage.h"
#include "src/ui/KelpPackageAssets.h"
#include "src/ui/KelpTextureManager.h"
#include "src/ui/KelpTextureMgrTimer.h"
#include "tests/support/HttpServers.h"
#include "tests/src/ui/UiTestSupport.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace kx {
namespace {

namespace fs = std::filesystem;
using engine::LogType;

class ExLoaderTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        AddBundle("images.bundle", {{"Assets/ResSource/UI/Icon.png", test::MakePng(6, 4)}});
        ExUIPackage::InitGlint();
        Frame();
    }
    static kelp::Ref<ExLoader> NewLoader() { return kelp::UIObjectFactory::NewLoader().As<ExLoader>(); }
};

TEST_F(ExLoaderTest, LoadersOfOneAssetImageShareTheCachedTextureUntilBothFreeIt) {
    auto first = NewLoader(), second = NewLoader();
    ASSERT_TRUE(first && second);
    second->isAsyn = true;
    // One URL has the extension and the other has not; both must lead to the same cache entry.
    second->SetURL("tex://UI/Icon.png");
    first->SetURL("tex://UI/Icon"); // joins the running load
    EXPECT_FALSE(first->texture() || second->texture()) << "shown once the load finishes";
    ASSERT_TRUE(env.TickUntil([&] { return first->texture() && second->texture(); }));
    kelp::NTexturePtr texture = first->texture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(second->texture(), texture);
    // The count is one per loader. The local pointer held by this test is not included, but it
    // keeps the object readable after disposal.
    EXPECT_EQ(texture->refCount(), 2);

    first->SetURL("");
    EXPECT_EQ(texture->refCount(), 1);
    // This is longer than the wait that is enough for disposal further down, so the texture
    // survives only because the second loader still uses it.
    Frames(10.5);
    EXPECT_FALSE(texture->disposed());
    second->Dispose();
    EXPECT_EQ(texture->refCount(), 0);
    Frames(10);
    EXPECT_TRUE(texture->disposed());
    // With no texture left to watch, the timer must have stopped its checks.
    EXPECT_FALSE(KelpTextureManager::Instance()._timer->checking());
}

TEST_F(ExLoaderTest, AssetImageUrlsThatShowNothing) {
    // A missing image is reported differently by mode: a direct load sets the error state without
    // an error entry, while an asynchronous one logs an error and leaves the state unset. The bare
    // prefix does neither.
    struct Case {
        const char* url;
        bool isAsyn;
        bool errorState;
        const char* logged; // error text, or null for no error
        bool silent;        // nothing logged at all
    } cases[] = {
        {"tex://", false, false, nullptr, true},
        {"tex://UI/Missing", false, true, nullptr, false},
        {"tex://UI/Missing", true, false, "can not find : tex://UI/Missing", false},
    };
    for (const auto& c : cases) {
        log.Clear();
        // A new loader for each case keeps the error state of the previous one out of the check.
        auto loader = NewLoader();
        loader->isAsyn = c.isAsyn;
        loader->SetURL(c.url);
        Frame();
        EXPECT_FALSE(loader->texture()) << c.url;
        EXPECT_EQ(loader->errorState(), c.errorState) << c.url;
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged, LogType::Error)) << c.url;
        } else {
            EXPECT_EQ(log.Count(LogType::Error), 0u) << c.url;
        }
        if (c.silent) {
            EXPECT_TRUE(log.entries().empty()) << c.url;
        }
    }
}

// Adds an HTTP server with three routes: a good image, a 404 and a reply that can be held back.
// The handlers run on the server's threads, so what they share with the test and change while
// running is atomic.
class WebImageTest : public ExLoaderTest {
protected:
    WebImageTest()
        : server([this](httplib::Server& s) {
              s.Get("/img/a.png", [this](const httplib::Request&, httplib::Response& res) {
                  ++hits;
                  res.set_content(png, "image/png");
              });
              s.Get("/img/missing.png", [this](const httplib::Request&, httplib::Response& res) {
                  ++hits;
                  res.status = 404;
              });
              s.Get("/img/slow.png", [this](const httplib::Request&, httplib::Response& res) {
                  ++hits;
                  // Waits until the test sets release, but for at most 2000 * 5 ms, about 10 s
                  // plus overhead, so a failed test cannot block the server forever.
                  for (int i = 0; i < 2000 && !release; ++i)
                      std::this_thread::sleep_for(std::chrono::milliseconds(5));
                  res.set_content(png, "image/png");
              });
          }) {}
    // Runs before the members are destroyed, so a held-back reply can finish and does not delay
    // the server's shutdown.
    ~WebImageTest() override { release = true; }

    // A loader whose download callbacks write to `events`: S(tart), P(rogress), E(rror), D(one).
    kelp::Ref<ExLoader> RecordingLoader() {
        auto loader = NewLoader();
        loader->StarDownFunc = [this] { events += 'S'; };
        loader->DownFunc = [this](int percent) {
            events += 'P';
            percents.push_back(percent);
        };
        loader->ErrorDownFunc = [this] { events += 'E'; };
        loader->EndDownFunc = [this] { events += 'D'; };
        return loader;
    }
    // The number of progress calls depends on timing, so a run of them is folded into one letter:
    // SPPPD becomes SPD.
    static std::string Events(const std::string& events) {
        std::string compact; // runs of progress calls count as one
        for (char c : events)
            if (c != 'P' || compact.empty() || compact.back() != 'P') compact += c;
        return compact;
    }
    static bool DownloadObjectExists() { return engine::GameObject::Find("ExLoadCreateDownLoad") != nullptr; }

    std::string png = test::MakePng(5, 3);
    std::atomic<int> hits{0};
    std::atomic<bool> release{false};
    std::string events;
    std::vector<int> percents;
    // Declared last, so it is built after the members its handlers use and destroyed before them.
    test::TestHttpServer server;
};

TEST_F(WebImageTest, AWebImageIsDownloadedOnceAndThenReadFromItsLocalCopy) {
    auto loader = RecordingLoader();
    loader->SetURL(server.url() + "img/a.png");
    // The object that carries the download exists as soon as SetURL returns, before the first
    // tick.
    EXPECT_TRUE(DownloadObjectExists());
    ASSERT_TRUE(env.TickUntil([&] { return events.ends_with('D'); }));
    ASSERT_TRUE(loader->texture());
    EXPECT_EQ(loader->texture()->width(), 5);
    EXPECT_EQ(loader->texture()->refCount(), 1);
    EXPECT_FALSE(loader->mExLoadCreateDownLoad);
    // A small image may arrive before any progress is reported, so both sequences are valid.
    EXPECT_TRUE(Events(events) == "SD" || Events(events) == "SPD") << events;
    for (int percent : percents)
        EXPECT_TRUE(percent >= 0 && percent < 100) << percent;
    // The count is taken after the end callback; later frames must not add to it, and they also
    // give the engine time to remove the download object.
    const size_t calls = events.size();
    Frame();
    Frame();
    EXPECT_EQ(events.size(), calls) << "no progress once the request is done";
    EXPECT_FALSE(DownloadObjectExists());

    // The local copy keeps the path of the URL below the persistent directory.
    const fs::path copy = env.persistent() / "img" / "a.png";
    std::string why;
    auto saved = engine::DecodeImage(test::ReadFile(copy), why);
    ASSERT_TRUE(saved) << why;
    EXPECT_EQ(saved->width, 5);

    auto again = RecordingLoader();
    again->SetURL(server.url() + "img/a.png");
    // No tick comes between SetURL and this check, so the picture must have been loaded within the
    // call. The server's count stays at 1 and no callback fires.
    ASSERT_TRUE(again->texture()) << "read from the local copy at once";
    EXPECT_EQ(again->texture()->width(), 5);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(events.size(), calls);
}

TEST_F(WebImageTest, AFailedDownloadCallsErrorThenEndAndSavesNothing) {
    auto loader = RecordingLoader();
    loader->SetURL(server.url() + "img/missing.png");
    // The end callback also follows a failure, so waiting for D works here too.
    ASSERT_TRUE(env.TickUntil([&] { return events.ends_with('D'); }));
    EXPECT_TRUE(Events(events) == "SED" || Events(events) == "SPED") << events;
    EXPECT_FALSE(loader->texture());
    EXPECT_FALSE(fs::exists(env.persistent() / "img" / "missing.png"));
    Frame();
    EXPECT_FALSE(DownloadObjectExists());
    EXPECT_FALSE(loader->mExLoadCreateDownLoad) << "the destroyed component reads as gone";
}

TEST_F(WebImageTest, AnUndecodableLocalCopyShowsAnEmptyTextureWithoutDownloading) {
    // The mere presence of the file decides against a download, even though its content is no
    // image.
    test::WriteFile(env.persistent() / "img" / "a.png", "not a png");
    auto loader = RecordingLoader();
    loader->SetURL(server.url() + "img/a.png");
    ASSERT_TRUE(loader->texture());
    // The substitute texture is recognised by its width, which equals the screen's and not the 5
    // pixels of the served image.
    EXPECT_EQ(loader->texture()->width(), engine::Screen::width());
    EXPECT_EQ(hits, 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(WebImageTest, UrlsWhosePathLeavesTheLocalCopiesAreRefused) {
    // The parent steps are written in four ways: partly plain, percent-encoded in mixed case,
    // encoded twice (%252e gives %2e and then a dot), and with encoded backslashes. Each must be
    // refused before a request is made.
    for (const char* path : {"img/../../outside.png", "img/%2e%2E/%2E%2e/outside.png",
                             "img/%252e%252e%252foutside.png", "img/..%5c..%5coutside.png"}) {
        log.Clear();
        auto loader = RecordingLoader();
        loader->SetURL(server.url() + path);
        Frame();
        EXPECT_TRUE(loader->errorState()) << path;
        EXPECT_TRUE(log.Contains("web image refused", LogType::Error)) << path;
    }
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(hits, 0);
    EXPECT_FALSE(DownloadObjectExists());
}

TEST_F(WebImageTest, StoppingADownloadLeavesItsObjectAndCallsNothingMore) {
    auto loader = RecordingLoader();
    loader->SetURL(server.url() + "img/slow.png");
    // Waits until the server has the request, so the stop hits a download that is really under
    // way.
    ASSERT_TRUE(env.TickUntil([&] { return hits == 1; }));
    loader->StopDownImage();
    // Lets the server answer after the stop; the five frames below give a late result the chance
    // to show up if it were still delivered.
    release = true;
    const std::string before = events;
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(events, before);
    EXPECT_FALSE(loader->texture());
    // Unlike a finished download, a stopped one keeps its object and its component, which now
    // reports that it is idle.
    EXPECT_TRUE(DownloadObjectExists());
    EXPECT_FALSE(loader->mExLoadCreateDownLoad->downloading());
}

TEST_F(ExLoaderTest, StreamingAssetImagesDropLocalResFromTheUrl) {
    test::WriteFile(env.streamingAssets() / "Loading.png", test::MakePng(7, 5));
    auto loader = NewLoader();
    loader->SetURL("LocalRes/Loading.png");
    EXPECT_EQ(loader->url(), "Loading.png");
    ASSERT_TRUE(loader->texture());
    EXPECT_EQ(loader->texture()->width(), 7);
    EXPECT_EQ(loader->texture()->refCount(), 1);
    // The loader made that texture itself, so it goes with the image instead of piling up.
    auto shown = std::dynamic_pointer_cast<kelp::EngineTexture>(loader->texture()->nativeTexture());
    ASSERT_TRUE(shown && shown->texture());
    loader->SetURL("");
    EXPECT_FALSE(shown->texture());

    // The second path climbs out of the streaming assets folder and must fail just like a missing
    // file.
    for (const char* missing : {"LocalRes/None.png", "../persistent/secret.png"}) {
        auto other = NewLoader();
        other->SetURL(missing);
        EXPECT_TRUE(other->errorState()) << missing;
        EXPECT_FALSE(other->texture()) << missing;
    }
}

TEST_F(ExLoaderTest, I18nItemsShowTheirChaCounterpartWhenThePackageHasOne) {
    // Only i18n_logo has a partner with the cha_ prefix; i18n_only has none and must be shown as
    // it is.
    AddKelpPackage("Lang", "pL", "语言", {"i18n_logo", "cha_logo", "i18n_only"});
    Frame();
    const std::string base = ExUIPackage::kPackageRoot + "Lang/Lang";
    auto package = kelp::UIPackage::AddPackage(base, &LoadKelpPackageAsset);
    ASSERT_TRUE(package);
    auto loader = NewLoader();
    // The URL names the package by 语言, while the removal at the end uses its id, pL.
    loader->SetURL("ui://语言/i18n_logo");
    EXPECT_EQ(loader->texture(), package->GetImageTexture(*package->GetItem("cha_logo")));
    loader->SetURL("ui://语言/i18n_only");
    EXPECT_EQ(loader->texture(), package->GetImageTexture(*package->GetItem("i18n_only")));

    // The atlas holds its asset while the package is added; the description was given back.
    auto& atlas = Asset::Cache.at(base + "_atlas0.png");
    EXPECT_EQ(atlas->reference.count, 1);
    EXPECT_EQ(Asset::Cache.at(base + "_kelp.json")->reference.count, 0);
    kelp::UIPackage::RemovePackage("pL");
    EXPECT_EQ(atlas->reference.count, 0);
}

} // namespace
} // namespace kx
