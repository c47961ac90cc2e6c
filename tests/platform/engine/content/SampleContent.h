/*
 * Supplies the content that several tests load. Spinner is the component named in the login
 * template, so RegisterSampleComponents has to run before that template is loaded; ContentTest
 * does this in SetUp. WriteSampleBundle packs the constants below together with generated media
 * into one bundle file and returns its path.
 */
#pragma once
// A behaviour with serialized fields, and a bundle holding one asset of every kind.
#include "ContentTestSupport.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/content/BundleWriter.h"

namespace kx::engine::test {

class Spinner : public Behaviour {
public:
    float speed = 0;
    std::string label;
    Ref<GameObject> target;
    // Shared by all instances and not reset here, so a test should compare against a value it took
    // or set itself.
    static inline int awakeCount = 0;

    // The names have to match the keys under "fields" in the template.
    void VisitFields(FieldVisitor& v) override {
        Behaviour::VisitFields(v);
        v.Field("speed", speed);
        v.Field("label", label);
        v.Field("target", target);
    }

protected:
    void Awake() override { ++awakeCount; }
};

// The target refers to id 3, the child that appears later in the text, so references can be
// resolved only after all objects exist.
inline const char* kLoginPrefab = R"({"format": "kx.prefab/1", "objects": [
    {"name": "Root", "id": 1,
     "components": [{"type": "Spinner", "id": 2,
                     "fields": {"speed": 2.5, "label": "hi", "target": {"ref": 3}}}],
     "children": [{"name": "Button", "id": 3}]}]})";

// The name is inserted without escaping, so it must not contain quotes or backslashes.
inline std::string SceneJson(const std::string& rootName) {
    return R"({"format": "kx.scene/1", "objects": [{"name": ")" + rootName + R"("}]})";
}

inline const char* kMaterial =
    R"({"format": "kx.material/1", "shader": "Unlit/Texture",
        "textures": {"_MainTex": {"offset": [0.25, 0.5], "scale": [2, 2]}}, "floats": {"_Speed": 3}})";

// "ui/login.bundle" with text, script, JSON, image, sounds, material, template and a scene.
inline std::filesystem::path WriteSampleBundle(const TempDir& dir,
                                               const std::string& name = "ui/login.bundle") {
    // The sounds have round lengths: 4000 frames at 8000 Hz is half a second, 441000 at 44100 Hz
    // is ten.
    BundleWriter writer(name);
    writer.Add("Assets/ResSource/Config/Tips.txt", "hello");
    writer.Add("Assets/ResSource/Lua/Main.lua.txt", "print('main')");
    writer.Add("Assets/ResSource/Config/Data.json", R"({"a": 1})");
    writer.Add("Assets/ResSource/UI/Icon.png", Png(4, 2));
    writer.Add("Assets/ResSource/Sound/Click.wav", Wav(8000, 1, 4000));
    writer.Add("Assets/ResSource/Sound/Theme.ogg", Ogg(44100, 2, 441000));
    writer.Add("Assets/ResSource/Materials/Line.mat", kMaterial);
    writer.Add("Assets/ResSource/UI/Login.prefab", kLoginPrefab);
    writer.Add("Assets/Scenes/ScLogin.scene", SceneJson("LoginRoot"));
    std::string error;
    // The file is called differently from the bundle, so the two names cannot be confused.
    auto path = dir / (name + ".file");
    if (!writer.Write(path, error)) throw std::runtime_error(error);
    return path;
}

} // namespace kx::engine::test
