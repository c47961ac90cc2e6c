/*
 * Runs one HTTP request as a series of attempts. Start hands a transfer to the worker and arms two
 * timers; the completion passes through OnTransferDone and OnParseResult, which queues OnDoneEvent
 * for the main thread, where the attempt is either repeated or reported to the done callback. An
 * exception while preparing an attempt joins the same path. m_lock guards the current transfer,
 * its URL and its zip flag; timer ids and callbacks are used without it, so the steps touching
 * them belong on the main thread.
 */
#include "src/net/HTTPRequest.h"

#include "src/net/HttpStatusName.h"
#include "src/util/zip/ZipUtility.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/kelp/Timers.h"

#include <rapidjson/encodings.h>
#include <rapidjson/memorystream.h>

#include <stdexcept>

namespace kx {
namespace {

// Progress is measured against the size, so an embedded zero byte does not end the scan. A
// sequence cut off at the end fails, since the stream yields a zero where a continuation byte is
// due.
bool IsValidUtf8(const std::string& text) {
    rapidjson::MemoryStream stream(text.data(), text.size());
    while (stream.Tell() < text.size()) {
        unsigned codepoint = 0;
        if (!rapidjson::UTF8<>::Decode(stream, &codepoint)) return false;
    }
    return true;
}

} // namespace

HTTPRequest::HTTPRequest(std::shared_ptr<HttpData> httpData, DoneCall doneCall)
    : m_doneCall(std::move(doneCall)), m_httpData(std::move(httpData)) {
    // Every step reads the description; refuse a request without one rather than fail later.
    if (!m_httpData) throw ArgumentException("httpData");
}

void HTTPRequest::Start() {
    m_requestStatus = RequestStatus::Start;
    try {
        if (m_httpData->method().empty()) throw InvalidOperationException("the HTTP method is not set");
        const bool post = m_httpData->IsPost();
        std::string url = m_httpData->GetCurUrl();
        // A POST carries its data in the body and leaves the URL alone; other methods get the
        // query appended and no body.
        HttpTransferParams params{post ? url : url + m_httpData->GetSB(), m_httpData->method(),
                                  m_httpData->contentType,
                                  post ? std::optional<std::string>(m_httpData->body()) : std::nullopt};
        auto transfer = std::make_shared<HttpTransfer>(std::move(params));
        {
            // Published before Submit, because OnTransferDone drops a completion whose transfer is
            // not m_request. isZip is copied so that changing it later does not affect how this
            // attempt is read.
            std::lock_guard guard(m_lock);
            m_request = transfer;
            m_curUrl = std::move(url);
            m_zipAttempt = isZip;
        }
        // The worker callback and both timers share ownership, so the request must already be held
        // by a shared_ptr.
        auto self = shared_from_this();
        HttpWorker::Instance().Submit(
            transfer, [self](const std::shared_ptr<HttpTransfer>& done) { self->OnTransferDone(done); });
        // A repeated Start would otherwise overwrite the ids of timers still running, and they
        // could no longer be removed.
        CancelTimers();
        auto& timers = kelp::Timers::inst();
        m_timeoutTimer =
            timers.Add(static_cast<float>(m_httpData->timeout / 1000), 1, [self] { self->OnWriteTimeOut(); });
        m_progressTimer = timers.Add(0.01f, 0, [self] { self->OnDownloadEvent(); });
    } catch (const std::exception& error) {
        {
            // The exception may have come before m_curUrl was set, which would leave the previous
            // candidate's URL in the response.
            std::lock_guard guard(m_lock);
            m_curUrl = m_httpData->GetCurUrl();
        }
        OnWebException(error.what());
    }
}

void HTTPRequest::Retry() {
    Clear();
    Start();
}

// Detaching the transfer first makes OnTransferDone ignore its late completion, so a cleared
// attempt reports nothing. The worker is called with the lock released, as OnTransferDone takes
// the same lock.
void HTTPRequest::Clear() {
    std::shared_ptr<HttpTransfer> transfer;
    {
        std::lock_guard guard(m_lock);
        transfer = std::move(m_request);
    }
    if (transfer && transfer->phase != HttpPhase::Done) HttpWorker::Instance().Abort(transfer);
}

std::shared_ptr<HttpTransfer> HTTPRequest::CurrentTransfer() const {
    std::lock_guard guard(m_lock);
    return m_request;
}

// The phase of a current transfer takes precedence; m_requestStatus answers only when there is
// none.
RequestStatus HTTPRequest::status() const {
    auto transfer = CurrentTransfer();
    if (!transfer) return m_requestStatus;
    switch (transfer->phase.load()) {
    case HttpPhase::Queued:
        return RequestStatus::Start;
    case HttpPhase::Sending:
        return RequestStatus::ReadWrite;
    case HttpPhase::Writing:
        return RequestStatus::Writing;
    case HttpPhase::ResponseStarted:
        return RequestStatus::ReadRead;
    case HttpPhase::ReadingBody:
        return RequestStatus::Reading;
    case HttpPhase::Done:
        break;
    }
    return RequestStatus::Over;
}

void HTTPRequest::OnTransferDone(const std::shared_ptr<HttpTransfer>& transfer) {
    {
        // An attempt that was cleared or replaced reports nothing.
        std::lock_guard guard(m_lock);
        if (m_request != transfer) return;
    }
    // OnWriteTimeOut aborts without detaching the transfer, so its abort gets past the check above
    // and ends here as "time out", ahead of any error text.
    if (transfer->aborted)
        OnWebException("time out");
    else if (!transfer->error.empty())
        OnWebException(transfer->error);
    else if (transfer->statusCode != 200)
        OnWebException("StatusCode : " + HttpStatusName(transfer->statusCode));
    else
        OnParseResult("", transfer->received);
}

void HTTPRequest::OnWebException(const std::string& message) {
    OnParseResult("error: " + message, "");
}

void HTTPRequest::OnParseResult(const std::string& error, const std::string& received) {
    HTTPResponse response;
    response.error = error;
    bool zipped = false;
    {
        std::lock_guard guard(m_lock);
        response.Url = m_curUrl;
        zipped = m_zipAttempt;
    }
    if (error.empty()) ReadBody(response, received, zipped);
    m_requestStatus = RequestStatus::Over;
    engine::MainThreadDispatcher::Enqueue(
        [self = shared_from_this(), response] { self->OnDoneEvent(response); });
    Clear();
}

// An empty body is a success with empty text. Text that is not valid UTF-8 is not stored, and no
// error is set for it. An error set here makes OnDoneEvent try again like any other failure.
void HTTPRequest::ReadBody(HTTPResponse& response, const std::string& received, bool zipped) {
    if (received.empty()) return;
    ZipUtility::StreamResult unpacked;
    if (zipped) unpacked = ZipUtility::ReadZipStream(received);
    std::string text = zipped ? std::move(unpacked.content) : received;
    if (unpacked.exceeded)
        // A reply cut short by the bound is not the server's answer: say so instead.
        response.error =
            "error: the zipped reply inflates beyond " + std::to_string(ZipUtility::MAX_OUTPUT) + " bytes";
    else if (IsValidUtf8(text))
        response.responseStr = std::move(text);
}

// Limits only the wait for a response: once one has started, a slow body is left to finish.
void HTTPRequest::OnWriteTimeOut() {
    engine::Debug::Log("time out");
    RequestStatus current = status();
    if (current == RequestStatus::Start || current == RequestStatus::ReadWrite ||
        current == RequestStatus::Writing) {
        if (auto transfer = CurrentTransfer()) HttpWorker::Instance().Abort(transfer);
    }
}

void HTTPRequest::OnDownloadEvent() {
    auto transfer = CurrentTransfer();
    if (!m_downloadCall || !transfer || transfer->phase < HttpPhase::ReadingBody) return;
    m_downloadCall(static_cast<int64_t>(transfer->receivedBytes.load()));
}

void HTTPRequest::OnDoneEvent(const HTTPResponse& response) {
    CancelTimers();
    // CheckRetryUrl uses up an attempt when called, so it must stay behind the error test.
    if (!response.error.empty() && m_httpData->CheckRetryUrl()) {
        Clear();
        Start();
        return;
    }
    // Moved out before the call, so the callback runs at most once and whatever it captured is
    // released afterwards, even if it refers back to this request.
    DoneCall done = std::move(m_doneCall);
    m_doneCall = nullptr;
    m_downloadCall = nullptr;
    if (done) done(response);
}

// An id of 0 means no timer, which makes repeated calls harmless.
void HTTPRequest::CancelTimers() {
    auto& timers = kelp::Timers::inst();
    if (m_timeoutTimer) timers.Remove(m_timeoutTimer);
    if (m_progressTimer) timers.Remove(m_progressTimer);
    m_timeoutTimer = m_progressTimer = 0;
}

} // namespace kx
