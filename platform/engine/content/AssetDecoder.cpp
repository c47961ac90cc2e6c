/*
 * Turns the bytes of an asset file into an engine object in two steps joined by DecodedAsset.
 * DecodeAsset picks a parser by stored type and puts the result, or an error, into that struct
 * without creating engine objects. CreateAsset then visits the payload and calls the matching
 * factory; templates are built as object trees and refused on any complaint. ReadBound gives the
 * size limit to apply when the file is read beforehand.
 */
#include "platform/engine/content/AssetDecoder.h"

#include "platform/engine/Debug.h"
#include "platform/engine/ObjectTree.h"
#include "platform/engine/content/AssetBundleManifest.h"
#include "platform/engine/content/AudioClip.h"
#include "platform/engine/content/BundleContents.h"
#include "platform/engine/content/JsonMember.h"
#include "platform/engine/content/Material.h"
#include "platform/engine/content/TemplateCheck.h"
#include "platform/engine/content/TemplateRoot.h"
#include "platform/engine/content/TextAsset.h"
#include "platform/engine/content/Texture2D.h"

#include <fmt/format.h>

namespace kx::engine {

namespace {

// Checks only the outer shape: the format tag and a single root object. Component types are
// checked later, in CreateAsset.
DecodedAsset::Tree ParseTemplate(std::string_view json, std::string& error) {
    auto doc = std::make_shared<rapidjson::Document>();
    if (!ParseFormatTagged(*doc, json, kTemplateFormat, "template", "template", error)) return nullptr;
    auto objects = doc->FindMember("objects");
    if (objects == doc->MemberEnd() || !objects->value.IsArray() || objects->value.Size() != 1) {
        error = "a template needs an array \"objects\" with exactly one root object";
        return nullptr;
    }
    return doc;
}

} // namespace

// There is no default case, so a compiler can point out an AssetType added without choosing its
// limit here.
uint64_t ReadBound(AssetType stored, const ZipLimits& limits) {
    switch (stored) {
    case AssetType::Object:
    case AssetType::Material:
    case AssetType::GameObject:
    case AssetType::SceneAsset:
    case AssetType::AssetBundleManifest:
    case AssetType::DataAsset: // a JSON record read whole, like the other descriptions
        return limits.maxSmallFile;
    case AssetType::TextAsset:
    case AssetType::Texture2D:
    case AssetType::Sprite:
    case AssetType::AudioClip:
        break;
    }
    return limits.maxEntrySize;
}

// The payload decides success: if it is still monostate at the end, out.error is set. Text is
// taken as it is, so even an empty file succeeds, because the payload then holds a string.
DecodedAsset DecodeAsset(std::string_view path, AssetType stored, std::string bytes) {
    DecodedAsset out;
    out.name = AssetNameFromPath(path);
    out.stored = stored;
    std::string error;
    switch (stored) {
    case AssetType::TextAsset:
        out.payload = std::move(bytes);
        break;
    case AssetType::Texture2D:
        if (auto image = DecodeImage(bytes, error)) out.payload = std::move(*image);
        break;
    case AssetType::AudioClip:
        // The info is read before the bytes are moved into the payload. The sound itself stays
        // encoded.
        if (auto info = ReadAudioInfo(bytes, error))
            out.payload = EncodedAudio{*info, std::make_shared<const std::string>(std::move(bytes))};
        break;
    case AssetType::Material:
        if (auto data = MaterialData::Parse(bytes, error)) out.payload = std::move(*data);
        break;
    case AssetType::AssetBundleManifest:
        if (auto data = BundleManifestData::Parse(bytes, error)) out.payload = std::move(*data);
        break;
    case AssetType::DataAsset:
        if (auto record = DataRecord::Parse(bytes, error)) out.payload = std::move(*record);
        break;
    case AssetType::GameObject:
        if (auto tree = ParseTemplate(bytes, error)) out.payload = std::move(tree);
        break;
    // Object, Sprite and SceneAsset entries end here and always give an error.
    default:
        error = fmt::format("{0} assets cannot be loaded", ToString(stored));
        break;
    }
    // A parser that gives no reason still yields a message, such as "a/b.png: cannot be decoded".
    if (std::holds_alternative<std::monostate>(out.payload))
        out.error = fmt::format("{0}: {1}", path, error.empty() ? "cannot be decoded" : error);
    return out;
}

Object* CreateAsset(DecodedAsset&& decoded, std::string& error) {
    std::string name = std::move(decoded.name);
    // One overload for each payload alternative, so a type added to the variant does not compile
    // until it is handled here. The name is passed on by copy because the template errors need it
    // too.
    struct Maker {
        std::string& name;
        std::string& error;
        Object* operator()(std::monostate) { return nullptr; }
        Object* operator()(std::string& bytes) { return TextAsset::Create(name, std::move(bytes)); }
        Object* operator()(Image& image) { return Texture2D::Create(std::move(image), name); }
        Object* operator()(EncodedAudio& audio) {
            return AudioClip::Create(name, audio.info, std::move(audio.bytes));
        }
        Object* operator()(MaterialData& data) { return Material::Create(name, std::move(data)); }
        Object* operator()(BundleManifestData& data) {
            return AssetBundleManifest::Create(name, std::move(data));
        }
        Object* operator()(DataRecord& record) { return DataAsset::Create(name, std::move(record)); }
        Object* operator()(DecodedAsset::Tree& tree) {
            const rapidjson::Value& objects = (*tree)["objects"];
            // Runs before the build, so a template with unknown types is refused before any object
            // exists.
            if (!CheckTemplateTypes(objects, error)) {
                error = fmt::format("template {0}: {1}", name, error);
                return nullptr;
            }
            // A field of the wrong type is only warned about by the builder; in a template file
            // it means a damaged or foreign file, so any complaint while building refuses it.
            std::string complaint;
            // The listener writes to a local by reference, so it must be removed before this
            // function returns. Plain Log messages are ignored and only the first complaint is
            // kept.
            int listener =
                Debug::AddLogListener([&](const std::string& text, const std::string&, LogType type) {
                    if (type != LogType::Log && complaint.empty()) complaint = text;
                });
            auto built = ObjectTree::Build(objects, &TemplateRoot());
            Debug::RemoveLogListener(listener);
            // The builder's own error takes precedence over a logged complaint.
            if (built.error.empty() && !complaint.empty()) built.error = complaint;
            if (!built.error.empty() || built.roots.size() != 1) {
                // A refused template may already have built roots; they are destroyed so that
                // nothing is left under TemplateRoot().
                for (GameObject* root : built.roots)
                    DestroyImmediate(root);
                error = fmt::format("template {0}: {1}", name, built.error);
                return nullptr;
            }
            // The root takes the asset's name, whatever name the template file gives it.
            built.roots[0]->SetName(name);
            return built.roots[0];
        }
    };
    // Passes on a read or decode failure with its original reason, before the payload is looked
    // at.
    if (!decoded.error.empty()) {
        error = decoded.error;
        return nullptr;
    }
    return std::visit(Maker{name, error}, decoded.payload);
}

} // namespace kx::engine
