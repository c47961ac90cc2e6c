/*
 * Registers the classes a battle scene shows to Lua: camera and renderers, skeleton animation, the
 * camera manager, two line effects and the entry components. Scripts mostly start from a game
 * object, call a class's static Of to get the component, then read or change it through the bound
 * members. State that the C++ side maintains is registered read-only. The registered strings are
 * the names scripts use, so a renamed C++ member must keep its string.
 */
#include "platform/engine/Camera.h"
#include "platform/engine/content/Renderers.h"
#include "platform/framework/LuaEngineRefs.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/Containers.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "src/battle/BattleCameraManager.h"
#include "src/battle/BattleEnter.h"
#include "platform/framework/MathTypes_lua.h"
#include "src/battle/Battle_lua.h"
#include "src/battle/LineEffects.h"

namespace kx::battle {

using engine::Component;
using engine::GameObject;
using engine::Ref;
using engine::Transform;

namespace {

// T.Of(gameObject): the object's T component, nil without one.
template <class T> auto Of() {
    // The handle is tested before GetComponent, so an empty one also yields an empty Ref instead
    // of a null dereference. Each T gives a lambda with its own Ref<T> return type, which is how
    // the binder knows the class to hand out.
    return [](Ref<GameObject> go) { return Ref<T>(go ? go->GetComponent<T>() : nullptr); };
}

} // namespace

void BindBattleScene(lua_State* L) {
    using engine::Camera;
    // Scripts may change the field of view, while the aspect can only be read.
    lua::ClassBuilder<Camera, Component>(L, "Camera")
        .Property("fieldOfView", &Camera::fieldOfView)
        .ReadOnly("aspect", &Camera::aspect)
        .Static("Of", Of<Camera>());

    using engine::Renderer;
    // Registered ahead of the two renderer classes that name it as their base. It has no Of of its
    // own; a script gets a MeshRenderer or LineRenderer instead.
    lua::ClassBuilder<Renderer, Component>(L, "Renderer")
        .Property("sortingOrder", &Renderer::sortingOrder)
        .Property("sortingLayerID", &Renderer::sortingLayerID);
    // BattleObjectManager's SetSkeletonSkin sets this component's sortingOrder to 1, so a script
    // that wants another order must set it after that call.
    lua::ClassBuilder<engine::MeshRenderer, Renderer>(L, "MeshRenderer")
        .Static("Of", Of<engine::MeshRenderer>());
    using engine::LineRenderer;
    // The line's points can be read by index but not set from here; width and colour can be
    // changed separately at each end.
    lua::ClassBuilder<LineRenderer, Renderer>(L, "LineRenderer")
        .ReadOnly("positionCount", &LineRenderer::positionCount)
        .Method("GetPosition", &LineRenderer::GetPosition)
        .Property("startWidth", &LineRenderer::startWidth)
        .Property("endWidth", &LineRenderer::endWidth)
        .Property("startColor", &LineRenderer::startColor)
        .Property("endColor", &LineRenderer::endColor)
        .Static("Of", Of<LineRenderer>());

    using skeleton::SkeletonAnimation;
    // The skin and animation names are read-only, so a change has to go through SetSkin or
    // SetAnimation. HasSkin reduces the FindSkin result to true or false, so no skin pointer
    // reaches Lua; it makes the same test SetSkeletonSkin does before switching.
    lua::ClassBuilder<SkeletonAnimation, Component>(L, "SkeletonAnimation")
        .ReadOnly("skinName", &SkeletonAnimation::skinName)
        .ReadOnly("currentAnimationName", &SkeletonAnimation::currentAnimationName)
        .ReadOnly("valid", &SkeletonAnimation::valid)
        .Property("timeScale", &SkeletonAnimation::timeScale)
        .Method("SetSkin", [](SkeletonAnimation& s, const std::string& name) { return s.SetSkin(name); })
        .Method("HasSkin",
                [](SkeletonAnimation& s, const std::string& name) { return s.FindSkin(name) != nullptr; })
        .Method("SetAnimation", [](SkeletonAnimation& s, const std::string& name,
                                   bool loop) { return s.SetAnimation(name, loop); })
        .Static("Of", Of<SkeletonAnimation>());

    using C = BattleCameraManager;
    // The shake values are plain writable fields next to the CameraShake and Reset methods.
    // devWidth and devHeight are registered as constants, so scripts cannot tune them per camera.
    lua::ClassBuilder<C, Component>(L, "BattleCameraManager")
        .Property("ShakeTime", &C::ShakeTime)
        .Property("ShakeAmount", &C::ShakeAmount)
        .Property("ShakeSpeed", &C::ShakeSpeed)
        .Property("_HighestCamera", &C::_HighestCamera)
        .Property("camera", &C::camera)
        .Constant("devWidth", C::devWidth)
        .Constant("devHeight", C::devHeight)
        .Method("SetCamaraFov", &C::SetCamaraFov)
        .Method("CameraShake", &C::CameraShake)
        .Method("Reset", &C::Reset)
        .Static("Of", Of<C>());

    using U = UVChainLightning;
    // End points, offsets and shape values are writable. The last three members go through lambdas
    // that return by value, so a script sees what they held at the moment of reading and cannot
    // assign them.
    lua::ClassBuilder<U, Component>(L, "UVChainLightning")
        .Property("detail", &U::detail)
        .Property("displacement", &U::displacement)
        .Property("target", &U::target)
        .Property("start", &U::start)
        .Property("mStartPos", &U::mStartPos)
        .Property("mEndPos", &U::mEndPos)
        .Property("yOffset_End", &U::yOffset_End)
        .Property("yOffset_Start", &U::yOffset_Start)
        .Property("mOffsetEndPos", &U::mOffsetEndPos)
        .Property("mOffsetStartPos", &U::mOffsetStartPos)
        .ReadOnly("_lineRender", [](const U& u) { return u._lineRender; })
        .ReadOnly("_linePosList", [](const U& u) { return u._linePosList; })
        .ReadOnly("midPos", [](const U& u) { return u.midPos; })
        .Static("Of", Of<U>());

    using B = BeizerLine;
    // Follows the same split as the lightning class above: inputs are writable, while the
    // renderer, the point list and midPos are read-only under the same three names.
    lua::ClassBuilder<B, Component>(L, "BeizerLine")
        .Property("_detail", &B::_detail)
        .Property("_uvSpeed", &B::_uvSpeed)
        .Property("_StartPos", &B::_StartPos)
        .Property("_EndPos", &B::_EndPos)
        .Property("_hight", &B::_hight)
        .Property("meshOffsetVec", &B::meshOffsetVec)
        .Property("offsetXSpeed", &B::offsetXSpeed)
        .Property("offsetYSpeed", &B::offsetYSpeed)
        .Property("loopDelay", &B::loopDelay)
        .Property("curMaxOffsetXTime", &B::curMaxOffsetXTime)
        .Property("curMaxOffsetYTime", &B::curMaxOffsetYTime)
        .ReadOnly("_lineRender", [](const B& b) { return b._lineRender; })
        .ReadOnly("_linePosList", [](const B& b) { return b._linePosList; })
        .ReadOnly("midPos", [](const B& b) { return b.midPos; })
        .Static("Of", Of<B>());

    // The entry components offer only their manager handles and no method to run the entry steps,
    // which start from Awake and Start. Here both handles are filled in Awake.
    lua::ClassBuilder<BattlefieldEnter, Component>(L, "BattlefieldEnter")
        .ReadOnly("m_BattleObjectManager", [](const BattlefieldEnter& e) { return e.m_BattleObjectManager; })
        .ReadOnly("m_levelManager", [](const BattlefieldEnter& e) { return e.m_levelManager; });
    // This handle is filled in Start, just before the dungeon script is called, so it is already
    // set for that script.
    lua::ClassBuilder<DungeonEnter, Component>(L, "DungeonEnter")
        .ReadOnly("m_levelManager", [](const DungeonEnter& e) { return e.m_levelManager; });
    lua::ClassBuilder<MainUIEnter, Component>(L, "MainUIEnter")
        .ReadOnly("m_levelManager", [](const MainUIEnter& e) { return e.m_levelManager; });
}

} // namespace kx::battle
