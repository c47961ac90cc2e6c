#include "platform/engine/content/Hash128.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace kx::engine {

struct Hash128Builder::Context {
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(md); }
};

Hash128Builder::Hash128Builder() : m_ctx(new Context) {
    if (!m_ctx->md || EVP_DigestInit_ex(m_ctx->md, EVP_md5(), nullptr) != 1) {
        delete m_ctx;
        throw std::runtime_error("MD5 is not available");
    }
}

Hash128Builder::~Hash128Builder() {
    delete m_ctx;
}

void Hash128Builder::Append(std::string_view data) {
    EVP_DigestUpdate(m_ctx->md, data.data(), data.size());
}

Hash128 Hash128Builder::Finish() {
    Hash128 hash;
    unsigned int length = 0;
    EVP_DigestFinal_ex(m_ctx->md, hash.bytes.data(), &length);
    return hash;
}

bool Hash128::isValid() const {
    for (uint8_t b : bytes)
        if (b) return true;
    return false;
}

std::string Hash128::ToString() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

std::optional<Hash128> Hash128::Parse(std::string_view hex) {
    if (hex.size() != 32) return std::nullopt;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    Hash128 hash;
    for (size_t i = 0; i < 16; ++i) {
        int hi = nibble(hex[2 * i]), lo = nibble(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        hash.bytes[i] = static_cast<uint8_t>(hi << 4 | lo);
    }
    return hash;
}

Hash128 Hash128::Compute(std::string_view data) {
    Hash128Builder builder;
    builder.Append(data);
    return builder.Finish();
}

} // namespace kx::engine
