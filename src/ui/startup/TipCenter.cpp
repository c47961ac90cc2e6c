/*
 * Turns the JSON tip table into a two-level map and answers text lookups from it. InitTips reads
 * the asset and passes it to ReadTips, which rebuilds the shared map; until that has succeeded,
 * GetTipStr gives empty strings.
 */
#include "src/ui/startup/TipCenter.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/content/TextAsset.h"
#include "src/resources/ResourceMgrEx.h"

#include <rapidjson/document.h>

namespace kx {

namespace {

std::string LoadTipsText() {
    try {
        const engine::TextAsset* asset = ResourceMgrEx::Instance()->LoadTextAsset(TipCenter::kTipsPath, true);
        return asset ? std::string(asset->text()) : std::string();
    } catch (const FileNotFoundException&) {
        // A missing file becomes empty text, which ReadTips turns down like a malformed one, so
        // start-up goes on without tips.
        return {};
    }
}

} // namespace

TipCenter& TipCenter::Instance() {
    static TipCenter instance;
    return instance;
}

void TipCenter::InitTips() {
    if (ReadTips(LoadTipsText())) engine::Debug::LogWarning("InitTips() 2");
}

bool TipCenter::ReadTips(std::string_view text) {
    // Cleared before the checks, so a rejected text leaves no old tips behind.
    tipsMap.clear();
    if (text.empty()) return false;
    rapidjson::Document doc;
    // Iterative: a deeply nested file cannot exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return false;
    auto tips = doc.FindMember("tips");
    if (tips == doc.MemberEnd() || !tips->value.IsArray()) return false;
    for (const auto& entry : tips->value.GetArray()) {
        if (!entry.IsObject()) continue;
        auto name = entry.FindMember("name");
        if (name == entry.MemberEnd() || !name->value.IsString()) continue;
        // A repeated name is skipped whole, not merged. The entry {"name":"retry","zh_cn":"Again"}
        // is stored under "retry" with both members, the name included.
        auto [it, added] = tipsMap.try_emplace(name->value.GetString());
        if (!added) continue;
        // Entries are texts; a member of another kind is left out of the tip.
        for (const auto& member : entry.GetObject())
            if (member.value.IsString())
                it->second.emplace(std::string(member.name.GetString(), member.name.GetStringLength()),
                                   std::string(member.value.GetString(), member.value.GetStringLength()));
    }
    return true;
}

std::string TipCenter::GetTipStr(std::string_view key) const {
    auto tip = tipsMap.find(key);
    if (tip == tipsMap.end()) return {};
    auto text = tip->second.find(kLanguage);
    return text == tip->second.end() ? std::string() : text->second;
}

} // namespace kx
