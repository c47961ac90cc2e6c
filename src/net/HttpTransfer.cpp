#include "src/net/HttpTransfer.h"

#include "platform/engine/RunLogged.h"

#include <curl/curl.h>

#include <map>
#include <thread>
#include <utility>
#include <vector>

namespace kx {
namespace {

// A body larger than this is not a reply the shell can use; the transfer fails instead.
constexpr size_t MAX_RESPONSE_BYTES = size_t{64} << 20;

struct Running {
    std::shared_ptr<HttpTransfer> transfer;
    HttpWorker::OnDone onDone;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool tooLarge = false;

    ~Running() {
        curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

size_t OnHeader(char* line, size_t size, size_t count, void* user) {
    auto* running = static_cast<Running*>(user);
    size_t length = size * count;
    bool endOfHeaders = length == 2 && line[0] == '\r' && line[1] == '\n';
    if (endOfHeaders) {
        long code = 0;
        curl_easy_getinfo(running->easy, CURLINFO_RESPONSE_CODE, &code);
        // Interim (1xx) and followed redirects (3xx) are not the response yet.
        if (code >= 200 && (code < 300 || code >= 400)) {
            running->transfer->statusCode = code;
            running->transfer->phase = code == 200 ? HttpPhase::ReadingBody : HttpPhase::ResponseStarted;
        }
    }
    return length;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* running = static_cast<Running*>(user);
    size_t length = size * count;
    HttpTransfer& transfer = *running->transfer;
    if (transfer.statusCode != 200) return length;
    if (transfer.received.size() + length > MAX_RESPONSE_BYTES) {
        running->tooLarge = true;
        return 0;
    }
    transfer.received.append(data, length);
    transfer.receivedBytes = transfer.received.size();
    return length;
}

} // namespace

struct HttpWorker::Impl {
    CURLM* multi = nullptr;
    std::mutex lock;
    std::vector<std::pair<std::shared_ptr<HttpTransfer>, OnDone>> pending;
    std::vector<std::shared_ptr<HttpTransfer>> aborts;
    bool stopping = false;
    std::map<CURL*, std::unique_ptr<Running>> running;
    std::thread thread;

    void Run();
    void Start(std::shared_ptr<HttpTransfer> transfer, OnDone onDone);
    void Finish(std::unique_ptr<Running> done, CURLcode result, bool aborted);
    void AbortRunning(const std::shared_ptr<HttpTransfer>& transfer);
};

HttpWorker& HttpWorker::Instance() {
    static HttpWorker worker;
    return worker;
}

HttpWorker::HttpWorker() : m_impl(std::make_unique<Impl>()) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    m_impl->multi = curl_multi_init();
    m_impl->thread = std::thread([impl = m_impl.get()] { impl->Run(); });
}

HttpWorker::~HttpWorker() {
    {
        std::lock_guard guard(m_impl->lock);
        m_impl->stopping = true;
    }
    curl_multi_wakeup(m_impl->multi);
    m_impl->thread.join();
    for (auto& [easy, running] : m_impl->running)
        curl_multi_remove_handle(m_impl->multi, easy);
    m_impl->running.clear();
    curl_multi_cleanup(m_impl->multi);
}

void HttpWorker::Submit(std::shared_ptr<HttpTransfer> transfer, OnDone onDone) {
    {
        std::lock_guard guard(m_impl->lock);
        m_impl->pending.emplace_back(std::move(transfer), std::move(onDone));
    }
    curl_multi_wakeup(m_impl->multi);
}

void HttpWorker::Abort(const std::shared_ptr<HttpTransfer>& transfer) {
    {
        std::lock_guard guard(m_impl->lock);
        m_impl->aborts.push_back(transfer);
    }
    curl_multi_wakeup(m_impl->multi);
}

void HttpWorker::Impl::Run() {
    while (true) {
        std::vector<std::pair<std::shared_ptr<HttpTransfer>, OnDone>> starting;
        std::vector<std::shared_ptr<HttpTransfer>> aborting;
        {
            std::lock_guard guard(lock);
            if (stopping) return;
            starting.swap(pending);
            aborting.swap(aborts);
        }
        for (auto& [transfer, onDone] : starting)
            Start(std::move(transfer), std::move(onDone));
        for (auto& transfer : aborting)
            AbortRunning(transfer);

        int active = 0;
        curl_multi_perform(multi, &active);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            auto found = running.find(message->easy_handle);
            if (found == running.end()) continue;
            auto done = std::move(found->second);
            running.erase(found);
            curl_multi_remove_handle(multi, done->easy);
            Finish(std::move(done), message->data.result, false);
        }
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
}

void HttpWorker::Impl::Start(std::shared_ptr<HttpTransfer> transfer, OnDone onDone) {
    auto entry = std::make_unique<Running>();
    entry->transfer = std::move(transfer);
    entry->onDone = std::move(onDone);
    entry->easy = curl_easy_init();
    const HttpTransferParams& params = entry->transfer->params;
    CURL* easy = entry->easy;
    curl_easy_setopt(easy, CURLOPT_URL, params.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, entry->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, entry.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, entry.get());
    entry->headers = curl_slist_append(entry->headers, "Expect:");
    if (params.method == "POST") {
        const std::string body = params.body.value_or("");
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
        entry->headers = curl_slist_append(entry->headers, ("Content-Type: " + params.contentType).c_str());
        if (!body.empty()) entry->transfer->phase = HttpPhase::Writing;
    } else if (params.method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (params.method != "GET") {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, params.method.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, entry->headers);
    if (entry->transfer->phase == HttpPhase::Queued) entry->transfer->phase = HttpPhase::Sending;
    curl_multi_add_handle(multi, easy);
    running.emplace(easy, std::move(entry));
}

void HttpWorker::Impl::AbortRunning(const std::shared_ptr<HttpTransfer>& transfer) {
    for (auto it = running.begin(); it != running.end(); ++it) {
        if (it->second->transfer != transfer) continue;
        auto done = std::move(it->second);
        running.erase(it);
        curl_multi_remove_handle(multi, done->easy);
        Finish(std::move(done), CURLE_ABORTED_BY_CALLBACK, true);
        return;
    }
}

void HttpWorker::Impl::Finish(std::unique_ptr<Running> done, CURLcode result, bool aborted) {
    HttpTransfer& transfer = *done->transfer;
    transfer.aborted = aborted;
    if (done->tooLarge) {
        transfer.error = "response body exceeds " + std::to_string(MAX_RESPONSE_BYTES) + " bytes";
    } else if (result != CURLE_OK && !aborted) {
        transfer.error = done->errorBuffer[0] ? done->errorBuffer : curl_easy_strerror(result);
    } else if (result == CURLE_OK) {
        // A redirect that is not followed (no Location) is the final response too.
        curl_easy_getinfo(done->easy, CURLINFO_RESPONSE_CODE, &transfer.statusCode);
    }
    transfer.phase = HttpPhase::Done;
    engine::RunLogged([&] { done->onDone(done->transfer); });
}

} // namespace kx
