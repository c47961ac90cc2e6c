#pragma once
// Skeleton data: bones (a tree in parent-first order), slots (a bone each, with the attachment
// shown by default), named skins (attachments by slot) and named animations (key frames of bone
// offsets). Read from the fields of a "SkeletonData" data record (docs/formats.md). Immutable
// once read; share it between components.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kx::skeleton {

inline constexpr std::string_view kSkeletonDataType = "SkeletonData";

struct BoneData {
    std::string name;
    int parent = -1; // index of an earlier bone, -1 for a root
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment; // may be empty
};

struct SkinData {
    std::string name;
    std::unordered_map<std::string, std::string> attachments; // slot name -> attachment
};

struct BoneKey {
    float time = 0;
    float x = 0, y = 0, rotation = 0; // offsets added to the bone's set-up pose
};

struct BoneTimeline {
    int bone = 0;
    std::vector<BoneKey> keys; // ascending time, at least one
};

struct AnimationData {
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> timelines;
};

class SkeletonData {
public:
    using Ptr = std::shared_ptr<const SkeletonData>;

    // The fields object of a SkeletonData record; null with a reason for anything malformed
    // (unknown parents or bones, duplicate names, keys out of order, non-finite numbers).
    static Ptr Parse(std::string_view fieldsJson, std::string& error);

    std::string name;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<SkinData> skins;
    std::vector<AnimationData> animations;

    const SkinData* FindSkin(std::string_view skinName) const;
    const AnimationData* FindAnimation(std::string_view animationName) const;
    int FindBone(std::string_view boneName) const;
    int FindSlot(std::string_view slotName) const;
};

} // namespace kx::skeleton
