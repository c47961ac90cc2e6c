/*
 * Runs the boot as one frame task. Start launches Run, which sets the static fields of Versions,
 * waits for the content registry to initialize, optionally updates the manifests and then hands
 * over to Main on the "GameManager" object. The short-name rule installed on the way calls back
 * into this component later, with the keys it holds at that time. A failed initialization or
 * update is logged and the boot goes on.
 */
#include "src/boot/Startup.h"

#include "platform/engine/Debug.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "src/boot/Main.h"
#include "src/boot/TestFunc.h"
#include "src/content/Logger.h"
#include "src/content/VersionOperations.h"
#include "src/content/Versions.h"
#include "src/util/text/Text.h"

namespace kx {

void Startup::VisitFields(engine::FieldVisitor& visitor) {
    visitor.Field("downloadURL", downloadURL);
    visitor.Field("manifests", manifests);
    visitor.Field("autoUpdate", autoUpdate);
    visitor.Field("loggable", loggable);
    visitor.Field("keys", keys);
    visitor.Field("loadMode", loadMode);
}

// A case-sensitive substring search over the whole path, not a match of whole directories: the key
// "Scenes" also accepts "Art/OldScenes/a.unity". With no keys nothing matches.
bool Startup::HasKey(const std::string& assetPath) const {
    for (const std::string& key : keys)
        if (assetPath.find(key) != std::string::npos) return true;
    return false;
}

std::string Startup::LoadByName(const std::string& assetPath) const {
    return HasKey(assetPath) ? std::string(text::FileName(assetPath)) : std::string();
}

std::string Startup::LoadByNameWithoutExtension(const std::string& assetPath) const {
    return HasKey(assetPath) ? std::string(text::FileNameWithoutExtension(assetPath)) : std::string();
}

void Startup::Start() {
    StartTask(Run());
}

void Startup::Update() {
    Logger::Loggable = loggable;
}

// Any other load mode leaves Versions::customLoadPath as it was.
void Startup::InstallShortNames() {
    // The rule outlives nothing: once this component is gone it names nothing.
    engine::Ref<Startup> self(this);
    switch (loadMode) {
    case LoadMode::LoadByName:
        Versions::customLoadPath = [self](const std::string& path) {
            return self ? self->LoadByName(path) : std::string();
        };
        break;
    case LoadMode::LoadByNameWithoutExtension:
        Versions::customLoadPath = [self](const std::string& path) {
            return self ? self->LoadByNameWithoutExtension(path) : std::string();
        };
        break;
    }
}

engine::FrameTask Startup::Run() {
    const float start = engine::Time::realtimeSinceStartup();
    // Later TestFunc::CostTime calls measure from the same origin as the total logged at the end
    // of this task.
    TestFunc::time = start;
    InstallShortNames();
    engine::DontDestroyOnLoad(gameObject());
    // Set before any bundle is requested, because Bundle::LoadInternal compares paths with this
    // prefix to choose between downloading and opening a local file.
    Versions::DownloadURL = downloadURL;

    auto initialize = Versions::InitializeAsync(manifests);
    co_await initialize;
    if (initialize->status == OperationStatus::Failed)
        Logger::E("Failed to initialize Runtime with error: {0}", initialize->error);
    else
        Logger::I("Success to initialize Runtime with:");
    Logger::I("API Version: {0}", Versions::APIVersion);
    Logger::I("Manifests Version: {0}", Versions::ManifestsVersion());
    Logger::I("PlayerDataPath: {0}", Versions::PlayerDataPath);
    Logger::I("DownloadDataPath: {0}", Versions::DownloadDataPath);
    Logger::I("DownloadURL: {0}", Versions::DownloadURL);

    if (autoUpdate) {
        auto update = Versions::UpdateAsync(manifests);
        co_await update;
        if (update->status == OperationStatus::Failed)
            Logger::E("{0}", update->error);
        else
            Logger::I("Success to update versions with:");
    }
    engine::Debug::Log("startUp cost time: " +
                       text::FormatFloat(engine::Time::realtimeSinceStartup() - start));
    StartGame();
}

// Reuses an existing "GameManager" object and an existing Main on it, so neither is added twice; a
// newly created object becomes a sibling of this one.
void Startup::StartGame() {
    engine::GameObject* manager = engine::GameObject::Find("GameManager");
    if (!manager) {
        manager = engine::GameObject::Create("GameManager");
        manager->transform().SetParent(transform().parent());
    }
    Main* main = manager->GetComponent<Main>();
    if (!main) main = manager->AddComponent<Main>();
    main->GameStartUp();
}

} // namespace kx
