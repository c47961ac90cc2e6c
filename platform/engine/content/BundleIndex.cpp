/*
 * Converts a bundle's index between JSON and BundleIndex. Parse checks the format tag, then the
 * bundle name, then each asset in turn, and stops at the first problem with a reason, so a caller
 * gets a complete index or none. ToJson writes the same members back without checking them, in the
 * order the assets are held.
 */
#include "platform/engine/content/BundleIndex.h"

#include "platform/engine/content/EntryName.h"
#include "platform/engine/content/JsonMember.h"

#include <fmt/format.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <set>

namespace kx::engine {

std::optional<BundleIndex> BundleIndex::Parse(std::string_view json, std::string& error) {
    rapidjson::Document doc;
    if (!ParseFormatTagged(doc, json, kBundleFormat, "bundle index", "bundle", error)) return std::nullopt;
    auto name = doc.FindMember("name");
    auto assets = doc.FindMember("assets");
    if (name == doc.MemberEnd() || !name->value.IsString() || assets == doc.MemberEnd() ||
        !assets->value.IsArray()) {
        error = "the bundle index needs a string \"name\" and an array \"assets\"";
        return std::nullopt;
    }
    BundleIndex index;
    index.name = name->value.GetString();
    if (!IsSafeEntryName(index.name)) {
        error = fmt::format("unsafe bundle name \"{0}\"", index.name);
        return std::nullopt;
    }
    // Holds views into the strings of `doc`, which stays alive and unchanged for the whole loop,
    // so no path is copied just for the duplicate test.
    std::set<std::string_view> seen;
    for (const auto& item : assets->value.GetArray()) {
        const rapidjson::Value* path = JsonMember(item, "path");
        const rapidjson::Value* type = JsonMember(item, "type");
        if (!path || !path->IsString() || !type || !type->IsString()) {
            error = "every bundle index asset needs a string \"path\" and \"type\"";
            return std::nullopt;
        }
        std::string_view p(path->GetString(), path->GetStringLength());
        auto t = ParseAssetType({type->GetString(), type->GetStringLength()});
        // A trailing slash marks a directory in a zip archive, and the index's own entry name is
        // reserved, so neither can be an asset.
        if (!IsSafeEntryName(p) || p.back() == '/' || p == kBundleIndexEntry) {
            error = fmt::format("unsafe asset path \"{0}\"", p);
            return std::nullopt;
        }
        // Object only has meaning as a request, and a Sprite is loaded from a stored Texture2D, so
        // neither is accepted as a stored type even though ParseAssetType knows both names.
        if (!t || *t == AssetType::Object || *t == AssetType::Sprite) {
            error = fmt::format("asset \"{0}\" has an unknown type \"{1}\"", p, type->GetString());
            return std::nullopt;
        }
        // The comparison is exact: "A.png" and "a.png" count as two assets here, although
        // BundleContents looks names up without regard to case.
        if (!seen.insert(p).second) {
            error = fmt::format("asset \"{0}\" is listed twice", p);
            return std::nullopt;
        }
        index.assets.push_back({std::string(p), *t});
    }
    return index;
}

std::string BundleIndex::ToJson() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("format");
    w.String(kBundleFormat.data(), static_cast<rapidjson::SizeType>(kBundleFormat.size()));
    w.Key("name");
    w.String(name);
    w.Key("assets");
    w.StartArray();
    for (const Asset& a : assets) {
        w.StartObject();
        w.Key("path");
        w.String(a.path);
        w.Key("type");
        // Must be a name ParseAssetType accepts, which holds because both use the same table.
        w.String(ToString(a.type));
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return buffer.GetString();
}

} // namespace kx::engine
