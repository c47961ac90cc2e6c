/*
 * Keeps user counts for UI packages and adds or removes them in the toolkit along with their
 * dependencies. LoadPackage and UnloadPackage first make sure the data file has been read, then
 * expand the name into a list of ids through m_needIds and handle each id in turn. m_datasById
 * holds the counts, while m_loadersById records what the toolkit currently has. A non-immediate
 * unload only lowers counts and starts a timer, whose ticks remove the packages left at zero.
 */
#include "src/ui/ExUIPackage.h"

#include "platform/engine/Debug.h"
#include "platform/engine/content/TextAsset.h"
#include "platform/kelp/FontManager.h"
#include "platform/kelp/UIConfig.h"
#include "platform/kelp/UIObjectFactory.h"
#include "platform/kelp/UIPackage.h"
#include "src/resources/Asset.h"
#include "src/ui/ExLoader.h"
#include "src/ui/KelpPackageAssets.h"
#include "src/ui/PackageDataFile.h"

#include <vector>

namespace kx {

using engine::Debug;

// An empty m_idsByName is the only sign that the data is still to be read, so each early return
// below leaves the next call free to try again.
void ExUIPackage::LazyInitData() {
    if (!m_idsByName.empty()) return;
    // The data stays referenced for the whole run.
    auto handle = Asset::Load<engine::TextAsset>(kPackageDataPath, true);
    auto* text = handle ? handle->Get<engine::TextAsset>() : nullptr;
    if (!text) {
        Debug::LogError("KelpPackageData == null");
        return;
    }
    std::string error;
    auto records = ReadPackageDataFile(text->text(), error);
    if (!records) {
        Debug::LogError(kPackageDataPath + ": " + error);
        return;
    }
    for (auto& record : *records) {
        // The name is stored first because moving the record empties its strings. When a name or
        // id occurs twice in the file, the later record wins.
        m_idsByName[record.pkgName] = record.pkgId;
        m_datasById[record.pkgId] = std::move(record);
    }
    // Runs before LoadPackage adds its first package, so the font and loader class are set by the
    // time the toolkit gets any content.
    InitGlint();
}

void ExUIPackage::InitGlint() {
    ReloadKelpFont();
    kelp::UIConfig::modalLayerColor = engine::Color(0, 0, 0, 0.5f);
    kelp::UIObjectFactory::SetLoaderExtension<ExLoader>();
}

void ExUIPackage::ReloadKelpFont() {
    // Clearing has to come first, or it would also drop the registration made below. The MSYHBD
    // font is then registered under a second name, so both names lead to the same font.
    kelp::FontManager::Clear();
    kelp::UIConfig::defaultFont = "MSYHBD";
    kelp::FontManager::RegisterFont(kelp::FontManager::GetFont("MSYHBD"), "H LT 57 c");
}

namespace {

// The package of `name` and everything it uses, or nothing for a name without a record.
std::vector<std::string> ClosureOf(const std::string& name) {
    const std::string* id = ExUIPackage::m_idsByName.Find(name);
    if (!id) return {};
    ExUIPackage::m_needIds.clear();
    ExUIPackage::SearchAllRelations(*id);
    // The ids are copied out because m_needIds is shared scratch space that the next search
    // clears; the caller's loop must not depend on it.
    std::vector<std::string> ids;
    for (const auto& [needed, flag] : ExUIPackage::m_needIds)
        ids.push_back(needed);
    return ids;
}

} // namespace

void ExUIPackage::LoadPackage(const std::string& name) {
    LazyInitData();
    for (const auto& id : ClosureOf(name))
        AddPackage(id, name);
}

void ExUIPackage::UnloadPackage(const std::string& name, bool isImmediatelyRemove) {
    LazyInitData();
    // An unknown name returns here, so it neither changes a count nor starts the sweep timer.
    if (!m_idsByName.ContainsKey(name)) return;
    for (const auto& id : ClosureOf(name))
        RemovePackage(id, name, isImmediatelyRemove);
    if (!isImmediatelyRemove) StartCheckUnused();
}

void ExUIPackage::AddPackage(const std::string& id, const std::string& /*name*/) {
    ExPackageDataItem* record = m_datasById.Find(id);
    if (!record) return;
    // A package the toolkit already has only gains a user. One still waiting for the sweep at
    // count 0 goes back to 1 here and is kept without being loaded again.
    if (m_loadersById.ContainsKey(id)) {
        ++record->refCount;
        return;
    }
    // Set rather than incremented, so whatever count the record held before, a newly added package
    // starts with exactly one user.
    record->refCount = 1;
    m_loadersById[id] = true;
    Debug::LogWarning("加载包: " + record->publishName);
    kelp::UIPackage::AddPackage(kPackageRoot + record->publishName + "/" + record->publishName,
                                &LoadKelpPackageAsset);
}

void ExUIPackage::RemovePackage(const std::string& id, const std::string& /*name*/,
                                bool isImmediatelyRemove) {
    if (!m_loadersById.ContainsKey(id)) return;
    // The count stops at 0, because OnCheckUnusedEvent looks for exactly 0 and would never collect
    // a package with a negative count.
    if (ExPackageDataItem* record = m_datasById.Find(id); record && record->refCount > 0) --record->refCount;
    if (!isImmediatelyRemove) return;
    Debug::LogWarning("RemovePackage + pkgId = " + id);
    kelp::UIPackage::RemovePackage(id);
    m_loadersById.Remove(id);
}

void ExUIPackage::SearchAllRelations(const std::string& id) {
    // Depth first without recursion: a long chain of relations in the data file must not exhaust
    // the stack. Relations go on in reverse, so the first one is walked first.
    std::vector<std::string> pending{id};
    while (!pending.empty()) {
        const std::string next = std::move(pending.back());
        pending.pop_back();
        // Skipping ids already collected makes packages that use each other end the walk, and a
        // shared dependency is counted once per load. If A uses B and C, and B uses D, the order
        // is A, B, D, C.
        if (m_needIds.ContainsKey(next)) continue;
        const ExPackageDataItem* record = m_datasById.Find(next);
        if (!record) continue;
        m_needIds[next] = true;
        pending.insert(pending.end(), record->relations.rbegin(), record->relations.rend());
    }
}

void ExUIPackage::StartCheckUnused() {
    // Dropping the old timer keeps a single sweep alive, and each new unload starts the interval
    // afresh.
    StopCheckUnused();
    s_checkTimer = kelp::Timers::inst().Add(kCheckUnusedInterval, 0, &ExUIPackage::OnCheckUnusedEvent);
}

void ExUIPackage::StopCheckUnused() {
    if (s_checkTimer != 0) kelp::Timers::inst().Remove(s_checkTimer);
    s_checkTimer = 0;
}

bool ExUIPackage::checkingUnused() {
    return s_checkTimer != 0 && kelp::Timers::inst().Exists(s_checkTimer);
}

void ExUIPackage::OnCheckUnusedEvent() {
    // Ids are gathered first because removing entries from m_loadersById while looping over it
    // would disturb the iteration.
    std::vector<std::string> unused;
    for (const auto& [id, flag] : m_loadersById) {
        const ExPackageDataItem* record = m_datasById.Find(id);
        if (record && record->refCount == 0) unused.push_back(id);
    }
    // The timer ends on the first tick that finds nothing to remove. After a single unload, the
    // tick at 5 seconds removes the packages and the one at 10 seconds stops the timer.
    if (unused.empty()) {
        StopCheckUnused();
        return;
    }
    for (const auto& id : unused) {
        kelp::UIPackage::RemovePackage(id);
        m_loadersById.Remove(id);
    }
}

void ExUIPackage::ClearAllData() {
    StopCheckUnused();
    m_idsByName.clear();
    m_datasById.clear();
    m_loadersById.clear();
}

// Goes by the counts, so a package that is still added but waiting for the sweep at 0 is not
// listed.
void ExUIPackage::LogLoadedPackage() {
    for (const auto& [id, record] : m_datasById)
        if (record.refCount > 0)
            Debug::Log("包 " + record.pkgName + " 正在被引用。个数 " + std::to_string(record.refCount));
}

std::string ExUIPackage::CreateExtensionUrl(const std::string& pkgName, const std::string& itemName) {
    return "ui://" + pkgName + "/" + itemName;
}

} // namespace kx
