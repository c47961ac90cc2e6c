#pragma once
// Checks a template's object tree before it is built: a template from outside must not name a
// component type this build does not have, nor nest deeper than the builder can take.
#include <rapidjson/document.h>

#include <string>

namespace kx::engine {

inline constexpr int kMaxTemplateDepth = 64;

// False with a reason when an object nests deeper than kMaxTemplateDepth or a component's type
// is not registered. Other structural checks are ObjectTree's. Main thread.
bool CheckTemplateTypes(const rapidjson::Value& objects, std::string& error);

} // namespace kx::engine
