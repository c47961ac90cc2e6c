/*
 * Serves content from local files and over http(s), with zip archives as bundles. Callers poll the
 * request objects: local opens and copies happen inside the first poll, while an http body is
 * written to its file by a worker thread. A web bundle chains both kinds, fetching into a
 * temporary file and then opening that as an archive. One shared instance is current at a time,
 * and a LocalContentIO fills that place until another is installed.
 */
#include "src/content/LocalContentIO.h"

#include "platform/engine/Application.h"
#include "src/content/HttpGet.h"

#include <fmt/format.h>
#include <zip.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

namespace kx {

AssetBundle::~AssetBundle() = default;
ContentRequest::~ContentRequest() = default;
ContentIO::~ContentIO() = default;

namespace {

// Built on first use, so Current() works before anything was installed. The reference lets
// Install() replace the pointer itself.
std::shared_ptr<ContentIO>& Installed() {
    static std::shared_ptr<ContentIO> io = std::make_shared<LocalContentIO>();
    return io;
}

std::string LocalPath(const std::string& pathOrURL) {
    constexpr std::string_view fileScheme = "file://";
    if (pathOrURL.starts_with(fileScheme)) return pathOrURL.substr(fileScheme.size());
    return pathOrURL;
}

bool IsHttp(const std::string& url) {
    return url.starts_with("http://") || url.starts_with("https://");
}

class ZipAssetBundle : public AssetBundle {
public:
    // Takes over the archive handle, which Unload() or the destructor closes.
    explicit ZipAssetBundle(zip_t* archive) : m_archive(archive) {}
    ~ZipAssetBundle() override { Unload(true); }
    void Unload(bool) override {
        // Closes without writing anything back. The exchange leaves null behind, so the destructor
        // does nothing after an explicit Unload(). The flag makes no difference here.
        if (m_archive) zip_discard(std::exchange(m_archive, nullptr));
    }

private:
    zip_t* m_archive;
};

// Opens the archive when first asked; a local open is quick enough to do on the main thread.
class ZipFileRequest : public AssetBundleRequest {
public:
    explicit ZipFileRequest(std::string path) : m_path(std::move(path)) {}
    // True after a failed open as well, so callers must look at error() to tell the outcomes
    // apart.
    bool isDone() override {
        Open();
        return true;
    }
    float progress() override { return m_opened ? 1.0f : 0.0f; }
    // Does not open the archive itself, so it stays empty until isDone() or assetBundle() was
    // called.
    std::string error() override { return m_error; }
    AssetBundlePtr assetBundle() override {
        Open();
        return m_bundle;
    }

private:
    void Open() {
        if (m_opened) return;
        // Set before the attempt, so a failed open is not repeated on the next poll.
        m_opened = true;
        int code = 0;
        if (zip_t* archive = zip_open(m_path.c_str(), ZIP_RDONLY, &code)) {
            m_bundle = std::make_shared<ZipAssetBundle>(archive);
            return;
        }
        zip_error_t ze;
        zip_error_init_with_code(&ze, code);
        // The message text belongs to `ze`, so it is formatted before zip_error_fini() frees it.
        m_error = fmt::format("Unable to open bundle {0}: {1}", m_path, zip_error_strerror(&ze));
        zip_error_fini(&ze);
    }

    std::string m_path;
    bool m_opened = false;
    AssetBundlePtr m_bundle;
    std::string m_error;
};

// Saves an http(s) response body into a file on a worker thread.
class HttpFileRequest : public ContentRequest, private HttpGet::Handler {
public:
    HttpFileRequest(const std::string& url, std::string savePath)
        : m_savePath(std::move(savePath)), m_http(url), m_thread([this] { Run(); }) {}
    ~HttpFileRequest() override {
        // The flag is set before the wake so that the woken transfer finds KeepGoing() false. The
        // join comes before any member the worker uses is destroyed.
        m_stop = true;
        m_http.Wake();
        m_thread.join();
    }
    bool isDone() override { return m_done.load(std::memory_order_acquire); }
    float progress() override {
        // Without a declared length the total is -1 and progress stays at 0 until the end. With 50
        // of 200 bytes written it is 0.25.
        auto total = m_declared.load();
        return isDone()    ? 1.0f
               : total > 0 ? static_cast<float>(m_written.load()) / static_cast<float>(total)
                           : 0.0f;
    }
    std::string error() override {
        std::lock_guard lock(m_mutex);
        return m_error;
    }

private:
    void Run() {
        auto failure = m_http.Run(*this);
        // Closing flushes buffered data, so it can fail although every fwrite succeeded. The file
        // is null when no response was accepted or it could not be created.
        if (m_file && std::fclose(m_file) != 0 && failure.empty()) failure = "Unable to write " + m_savePath;
        {
            std::lock_guard lock(m_mutex);
            // A handler callback that stopped the run has already stored the precise reason, and
            // it is kept.
            if (m_error.empty()) m_error = failure;
        }
        // Stored last: a caller that sees true through the acquire load also sees the file closed
        // and the error set.
        m_done.store(true, std::memory_order_release);
    }
    bool OnResponse(int64_t declaredLength) override {
        m_declared = declaredLength;
        // Opened only once a response is accepted, so a request that fails earlier leaves an
        // existing file at this path untouched.
        m_file = std::fopen(m_savePath.c_str(), "wb");
        if (m_file) return true;
        std::lock_guard lock(m_mutex);
        m_error = fmt::format("Unable to create {0}: {1}", m_savePath, std::strerror(errno));
        return false;
    }
    bool OnBody(const char* data, size_t size) override {
        if (std::fwrite(data, 1, size, m_file) != size) {
            std::lock_guard lock(m_mutex);
            m_error = fmt::format("Unable to write {0}: {1}", m_savePath, std::strerror(errno));
            return false;
        }
        m_written += static_cast<int64_t>(size);
        return true;
    }
    bool KeepGoing() override { return !m_stop.load(); }

    std::string m_savePath;
    std::FILE* m_file = nullptr;
    std::atomic<int64_t> m_declared{-1};
    std::atomic<int64_t> m_written{0};
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::string m_error;
    HttpGet m_http;
    // Declared last, so the members that Run() uses are constructed before the thread starts.
    std::thread m_thread;
};

// A local file copied when first polled.
class FileCopyRequest : public ContentRequest {
public:
    FileCopyRequest(std::string source, std::string savePath)
        : m_source(std::move(source)), m_savePath(std::move(savePath)) {}
    // The whole copy runs inside the first call and blocks the caller; true is returned for a
    // failed copy too.
    bool isDone() override {
        Copy();
        return true;
    }
    float progress() override { return m_copied ? 1.0f : 0.0f; }
    std::string error() override { return m_error; }

private:
    void Copy() {
        if (m_copied) return;
        m_copied = true;
        std::error_code ec;
        // The error_code overload reports failure without throwing, and an existing target is
        // replaced.
        std::filesystem::copy_file(m_source, m_savePath, std::filesystem::copy_options::overwrite_existing,
                                   ec);
        if (ec) m_error = fmt::format("Unable to copy {0} to {1}: {2}", m_source, m_savePath, ec.message());
    }

    std::string m_source;
    std::string m_savePath;
    bool m_copied = false;
    std::string m_error;
};

// Fetches the bundle into the temporary cache, then opens it.
class WebAssetBundleRequest : public AssetBundleRequest {
public:
    // The fetch starts here and reads m_tempPath, which must therefore stay declared before
    // m_fetch. `io` is not kept.
    WebAssetBundleRequest(ContentIO& io, const std::string& url, std::string tempPath)
        : m_tempPath(std::move(tempPath)), m_fetch(io.SendWebRequest(url, m_tempPath)) {}
    ~WebAssetBundleRequest() override {
        // Drops this object's hold on the archive before its file is removed.
        m_open.reset();
        std::error_code ec;
        std::filesystem::remove(m_tempPath, ec);
    }
    // A failed fetch counts as done without opening anything. After a good one, the same call
    // opens the archive.
    bool isDone() override { return m_fetch->isDone() && (!m_fetch->error().empty() || Opened().isDone()); }
    // Covers the fetch alone, so it can reach 1 before the archive is opened.
    float progress() override { return m_fetch->progress(); }
    std::string error() override {
        auto e = m_fetch->error();
        return e.empty() && m_open ? m_open->error() : e;
    }
    AssetBundlePtr assetBundle() override {
        if (!m_fetch->isDone() || !m_fetch->error().empty()) return nullptr;
        return Opened().assetBundle();
    }

private:
    // Call only after the fetch has succeeded: ZipFileRequest tries once and keeps the result, so
    // opening a partial file would fail for good.
    AssetBundleRequest& Opened() {
        if (!m_open) m_open = std::make_shared<ZipFileRequest>(m_tempPath);
        return *m_open;
    }

    std::string m_tempPath;
    std::shared_ptr<ContentRequest> m_fetch;
    std::shared_ptr<AssetBundleRequest> m_open;
};

} // namespace

ContentIO& ContentIO::Current() {
    return *Installed();
}

// Must not be null, since Current() dereferences it. References obtained earlier from Current() do
// not keep the replaced object alive.
void ContentIO::Install(std::shared_ptr<ContentIO> io) {
    Installed() = std::move(io);
}

std::shared_ptr<AssetBundleRequest> LocalContentIO::LoadFromFileAsync(const std::string& path) {
    return std::make_shared<ZipFileRequest>(LocalPath(path));
}

std::shared_ptr<ContentRequest> LocalContentIO::SendWebRequest(const std::string& url,
                                                               const std::string& savePath) {
    if (IsHttp(url)) return std::make_shared<HttpFileRequest>(url, savePath);
    return std::make_shared<FileCopyRequest>(LocalPath(url), savePath);
}

std::shared_ptr<AssetBundleRequest> LocalContentIO::GetAssetBundle(const std::string& url) {
    static std::atomic<int> counter{0};
    // The counter gives each request its own file, webbundle-1, then webbundle-2, so two fetches
    // of one URL in this process do not overwrite each other.
    auto temp = (std::filesystem::path(engine::Application::temporaryCachePath()) /
                 fmt::format("webbundle-{0}", ++counter))
                    .string();
    return std::make_shared<WebAssetBundleRequest>(*this, url, temp);
}

} // namespace kx
