#pragma once
// A text or binary file (".txt", ".json", ".bytes", ".lua.txt", ...): its bytes as loaded.
#include "platform/engine/content/AssetObject.h"

namespace kx::engine {

class TextAsset final : public AssetObject {
public:
    static TextAsset* Create(std::string name, std::string bytes);

    // The bytes read as UTF-8 text (a leading byte-order mark is left out).
    std::string_view text() const;
    const std::string& bytes() const { return m_bytes; }
    AssetType assetType() const override { return AssetType::TextAsset; }

private:
    TextAsset(std::string name, std::string bytes)
        : AssetObject(std::move(name)), m_bytes(std::move(bytes)) {}
    std::string m_bytes;
};

} // namespace kx::engine
