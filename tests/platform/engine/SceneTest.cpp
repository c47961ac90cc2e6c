/*
 * Checks how scenes are loaded, replaced, added, unloaded and refused. The fixture writes small
 * scene files to a temporary directory and registers them as built-in scenes, together with the
 * component types they name. A load request only queues work and returns an operation; the
 * following Frame() reads the file, builds the objects and runs their hooks. Tests then look at
 * the operation, the scene list, the objects and the journal.
 */
#include "EngineTestSupport.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RunAtLoad.h"
#include "platform/engine/SceneManager.h"
#include "tests/support/Files.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace kx::engine::test {
namespace {

namespace fs = std::filesystem;

// Carries a plain field and references to an object and to a component, the kinds of field the
// scene files fill in.
class Door : public Behaviour {
public:
    std::string label;
    Ref<GameObject> target;
    Ref<Door> other;
    // A copy of the label taken in Awake. It equals the file's value only if the fields were set
    // before Awake ran.
    std::string labelAtAwake;
    // The names given here are the keys under "fields" in the scene file.
    void VisitFields(FieldVisitor& v) override {
        v.Field("label", label);
        v.Field("target", target);
        v.Field("other", other);
    }

protected:
    void Awake() override { labelAtAwake = label; }
};

int g_loadHooksRun = 0;
void CountLoadHook() {
    ++g_loadHooksRun;
}

class Scenes : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Scene files name components by these strings, so the types must be registered before
        // anything is loaded.
        ComponentRegistry::Register<Door>("Door");
        ComponentRegistry::Register<Recorder>("Recorder");
        RunAtLoad::Register(&CountLoadHook);
        dir = kx::test::MakeTempDir("kx_scene");
        fs::create_directories(dir);
        // The ids are local to the file. The Door in Hall refers to 3 and 4, which appear only
        // later in the text, so references cannot be resolved until all objects exist. Room is
        // inactive and its Door disabled, to check that both states are loaded.
        Write("One", R"({"format": "kx.scene/1", "objects": [
            {"name": "Hall", "id": 1, "position": {"x": 1, "y": 2, "z": 3},
             "components": [{"type": "Door", "id": 2, "fields": {"label": "front", "target": {"ref": 3}, "other": {"ref": 4}}},
                            {"type": "Recorder"}],
             "children": [{"name": "Room", "id": 3, "active": false,
                           "components": [{"type": "Door", "id": 4, "enabled": false, "fields": {"label": "back"}}]}]}]})");
        Write(
            "Two",
            R"({"format": "kx.scene/1", "objects": [{"name": "Yard", "components": [{"type": "Recorder"}]}]})");
        // This file and the next three are each refused for a different reason: a foreign format,
        // a name that is not a string, JSON that is not an object, and nesting that is too deep.
        Write("Foreign", R"({"format": "other/9", "objects": []})");
        Write("Broken", R"({"format": "kx.scene/1", "objects": [{"name": 5}]})");
        Write("Number", "4");
        std::string deep = R"({"format": "kx.scene/1", "objects": )";
        // A hundred levels of children, well over the limit of 64 named in the expected error.
        for (int i = 0; i < 100; ++i)
            deep += R"([{"children": )";
        deep += "[]";
        for (int i = 0; i < 100; ++i)
            deep += "}]";
        Write("Deep", deep + "}");
        std::vector<BuiltInSceneSource::Entry> entries;
        // The position in this list is the build index: One is 0, Two is 1, and the last valid
        // index is 5.
        for (const char* name : {"One", "Two", "Foreign", "Broken", "Number", "Deep"})
            entries.push_back({std::string("Assets/Scenes/") + name + ".scene",
                               (dir / (std::string(name) + ".scene")).string()});
        SceneManager::SetBuiltInScenes(std::make_shared<BuiltInSceneSource>(entries));
    }
    void TearDown() override {
        // The engine is taken down before the scene files are deleted.
        EngineTest::TearDown();
        fs::remove_all(dir);
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete when it
        // is loaded later.
        std::ofstream(dir / (name + ".scene")) << text;
    }

    fs::path dir;
};

TEST_F(Scenes, ASingleLoadBuildsTheFileWithFieldsAndLocalReferencesBeforeAwake) {
    std::vector<std::string> loaded;
    SceneManager::sceneLoaded().Connect([&](Scene s, LoadSceneMode) { loaded.push_back(s.name()); });
    auto op = SceneManager::LoadSceneAsync("One");
    ASSERT_NE(op, nullptr);
    // Not done yet: the call itself loads nothing, and the work happens in the next frame.
    EXPECT_FALSE(op->isDone());
    Frame();
    EXPECT_EQ(g_loadHooksRun, 1);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->error().empty());
    EXPECT_EQ(loaded, (std::vector<std::string>{"One"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "One");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
    EXPECT_EQ(SceneManager::sceneCount(), 1);

    GameObject* hall = GameObject::Find("Hall");
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->transform().localPosition(), (Vector3{1, 2, 3}));
    auto* door = hall->GetComponent<Door>();
    EXPECT_EQ(door->labelAtAwake, "front");
    // Room is inactive, so GameObject::Find would miss it; the lookup through the parent's
    // transform does not.
    GameObject* room = hall->transform().Find("Room")->gameObject();
    EXPECT_FALSE(room->activeSelf());
    EXPECT_EQ(door->target.Get(), room);
    // Both references lead to the objects built from this file, even though the Door they point to
    // is disabled.
    EXPECT_EQ(door->other.Get(), room->GetComponent<Door>());
    EXPECT_FALSE(room->GetComponent<Door>()->enabled());
    // Loaded at the start of the frame, so it starts in the same frame.
    EXPECT_EQ(TakeJournal(),
              (Events{"Hall:Awake", "Hall:OnEnable", "Hall:Start", "Hall:Update", "Hall:LateUpdate"}));
    Frame();
    // The load hook is not run again by a further frame.
    EXPECT_EQ(g_loadHooksRun, 1);
}

TEST_F(Scenes, SingleReplacesEverythingButSurvivorsAndAdditiveAddsBeside) {
    SceneManager::LoadScene("One");
    Frame();
    GameObject* survivor = GameObject::Create("Survivor");
    DontDestroyOnLoad(survivor);
    Ref<GameObject> hall(GameObject::Find("Hall"));
    // Belongs to scene One because that scene is active, and so disappears with it.
    GameObject::Create("Loose"); // created at run time into the active scene
    TakeJournal();

    // A scene can be named by its full path, by the path without extension or by its bare name;
    // this test uses all three.
    SceneManager::LoadScene("Assets/Scenes/Two.scene");
    Frame();
    EXPECT_FALSE(hall);
    EXPECT_EQ(GameObject::Find("Loose"), nullptr);
    EXPECT_EQ(GameObject::Find("Survivor"), survivor);
    EXPECT_NE(GameObject::Find("Yard"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    // The old scene is torn down completely before the first Awake of the new one.
    EXPECT_EQ(TakeJournal(), (Events{"Hall:OnDisable", "Hall:OnDestroy", "Yard:Awake", "Yard:OnEnable",
                                     "Yard:Start", "Yard:Update", "Yard:LateUpdate"}));

    SceneManager::LoadScene("Assets/Scenes/One", LoadSceneMode::Additive);
    Frame();
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    // An additive load leaves the active scene as it was.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Two");
    EXPECT_NE(GameObject::Find("Hall"), nullptr);
    EXPECT_NE(GameObject::Find("Yard"), nullptr);

    auto unload = SceneManager::UnloadSceneAsync("Two");
    ASSERT_NE(unload, nullptr);
    Frame();
    EXPECT_TRUE(unload->isDone());
    EXPECT_EQ(GameObject::Find("Yard"), nullptr);
    // With the active scene unloaded, the remaining one takes over.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "One");
    EXPECT_EQ(SceneManager::UnloadSceneAsync("One"), nullptr); // the last loaded scene stays
}

TEST_F(Scenes, UnknownForeignAndMalformedScenesAreRefusedClearly) {
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(log.Contains("Scene 'Nowhere' couldn't be loaded because it is not a built-in scene",
                             LogType::Error));
    // Only six scenes are registered, so index 17 is as unknown as a wrong name and also gives no
    // operation.
    EXPECT_EQ(SceneManager::LoadSceneAsync(17), nullptr);

    SceneManager::LoadScene("One");
    Frame();
    // These names are known, so each call returns an operation; the bad content shows only after
    // the frame, as an error on it.
    auto foreign = SceneManager::LoadSceneAsync("Foreign");
    auto broken = SceneManager::LoadSceneAsync("Broken");
    auto number = SceneManager::LoadSceneAsync("Number");
    auto deep = SceneManager::LoadSceneAsync("Deep");
    Frame();
    EXPECT_NE(number->error().find("is not a scene file"), std::string::npos);
    EXPECT_NE(deep->error().find("nested deeper than 64 levels"), std::string::npos);
    // A refused load still counts as done, so waiting code does not hang; error() tells the
    // outcome.
    EXPECT_TRUE(foreign->isDone());
    EXPECT_NE(foreign->error().find("is not a scene file (its \"format\" must be \"kx.scene/1\")"),
              std::string::npos);
    EXPECT_NE(broken->error().find("objects[0]: \"name\" must be a string"), std::string::npos);
    EXPECT_NE(GameObject::Find("Hall"), nullptr); // a refused single load leaves the current scene alone
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "One");
}

TEST_F(Scenes, ALoadHeldBackByAllowSceneActivationWaitsAtNinetyPercent) {
    // Index 1 is scene Two, which contains Yard.
    auto op = SceneManager::LoadSceneAsync(1);
    // Set before the first frame, which would otherwise finish the load.
    op->SetAllowSceneActivation(false);
    Frames(3);
    EXPECT_FALSE(op->isDone());
    // Progress rests at 0.9 however many frames pass; the objects are created only after
    // activation is allowed.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_EQ(GameObject::Find("Yard"), nullptr);
    op->SetAllowSceneActivation(true);
    Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(GameObject::Find("Yard"), nullptr);
}

// Supplies one scene from memory, without any file on disk.
class OtherSource : public SceneSource {
public:
    bool Has(std::string_view nameOrPath) const override {
        // The comparison is left to SceneMatches, through which the bare name "Extra" also finds
        // this path.
        return SceneMatches("Bundles/Extra.scene", nameOrPath);
    }
    std::optional<SceneFile> Read(std::string_view nameOrPath) const override {
        // An empty result tells the caller that this source does not have the scene.
        if (!Has(nameOrPath)) return std::nullopt;
        // The index -1 marks a scene outside the built-in list; the test below reads it back as
        // buildIndex().
        return SceneFile{"Extra",
                         "Bundles/Extra.scene",
                         -1,
                         R"({"format": "kx.scene/1", "objects": [{"name": "FromBundle"}]})",
                         {}};
    }
};

TEST_F(Scenes, FurtherSourcesSupplyScenesByName) {
    // Added beside the built-in source of the fixture, which has no scene called Extra.
    SceneManager::AddSource(std::make_shared<OtherSource>());
    SceneManager::LoadScene("Extra");
    Frame();
    EXPECT_NE(GameObject::Find("FromBundle"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().path(), "Bundles/Extra.scene");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), -1);
}

} // namespace
} // namespace kx::engine::test
