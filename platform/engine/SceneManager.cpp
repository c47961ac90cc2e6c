/*
 * Turns load and unload calls into queued requests and carries them out later in
 * ProcessSceneRequests. A load call only picks the source that has the scene; reading, checking
 * and building happen when the request runs, and the AsyncOperation handed to the caller reports
 * the end or the error. The queue, the sources and the signals live in one SceneState, while the
 * loaded scenes and the active handle belong to the World. Signal handlers may queue further
 * requests, which stay out of the batch being run.
 */
#include "platform/engine/SceneManager.h"

#include "platform/engine/Debug.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/ObjectTree.h"
#include "platform/engine/RunAtLoad.h"
#include "platform/engine/detail/Resets.h"
#include "platform/engine/detail/World.h"

#include <deque>

namespace kx::engine {

namespace {

struct Request {
    bool unload = false;
    std::shared_ptr<AsyncOperation> operation;
    std::string nameOrPath;
    std::shared_ptr<SceneSource> source;
    LoadSceneMode mode = LoadSceneMode::Single;
    int sceneHandle = 0; // unload
};

struct SceneState {
    std::shared_ptr<BuiltInSceneSource> builtIn;
    std::vector<std::shared_ptr<SceneSource>> sources;
    std::deque<Request> requests;
    Signal<Scene, LoadSceneMode> sceneLoaded;
    Signal<Scene> sceneUnloaded;
    Signal<Scene, Scene> activeSceneChanged;
};

SceneState& Scenes() {
    static SceneState* state = new SceneState();
    return *state;
}

detail::World& TheWorld() {
    return detail::World::Get();
}

// The built-in list wins over added sources, and these are asked in the order they were added; the
// first match ends the search.
std::shared_ptr<SceneSource> SourceOf(std::string_view nameOrPath) {
    SceneState& s = Scenes();
    if (s.builtIn && s.builtIn->Has(nameOrPath)) return s.builtIn;
    for (const auto& source : s.sources)
        if (source->Has(nameOrPath)) return source;
    return nullptr;
}

void Fail(Request& r, const std::string& error) {
    Debug::LogError("Scene '" + r.nameOrPath + "' couldn't be loaded: " + error);
    r.operation->Finish(error);
}

void ChangeActiveScene(int handle) {
    Scene before(TheWorld().activeScene());
    TheWorld().SetActiveScene(handle);
    // Raised after the World has switched, so GetActiveScene already gives handlers the new scene;
    // choosing the active scene again raises nothing.
    if (before.handle() != handle) Scenes().activeSceneChanged.Emit(before, Scene(handle));
}

void DropScene(int handle) {
    TheWorld().DestroySceneObjects(handle);
    // Handlers run between destroying the objects and forgetting the scene, so they can still read
    // its name and path.
    Scenes().sceneUnloaded.Emit(Scene(handle));
    TheWorld().ForgetScene(handle);
}

// Every check that can reject the file comes before AddScene, so a rejected load leaves the loaded
// scenes as they were.
void RunLoad(Request& r) {
    std::optional<SceneFile> file = r.source->Read(r.nameOrPath);
    // The source was picked when the load was requested and may have lost the scene since.
    if (!file) return Fail(r, "its source no longer has it");
    if (!file->error.empty()) return Fail(r, file->error);
    rapidjson::Document doc;
    // Iterative parsing keeps deeply nested JSON from using up the call stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(file->text.c_str(), file->text.size());
    if (doc.HasParseError()) return Fail(r, file->path + " is not JSON");
    // The type is tested before each access, since RapidJSON asserts on a wrong one.
    const bool isScene = doc.IsObject() && doc.HasMember("format") && doc["format"].IsString() &&
                         doc["format"].GetString() == std::string_view(SceneManager::kSceneFormat);
    if (!isScene)
        return Fail(r, file->path + " is not a scene file (its \"format\" must be \"" +
                           std::string(SceneManager::kSceneFormat) + "\")");
    auto objects = doc.FindMember("objects");
    if (objects == doc.MemberEnd()) return Fail(r, file->path + " has no \"objects\"");
    if (std::string error = ObjectTree::Validate(objects->value); !error.empty())
        return Fail(r, file->path + ": " + error);

    detail::SceneData& scene = TheWorld().AddScene(file->name, file->path, file->buildIndex);
    const int handle = scene.handle;
    if (r.mode == LoadSceneMode::Single) {
        // The new scene becomes active before the old ones go, so handlers of activeSceneChanged
        // can still read the previous scene.
        ChangeActiveScene(handle);
        // Handles are collected first, since dropping a scene changes the list walked here.
        std::vector<int> old;
        for (const auto& s : TheWorld().loadedScenes())
            if (s->handle != handle) old.push_back(s->handle);
        for (int h : old)
            DropScene(h);
    }
    ObjectTree::Build(objects->value, nullptr, handle);
    r.operation->SetProgress(1);
    // Build runs the objects' Awake and OnEnable, so the scene is looked up again before it is
    // announced.
    if (TheWorld().FindScene(handle)) Scenes().sceneLoaded.Emit(Scene(handle), r.mode);
    r.operation->Finish();
}

void RunUnload(Request& r) {
    const int handle = r.sceneHandle;
    // Checked again here because the same scene may have been queued for unloading twice, or a
    // single load may have dropped it meanwhile.
    if (!TheWorld().FindScene(handle)) return r.operation->Finish("the scene is not loaded");
    DropScene(handle);
    // When the active scene went, the first one left in load order takes over; activeSceneChanged
    // then reports a previous scene that is already forgotten.
    if (TheWorld().activeScene() == handle && !TheWorld().loadedScenes().empty())
        ChangeActiveScene(TheWorld().loadedScenes().front()->handle);
    r.operation->Finish();
}

std::shared_ptr<AsyncOperation> Queue(Request r) {
    r.operation = std::make_shared<AsyncOperation>();
    auto operation = r.operation;
    Scenes().requests.push_back(std::move(r));
    return operation;
}

} // namespace

void detail::ProcessSceneRequests() {
    SceneState& s = Scenes();
    if (s.requests.empty()) return;
    // Runs before the swap, so scene requests made by load-time functions still join this batch.
    RunAtLoad::RunAll();
    // Requests made while these run wait for the next processing point.
    std::deque<Request> batch;
    batch.swap(s.requests);
    while (!batch.empty()) {
        Request& r = batch.front();
        if (!r.unload && !r.operation->allowSceneActivation()) {
            // Held back: it and everything after it wait, in order.
            r.operation->SetProgress(0.9f);
            // The rest goes in front of requests queued meanwhile: if A ran and queued D, B is
            // held and C follows, the queue becomes B, C, D.
            s.requests.insert(s.requests.begin(), std::make_move_iterator(batch.begin()),
                              std::make_move_iterator(batch.end()));
            return;
        }
        // Moved out first, because pop_front destroys the element that r refers to.
        Request request = std::move(r);
        batch.pop_front();
        request.unload ? RunUnload(request) : RunLoad(request);
    }
}

void detail::ResetScenes() {
    // Also drops pending requests and subscribers; references from sceneLoaded() and its siblings
    // stay valid, as the state is assigned in place.
    Scenes() = SceneState{};
}

void SceneManager::SetBuiltInScenes(std::shared_ptr<BuiltInSceneSource> scenes) {
    Scenes().builtIn = std::move(scenes);
}
const BuiltInSceneSource* SceneManager::builtInScenes() {
    return Scenes().builtIn.get();
}
int SceneManager::sceneCountInBuildSettings() {
    return Scenes().builtIn ? static_cast<int>(Scenes().builtIn->entries().size()) : 0;
}

void SceneManager::AddSource(std::shared_ptr<SceneSource> source) {
    if (source) Scenes().sources.push_back(std::move(source));
}

void SceneManager::RemoveSource(const std::shared_ptr<SceneSource>& source) {
    // Erases every entry of the source if it was added more than once; queued loads hold their own
    // pointer and still read from it.
    std::erase(Scenes().sources, source);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view nameOrPath,
                                                             LoadSceneMode mode) {
    KX_ASSERT_MAIN_THREAD();
    auto source = SourceOf(nameOrPath);
    if (!source) {
        Debug::LogError("Scene '" + std::string(nameOrPath) +
                        "' couldn't be loaded because it is not a built-in scene and no scene source has it");
        return nullptr;
    }
    Request r;
    r.nameOrPath = std::string(nameOrPath);
    r.source = std::move(source);
    r.mode = mode;
    return Queue(std::move(r));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    const BuiltInSceneSource* scenes = builtInScenes();
    if (!scenes || buildIndex < 0 || buildIndex >= static_cast<int>(scenes->entries().size())) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded because it is not in the application's scene list");
        return nullptr;
    }
    return LoadSceneAsync(scenes->entries()[buildIndex].path, mode);
}

void SceneManager::LoadScene(std::string_view nameOrPath, LoadSceneMode mode) {
    // The queued request shares the operation, so the load runs although the result is dropped
    // here.
    LoadSceneAsync(nameOrPath, mode);
}
void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    LoadSceneAsync(buildIndex, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
    KX_ASSERT_MAIN_THREAD();
    if (!scene.IsValid() || scene.handle() == detail::World::kDontDestroyOnLoadHandle) {
        Debug::LogError("Cannot unload a scene that is not loaded");
        return nullptr;
    }
    if (sceneCount() <= 1) {
        Debug::LogError("Cannot unload '" + scene.name() + "': it is the last loaded scene");
        return nullptr;
    }
    Request r;
    r.unload = true;
    r.nameOrPath = scene.name();
    r.sceneHandle = scene.handle();
    return Queue(std::move(r));
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view nameOrPath) {
    Scene scene = GetSceneByName(nameOrPath);
    // An unknown name ends up as an invalid Scene, which the other overload rejects with its log.
    if (!scene.IsValid()) scene = GetSceneByPath(nameOrPath);
    return UnloadSceneAsync(scene);
}

Scene SceneManager::GetActiveScene() {
    return Scene(TheWorld().activeScene());
}

bool SceneManager::SetActiveScene(Scene scene) {
    if (!scene.IsValid() || scene.handle() == detail::World::kDontDestroyOnLoadHandle) return false;
    ChangeActiveScene(scene.handle());
    return true;
}

int SceneManager::sceneCount() {
    return static_cast<int>(TheWorld().loadedScenes().size());
}

Scene SceneManager::GetSceneAt(int index) {
    auto& scenes = TheWorld().loadedScenes();
    if (index < 0 || index >= static_cast<int>(scenes.size())) return Scene();
    return Scene(scenes[index]->handle);
}

namespace {
// With several matches, the scene loaded first wins.
template <class P> Scene FirstScene(P&& matches) {
    for (const auto& s : TheWorld().loadedScenes())
        if (matches(*s)) return Scene(s->handle);
    return Scene();
}
} // namespace

Scene SceneManager::GetSceneByName(std::string_view name) {
    return FirstScene([&](const detail::SceneData& s) { return s.name == name; });
}
Scene SceneManager::GetSceneByPath(std::string_view path) {
    // The full path, with or without ".scene".
    return FirstScene([&](const detail::SceneData& s) {
        // "Scenes/Menu" finds "Scenes/Menu.scene" by cutting the 6 characters of the suffix; an
        // empty path matches nothing, not even a scene without a path.
        return !path.empty() && (s.path == path ||
                                 (s.path.ends_with(".scene") && s.path.substr(0, s.path.size() - 6) == path));
    });
}
Scene SceneManager::GetSceneByBuildIndex(int buildIndex) {
    return FirstScene(
        [&](const detail::SceneData& s) { return buildIndex >= 0 && s.buildIndex == buildIndex; });
}

Signal<Scene, LoadSceneMode>& SceneManager::sceneLoaded() {
    return Scenes().sceneLoaded;
}
Signal<Scene>& SceneManager::sceneUnloaded() {
    return Scenes().sceneUnloaded;
}
Signal<Scene, Scene>& SceneManager::activeSceneChanged() {
    return Scenes().activeSceneChanged;
}

} // namespace kx::engine
