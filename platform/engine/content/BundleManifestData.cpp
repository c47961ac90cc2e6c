/*
 * Reads and writes the manifest that lists bundles with their hashes, checksums and dependencies.
 * Parse works in two passes: the first checks each entry by itself and collects the names, the
 * second checks the dependencies against those names. The first failure ends the parse with a
 * reason, so a returned manifest has unique names and no dependency on an unlisted bundle. ToJson
 * writes the entries in their current order and checks nothing.
 */
#include "platform/engine/content/BundleManifestData.h"

#include "platform/engine/content/BundleFormat.h"
#include "platform/engine/content/EntryName.h"
#include "platform/engine/content/JsonMember.h"

#include <fmt/format.h>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <set>

namespace kx::engine {

// Linear search with an exact, case-sensitive match. The pointer refers into `bundles`, so it is
// good only until that vector changes or goes away.
const BundleManifestData::Bundle* BundleManifestData::Find(std::string_view name) const {
    for (const Bundle& b : bundles)
        if (b.name == name) return &b;
    return nullptr;
}

std::optional<BundleManifestData> BundleManifestData::Parse(std::string_view json, std::string& error) {
    rapidjson::Document doc;
    if (!ParseFormatTagged(doc, json, kBundleManifestFormat, "bundle manifest", "bundle manifest", error))
        return std::nullopt;
    auto list = doc.FindMember("bundles");
    if (list == doc.MemberEnd() || !list->value.IsArray()) {
        error = "the bundle manifest needs an array \"bundles\"";
        return std::nullopt;
    }
    BundleManifestData data;
    std::set<std::string> names;
    for (const auto& item : list->value.GetArray()) {
        // FindMember may only be called on a JSON object, so this test has to come before the
        // lookups.
        if (!item.IsObject()) {
            error = "a bundle manifest entry is not an object";
            return std::nullopt;
        }
        auto name = item.FindMember("name");
        auto hash = item.FindMember("hash");
        auto crc = item.FindMember("crc");
        auto deps = item.FindMember("dependencies");
        // IsUint accepts only whole numbers from 0 to 4294967295, which is what makes the GetUint
        // call below valid and fits the 32-bit field.
        if (name == item.MemberEnd() || !name->value.IsString() || hash == item.MemberEnd() ||
            !hash->value.IsString() || crc == item.MemberEnd() || !crc->value.IsUint() ||
            deps == item.MemberEnd() || !deps->value.IsArray()) {
            error = "a bundle manifest entry needs \"name\", \"hash\", \"crc\" and \"dependencies\"";
            return std::nullopt;
        }
        Bundle bundle;
        bundle.name = name->value.GetString();
        auto parsed = Hash128::Parse(hash->value.GetString());
        // The insert comes last in the condition, so a name is recorded only once the name and
        // hash have passed. A false `second` means that an earlier entry already used the name.
        if (!IsSafeEntryName(bundle.name) || !parsed || !names.insert(bundle.name).second) {
            error = fmt::format("bad or repeated bundle entry \"{0}\"", bundle.name);
            return std::nullopt;
        }
        bundle.hash = *parsed;
        bundle.crc = crc->value.GetUint();
        for (const auto& d : deps->value.GetArray()) {
            if (!d.IsString()) {
                error = fmt::format("bundle \"{0}\" has a dependency that is not a string", bundle.name);
                return std::nullopt;
            }
            bundle.dependencies.emplace_back(d.GetString());
        }
        data.bundles.push_back(std::move(bundle));
    }
    // Needs the full set of names, because an entry may depend on one listed after it: with "a"
    // depending on "b" and "b" second in the list, a check inside the first loop would refuse "a".
    for (const Bundle& b : data.bundles) {
        for (const std::string& d : b.dependencies) {
            // Only a bundle naming itself directly is caught here; chains of dependencies are not
            // followed.
            if (d == b.name || !names.count(d)) {
                error = fmt::format("bundle \"{0}\" depends on \"{1}\", which is not another listed bundle",
                                    b.name, d);
                return std::nullopt;
            }
        }
    }
    return data;
}

std::string BundleManifestData::ToJson() const {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
    w.SetIndent(' ', 2);
    w.StartObject();
    w.Key("format");
    w.String(kBundleManifestFormat.data(), static_cast<rapidjson::SizeType>(kBundleManifestFormat.size()));
    w.Key("bundles");
    w.StartArray();
    for (const Bundle& b : bundles) {
        w.StartObject();
        w.Key("name");
        w.String(b.name);
        w.Key("hash");
        w.String(b.hash.ToString());
        w.Key("crc");
        // Written as an unsigned number to match the IsUint test in Parse; a string here would be
        // refused on reading.
        w.Uint(b.crc);
        w.Key("dependencies");
        w.StartArray();
        for (const std::string& d : b.dependencies)
            w.String(d);
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return buffer.GetString();
}

} // namespace kx::engine
