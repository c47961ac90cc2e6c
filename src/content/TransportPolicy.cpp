/*
 * Decides whether a URL may be fetched and words the refusal when it may not. Refusal first
 * honours AllowInsecureHttp, then takes the URL apart with libcurl and turns down only http to a
 * host that IsLoopbackHost does not accept.
 */
#include "src/content/TransportPolicy.h"

#include "src/util/text/Text.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>

#include <memory>

namespace kx {

namespace {

// A part of the URL as libcurl reads it, so the check sees the host that libcurl would connect to.
std::string UrlPart(CURLU* url, CURLUPart part) {
    // libcurl allocates this text, so it is copied and then given back with curl_free. A part that
    // cannot be read comes out as an empty string.
    char* value = nullptr;
    if (curl_url_get(url, part, &value, 0) != CURLUE_OK || !value) return {};
    std::string text(value);
    curl_free(value);
    return text;
}

} // namespace

bool TransportPolicy::IsLoopbackHost(std::string_view host) {
    if (text::ToLowerInvariant(host) == "localhost") return true;
    // A URL writes an IPv6 host in brackets, which inet_pton does not take: "[::1]" becomes "::1".
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    std::string address(host);
    in_addr v4{};
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, address.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

std::string TransportPolicy::Refusal(const std::string& url) {
    if (AllowInsecureHttp.load(std::memory_order_relaxed)) return {};
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
    // What libcurl cannot parse it cannot fetch either.
    if (!parsed ||
        curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return {};
    if (text::ToLowerInvariant(UrlPart(parsed.get(), CURLUPART_SCHEME)) != "http") return {};
    if (IsLoopbackHost(UrlPart(parsed.get(), CURLUPART_HOST))) return {};
    return "Refused to fetch " + url +
           ": content comes over https only (plain http only from this machine or where the setting "
           "content.allowInsecureHttp allows it)";
}

} // namespace kx
