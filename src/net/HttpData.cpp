/*
 * Describes a request: method, query text, JSON post data and a list of candidate URLs. Post data
 * is built as a JSON tree and turned into text only by body(), while query pairs are encoded as
 * they are added. CheckRetryUrl moves through the retries and candidates after a failure.
 */
#include "src/net/HttpData.h"

#include "src/net/JsonValue.h"

#include "platform/engine/Exceptions.h"

#include <stdexcept>

namespace kx {

HttpData::HttpData(std::string url) {
    m_urlList.push_back(std::move(url));
}

void HttpData::SetMethod(std::string_view method) {
    m_method.assign(method);
    for (char& c : m_method) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
}

// Finds or creates the object under key. A new member is looked up again because AddMember may
// move the storage; for the same reason the returned reference lasts only until parent gains
// another member.
rapidjson::Value& HttpData::ObjectAt(rapidjson::Value& parent, const std::string& key) {
    auto member = parent.FindMember(key);
    if (member == parent.MemberEnd()) {
        auto& allocator = jsonData->GetAllocator();
        parent.AddMember(rapidjson::Value(key, allocator), rapidjson::Value(rapidjson::kObjectType),
                         allocator);
        return parent[key];
    }
    if (!member->value.IsObject()) throw InvalidCastException("post data \"" + key + "\" is not an object");
    return member->value;
}

// Replaces an existing value, even a nested object, so a key is not duplicated.
void HttpData::Set(rapidjson::Value& object, const std::string& key, const std::string& value) {
    auto& allocator = jsonData->GetAllocator();
    auto member = object.FindMember(key);
    if (member != object.MemberEnd())
        member->value.SetString(value, allocator);
    else
        object.AddMember(rapidjson::Value(key, allocator), rapidjson::Value(value, allocator), allocator);
}

void HttpData::AddPostData(const std::string& key, const std::string& value) {
    if (!jsonData) jsonData.emplace().SetObject();
    Set(*jsonData, key, value);
}

void HttpData::AddPostData(const std::string& key1, const std::string& key2, const std::string& value) {
    if (!jsonData) jsonData.emplace().SetObject();
    Set(ObjectAt(*jsonData, key1), key2, value);
}

// Keys "a", "b", "c" with value "1" give {"a":{"b":{"c":"1"}}}.
void HttpData::AddPostData(const std::string& key1, const std::string& key2, const std::string& key3,
                           const std::string& value) {
    if (!jsonData) jsonData.emplace().SetObject();
    Set(ObjectAt(ObjectAt(*jsonData, key1), key2), key3, value);
}

// Adding a=1 and then b=2 gives "?a=%31&b=%32"; a repeated key is appended again.
void HttpData::AddGetData(std::string_view key, std::string_view value) {
    m_getSB += m_getSB.empty() ? "?" : "&";
    m_getSB.append(key);
    m_getSB += "=";
    m_getSB += UrlEncode(value);
}

std::string HttpData::body() const {
    return jsonData ? JsonToText(*jsonData) : std::string();
}

// With 2 retries left and a second URL, two calls return true for the same URL, and the third
// switches to the next and restores the full count. On the last URL it then returns false.
bool HttpData::CheckRetryUrl() {
    if (--m_restRetryCount >= 0) return true;
    if (static_cast<size_t>(m_urlIndex) + 1 >= m_urlList.size()) return false;
    ++m_urlIndex;
    m_restRetryCount = m_maxRetryCount;
    return true;
}

std::string HttpData::UrlEncode(std::string_view value) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string encoded;
    encoded.reserve(value.size() * 3);
    // Escapes every byte, letters included, so the output is exactly three times as long: "A/"
    // becomes "%41%2f". The unsigned type keeps the digit index within 0 to 15 for bytes above
    // 127.
    for (unsigned char byte : value) {
        encoded += '%';
        encoded += digits[byte >> 4];
        encoded += digits[byte & 0xf];
    }
    return encoded;
}

} // namespace kx
