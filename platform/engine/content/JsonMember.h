#pragma once
// Member lookup that is safe on any JSON value (files from outside may hold anything).
#include <rapidjson/document.h>

namespace kx::engine {

// The member's value, or nullptr when `value` is not an object or has no such member.
inline const rapidjson::Value* JsonMember(const rapidjson::Value& value, const char* name) {
    if (!value.IsObject()) return nullptr;
    auto it = value.FindMember(name);
    return it == value.MemberEnd() ? nullptr : &it->value;
}

} // namespace kx::engine
