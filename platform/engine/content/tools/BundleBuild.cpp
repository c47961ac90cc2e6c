/*
 * Turns a JSON build description into bundle files and a manifest bundle. Parse checks only the
 * shape of the description; BuildBundles checks names and dependencies, expands folder entries
 * into file lists, writes the bundles one by one and collects their hashes and CRCs for the
 * manifest, which is written last. The first problem ends the work with a reason in error, and
 * bundles written before it stay in the output directory.
 */
#include "platform/engine/content/tools/BundleBuild.h"

#include "platform/engine/content/BundleFormat.h"
#include "platform/engine/content/BundleWriter.h"
#include "platform/engine/content/EntryName.h"
#include "platform/engine/content/JsonMember.h"

#include <fmt/format.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <set>

namespace kx::engine {

namespace {

// A missing member counts as an empty list, so "assets" and "dependencies" may be left out. The
// value must be a JSON object, which Parse ensures by finding "name" in it first. On false, out
// may hold the strings before the bad one.
bool ReadStrings(const rapidjson::Value& object, const char* key, std::vector<std::string>& out) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return true;
    if (!it->value.IsArray()) return false;
    for (const auto& v : it->value.GetArray()) {
        if (!v.IsString()) return false;
        out.emplace_back(v.GetString());
    }
    return true;
}

// The asset paths an entry stands for: itself, or every file below a folder entry.
bool Expand(const std::filesystem::path& sourceDir, const std::string& entry, std::vector<std::string>& out,
            std::string& error) {
    // Checked before the entry is joined to sourceDir, so a refused name never reaches the file
    // system.
    if (!IsSafeEntryName(entry)) {
        error = fmt::format("unsafe asset path \"{0}\"", entry);
        return false;
    }
    std::error_code ec;
    if (entry.back() != '/') {
        if (!std::filesystem::is_regular_file(sourceDir / entry, ec)) {
            error = fmt::format("asset \"{0}\" does not exist in {1}", entry, sourceDir.string());
            return false;
        }
        out.push_back(entry);
        return true;
    }
    // An error while opening or advancing the walk ends the loop and fails the entry, rather than
    // giving a partial list. Linked directories are not entered, which is the iterator's default.
    std::vector<std::string> found;
    for (auto it = std::filesystem::recursive_directory_iterator(sourceDir / entry, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // With sourceDir "/src", the file "/src/Assets/UI/a.png" becomes "Assets/UI/a.png", with
        // forward slashes on every platform.
        if (!it->is_symlink(ec) && it->is_regular_file(ec))
            found.push_back(it->path().lexically_relative(sourceDir).generic_string());
    }
    if (ec || found.empty()) {
        error = fmt::format("folder \"{0}\" has no files in {1}", entry, sourceDir.string());
        return false;
    }
    // Directory iteration has no specified order; sorting keeps the bundle's content order the
    // same on every machine.
    std::sort(found.begin(), found.end());
    out.insert(out.end(), found.begin(), found.end());
    return true;
}

} // namespace

std::optional<BundleBuildPlan> BundleBuildPlan::Parse(std::string_view json, std::string& error) {
    rapidjson::Document doc;
    // The iterative parser keeps its nesting state on the heap, so deeply nested input cannot
    // exhaust the call stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    // Malformed JSON takes the same path as a missing "format". Having found the member also means
    // doc is an object, which the FindMember calls below require.
    const rapidjson::Value* format = doc.HasParseError() ? nullptr : JsonMember(doc, "format");
    if (!format || !format->IsString() || std::string_view(format->GetString()) != "kx.bundlebuild/1") {
        error = "not a bundle build description (its \"format\" must be \"kx.bundlebuild/1\")";
        return std::nullopt;
    }
    BundleBuildPlan plan;
    if (auto m = doc.FindMember("manifestBundle"); m != doc.MemberEnd()) {
        if (!m->value.IsString()) {
            error = "\"manifestBundle\" must be a string";
            return std::nullopt;
        }
        plan.manifestBundle = m->value.GetString();
    }
    auto bundles = doc.FindMember("bundles");
    if (bundles == doc.MemberEnd() || !bundles->value.IsArray()) {
        error = "a bundle build description needs an array \"bundles\"";
        return std::nullopt;
    }
    for (const auto& b : bundles->value.GetArray()) {
        Bundle bundle;
        const rapidjson::Value* name = JsonMember(b, "name");
        if (!name || !name->IsString() || !ReadStrings(b, "assets", bundle.assets) ||
            !ReadStrings(b, "dependencies", bundle.dependencies)) {
            error =
                "each bundle needs a string \"name\" and arrays of strings \"assets\" and \"dependencies\"";
            return std::nullopt;
        }
        bundle.name = name->GetString();
        plan.bundles.push_back(std::move(bundle));
    }
    return plan;
}

std::optional<BundleManifestData> BuildBundles(const BundleBuildPlan& plan,
                                               const std::filesystem::path& sourceDir,
                                               const std::filesystem::path& outDir, std::string& error) {
    // Starting with the manifest's name makes a bundle of that name fail the insert below: with
    // the default, a bundle called "StreamingAssets" is reported as used twice.
    std::set<std::string> names{plan.manifestBundle};
    for (const auto& b : plan.bundles) {
        if (!IsSafeEntryName(b.name) || b.name.back() == '/' || !names.insert(b.name).second) {
            error = fmt::format("bundle name \"{0}\" is unsafe or used twice", b.name);
            return std::nullopt;
        }
    }
    BundleManifestData manifest;
    // Shared by all bundles of the build, so that an asset has one owner.
    std::set<std::string> assigned;
    for (const auto& b : plan.bundles) {
        for (const std::string& d : b.dependencies) {
            // All names are known by now, so a bundle may depend on one listed after it. The
            // manifest bundle is in names too and therefore needs its own test.
            if (d == b.name || d == plan.manifestBundle || !names.count(d)) {
                error = fmt::format(
                    "bundle \"{0}\" depends on \"{1}\", which is not another bundle of the build", b.name, d);
                return std::nullopt;
            }
        }
        std::vector<std::string> assets;
        for (const std::string& entry : b.assets)
            if (!Expand(sourceDir, entry, assets, error)) return std::nullopt;
        BundleWriter writer(b.name);
        for (const std::string& asset : assets) {
            // Also fails when one bundle lists an asset twice, for example
            // "Assets/UI/Login.prefab" next to the folder "Assets/UI/" that contains it.
            if (!assigned.insert(asset).second) {
                error = fmt::format("asset \"{0}\" is in more than one bundle", asset);
                return std::nullopt;
            }
            writer.AddFile(asset, sourceDir / asset);
        }
        auto written = writer.Write(outDir / b.name, error);
        if (!written) return std::nullopt;
        manifest.bundles.push_back({b.name, written->hash, written->crc, b.dependencies});
    }
    if (!IsSafeEntryName(plan.manifestBundle) ||
        !WriteManifestBundle(outDir / plan.manifestBundle, plan.manifestBundle, manifest, error))
        return std::nullopt;
    return manifest;
}

} // namespace kx::engine
