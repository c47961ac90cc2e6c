#pragma once
// GET requests for http:// and https:// (libcurl, standard certificate checks), file:// (or a
// plain absolute path) and jar:file://PACKAGE!/entry (an entry of a zip such as the
// application package). Each sent
// request runs on its own worker thread; the main thread only reads its state, which is
// published atomically (the body, headers and error text before the done flag). A frame task
// can co_await a request.
//
//   auto request = WebRequest::Get(url);
//   request->SetDownloadFile(path);          // optional: body to a file instead of memory
//   co_await request->SendWebRequest();
//   if (request->result() != WebRequest::Result::Success) Log(request->error());
#include "platform/engine/FrameTask.h"
#include "platform/engine/content/Hash128.h"
#include "platform/engine/content/ImageCodec.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kx::engine {

class AssetBundle;
class BundleContents;
class Texture2D;

class WebRequest : public Waitable, public std::enable_shared_from_this<WebRequest> {
public:
    enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

    static std::shared_ptr<WebRequest> Get(std::string url);
    // The body decoded as a PNG or JPEG image; texture() gives it.
    static std::shared_ptr<WebRequest> GetTexture(std::string url);
    // The body opened as an asset bundle; assetBundle() gives it. With a valid hash the file is
    // kept in the bundle cache (Caching) and a later request for the same URL and hash opens
    // the cached copy without fetching. A non-zero crc must match the CRC32 of the file.
    static std::shared_ptr<WebRequest> GetAssetBundle(std::string url, Hash128 hash = {}, uint32_t crc = 0);

    ~WebRequest() override; // aborts a running transfer and waits for its worker

    const std::string& url() const { return m_url; }
    // Before sending: save the body into this file (parent directories are created) instead of
    // keeping it in memory.
    void SetDownloadFile(std::filesystem::path path);
    // Before sending: seconds for the whole transfer, 0 for none.
    void SetTimeout(int seconds) { m_timeout = seconds; }
    void SetRequestHeader(std::string name, std::string value);
    // Starts the transfer once; later calls do nothing. Returns this request.
    std::shared_ptr<WebRequest> SendWebRequest();

    bool isDone() const { return m_done.load(std::memory_order_acquire); }
    bool KeepWaiting() override { return !isDone(); }
    // 0..1 of the declared length (0 while it is unknown), 1 once done.
    float downloadProgress() const;
    uint64_t downloadedBytes() const { return m_received.load(std::memory_order_relaxed); }
    // The HTTP status (0 for other schemes and before the response).
    long responseCode() const { return m_status.load(std::memory_order_relaxed); }
    Result result() const;
    // Empty unless it failed: the transport's text, "HTTP/1.1 404 Not Found" style for statuses
    // of 400 and above, "Request aborted" after Abort.
    std::string error() const;
    // After done; case-insensitive; empty when absent.
    std::string GetResponseHeader(std::string_view name) const;
    // After done: the body kept in memory (empty when it went to a file).
    const std::string& data() const;
    const std::string& text() const { return data(); }
    // Main thread, after done: the decoded image of GetTexture as a texture owned by this
    // request's caller (made once; nullptr when it failed).
    Texture2D* texture();
    // Main thread, after done: the bundle of GetAssetBundle (opened once; nullptr when it failed).
    std::shared_ptr<AssetBundle> assetBundle();

    // Stops a running transfer: done with "Request aborted". Returns once the worker stopped.
    void Abort();
    // Aborts when running and frees the body.
    void Dispose();

    // Internal to the transfer code.
    struct Transfer;

private:
    enum class Handler { Buffer, File, Texture, Bundle };
    WebRequest(std::string url, Handler handler) : m_url(std::move(url)), m_handler(handler) {}
    void Run();
    void Publish(Result result, std::string error);
    std::pair<Result, std::string> AfterBody(const std::filesystem::path& saved);
    void Join();

    friend struct Transfer;
    const std::string m_url;
    const Handler m_handler;
    std::filesystem::path m_file;
    int m_timeout = 0;
    std::vector<std::pair<std::string, std::string>> m_headers;
    // Bundle handler
    Hash128 m_hash;
    uint32_t m_crc = 0;
    std::filesystem::path m_cacheFile; // where a hashed bundle lives in the cache
    bool m_fromCache = false;

    std::thread m_worker;
    bool m_sent = false;
    std::atomic<bool> m_abort{false};
    std::atomic<bool> m_done{false};
    std::atomic<uint64_t> m_received{0};
    std::atomic<uint64_t> m_declared{0};
    std::atomic<long> m_status{0};
    std::mutex m_wakeMutex;
    void* m_multi = nullptr; // the worker's curl multi handle, for Abort to wake it

    // Written by the worker before m_done, read after it.
    Result m_result = Result::InProgress;
    std::string m_error;
    std::string m_body;
    std::map<std::string, std::string> m_responseHeaders; // lower-cased names
    std::optional<Image> m_image;
    std::shared_ptr<const BundleContents> m_contents;

    // Main thread, after done.
    bool m_objectMade = false;
    Texture2D* m_texture = nullptr;
    std::shared_ptr<AssetBundle> m_bundle;
};

} // namespace kx::engine
