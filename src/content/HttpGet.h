#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kx {

// HTTP(S) GETs run one at a time on the calling thread. The body arrives in large blocks; another
// thread may call Wake() so that the run re-checks KeepGoing() at once, even while the peer sends
// nothing. One object keeps its transfer handle, its connections (kept alive between runs) and its
// host lookups from one run to the next, so consecutive files from one server skip the connect.
class HttpGet {
public:
    class Handler {
    public:
        virtual ~Handler() = default;
        // Once, when the response is accepted: before its first body block, or at the end when the
        // body is empty. -1 when no length was declared.
        virtual bool OnResponse(int64_t declaredLength) = 0;
        // False stops the transfer.
        virtual bool OnBody(const char* data, size_t size) = 0;
        virtual bool KeepGoing() = 0;
    };

    HttpGet();
    ~HttpGet();
    HttpGet(const HttpGet&) = delete;
    HttpGet& operator=(const HttpGet&) = delete;

    // The transport's error text, or empty when the body was delivered or the handler stopped the
    // run. A body cut short of its declared length is an error even when the caller got the bytes
    // it expected. A URL (or redirect target) that TransportPolicy refuses is not connected to; its
    // refusal is the error.
    std::string Run(const std::string& url, Handler& handler);
    void Wake();

    // A transfer that receives no byte (headers or body) for this long fails; 0 turns it off.
    void SetStallLimit(double seconds) { m_stallLimit = seconds; }

private:
    // One request; a redirect is not followed but handed back in `redirect`.
    std::string Fetch(const std::string& url, Handler& handler, std::string& redirect);

    double m_stallLimit = 0;
    void* m_easy = nullptr;
    void* m_multi = nullptr;
};

} // namespace kx
