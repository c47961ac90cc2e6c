/*
 * Runs a GET request on a worker thread and turns the body into text, a file, a decoded image or
 * an opened bundle. SendWebRequest starts Run, which picks a source by the URL's prefix, lets a
 * Transfer move the bytes, passes a successful body through AfterBody and ends in Publish. Publish
 * sets the done flag last, and the result getters return placeholders until they see it, so the
 * worker's plain fields need no lock. The target file and headers must be set before sending.
 * texture() and assetBundle() build their engine objects later, on the main thread.
 */
#include "platform/engine/content/WebRequest.h"

#include "platform/engine/Ascii.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/content/AssetBundle.h"
#include "platform/engine/content/BundleContents.h"
#include "platform/engine/content/BundleWriter.h"
#include "platform/engine/content/Caching.h"
#include "platform/engine/content/JarUrl.h"
#include "platform/engine/content/Texture2D.h"

#include <curl/curl.h>
#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace kx::engine {

namespace {

// Bodies kept in memory are bounded; larger downloads go to a file.
constexpr uint64_t kMaxMemoryBody = uint64_t{1} << 30;
constexpr std::string_view kAborted = "Request aborted";

} // namespace

// The body's destination and the response state, for one run of the worker.
struct WebRequest::Transfer {
    Transfer(WebRequest& r, std::filesystem::path destination) : request(r), file(std::move(destination)) {}

    WebRequest& request;
    std::filesystem::path file; // empty: keep the body in memory
    std::FILE* out = nullptr;
    // Set when the destination fails. It separates a write failure from a transport failure, which
    // curl would both report as a failed transfer.
    std::string sinkError;
    std::string statusLine;

    // Covers the paths that never reach Close, such as an abort. Close nulls the pointer, so the
    // file is not closed twice.
    ~Transfer() {
        if (out) std::fclose(out);
    }

    // False tells the source to stop. An abort leaves sinkError empty, so callers must check
    // m_abort before they judge the outcome.
    bool Write(const char* data, size_t size) {
        if (request.m_abort.load()) return false;
        if (file.empty()) {
            // Checked before appending: a body of exactly 1073741824 bytes is accepted, and one
            // byte more fails without growing m_body.
            if (request.m_body.size() + size > kMaxMemoryBody) {
                sinkError = "the response is larger than a body kept in memory may be";
                return false;
            }
            request.m_body.append(data, size);
        } else {
            if (!Open() || std::fwrite(data, 1, size, out) != size) {
                // Open has already set its own message, so only a failed fwrite is described here.
                if (sinkError.empty())
                    sinkError = fmt::format("Failed to write {0}: {1}", file.string(), std::strerror(errno));
                return false;
            }
        }
        request.m_received.fetch_add(size, std::memory_order_relaxed);
        return true;
    }

    // Opens on the first byte, so a refused connection leaves an existing file at this path
    // untouched.
    bool Open() {
        if (out) return true;
        std::error_code ec;
        // The error code is ignored because a missing directory makes fopen fail just below.
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
        out = std::fopen(file.c_str(), "wb");
        if (!out) sinkError = fmt::format("Failed to create {0}: {1}", file.string(), std::strerror(errno));
        return out != nullptr;
    }

    bool Close() {
        if (file.empty()) return true;
        if (!Open()) return false; // an empty body still makes the file
        // Buffered data may reach the disk only now, so a full disk can first show up in this
        // result.
        bool ok = std::fclose(out) == 0;
        out = nullptr;
        if (!ok) sinkError = fmt::format("Failed to write {0}", file.string());
        return ok;
    }

    // A finished read of a local source.
    std::pair<Result, std::string> Finish(Result result, std::string error) {
        // Checked first: an aborted Write leaves no sinkError, and the partial body would
        // otherwise count as a success.
        if (request.m_abort.load()) return {Result::ConnectionError, std::string(kAborted)};
        if (result == Result::Success && !Close()) return {Result::DataProcessingError, sinkError};
        // Close returns true for a body in memory, so an oversized one is reported here.
        if (!sinkError.empty()) return {Result::DataProcessingError, sinkError};
        return {result, std::move(error)};
    }

    std::pair<Result, std::string> ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return {Result::ConnectionError, fmt::format("Cannot open {0}: {1}", path, std::strerror(errno))};
        std::error_code ec;
        request.m_declared = std::filesystem::file_size(path, ec);
        std::string buffer(1 << 16, '\0');
        // The last read sets eof and fail but still delivers its bytes: a file of 100000 bytes
        // comes as 65536 and then 34464, after which the loop ends.
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            if (in.gcount() > 0 && !Write(buffer.data(), static_cast<size_t>(in.gcount()))) break;
        }
        // Only bad() means an I/O error; the fail bit is also set by the normal end of the file.
        if (in.bad()) return {Result::ConnectionError, fmt::format("Cannot read {0}", path)};
        return Finish(Result::Success, {});
    }

    std::pair<Result, std::string> ReadJar() {
        std::string error;
        auto bytes = ReadJarEntry(request.m_url, &error);
        if (!bytes) return {Result::ConnectionError, error};
        request.m_declared = bytes->size();
        // The whole entry arrives in one piece. The return value can be ignored because Finish
        // looks at m_abort and sinkError.
        Write(bytes->data(), bytes->size());
        return Finish(Result::Success, {});
    }

    // Returning a count other than the one delivered makes curl end the transfer with a write
    // error.
    static size_t OnBody(char* data, size_t size, size_t count, void* self) {
        return static_cast<Transfer*>(self)->Write(data, size * count) ? size * count : 0;
    }

    // curl passes one header line at a time, not null-terminated and with its line ending, hence
    // the view and the trimming. The blank line that ends the headers has no colon and is skipped.
    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        auto& t = *static_cast<Transfer*>(self);
        std::string_view line(data, size * count);
        if (line.starts_with("HTTP/")) {
            // Each response of a redirect chain starts over.
            t.statusLine = TrimAscii(line);
            t.request.m_responseHeaders.clear();
            t.request.m_declared = 0;
        } else if (size_t colon = line.find(':'); colon != std::string_view::npos) {
            std::string name = ToLowerAscii(TrimAscii(line.substr(0, colon)));
            std::string value(TrimAscii(line.substr(colon + 1)));
            // Text that is not a number gives 0, which downloadProgress treats as an unknown
            // length.
            if (name == "content-length") t.request.m_declared = std::strtoull(value.c_str(), nullptr, 10);
            // A repeated header keeps its last value.
            t.request.m_responseHeaders[name] = std::move(value);
        }
        return size * count;
    }

    static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<Transfer*>(self)->request.m_abort.load() ? 1 : 0;
    }

    // Drives a single easy handle through a multi handle, because curl_multi_wakeup lets Abort
    // interrupt the wait from another thread.
    std::pair<Result, std::string> Fetch() {
        static std::once_flag init;
        // Global setup must happen once, and workers that start together wait here until it is
        // finished.
        std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        CURL* easy = curl_easy_init();
        CURLM* multi = curl_multi_init();
        if (!easy || !multi) {
            if (easy) curl_easy_cleanup(easy);
            if (multi) curl_multi_cleanup(multi);
            return {Result::ConnectionError, "Unable to start the HTTP client"};
        }
        // curl writes into this buffer during the transfer, so it has to outlive the easy handle's
        // use.
        char errors[CURL_ERROR_SIZE] = {};
        curl_slist* headers = nullptr;
        for (const auto& [name, value] : request.m_headers)
            headers = curl_slist_append(headers, (name + ": " + value).c_str());
        curl_easy_setopt(easy, CURLOPT_URL, request.m_url.c_str());
        // Redirects may not lead to other schemes (file://, ...), and an https request is never
        // downgraded to plain http by one.
        const bool https = curl_strnequal(request.m_url.c_str(), "https:", 6) != 0;
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
        // Keeps curl from using signals for timeouts, which does not work with several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 30L);
        if (request.m_timeout > 0)
            curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(request.m_timeout));
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errors);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        // curl leaves the progress callback uncalled unless this is switched off.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
        curl_multi_add_handle(multi, easy);
        {
            // From here Abort can wake the poll. It sets m_abort before taking this lock, so an
            // Abort that still found no handle is noticed by the loop condition.
            std::lock_guard lock(request.m_wakeMutex);
            request.m_multi = multi;
        }
        int running = 1;
        while (running && !request.m_abort.load()) {
            if (curl_multi_perform(multi, &running) != CURLM_OK) break;
            // Returns early on socket activity or a wakeup; one second is only the upper bound.
            if (running) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        CURLcode code = CURLE_OK;
        int left = 0;
        // curl_multi_perform succeeds even when the transfer itself failed; that result comes only
        // through this message.
        while (CURLMsg* msg = curl_multi_info_read(multi, &left))
            if (msg->msg == CURLMSG_DONE) code = msg->data.result;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        request.m_status = status;
        {
            // Must come before the cleanup, or Abort could wake a handle that is already freed.
            std::lock_guard lock(request.m_wakeMutex);
            request.m_multi = nullptr;
        }
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        curl_multi_cleanup(multi);
        curl_slist_free_all(headers);

        // The specific causes come first. A body refused by OnBody also gives a curl error, but
        // sinkError explains it better.
        if (request.m_abort.load()) return {Result::ConnectionError, std::string(kAborted)};
        if (running) return {Result::ConnectionError, "the HTTP client failed"};
        if (!sinkError.empty()) return {Result::DataProcessingError, sinkError};
        if (code != CURLE_OK) return {Result::ConnectionError, errors[0] ? errors : curl_easy_strerror(code)};
        if (status >= 400) {
            // The body of an error response is delivered like any other and kept, so its file is
            // finished here. The status stays the reported error even if closing fails.
            Close();
            return {Result::ProtocolError, statusLine.empty() ? fmt::format("HTTP {0}", status) : statusLine};
        }
        return Finish(Result::Success, {});
    }
};

// The constructor is private, which rules out make_shared. Shared ownership is required by
// shared_from_this in SendWebRequest.
std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::shared_ptr<WebRequest>(new WebRequest(std::move(url), Handler::Buffer));
}

std::shared_ptr<WebRequest> WebRequest::GetTexture(std::string url) {
    return std::shared_ptr<WebRequest>(new WebRequest(std::move(url), Handler::Texture));
}

std::shared_ptr<WebRequest> WebRequest::GetAssetBundle(std::string url, Hash128 hash, uint32_t crc) {
    std::shared_ptr<WebRequest> request(new WebRequest(std::move(url), Handler::Bundle));
    request->m_hash = hash;
    request->m_crc = crc;
    // Without a valid hash m_cacheFile stays empty and the cache is bypassed.
    if (hash.isValid()) request->m_cacheFile = Caching::CachedFile(request->m_url, hash);
    return request;
}

// The worker uses a raw this pointer, so it has to end before the members go away.
WebRequest::~WebRequest() {
    Abort();
}

// Ignored once sent, since the worker reads these settings without a lock.
void WebRequest::SetDownloadFile(std::filesystem::path path) {
    if (!m_sent) m_file = std::move(path);
}

void WebRequest::SetRequestHeader(std::string name, std::string value) {
    if (!m_sent) m_headers.emplace_back(std::move(name), std::move(value));
}

std::shared_ptr<WebRequest> WebRequest::SendWebRequest() {
    if (!m_sent) {
        m_sent = true;
        std::error_code ec;
        // Decided before the thread starts, because Run reads it. A failing lookup counts as not
        // cached.
        m_fromCache = !m_cacheFile.empty() && std::filesystem::is_regular_file(m_cacheFile, ec);
        m_worker = std::thread([this] { Run(); });
    }
    return shared_from_this();
}

void WebRequest::Run() {
    Transfer transfer{*this, m_file};
    // A cached bundle is written beside its final name, so a partial download is never taken for a
    // cached copy. This target takes precedence over m_file.
    if (!m_cacheFile.empty()) transfer.file = m_cacheFile.string() + ".part";
    std::pair<Result, std::string> outcome{Result::Success, {}};
    if (m_fromCache) {
        // Nothing to fetch: the cached copy is opened below.
    } else if (StartsWithIgnoreCase(m_url, "http://") || StartsWithIgnoreCase(m_url, "https://")) {
        outcome = transfer.Fetch();
    } else if (StartsWithIgnoreCase(m_url, "file://")) {
        outcome = transfer.ReadFile(m_url.substr(7));
    } else if (m_url.starts_with("/")) {
        // A plain path, as the streaming-assets path of an application directory gives.
        outcome = transfer.ReadFile(m_url);
    } else if (IsJarUrl(m_url)) {
        outcome = transfer.ReadJar();
    } else {
        outcome = {Result::ConnectionError, fmt::format("Unsupported protocol in {0}", m_url)};
    }
    if (outcome.first == Result::Success) outcome = AfterBody(transfer.file);
    Publish(outcome.first, std::move(outcome.second));
}

// Runs on the worker after a successful transfer. An empty saved path means that the body is in
// m_body.
std::pair<WebRequest::Result, std::string> WebRequest::AfterBody(const std::filesystem::path& saved) {
    std::string error;
    if (m_handler == Handler::Texture) {
        // The body went to a file, so there is nothing to decode and texture() will give nullptr.
        if (!m_file.empty()) return {Result::Success, {}};
        m_image = DecodeImage(m_body, error);
        if (!m_image) return {Result::DataProcessingError, "Failed to decode the image: " + error};
    } else if (m_handler == Handler::Bundle) {
        std::error_code ec;
        // Checked before the file enters the cache; a cached copy is opened without a new check.
        if (!m_fromCache && m_crc != 0) {
            // The inner crc32 call gives the start value. The size fits uInt because Write limits
            // a memory body to 1 GiB.
            uint32_t crc = saved.empty()
                               ? static_cast<uint32_t>(crc32(crc32(0, nullptr, 0),
                                                             reinterpret_cast<const Bytef*>(m_body.data()),
                                                             static_cast<uInt>(m_body.size())))
                               : DescribeFile(saved).value_or(WrittenBundle{}).crc;
            if (crc != m_crc) {
                if (!saved.empty()) std::filesystem::remove(saved, ec);
                return {Result::DataProcessingError,
                        fmt::format("CRC mismatch: the bundle has CRC {0}, {1} was expected", crc, m_crc)};
            }
        }
        if (!m_cacheFile.empty() && !m_fromCache) {
            // The final name appears only once the file is complete and its CRC, if given, has
            // matched.
            std::filesystem::rename(saved, m_cacheFile, ec);
            if (ec)
                return {Result::DataProcessingError,
                        "Failed to keep the bundle in the cache: " + ec.message()};
        }
        m_contents = m_cacheFile.empty() ? BundleContents::OpenMemory(std::move(m_body), error)
                                         : BundleContents::Open(m_cacheFile.string(), error);
        // A moved-from string has unspecified contents, so this makes data() reliably empty.
        m_body.clear();
        if (!m_contents) return {Result::DataProcessingError, error};
    }
    return {Result::Success, {}};
}

// Called once per request, by Run at its end or by Abort for an unsent one. The release store
// pairs with the acquire in isDone, so it must stay last.
void WebRequest::Publish(Result result, std::string error) {
    m_result = result;
    m_error = std::move(error);
    m_done.store(true, std::memory_order_release);
}

float WebRequest::downloadProgress() const {
    if (isDone()) return 1.f;
    uint64_t declared = m_declared.load(std::memory_order_relaxed);
    if (declared == 0) return 0.f;
    // 1000 of 4000 declared bytes give 0.25; the cap holds when more arrives than was declared.
    return std::min(
        1.f, static_cast<float>(static_cast<double>(downloadedBytes()) / static_cast<double>(declared)));
}

WebRequest::Result WebRequest::result() const {
    return isDone() ? m_result : Result::InProgress;
}

std::string WebRequest::error() const {
    return isDone() ? m_error : std::string();
}

std::string WebRequest::GetResponseHeader(std::string_view name) const {
    if (!isDone()) return {};
    auto it = m_responseHeaders.find(ToLowerAscii(name));
    return it == m_responseHeaders.end() ? std::string() : it->second;
}

// The reference points at the request's own body, which Dispose empties, so callers that need it
// longer must copy it.
const std::string& WebRequest::data() const {
    static const std::string empty;
    return isDone() ? m_body : empty;
}

// A call before done gives nullptr without using up the single attempt. The flag is set before the
// attempt, so a failure is not retried.
Texture2D* WebRequest::texture() {
    KX_ASSERT_MAIN_THREAD();
    if (!isDone() || m_objectMade) return m_texture;
    m_objectMade = true;
    if (m_image) m_texture = Texture2D::Create(std::move(*m_image), AssetNameFromPath(m_url));
    m_image.reset();
    return m_texture;
}

std::shared_ptr<AssetBundle> WebRequest::assetBundle() {
    KX_ASSERT_MAIN_THREAD();
    if (!isDone() || m_objectMade) return m_bundle;
    m_objectMade = true;
    if (m_contents) m_bundle = AssetBundle::LoadFromContents(std::move(m_contents));
    return m_bundle;
}

void WebRequest::Abort() {
    if (!m_sent) {
        // Keeps a later SendWebRequest from starting a worker for a request that is already done.
        m_sent = true;
        Publish(Result::ConnectionError, std::string(kAborted));
        return;
    }
    if (!isDone()) {
        m_abort = true;
        std::lock_guard lock(m_wakeMutex);
        // The lock is held during the call, so the worker cannot free the handle meanwhile.
        if (m_multi) curl_multi_wakeup(static_cast<CURLM*>(m_multi));
    }
    // A finished worker must be joined too, because destroying a joinable std::thread terminates
    // the program.
    Join();
}

void WebRequest::Join() {
    if (m_worker.joinable()) m_worker.join();
}

// Abort joins first, as the worker writes these fields. The result, error and any object already
// made remain.
void WebRequest::Dispose() {
    Abort();
    m_body.clear();
    m_body.shrink_to_fit();
    m_image.reset();
    m_contents.reset();
}

} // namespace kx::engine
