/*
 * Exercises web requests against a local server, files on disk and entries of a package. Most
 * tests create a request, set its options, and pass it to Finished, which sends it and runs frames
 * until it is done; the result, error and body are then read from the request. The server's
 * handlers run on other threads, so what they share with the test is either set before a request
 * is sent, atomic or guarded by a mutex. Later tests turn bodies into textures and bundles and
 * check the bundle cache.
 */
#include "SampleContent.h"

#include "platform/engine/content/AssetBundle.h"
#include "platform/engine/content/Caching.h"
#include "platform/engine/content/TextAsset.h"
#include "platform/engine/content/Texture2D.h"
#include "platform/engine/content/WebRequest.h"
#include "platform/engine/content/ZipWriter.h"

#include "tests/support/HttpServers.h"

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace kx::engine::test {
namespace {

// A local HTTP server with a few routes that behave badly on purpose.
class TestServer {
public:
    // Wakes a /slow handler that is still waiting. The members are destroyed after this body, and
    // the server waits for its handlers then, so without the wake-up it could be held for up to 30
    // seconds.
    ~TestServer() {
        {
            // Setting the flag under the lock means a handler cannot test it, miss the
            // notification and then go to sleep.
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_stopped.notify_all();
    }
    std::string Url(const std::string& path) const { return m_http.Url(path); }

    // One MiB, 1048576 bytes.
    std::string big = std::string(1 << 20, 'b');
    // Read by a handler without a lock, so a test has to fill it before it sends the request.
    std::string bundle;
    // Counts real fetches, which lets a test tell a cached bundle from a downloaded one.
    std::atomic<int> bundleHits{0};

private:
    void Routes(httplib::Server& server) {
        server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello world", "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        server.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("it broke", "text/plain");
        });
        server.Get("/big", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(big, "application/octet-stream");
        });
        server.Get("/image.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(Png(5, 3), "image/png");
        });
        // Sends the client from HTTP to a local file, which it must not follow.
        server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        server.Get("/login.bundle", [this](const httplib::Request&, httplib::Response& res) {
            ++bundleHits;
            res.set_content(bundle, "application/octet-stream");
        });
        // Sends one chunk, then holds the response open until the server stops.
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // The chunk gives the client some bytes to count while the response stays unfinished.
            res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                sink.write("first", 5);
                std::unique_lock lock(m_mutex);
                // The condition guards against spurious wake-ups and returns at once if the server
                // is already stopping. The time limit keeps a handler from waiting for ever.
                m_stopped.wait_for(lock, std::chrono::seconds(30), [this] { return m_stopping; });
                sink.done();
                return true;
            });
        });
    }

    std::mutex m_mutex;
    std::condition_variable m_stopped;
    // Guarded by m_mutex.
    bool m_stopping = false;
    // Last: it stops (waiting for the handlers) before what they use goes.
    kx::test::TestHttpServer m_http{[this](httplib::Server& server) { Routes(server); }};
};

class WebRequests : public ContentTest {
protected:
    // Sends the request itself, so options such as a download file must be set before and the
    // request must not have been sent already. After a timeout it still returns the request,
    // unfinished.
    std::shared_ptr<WebRequest> Finished(std::shared_ptr<WebRequest> request) {
        request->SendWebRequest();
        FramesUntil([&] { return request->isDone(); });
        return request;
    }
    // Belongs to the derived class, so it is destroyed before the temporary directory of the base.
    TestServer server;
};

TEST_F(WebRequests, GetsABody) {
    auto request = Finished(WebRequest::Get(server.Url("/hello")));
    EXPECT_EQ(request->result(), WebRequest::Result::Success);
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->text(), "hello world");
    EXPECT_EQ(request->responseCode(), 200);
    // The name is asked for in lower case here and in mixed case below, so lookup ignores case.
    EXPECT_EQ(request->GetResponseHeader("content-type"), "text/plain");
    // "hello world" is 11 bytes long.
    EXPECT_EQ(request->GetResponseHeader("Content-Length"), "11");
    EXPECT_EQ(request->downloadProgress(), 1.f);
}

// An answer with an error status is a ProtocolError; having no usable answer at all is a
// ConnectionError.
TEST_F(WebRequests, FailuresCarryTheirErrorText) {
    struct Case {
        std::string url;
        WebRequest::Result result;
        std::string error; // exact, or part of it when partial
        bool partial;
    };
    // Status errors are compared exactly, status line included. The others match a part, since the
    // rest of the wording may vary; "onnect" fits both "Connect" and "connect". The redirect row
    // must fail with an error that mentions "file" and not return the file's content.
    const Case cases[] = {
        {server.Url("/missing"), WebRequest::Result::ProtocolError, "HTTP/1.1 404 Not Found", false},
        {server.Url("/broken"), WebRequest::Result::ProtocolError, "HTTP/1.1 500 Internal Server Error",
         false},
        {"http://127.0.0.1:1/x", WebRequest::Result::ConnectionError, "onnect",
         true}, // nothing listens there
        {server.Url("/to-file"), WebRequest::Result::ConnectionError, "file", true},
        {"ftp://127.0.0.1/x", WebRequest::Result::ConnectionError, "Unsupported protocol", true},
        {"file://" + (dir / "absent.txt").string(), WebRequest::Result::ConnectionError, "No such file",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto request = Finished(WebRequest::Get(c.url));
        EXPECT_EQ(request->result(), c.result);
        if (c.partial)
            EXPECT_NE(request->error().find(c.error), std::string::npos) << request->error();
        else
            EXPECT_EQ(request->error(), c.error);
    }
    // The body of an error status is still there to read.
    EXPECT_EQ(Finished(WebRequest::Get(server.Url("/broken")))->text(), "it broke");
}

// Needs the openssl command line tool to make a key and a certificate.
TEST_F(WebRequests, HttpsRefusesAServerWhoseCertificateNoAuthorityIssued) {
    const std::string command = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
                                "-days 1 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                                (dir / "key.pem").string() + "' -out '" + (dir / "cert.pem").string() +
                                "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::shared_ptr<WebRequest> request;
    {
        // The inner scope stops this server before the checks; the request is declared outside so
        // that it outlives it.
        kx::test::TestHttpServer https(
            [](httplib::Server& server) {
                server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
                    res.set_content("hi", "text/plain");
                });
            },
            (dir / "cert.pem").string(), (dir / "key.pem").string());
        // Fails if the certificate or key could not be loaded, which would otherwise look like the
        // refusal being tested.
        ASSERT_TRUE(https.server.is_valid());
        request = Finished(WebRequest::Get(https.Url("/hello")));
    }
    EXPECT_EQ(request->result(), WebRequest::Result::ConnectionError);
    EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();
    // The route would have answered "hi", so an empty text shows that no body was accepted.
    EXPECT_EQ(request->text(), "");
}

TEST_F(WebRequests, SavesTheBodyIntoAFile) {
    auto request = WebRequest::Get(server.Url("/big"));
    // Neither "deep" nor "deep/dir" exists yet; the request has to create them.
    request->SetDownloadFile(dir / "deep/dir/big.bin");
    Finished(request);
    EXPECT_EQ(request->result(), WebRequest::Result::Success);
    // The body goes to the file in place of memory, while the byte count below still covers it.
    EXPECT_EQ(request->data(), "");
    EXPECT_EQ(request->downloadedBytes(), server.big.size());
    EXPECT_EQ(ReadFile(dir / "deep/dir/big.bin"), server.big);
    // A connection that fails leaves no file behind.
    auto failed = WebRequest::Get("http://127.0.0.1:1/x");
    // The target is set although the transfer never starts, to see that no empty file is created.
    failed->SetDownloadFile(dir / "never.bin");
    Finished(failed);
    EXPECT_FALSE(std::filesystem::exists(dir / "never.bin"));
}

TEST_F(WebRequests, AbortStopsARunningTransfer) {
    auto request = WebRequest::Get(server.Url("/slow"));
    // Sent directly, because Finished would wait for a response that stays open.
    request->SendWebRequest();
    // Waits for the first chunk, so that the abort hits a transfer that is really running.
    FramesUntil([&] { return request->downloadedBytes() > 0; });
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->result(), WebRequest::Result::InProgress);
    request->Abort();
    // No frame is run after Abort, so it has to finish the request before it returns.
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "Request aborted");
    EXPECT_EQ(request->result(), WebRequest::Result::ConnectionError);
    // Aborting before sending finishes it at once; dropping a running request stops it too.
    auto unsent = WebRequest::Get(server.Url("/hello"));
    unsent->Abort();
    EXPECT_TRUE(unsent->isDone());
    EXPECT_EQ(unsent->error(), "Request aborted");
    // The request is held by no variable, and what the call returns is released at once. The test
    // then ends while the handler may still be waiting, which the server's destructor resolves.
    WebRequest::Get(server.Url("/slow"))->SendWebRequest().reset();
}

TEST_F(WebRequests, ReadsFilesAndApplicationPackageEntries) {
    WriteFile(dir / "plain.txt", "on disk");
    ZipWriter package;
    package.Add("assets/gameconfig.json", R"({"key": "value"})");
    std::string error;
    ASSERT_TRUE(package.Write(dir / "app.apk", error)) << error;
    // Entry names are appended directly, so the prefix ends with the separator.
    const std::string jar = "jar:file://" + (dir / "app.apk").string() + "!/";

    EXPECT_EQ(Finished(WebRequest::Get("file://" + (dir / "plain.txt").string()))->text(), "on disk");
    auto entry = Finished(WebRequest::Get(jar + "assets/gameconfig.json"));
    EXPECT_EQ(entry->result(), WebRequest::Result::Success);
    EXPECT_EQ(entry->text(), R"({"key": "value"})");
    auto saved = WebRequest::Get(jar + "assets/gameconfig.json");
    // Package entries honour a download file just as HTTP bodies do, including the missing folder.
    saved->SetDownloadFile(dir / "copy/gameconfig.json");
    Finished(saved);
    EXPECT_EQ(ReadFile(dir / "copy/gameconfig.json"), R"({"key": "value"})");

    // A missing entry is reported as a connection error and carries the same text that
    // ReadJarEntry gives.
    auto missing = Finished(WebRequest::Get(jar + "assets/none.json"));
    EXPECT_EQ(missing->result(), WebRequest::Result::ConnectionError);
    EXPECT_NE(missing->error().find("has no entry assets/none.json"), std::string::npos);
    // This URL has no "!/", so it names a package but no entry.
    EXPECT_EQ(Finished(WebRequest::Get("jar:file://" + (dir / "app.apk").string()))->result(),
              WebRequest::Result::ConnectionError);
}

// The image is 5 by 3, so swapped width and height would be noticed.
TEST_F(WebRequests, DecodesTextures) {
    auto image = Finished(WebRequest::GetTexture(server.Url("/image.png")));
    ASSERT_TRUE(image->texture());
    EXPECT_EQ(image->texture()->width(), 5);
    EXPECT_EQ(image->texture()->height(), 3);
    auto notImage = Finished(WebRequest::GetTexture(server.Url("/hello")));
    // The transfer itself succeeds with the text "hello world"; the failure comes from decoding
    // it, hence a different result from the network errors.
    EXPECT_EQ(notImage->result(), WebRequest::Result::DataProcessingError);
    EXPECT_EQ(notImage->texture(), nullptr);
}

// The cache key is the URL together with the hash, and the hit counter shows whether the server
// was asked.
TEST_F(WebRequests, BundlesByHashComeFromTheCacheAfterTheFirstFetch) {
    server.bundle = ReadFile(WriteSampleBundle(dir));
    // Set before the first request, so the bundle is stored inside the test's directory.
    Caching::SetCachePath(dir / "cache");
    const Hash128 hash = Hash128::Compute(server.bundle);
    const std::string url = server.Url("/login.bundle");

    auto first = Finished(WebRequest::GetAssetBundle(url, hash));
    ASSERT_TRUE(first->assetBundle()) << first->error();
    EXPECT_TRUE(Caching::IsVersionCached(url, hash));
    EXPECT_EQ(first->assetBundle()->LoadAsset<TextAsset>("Tips")->text(), "hello");
    // Unloads the bundle and its assets, so the next request has to open it again instead of
    // finding it loaded.
    first->assetBundle()->Unload(true);

    auto again = Finished(WebRequest::GetAssetBundle(url, hash));
    ASSERT_TRUE(again->assetBundle());
    // Still 1 after the second request, so that bundle came from the cache.
    EXPECT_EQ(server.bundleHits.load(), 1);
    again->assetBundle()->Unload(true);

    // Without a hash nothing is cached; a wrong CRC is refused and not kept.
    auto uncached = Finished(WebRequest::GetAssetBundle(url));
    ASSERT_TRUE(uncached->assetBundle());
    uncached->assetBundle()->Unload(true);
    const Hash128 other = Hash128::Compute("other");
    // A hash not used before, so the cache cannot answer and the bundle is downloaded and checked
    // against the CRC given as the third argument.
    auto wrongCrc = Finished(WebRequest::GetAssetBundle(url, other, 12345));
    EXPECT_EQ(wrongCrc->result(), WebRequest::Result::DataProcessingError);
    EXPECT_NE(wrongCrc->error().find("CRC mismatch"), std::string::npos);
    EXPECT_EQ(wrongCrc->assetBundle(), nullptr);
    // The data was refused, so it must not be stored, or a later request with this hash would get
    // it without a download.
    EXPECT_FALSE(Caching::IsVersionCached(url, other));
    EXPECT_TRUE(Caching::ClearCache());
    // The entry stored by the first request was there until the cache was cleared.
    EXPECT_FALSE(Caching::IsVersionCached(url, hash));
}

} // namespace
} // namespace kx::engine::test
