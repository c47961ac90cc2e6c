#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace kx {

// What one attempt sends.
struct HttpTransferParams {
    std::string url;
    std::string method;
    std::string contentType;
    std::optional<std::string> body; // POST only; none or empty sends no body
};

// How far one attempt has got; read from any thread.
enum class HttpPhase { Queued, Sending, Writing, ResponseStarted, ReadingBody, Done };

// One attempt of a request, run by the HTTP worker thread.
class HttpTransfer {
public:
    explicit HttpTransfer(HttpTransferParams params) : params(std::move(params)) {}

    const HttpTransferParams params;

    std::atomic<HttpPhase> phase{HttpPhase::Queued};
    std::atomic<size_t> receivedBytes{0};

    // Valid once the phase is Done.
    long statusCode = 0;
    bool aborted = false;
    std::string error; // transport failure text; empty when the exchange completed
    std::string received;
};

// A single background thread that runs every HTTP exchange (libcurl multi interface) and reports
// each finished transfer through its callback, on that thread. Certificates are always verified.
class HttpWorker {
public:
    using OnDone = std::function<void(const std::shared_ptr<HttpTransfer>&)>;

    static HttpWorker& Instance();
    ~HttpWorker();

    void Submit(std::shared_ptr<HttpTransfer> transfer, OnDone onDone);
    // Stops the transfer; it then completes with `aborted` set (unless it had already finished).
    void Abort(const std::shared_ptr<HttpTransfer>& transfer);

private:
    HttpWorker();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace kx
