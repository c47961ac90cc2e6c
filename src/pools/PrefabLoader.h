#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/kelp/GGraph.h"
#include "platform/kelp/GLoader3D.h"
#include "platform/kelp/GoWrapper.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kx {

// Puts scene objects made from templates into windows: into a graph placeholder through a
// scene-object wrapper, or into a 3D loader. Objects come from the built-in resources, from the
// resource service (at once or on a later frame) or from the pool named after the template
// file ("Hero" for ".../Hero.prefab"), which pooled objects go back to through
// ReturnGoWrapperPrefab. No state of its own; main thread only.
//
// A wrapper destroys the object it shows when it is disposed or shows another one, so clear a
// wrapper's target (SetWrapTarget(null)) after giving a pooled object back.
class PrefabLoader {
public:
    using Wrapper = std::shared_ptr<kelp::GoWrapper>;
    using BoundCallback = std::function<void(engine::GameObject* instance)>;

    static engine::GameObject* GetGameObject(const std::string& path);
    static engine::GameObject* AddGameObject(kelp::GLoader3D* loader, const std::string& path);
    static Wrapper AddShaderObject(Wrapper wrapper, kelp::GGraph* graph, const std::string& path,
                                   float nPosZ);
    // Returns the wrapper at once; `onBound` (may be empty) runs after the new object is bound.
    static Wrapper AddShaderObject(Wrapper wrapper, kelp::GGraph* graph, const std::string& path,
                                   engine::Vector3 scale, engine::Vector3 rotation, engine::Vector3 diffPos,
                                   BoundCallback onBound, float nPosZ, bool isMask);
    static Wrapper AddPrefabOnPool(Wrapper wrapper, kelp::GGraph* graph, const std::string& path,
                                   engine::Vector3 scale, engine::Vector3 rotation, engine::Vector3 diffPos,
                                   float nPosZ, bool isMask, int initSize, float poolCheckTime,
                                   bool isRestoreLayer);
    static void BindGoWrapper(const Wrapper& wrapper, kelp::GGraph* graph, engine::GameObject* instance,
                              engine::Vector3 scale, engine::Vector3 rotation, engine::Vector3 diffPos,
                              float nPosZ, bool isMask);
    static void ReturnGoWrapperPrefab(engine::GameObject* instance, const std::string& path);
    static Wrapper GetWrapper();
    static int GetMillisecond();
    static void SetPoolLimit(const std::string& poolName, int initSize, int maxSize);

    // The pool of a template: its path's file name without the extension.
    static std::string PoolNameOf(std::string_view path);
};

} // namespace kx
