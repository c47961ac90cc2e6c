#pragma once
// A 128-bit content hash (MD5 of a bundle's contents), written as 32 lower-case hex digits.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kx::engine {

struct Hash128 {
    std::array<uint8_t, 16> bytes{};

    // All zero: no hash (what a manifest answers for a bundle it does not list).
    bool isValid() const;
    std::string ToString() const;
    // 32 hex digits (either case); std::nullopt otherwise.
    static std::optional<Hash128> Parse(std::string_view hex);
    static Hash128 Compute(std::string_view data);

    friend bool operator==(const Hash128&, const Hash128&) = default;
};

// Feeds parts one after the other; Finish gives the MD5 of their concatenation.
class Hash128Builder {
public:
    Hash128Builder();
    ~Hash128Builder();
    Hash128Builder(const Hash128Builder&) = delete;
    Hash128Builder& operator=(const Hash128Builder&) = delete;
    void Append(std::string_view data);
    Hash128 Finish();

private:
    struct Context;
    Context* m_ctx;
};

} // namespace kx::engine
