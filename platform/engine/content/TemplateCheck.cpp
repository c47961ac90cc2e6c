/*
 * Walks a template's JSON object tree with an explicit stack of object lists and their depths, and
 * stops at the first unregistered component type or too deep list. Entries of an unexpected shape
 * are skipped rather than refused.
 */
#include "platform/engine/content/TemplateCheck.h"

#include "platform/engine/ComponentRegistry.h"

#include <utility>
#include <vector>

namespace kx::engine {

bool CheckTemplateTypes(const rapidjson::Value& objects, std::string& error) {
    // Without recursion: the depth is what is being checked.
    std::vector<std::pair<const rapidjson::Value*, int>> pending{{&objects, 1}};
    while (!pending.empty()) {
        // Copies the pair, so it stays valid after pop_back and while children are added.
        auto [list, depth] = pending.back();
        pending.pop_back();
        if (!list->IsArray()) continue; // ObjectTree reports the shape
        // The top list is level 1 and each children list one more, so level 64 passes and 65
        // fails, even when that list is empty.
        if (depth > kMaxTemplateDepth) {
            error = "objects nest deeper than " + std::to_string(kMaxTemplateDepth) + " levels";
            return false;
        }
        for (const auto& entry : list->GetArray()) {
            if (!entry.IsObject()) continue;
            if (auto c = entry.FindMember("components"); c != entry.MemberEnd() && c->value.IsArray()) {
                for (const auto& component : c->value.GetArray()) {
                    if (!component.IsObject()) continue;
                    auto type = component.FindMember("type");
                    if (type == component.MemberEnd() || !type->value.IsString()) continue;
                    // Uses the stored length, so a name with an embedded zero byte is compared
                    // whole.
                    std::string_view name(type->value.GetString(), type->value.GetStringLength());
                    if (!ComponentRegistry::IsRegistered(name)) {
                        error = "unknown component type '" + std::string(name) + "'";
                        return false;
                    }
                }
            }
            if (auto children = entry.FindMember("children"); children != entry.MemberEnd())
                pending.emplace_back(&children->value, depth + 1);
        }
    }
    return true;
}

} // namespace kx::engine
