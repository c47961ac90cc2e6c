/*
 * Packs a project's Assets folder into bundles with a manifest and a version file. BuildContent
 * checks names and rules, lists and checks the assets and settles the version; then it groups the
 * assets by bundle key, writes each bundle and builds a manifest that refers to assets and bundles
 * by number. Those numbers come from sorted lists and maps, so they do not depend on directory
 * order. Output goes to a staging folder, and MoveInto brings it over at the end. Failures are
 * thrown, while warnings and progress go through callbacks in the options.
 */
#include "tools/kxpack/ContentBuild.h"

#include "platform/engine/content/BundleWriter.h"
#include "src/content/Manifest.h"
#include "src/content/SafeName.h"
#include "src/util/text/Text.h"
#include "tools/kxpack/ContentCheck.h"
#include "tools/kxpack/PackRules.h"

#include <fmt/format.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <map>
#include <stdexcept>

namespace kx::kxpack {

namespace fs = std::filesystem;

namespace {

// A field of the manifest's text format: no separators, no line breaks.
void CheckField(const std::string& text, std::string_view what) {
    if (text.find_first_of(",\r\n") != std::string::npos)
        throw std::runtime_error(fmt::format("{0} \"{1}\" contains ',' or a line break", what, text));
}

// True when the path, links resolved, is the folder or lies below it.
bool Within(const fs::path& path, const fs::path& folder) {
    std::error_code ec;
    const fs::path resolved = fs::weakly_canonical(path, ec);
    if (ec) return false;
    // Against /p, the path /p/Assets/x gives Assets/x and is inside, while /q/x gives ../q/x and
    // is not. A file system error counts as outside.
    const fs::path relative = resolved.lexically_relative(fs::weakly_canonical(folder, ec));
    return !ec && !relative.empty() && *relative.begin() != "..";
}

// The files under PROJECT/Assets. A link to a file outside the project is left out: packing it
// would ship whatever the machine holds there. Unreadable folders and files are named.
std::vector<std::string> CollectAssets(const fs::path& projectDir) {
    auto root = projectDir / "Assets";
    if (!fs::is_directory(root)) throw std::runtime_error("No Assets folder in " + projectDir.string());
    std::vector<std::string> paths;
    std::error_code ec;
    // The lambda reads ec by reference, so ec must hold the error before it is called.
    auto fail = [&](const fs::path& what) {
        throw std::runtime_error(fmt::format("cannot read {0}: {1}", what.string(), ec.message()));
    };
    fs::recursive_directory_iterator it(root, ec);
    if (ec) fail(root);
    for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path current = it->path();
        auto fileName = current.filename().string();
        if (fileName.starts_with(".")) {
            // Names with a leading dot are skipped, and a folder of that kind is not entered
            // either.
            if (it->is_directory(ec)) it.disable_recursion_pending();
        } else if (it->is_regular_file(ec) && (!it->is_symlink(ec) || Within(current, projectDir))) {
            // Opening the file shows right away whether it can be read, before any bundle is
            // written. A stream sets no error_code, so the reason is taken from errno.
            if (std::ifstream probe(current, std::ios::binary); !probe) {
                ec = std::error_code(errno, std::generic_category());
                fail(current);
            }
            auto path = current.lexically_relative(projectDir).generic_string();
            CheckField(path, "Asset path");
            paths.push_back(std::move(path));
        }
        // This catches errors from the type checks above. A failed increment turns the iterator
        // into the end iterator, so that error is looked at after the loop.
        if (ec) fail(current);
    }
    if (ec) fail(root);
    // Directory order is unspecified, and the place in this list becomes the asset's id in the
    // manifest.
    std::ranges::sort(paths);
    return paths;
}

// Refuses an output folder inside the project: the next run would pack its own output.
void CheckOutsideProject(const fs::path& outDir, const fs::path& projectDir) {
    std::error_code ec;
    // weakly_canonical accepts a folder that does not exist yet and resolves links in the part
    // that does, so an output path that leads into the project through a link is recognised.
    const fs::path out = fs::weakly_canonical(fs::absolute(outDir), ec);
    const fs::path project = fs::weakly_canonical(fs::absolute(projectDir), ec);
    const fs::path relative = out.lexically_relative(project);
    // For the project /p, the folder /p/out gives "out" and is refused, and so is /p itself, which
    // gives "."; /out gives "../out" and is accepted.
    if (!relative.empty() && *relative.begin() != "..")
        throw std::runtime_error(fmt::format("the output folder {0} is inside the project {1}", outDir.string(),
                                             projectDir.string()));
}

// Moves every file under `from` to the same place under `to`, the files named in `last` after
// all others and in that order (the manifest, then its version file), so that a reader of `to`
// meets the new version only once all its bundles are there.
void MoveInto(const fs::path& from, const fs::path& to, const std::vector<std::string>& last) {
    // The list is complete before the first move, because renaming during the walk would change
    // the folders being read.
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(from))
        if (entry.is_regular_file()) files.push_back(entry.path().lexically_relative(from));
    // Ordinary files rank 0 and names in last rank from 1 up: bundles 0, manifest 1, version file
    // 2. Only the file name is compared, not its folder.
    auto rank = [&](const fs::path& file) {
        auto it = std::ranges::find(last, file.filename().string());
        return it == last.end() ? 0 : 1 + (it - last.begin());
    };
    std::ranges::stable_sort(files, {}, rank);
    for (const auto& file : files) {
        fs::create_directories((to / file).parent_path());
        // A file of the same name is replaced. Other files already under to are left alone, so
        // bundles of earlier versions stay.
        fs::rename(from / file, to / file);
    }
}

// Tells whether path lies below folder, ignoring slashes at the folder's end. The test for '/'
// right after the prefix keeps Assets/UI from covering Assets/UIKit/a.png.
bool InFolder(const std::string& path, const std::string& folder) {
    auto f = folder;
    while (!f.empty() && f.back() == '/')
        f.pop_back();
    return path.size() > f.size() && path.starts_with(f) && path[f.size()] == '/';
}

// The bundle key of an asset: the first rule covering it, else its directory.
std::string BundleKey(const std::string& path, const PackRules& rules) {
    for (const auto& rule : rules.bundles)
        for (const auto& folder : rule.folders)
            if (InFolder(path, folder)) return rule.name;
    // Assets/UI/Icons/a.png gets the key assets_ui_icons. Collected paths begin with Assets/, so
    // there is a slash to find. Assets with equal keys share a bundle.
    auto dir = path.substr(0, path.rfind('/'));
    auto key = text::ToLowerInvariant(dir);
    std::ranges::replace(key, '/', '_');
    return key;
}

// One bundle in the making: key and assets are set while grouping, and name, crc and size have no
// real value until WriteBundle has run.
struct PackedBundle {
    std::string key;
    std::vector<std::string> assets;
    std::string name;
    uint32_t crc = 0;
    uint64_t size = 0;
};

// The bundle's index names it by its key: the file name's CRC is only known once it is written.
void WriteBundle(PackedBundle& bundle, const fs::path& projectDir, const fs::path& contentDir) {
    engine::BundleWriter writer(bundle.key + std::string(engine::kBundleSuffix));
    for (const auto& asset : bundle.assets)
        writer.AddFile(asset, projectDir / asset);
    // A key may contain slashes, so the temporary name uses its hash and stays a plain file
    // directly in contentDir.
    auto temp = contentDir / (".kxpack-" + std::to_string(std::hash<std::string>{}(bundle.key)));
    std::string error;
    auto written = writer.Write(temp, error);
    if (!written) throw std::runtime_error("Unable to write bundle " + bundle.key + ": " + error);
    bundle.crc = written->crc;
    bundle.size = written->size;
    // The CRC is padded to eight hex digits: key ui with CRC 0x1a2b gives ui_00001a2b and then the
    // suffix.
    bundle.name = fmt::format("{0}_{1:08x}{2}", bundle.key, bundle.crc, engine::kBundleSuffix);
    auto final = contentDir / bundle.name;
    // A rule's bundle name such as ui/icons puts the file in a subfolder, which may not exist yet.
    fs::create_directories(final.parent_path());
    fs::rename(temp, final);
}

} // namespace

// Takes the number at the start of the version file's first line, which must end there or at a
// comma: "12,abc" gives 12, while "12x", an empty file or a missing one gives no version.
std::optional<int32_t> LastVersion(const fs::path& contentDir, const std::string& manifestName) {
    std::ifstream in(contentDir / (manifestName + ".version"), std::ios::binary);
    std::string text;
    if (!in || !std::getline(in, text)) return std::nullopt;
    int32_t version = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), version);
    if (ec != std::errc{} || (end != text.data() + text.size() && *end != ',')) return std::nullopt;
    return version;
}

ContentResult BuildContent(const ContentOptions& options) {
    if (options.name.empty()) throw std::runtime_error("--name is required");
    auto manifestName = text::ToLowerInvariant(options.name);
    // The manifest name becomes a file name and the platform can become a folder name, so neither
    // may contain a slash. Bundle names in the rules may.
    if (!IsSafeRelativeName(manifestName) || manifestName.find('/') != std::string::npos)
        throw std::runtime_error("Invalid manifest name \"" + options.name + "\"");
    if (!IsSafeRelativeName(options.platform) || options.platform.find('/') != std::string::npos)
        throw std::runtime_error("Invalid platform \"" + options.platform + "\"");
    PackRules rules = options.rules ? ReadPackRules(*options.rules) : PackRules{};
    for (const auto& rule : rules.bundles) {
        CheckField(rule.name, "Bundle name");
        if (!IsSafeRelativeName(rule.name))
            throw std::runtime_error("Invalid bundle name \"" + rule.name + "\"");
    }
    for (const auto& group : rules.groups)
        CheckField(group.name, "Group name");
    // The message can use options.rules because a bundle rule comes from a rules file; this relies
    // on a default PackRules holding no bundles.
    for (const auto& rule : rules.bundles)
        for (const auto& folder : rule.folders)
            if (!fs::is_directory(options.projectDir / folder))
                throw std::runtime_error(fmt::format("{0}: bundle \"{1}\" names the folder \"{2}\", which is not in {3}",
                                                     options.rules->string(), rule.name, folder,
                                                     options.projectDir.string()));

    CheckOutsideProject(options.outDir, options.projectDir);
    auto assets = CollectAssets(options.projectDir);
    if (assets.empty())
        throw std::runtime_error("No assets under " + (options.projectDir / "Assets").string());
    auto problems = CheckAssets(options.projectDir, assets);
    // All problems are listed in one error, so they can be dealt with in one go; with force each
    // becomes a warning instead.
    if (!problems.empty() && !options.force) {
        std::string text = fmt::format("{0} file(s) would be refused by the client (--force packs them anyway):",
                                       problems.size());
        for (const auto& problem : problems)
            text += "\n  " + problem;
        throw std::runtime_error(text);
    }
    for (const auto& problem : problems)
        if (options.warn) options.warn(problem + " (packed anyway: --force)");

    const fs::path contentDir =
        options.layout == Layout::Server ? options.outDir / options.platform : options.outDir;
    // The last version is read from the final folder, not from staging, since it is the one
    // already in place there.
    const auto last = LastVersion(contentDir, manifestName);
    int32_t version = options.version;
    if (options.versionAuto) {
        // With version 7 in place auto takes 8, and with none it takes 1. A given version of 7 or
        // less is then refused, or only warned about with force.
        version = last ? *last + 1 : 1;
    } else if (last && version <= *last) {
        if (!options.force)
            throw std::runtime_error(fmt::format("version {0} is not above version {1} already in {2} "
                                                 "(--version auto takes {3}; --force packs it anyway)",
                                                 version, *last, contentDir.string(), *last + 1));
        if (options.warn)
            options.warn(fmt::format("version {0} is not above version {1} (packed anyway: --force)", version, *last));
    }

    // Bundles in key order, assets in path order, so the same input always gives the same manifest.
    std::map<std::string, PackedBundle> byKey;
    for (const auto& asset : assets) {
        auto key = BundleKey(asset, rules);
        auto& bundle = byKey[key];
        bundle.key = key;
        bundle.assets.push_back(asset);
    }

    ContentResult result;
    result.manifestName = manifestName;
    result.assetCount = assets.size();
    const fs::path subDir = options.layout == Layout::Server ? fs::path(options.platform) : fs::path();
    result.version = version;
    result.contentDir = contentDir;
    // The new version is written beside OUT_DIR and moved in only once all of it is written: a
    // failed run leaves OUT_DIR as it was.
    fs::path outDir = fs::absolute(options.outDir).lexically_normal();
    // A path like /x/out/ keeps its trailing slash when normalised and has an empty file name.
    // Going to the parent gives /x/out, from which the staging name can be built.
    if (outDir.filename().empty()) outDir = outDir.parent_path();
    fs::create_directories(outDir.parent_path());
    // A sibling folder is normally on the same file system, which rename needs. The process id
    // keeps runs at the same time apart, and anything left under this name is cleared first.
    const fs::path staging =
        outDir.parent_path() / fmt::format(".{0}.kxpack-{1}", outDir.filename().string(), ::getpid());
    fs::remove_all(staging);
    // Removes the staging folder on return and on exceptions alike. The error_code form keeps the
    // destructor from throwing while another exception is under way.
    struct Cleanup {
        fs::path dir;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } cleanup{staging};
    // Staging has the same layout as the output folder, platform folder included, so MoveInto can
    // copy relative places and the files land in contentDir.
    const fs::path stagedDir = staging / subDir;
    fs::create_directories(stagedDir);

    Manifest manifest;
    manifest.version = version;
    // The manifest refers to things by number, and these maps give the number for a key or path.
    // An asset's number is its place in assets, a bundle's its place in manifest.bundles.
    std::map<std::string, int32_t> indexOfKey;
    std::map<std::string, int32_t> indexOfAsset;
    for (size_t i = 0; i < assets.size(); ++i)
        indexOfAsset[assets[i]] = static_cast<int32_t>(i);
    for (auto& [key, bundle] : byKey) {
        WriteBundle(bundle, options.projectDir, stagedDir);
        auto info = std::make_shared<BundleInfo>();
        info->id = static_cast<int32_t>(manifest.bundles.size());
        info->name = bundle.name;
        info->crc = bundle.crc;
        info->size = bundle.size;
        std::vector<int32_t> held;
        for (const auto& asset : bundle.assets)
            held.push_back(indexOfAsset[asset]);
        info->assets = manifest.lists.Add(held);
        indexOfKey[key] = info->id;
        manifest.nameWithBundles[info->name] = info;
        manifest.bundles.push_back(info);
        result.bundleNames.push_back(bundle.name);
        // The name has just been added, so the count runs from 1 up to the total.
        if (options.progress) options.progress(result.bundleNames.size(), byKey.size(), bundle.name);
    }
    // Finds the number of a bundle named in the rules; keys made from directories work too. A
    // bundle whose folders hold no asset was never written, so naming it as a dependency or group
    // member is an error.
    auto indexOf = [&](const std::string& key, std::string_view where) {
        auto it = indexOfKey.find(key);
        if (it == indexOfKey.end())
            throw std::runtime_error(fmt::format("{0} names unknown bundle \"{1}\"", where, key));
        return it->second;
    };
    // Dependencies are resolved only after all bundles have numbers, so a rule may name one that
    // comes later in key order.
    std::vector<std::vector<int32_t>> deps(manifest.bundles.size());
    for (const auto& rule : rules.bundles) {
        auto it = indexOfKey.find(rule.name);
        if (it == indexOfKey.end()) continue; // a rule whose folders hold nothing
        for (const auto& dep : rule.deps)
            deps[static_cast<size_t>(it->second)].push_back(indexOf(dep, "Bundle " + rule.name));
    }
    // Bundles without a rule or without dependencies get an empty list here.
    for (size_t b = 0; b < deps.size(); ++b)
        manifest.bundles[b]->deps = manifest.lists.Add(deps[b]);
    for (size_t i = 0; i < assets.size(); ++i) {
        AssetInfo asset;
        asset.id = static_cast<int32_t>(i);
        // This is the same key the asset was grouped by, so the lookup finds an entry and does not
        // insert a 0.
        asset.bundle = indexOfKey[BundleKey(assets[i], rules)];
        asset.bundles = manifest.bundles[static_cast<size_t>(asset.bundle)]->deps; // the same values
        manifest.assets.push_back(std::move(asset));
    }
    for (const auto& rule : rules.groups) {
        auto group = std::make_shared<GroupInfo>();
        group->name = rule.name;
        std::vector<int32_t> members;
        for (const auto& key : rule.bundles)
            members.push_back(indexOf(key, "Group " + rule.name));
        group->bundles = manifest.lists.Add(members);
        // emplace leaves an existing entry alone and reports it, so a repeated group name ends the
        // run while OUT_DIR is still untouched.
        if (!manifest.nameWithGroups.emplace(group->name, group).second)
            throw std::runtime_error("Duplicate group \"" + group->name + "\"");
        manifest.groups.push_back(std::move(group));
    }
    manifest.SetAllAssetPaths(assets);
    manifest.Remapping();
    // The manifest is saved to staging once paths, dependencies and groups are filled in, and
    // MoveInto then takes it over together with the bundles.
    manifest.Save(stagedDir / manifestName);
    MoveInto(staging, outDir, {manifestName, Manifest::GetVersionFile(manifestName)});
    return result;
}

} // namespace kx::kxpack
