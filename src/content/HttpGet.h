#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

namespace kx {

// One HTTP(S) GET run on the calling thread. The body arrives in large blocks; another thread may
// call Wake() so that the run re-checks KeepGoing() at once, even while the peer sends nothing.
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

    explicit HttpGet(std::string url);
    HttpGet(const HttpGet&) = delete;
    HttpGet& operator=(const HttpGet&) = delete;

    // The transport's error text, or empty when the body was delivered or the handler stopped the
    // run. A body cut short by the peer is not an error here: the caller compares lengths. A URL
    // (or redirect target) that TransportPolicy refuses is not connected to; its refusal is the error.
    std::string Run(Handler& handler);
    void Wake();

private:
    // One request; a redirect is not followed but handed back in `redirect`.
    std::string Fetch(const std::string& url, Handler& handler, std::string& redirect);

    std::string m_url;
    std::mutex m_multiMutex;
    void* m_multi = nullptr;
};

} // namespace kx
