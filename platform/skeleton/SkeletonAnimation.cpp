#include "platform/skeleton/SkeletonAnimation.h"

#include "platform/engine/Debug.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/content/Renderers.h"

#include <algorithm>
#include <cmath>

namespace kx::skeleton {

namespace {

const std::string kNone;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

} // namespace

void SkeletonAnimation::SetSkeletonData(SkeletonData::Ptr data) {
    m_data = std::move(data);
    m_skin = nullptr;
    m_animation = nullptr;
    m_time = 0;
    m_poses.assign(m_data ? m_data->bones.size() : 0, BonePose{});
    if (m_data && !initialSkinName.empty()) SetSkin(initialSkinName);
    if (m_data && !animationName.empty() && !SetAnimation(animationName, loop))
        engine::Debug::LogWarning("SkeletonAnimation: no animation \"" + animationName + "\"");
    Sample(0);
}

bool SkeletonAnimation::SetSkin(std::string_view name) {
    const SkinData* skin = FindSkin(name);
    if (!skin) return false;
    m_skin = skin;
    return true;
}

const std::string& SkeletonAnimation::skinName() const {
    return m_skin ? m_skin->name : kNone;
}

std::string SkeletonAnimation::GetAttachment(std::string_view slotName) const {
    if (!m_data) return {};
    const int slot = m_data->FindSlot(slotName);
    if (slot < 0) return {};
    const SlotData& data = m_data->slots[static_cast<std::size_t>(slot)];
    if (m_skin) {
        auto it = m_skin->attachments.find(data.name);
        if (it != m_skin->attachments.end()) return it->second;
    }
    return data.attachment;
}

bool SkeletonAnimation::SetAnimation(std::string_view name, bool loopIt) {
    const AnimationData* animation = m_data ? m_data->FindAnimation(name) : nullptr;
    if (!animation) return false;
    m_animation = animation;
    animationName = animation->name;
    loop = loopIt;
    m_time = 0;
    return true;
}

const std::string& SkeletonAnimation::currentAnimationName() const {
    return m_animation ? m_animation->name : kNone;
}

void SkeletonAnimation::Advance(float seconds) {
    if (!m_data) return;
    m_time += seconds * timeScale;
    float t = m_time;
    if (m_animation && m_animation->duration > 0) {
        t = loop ? std::fmod(m_time, m_animation->duration) : std::min(m_time, m_animation->duration);
        if (t < 0) t += m_animation->duration;
    }
    Sample(t);
}

void SkeletonAnimation::Sample(float time) {
    if (!m_data) return;
    const auto& bones = m_data->bones;
    for (std::size_t i = 0; i < bones.size(); ++i) {
        m_poses[i].x = bones[i].x;
        m_poses[i].y = bones[i].y;
        m_poses[i].rotation = bones[i].rotation;
    }
    if (m_animation) {
        for (const BoneTimeline& timeline : m_animation->timelines) {
            const auto& keys = timeline.keys;
            // The first key after `time`; before the first key or after the last the end key holds.
            auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                         [](float t, const BoneKey& k) { return t < k.time; });
            BoneKey value;
            if (next == keys.begin()) {
                value = keys.front();
            } else if (next == keys.end()) {
                value = keys.back();
            } else {
                const BoneKey& a = *(next - 1);
                const BoneKey& b = *next;
                const float span = b.time - a.time;
                const float f = span > 0 ? (time - a.time) / span : 0;
                value.x = a.x + (b.x - a.x) * f;
                value.y = a.y + (b.y - a.y) * f;
                value.rotation = a.rotation + (b.rotation - a.rotation) * f;
            }
            BonePose& pose = m_poses[static_cast<std::size_t>(timeline.bone)];
            pose.x += value.x;
            pose.y += value.y;
            pose.rotation += value.rotation;
        }
    }
    for (std::size_t i = 0; i < bones.size(); ++i) {
        BonePose& pose = m_poses[i];
        const int parent = bones[i].parent;
        if (parent < 0) {
            pose.worldX = pose.x;
            pose.worldY = pose.y;
            pose.worldRotation = pose.rotation;
            continue;
        }
        const BonePose& p = m_poses[static_cast<std::size_t>(parent)];
        const float r = p.worldRotation * kDegToRad;
        const float c = std::cos(r), s = std::sin(r);
        pose.worldX = p.worldX + c * pose.x - s * pose.y;
        pose.worldY = p.worldY + s * pose.x + c * pose.y;
        pose.worldRotation = p.worldRotation + pose.rotation;
    }
}

void SkeletonAnimation::Awake() {
    if (!gameObject()->GetComponent<engine::MeshRenderer>())
        gameObject()->AddComponent<engine::MeshRenderer>();
    if (!m_data && !skeletonDataPath.empty()) {
        SkeletonData::Ptr data = DataLoader ? DataLoader(skeletonDataPath) : nullptr;
        if (!data)
            engine::Debug::LogError("SkeletonAnimation: no skeleton data at " + skeletonDataPath);
        else
            SetSkeletonData(std::move(data));
    }
}

void SkeletonAnimation::Update() {
    Advance(engine::Time::deltaTime());
}

void SkeletonAnimation::VisitFields(engine::FieldVisitor& visitor) {
    visitor.Field("skeletonDataPath", skeletonDataPath);
    visitor.Field("initialSkinName", initialSkinName);
    visitor.Field("animationName", animationName);
    visitor.Field("loop", loop);
    visitor.Field("timeScale", timeScale);
}

} // namespace kx::skeleton
