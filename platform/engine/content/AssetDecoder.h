#pragma once
// Turning an asset file into an asset object, in two steps: Decode (any thread: parse and
// decode the bytes) and Create (main thread: make the engine object).
#include "platform/engine/Object.h"
#include "platform/engine/content/AudioInfo.h"
#include "platform/engine/content/BundleFormat.h"
#include "platform/engine/content/BundleManifestData.h"
#include "platform/engine/content/DataAsset.h"
#include "platform/engine/content/ImageCodec.h"
#include "platform/engine/content/MaterialData.h"
#include "platform/engine/content/ZipReader.h"

#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <variant>

namespace kx::engine {

struct DecodedAsset {
    std::string name; // the asset's name: its file name without extension
    AssetType stored = AssetType::TextAsset;
    using Tree = std::shared_ptr<rapidjson::Document>; // a template file
    std::variant<std::monostate, std::string, Image, EncodedAudio, MaterialData, BundleManifestData, Tree,
                 DataRecord>
        payload;
    std::string error; // set when decoding failed (payload is then empty)
};

// The most bytes an asset file of that type is read with: descriptions parsed whole
// (templates, scenes, materials, manifests, objects) are small files; text, images and sound
// may be as large as any entry.
uint64_t ReadBound(AssetType stored, const ZipLimits& limits);

// Thread-safe.
DecodedAsset DecodeAsset(std::string_view path, AssetType stored, std::string bytes);
// Main thread. The object for a decoded asset, nullptr with a reason when decoding had failed
// or the object cannot be built (a template with unknown component types). Templates are built
// under TemplateRoot().
Object* CreateAsset(DecodedAsset&& decoded, std::string& error);

} // namespace kx::engine
