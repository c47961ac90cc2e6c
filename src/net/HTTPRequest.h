#pragma once

#include "src/net/HTTPResponse.h"
#include "src/net/HttpData.h"
#include "src/net/HttpTransfer.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace kx {

enum class RequestStatus { Start = 0, ReadWrite = 1, Writing = 2, ReadRead = 3, Reading = 4, Over = 5 };

// Runs an HttpData: sends on the HTTP worker, guards the wait for the response with a main-thread
// timeout timer, retries the same URL and then the next candidate, and calls the done callback on
// the main thread.
class HTTPRequest : public std::enable_shared_from_this<HTTPRequest> {
public:
    using DoneCall = std::function<void(const HTTPResponse&)>;
    using DownloadCall = std::function<void(int64_t)>;

    static constexpr int ERR_EXCEPTION = -1;

    // Throws std::invalid_argument "httpData" without a request description.
    HTTPRequest(std::shared_ptr<HttpData> httpData, DoneCall doneCall);

    // Called every 0.01 s with the number of bytes received so far.
    void SetDownloadEvent(DownloadCall call) { m_downloadCall = std::move(call); }

    void Start();
    void Retry();
    void Clear();

    bool isZip = false;

    // Steps of the exchange; the timers and the dispatcher call these on the main thread.
    void OnWriteTimeOut();
    void OnDownloadEvent();
    // Ends the current attempt with "error: " + message.
    void OnWebException(const std::string& message);
    void OnDoneEvent(const HTTPResponse& response);

    // How a successful attempt's body becomes the response: unpacked when zipped, kept when valid
    // UTF-8, an error when the unpacked reply exceeds its bound.
    static void ReadBody(HTTPResponse& response, const std::string& received, bool zipped);

    RequestStatus status() const;
    const std::shared_ptr<HttpData>& httpData() const { return m_httpData; }

private:
    void OnTransferDone(const std::shared_ptr<HttpTransfer>& transfer);
    void OnParseResult(const std::string& error, const std::string& received);
    void CancelTimers();
    std::shared_ptr<HttpTransfer> CurrentTransfer() const;

    DoneCall m_doneCall;
    DownloadCall m_downloadCall;
    std::shared_ptr<HttpData> m_httpData;

    mutable std::mutex m_lock; // the current attempt is read by the worker's completion
    std::shared_ptr<HttpTransfer> m_request;
    std::string m_curUrl; // the candidate of the current attempt
    bool m_zipAttempt = false;
    std::atomic<RequestStatus> m_requestStatus{RequestStatus::Start};
    uint64_t m_timeoutTimer = 0;
    uint64_t m_progressTimer = 0;
};

} // namespace kx
