/*
 * Exposes UtilityHelper to Lua as a class of static functions and properties. Many entries point
 * straight at the C++ function; the others are small lambdas that adapt what a script passes,
 * turning numbers into LogColor, Ref handles into raw pointers and 64-bit integers into doubles.
 * Overloaded C++ functions are grouped under one script name. Three further entries, with no
 * counterpart in UtilityHelper, find an object and read or set its world position.
 */
#include "platform/framework/LuaEngineRefs.h"
#include "platform/framework/LuaValue.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/Containers.h"
#include "platform/framework/MathTypes_lua.h"
#include "src/battle/Battle_lua.h"
#include "src/battle/UtilityHelper.h"

namespace kx::battle {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using U = UtilityHelper;

// Properties here refer to the C++ statics themselves, so a script that writes changedThreshold
// also changes what CheckVector3Changed reports to C++ callers. AssetPath is bound as a read-only
// property although it is a function in C++.
void BindUtilityHelper(lua_State* L) {
    // timerStart crosses over as a double, which holds whole ticks exactly up to 2^53, or about 28
    // years of 100 ns ticks. Writes from a script are cut to a whole tick.
    lua::ClassBuilder<U>(L, "UtilityHelper")
        .StaticProperty("changedThreshold", &U::changedThreshold)
        .StaticProperty(
            "timerStart", [] { return static_cast<double>(U::timerStart); },
            [](double v) { U::timerStart = static_cast<int64_t>(v); })
        .Static("GetColor", [](int color) { return U::GetColor(static_cast<LogColor>(color)); })
        .Static("Log", lua::Overloads([](const std::string& msg) { U::Log(msg); },
                                      [](const std::string& msg, int color) {
                                          // The cast does not check the number; GetColor covers
                                          // values outside its range by using its first format.
                                          U::Log(msg, static_cast<LogColor>(color));
                                      }))
        .Static("LogError", [](const std::string& msg) { U::LogError(msg); })
        .Static("LogWarning", [](const std::string& msg) { U::LogWarning(msg); })
        .Static("ConvertToObsPath", &U::ConvertToObsPath)
        .Static("ConverToRelativePath", &U::ConverToRelativePath)
        .Static("CalcDistanceInXYAxis",
                lua::Overloads(
                    [](float x1, float y1, float x2, float y2) {
                        // Four numbers or two vectors select the overload; the vector form ignores
                        // z.
                        return U::CalcDistanceInXYAxis(x1, y1, x2, y2);
                    },
                    [](engine::Vector3 a, engine::Vector3 b) { return U::CalcDistanceInXYAxis(a, b); }))
        .Static("CheckVector3Changed", &U::CheckVector3Changed)
        .Static("GetPersistentDataPath", &U::GetPersistentDataPath)
        .StaticReadOnly("AssetPath", [] { return U::AssetPath(); })
        .Static("CopyFolder", &U::CopyFolder)
        .Static("GetFileName", &U::GetFileName)
        .Static("RemoveSuffix", &U::RemoveSuffix)
        .Static("RemoveNameClone", [](const std::string& name) { return U::RemoveNameClone(name); })
        .Static("TimerStart", &U::TimerStart)
        .Static("TimerEnd", &U::TimerEnd)
        .Static("CalcMD5", &U::CalcMD5)
        .Static("GetFileSize",
                [](const std::string& path) { return static_cast<double>(U::GetFileSize(path)); })
        .Static("CleanName", [](Ref<Transform> t) { U::CleanName(t.Get()); })
        .Static("Normalize",
                [](Ref<Transform> t) {
                    // Scripts have just a Transform to pass, so the choice between the two C++
                    // overloads is made here at run time. An object with a RectTransform is also
                    // stretched over its parent, while others just have position and scale reset.
                    Transform* transform = t.Get();
                    if (!transform) return;
                    if (auto* rect = transform->gameObject()->GetComponent<engine::RectTransform>())
                        U::Normalize(rect);
                    else
                        U::Normalize(transform);
                })
        .Static("RequestorSTR", [](Ref<GameObject> go) { return U::RequestorSTR(go.Get()); })
        .Static("ResetPivot",
                [](Ref<Transform> t, engine::Vector2 at, float thresholdX, float thresholdY) {
                    // The component lookup may yield null for an object without a RectTransform;
                    // ResetPivot then does nothing.
                    if (Transform* transform = t.Get())
                        U::ResetPivot(transform->gameObject()->GetComponent<engine::RectTransform>(), at,
                                      thresholdX, thresholdY);
                })
        .Static("SetUnused", [](Ref<Transform> t, bool active,
                                const std::string& name) { U::SetUnused(t.Get(), active, name); })
        .Static("ShiftOut", [](Ref<Transform> t) { U::ShiftOut(t.Get()); })
        .Static("SetAllLayer", [](Ref<Transform> t, int layer) { U::SetAllLayer(t.Get(), layer); })
        .Static("Shuffle",
                [](std::vector<framework::LuaValue> list) {
                    // The list arrives by value, so the shuffle works on this copy. Scripts must
                    // use the returned list to see the new order.
                    U::Shuffle(list);
                    return list;
                })
        // For the scripts' placement of battle objects.
        .Static("FindObject", [](const std::string& path) { return Ref<GameObject>(GameObject::Find(path)); })
        .Static("SetPosition",
                [](Ref<Transform> t, engine::Vector3 at) {
                    // Sets the world position, unlike Normalize and ShiftOut, which work on the
                    // local one. An empty reference is ignored.
                    if (Transform* transform = t.Get()) transform->SetPosition(at);
                })
        .Static("GetPosition", [](Ref<Transform> t) {
            Transform* transform = t.Get();
            // An empty reference gives the origin instead of an error, so a script that must tell
            // the two apart has to check the object first.
            return transform ? transform->position() : engine::Vector3::zero();
        });
}

} // namespace kx::battle
