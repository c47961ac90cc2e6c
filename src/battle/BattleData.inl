#pragma once
#include "platform/engine/Debug.h"
#include "platform/engine/JsonUtility.h"

namespace kx::battle {

template <class T> bool ReadBattleFields(const engine::DataAsset& asset, T& target, std::string& error) {
    std::string complaint;
    const int listener =
        engine::Debug::AddLogListener([&](const std::string& text, const std::string&, engine::LogType type) {
            if (type != engine::LogType::Log && complaint.empty()) complaint = text;
        });
    T read;
    const bool ok = engine::JsonUtility::FromJsonOverwrite(asset.fieldsJson(), read, &error, asset.name());
    engine::Debug::RemoveLogListener(listener);
    if (!ok) return false;
    if (!complaint.empty()) {
        error = complaint;
        return false;
    }
    target = std::move(read);
    return true;
}

} // namespace kx::battle
