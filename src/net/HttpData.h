#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

// One HTTP request to make: candidate URLs, method, JSON body or query, timeout and retries.
class HttpData {
public:
    explicit HttpData(std::string url);

    int32_t timeout = 5000; // milliseconds
    std::string contentType = "application/json;charset=UTF-8";

    const std::string& method() const { return m_method; }
    void SetMethod(std::string_view method); // stored upper-cased
    bool IsPost() const { return m_method == "POST"; }
    // Sets both the maximum and the remaining retries of a URL.
    void SetRetryCount(int32_t count) { m_maxRetryCount = m_restRetryCount = count; }

    void AddPostData(const std::string& key, const std::string& value);
    void AddPostData(const std::string& key1, const std::string& key2, const std::string& value);
    void AddPostData(const std::string& key1, const std::string& key2, const std::string& key3,
                     const std::string& value);
    // Appends "?" or "&", the key as given, "=" and the percent-encoded value.
    void AddGetData(std::string_view key, std::string_view value);
    void AddCandidateUrl(std::string url) { m_urlList.push_back(std::move(url)); }

    // The body's JSON text; empty when nothing was added.
    std::string body() const;
    const std::string& GetSB() const { return m_getSB; }
    const std::string& GetCurUrl() const { return m_urlList[static_cast<size_t>(m_urlIndex)]; }
    // Whether to try again: the same URL while retries remain, then the next candidate.
    bool CheckRetryUrl();

    // Every byte of the UTF-8 text as "%" and two lowercase hex digits.
    static std::string UrlEncode(std::string_view value);

private:
    rapidjson::Value& ObjectAt(rapidjson::Value& parent, const std::string& key);
    void Set(rapidjson::Value& object, const std::string& key, const std::string& value);

    int32_t m_maxRetryCount = 2;
    std::string m_method;
    std::optional<rapidjson::Document> jsonData;
    int32_t m_restRetryCount = 2;
    std::string m_getSB;
    int32_t m_urlIndex = 0;
    std::vector<std::string> m_urlList;
};

} // namespace kx
