#pragma once

#include "platform/kelp/Timers.h"
#include "src/scriptbridge/OrderedDictionary.h"
#include "src/ui/ExPackageDataItem.h"

#include <string>

namespace kx {

// The registry of the game's UI packages: which packages each one uses and how many users each
// has. It adds a package with everything it depends on to the UI toolkit when a window needs it,
// and removes packages nobody uses, at once or by a sweep every 5 seconds on the toolkit's
// timer. Static; main thread only.
class ExUIPackage {
public:
    static inline const std::string kPackageRoot = "Assets/ResSource/KELP/";
    static inline const std::string kPackageDataPath = kPackageRoot + "KelpPackageData.json";
    static constexpr float kCheckUnusedInterval = 5;

    // Filled from the data file; empty means it has not been read yet.
    static inline OrderedDictionary<std::string, std::string> m_idsByName;
    static inline OrderedDictionary<std::string, ExPackageDataItem> m_datasById;
    // Scratch set: one package and its transitive dependencies, in collection order.
    static inline OrderedDictionary<std::string, bool> m_needIds;
    // The packages currently added to the UI toolkit.
    static inline OrderedDictionary<std::string, bool> m_loadersById;

    // Reads the data file once (again after a failed read or ClearAllData).
    static void LazyInitData();
    // The toolkit's defaults: font, modal layer colour and ExLoader as its loader class.
    static void InitGlint();
    static void ReloadKelpFont();

    // Adds the package and its dependencies, counting one more user of each.
    static void LoadPackage(const std::string& name);
    // Counts one user less of the package and its dependencies; removes them now, or leaves
    // them to the sweep.
    static void UnloadPackage(const std::string& name, bool isImmediatelyRemove);
    static void AddPackage(const std::string& id, const std::string& name);
    static void RemovePackage(const std::string& id, const std::string& name, bool isImmediatelyRemove);
    // Collects the package and its dependencies (depth first, each once) into m_needIds.
    static void SearchAllRelations(const std::string& id);

    static void StartCheckUnused();
    static void StopCheckUnused();
    static void OnCheckUnusedEvent();
    static bool checkingUnused();

    // Stops the sweep and forgets the data and the added packages (the toolkit keeps them).
    static void ClearAllData();
    static void LogLoadedPackage();
    // "ui://" + package name + "/" + item name.
    static std::string CreateExtensionUrl(const std::string& pkgName, const std::string& itemName);

private:
    static inline kelp::TimerId s_checkTimer = 0;
};

} // namespace kx
