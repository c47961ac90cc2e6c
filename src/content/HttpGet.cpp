#include "src/content/HttpGet.h"

#include "src/content/TransportPolicy.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace kx {

namespace {

constexpr long kBufferSize = 256 * 1024;
constexpr long kConnectTimeoutSeconds = 100;
constexpr int kMaxRedirects = 10;

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

bool IsHttps(const std::string& url) {
    static constexpr char prefix[] = "https";
    if (url.size() < sizeof(prefix) - 1) return false;
    for (size_t i = 0; i < sizeof(prefix) - 1; ++i)
        if ((url[i] | 0x20) != prefix[i]) return false;
    return true;
}

bool IsRedirect(long code) {
    return code >= 300 && code < 400;
}

using SteadyClock = std::chrono::steady_clock;

struct Context {
    HttpGet::Handler* handler;
    CURL* easy;
    bool started = false;
    bool stopped = false;
    SteadyClock::time_point lastByte = SteadyClock::now();

    bool Start() {
        if (started) return true;
        started = true;
        curl_off_t length = -1;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        return handler->OnResponse(length);
    }
};

size_t OnHeader(char*, size_t, size_t size, void* user) {
    static_cast<Context*>(user)->lastByte = SteadyClock::now();
    return size;
}

size_t OnWrite(char* data, size_t, size_t size, void* user) {
    auto* ctx = static_cast<Context*>(user);
    ctx->lastByte = SteadyClock::now();
    long code = 0;
    curl_easy_getinfo(ctx->easy, CURLINFO_RESPONSE_CODE, &code);
    if (IsRedirect(code)) return size; // the body of a redirect
    if (!ctx->Start() || !ctx->handler->OnBody(data, size)) {
        ctx->stopped = true;
        return CURL_WRITEFUNC_ERROR;
    }
    return size;
}

} // namespace

HttpGet::HttpGet() {
    static CurlGlobal global;
    m_easy = curl_easy_init();
    m_multi = curl_multi_init();
}

HttpGet::~HttpGet() {
    // The multi handle closes the connections it keeps.
    if (m_multi) curl_multi_cleanup(static_cast<CURLM*>(m_multi));
    if (m_easy) curl_easy_cleanup(static_cast<CURL*>(m_easy));
}

// Redirects are followed here rather than by libcurl so that every target passes the transport
// rule before it is connected to.
std::string HttpGet::Run(const std::string& firstUrl, Handler& handler) {
    std::string url = firstUrl;
    for (int redirects = 0;; ++redirects) {
        if (auto refusal = TransportPolicy::Refusal(url); !refusal.empty()) return refusal;
        std::string redirect;
        auto failure = Fetch(url, handler, redirect);
        if (redirect.empty()) return failure;
        if (redirects == kMaxRedirects) return "Too many redirects from " + firstUrl;
        url = std::move(redirect);
    }
}

std::string HttpGet::Fetch(const std::string& url, Handler& handler, std::string& redirect) {
    CURL* e = static_cast<CURL*>(m_easy);
    CURLM* multi = static_cast<CURLM*>(m_multi);
    if (!e || !multi) return "Unable to create an HTTP transfer";
    // Every option of the previous run is forgotten; its connection stays in the multi handle's
    // cache, which hands it to this run when the server kept it open.
    curl_easy_reset(e);

    Context ctx{&handler, e};
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A URL without a scheme is not taken for plain http.
    curl_easy_setopt(e, CURLOPT_DEFAULT_PROTOCOL, "https");
    curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE, kBufferSize);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &ctx);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &ctx);
    if (IsHttps(url)) {
        curl_easy_setopt(e, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    }

    if (auto mc = curl_multi_add_handle(multi, e); mc != CURLM_OK) return curl_multi_strerror(mc);
    int running = 1;
    std::string failure;
    const auto stallLimit =
        std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(m_stallLimit));
    while (running) {
        if (auto mc = curl_multi_perform(multi, &running); mc != CURLM_OK) {
            failure = curl_multi_strerror(mc);
            break;
        }
        if (!running || ctx.stopped || !handler.KeepGoing()) break;
        int waitMs = 1000;
        if (m_stallLimit > 0) {
            const auto quiet = SteadyClock::now() - ctx.lastByte;
            if (quiet >= stallLimit) {
                failure = fmt::format("No data received for {0} s", m_stallLimit);
                break;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(stallLimit - quiet).count();
            waitMs = static_cast<int>(std::clamp<int64_t>(left + 1, 1, 1000));
        }
        curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
        if (!handler.KeepGoing()) break;
    }
    CURLcode result = CURLE_OK;
    bool finished = false;
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg == CURLMSG_DONE) {
            result = msg->data.result;
            finished = true;
        }
    }
    // A run left before its end (stopped, stalled) has its connection closed here, so the next run
    // never reads the rest of this body.
    curl_multi_remove_handle(multi, e);

    if (!failure.empty() || ctx.stopped || !finished) return failure;
    if (result == CURLE_OK) {
        long code = 0;
        curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &code);
        const char* location = nullptr;
        if (result == CURLE_OK && IsRedirect(code) &&
            curl_easy_getinfo(e, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) {
            redirect = location;
            return {};
        }
        ctx.Start();
        return {};
    }
    return errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(result));
}

// Any thread may wake the multi handle; a wake between runs only makes the next poll return early.
void HttpGet::Wake() {
    if (m_multi) curl_multi_wakeup(static_cast<CURLM*>(m_multi));
}

} // namespace kx
