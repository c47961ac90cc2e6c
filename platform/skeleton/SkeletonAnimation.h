#pragma once
// The skeletal-animation component: a skeleton posed from its data, the current skin, and an
// animation state that samples the current animation every frame. Draws through the object's
// MeshRenderer (added at creation when missing). Main thread only.
//
// In templates and scenes: {"type": "SkeletonAnimation", "fields": {"skeletonDataPath": PATH,
// "initialSkinName": NAME, "animationName": NAME, "loop": true, "timeScale": 1}}; the data is
// loaded through `DataLoader` at creation.
#include "platform/engine/Behaviour.h"
#include "platform/skeleton/SkeletonData.h"

#include <functional>
#include <string>
#include <vector>

namespace kx::skeleton {

struct BonePose {
    float x = 0, y = 0, rotation = 0;                // local, set-up pose plus the animation's offsets
    float worldX = 0, worldY = 0, worldRotation = 0; // after the parents
};

class SkeletonAnimation : public engine::Behaviour {
public:
    // Loads the data named by skeletonDataPath; installed by the resource layer. Null data (with
    // an error log by the loader) leaves the component without a skeleton.
    using Loader = std::function<SkeletonData::Ptr(const std::string& path)>;
    static inline Loader DataLoader;

    std::string skeletonDataPath;
    std::string initialSkinName;
    std::string animationName;
    bool loop = true;
    float timeScale = 1;

    void SetSkeletonData(SkeletonData::Ptr data);
    const SkeletonData* skeletonData() const { return m_data.get(); }
    bool valid() const { return m_data != nullptr; }

    // Skins.
    const SkinData* FindSkin(std::string_view name) const {
        return m_data ? m_data->FindSkin(name) : nullptr;
    }
    // False (skin unchanged) when the data has no skin of that name.
    bool SetSkin(std::string_view name);
    const std::string& skinName() const;
    // The attachment a slot shows: the skin's, else the slot's default; empty for no slot.
    std::string GetAttachment(std::string_view slotName) const;

    // Animation state. False (state unchanged) for a name the data does not have.
    bool SetAnimation(std::string_view name, bool loopIt);
    const std::string& currentAnimationName() const;
    float animationTime() const { return m_time; }
    // Moves the animation on by `seconds` (scaled by timeScale) and poses the bones.
    void Advance(float seconds);
    // Poses the bones for the current animation at `time` (set-up pose without one).
    void Sample(float time);
    const std::vector<BonePose>& bones() const { return m_poses; }

    void Awake() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    SkeletonData::Ptr m_data;
    const SkinData* m_skin = nullptr;
    const AnimationData* m_animation = nullptr;
    float m_time = 0;
    std::vector<BonePose> m_poses;
};

} // namespace kx::skeleton
