/*
 * Turns the JSON text of a skeleton record into an immutable SkeletonData, or into null and a
 * reason. Parse reads bones, slots, skins and animations in that order, because each reader
 * resolves or checks names against lists filled before it. The small helpers write a bare reason
 * into the shared error string and Fail puts the place in front. One bad entry refuses the whole
 * record, so callers do not see half-read data.
 */
#include "platform/skeleton/SkeletonData.h"

#include <rapidjson/document.h>

#include <cmath>
#include <unordered_set>

namespace kx::skeleton {

namespace {

using Value = rapidjson::Value;

// The length goes along with the pointer, so a text with an embedded zero character is kept whole.
// The view points into the JSON document and must be copied before the document goes away.
std::string_view Text(const Value& v) {
    return {v.GetString(), v.GetStringLength()};
}

// A string member; `required` refuses a missing one.
bool ReadText(const Value& object, const char* key, std::string& out, bool required, std::string& error) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) {
        if (required) error = std::string("missing \"") + key + "\"";
        return !required;
    }
    if (!it->value.IsString()) {
        error = std::string("\"") + key + "\" is not a text";
        return false;
    }
    out = Text(it->value);
    return true;
}

// A missing member is no error and leaves `out` at its struct's default: a bone without scaleX
// keeps 1, a key without time keeps 0.
bool ReadNumber(const Value& object, const char* key, float& out, std::string& error) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return true;
    // IsNumber comes first because GetDouble needs a number. The 1e30 limit lies below the largest
    // float (about 3.4e38), so the narrowing cast stays in range.
    if (!it->value.IsNumber() || !std::isfinite(it->value.GetDouble()) ||
        std::fabs(it->value.GetDouble()) > 1e30) {
        error = std::string("\"") + key + "\" is not a finite number";
        return false;
    }
    out = static_cast<float>(it->value.GetDouble());
    return true;
}

// Null means the member has the wrong type. A missing list comes back as a shared empty array, so
// callers simply loop over nothing.
const Value* Array(const Value& object, const char* key, std::string& error) {
    static const Value kEmpty(rapidjson::kArrayType);
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return &kEmpty;
    if (!it->value.IsArray()) {
        error = std::string("\"") + key + "\" is not a list";
        return nullptr;
    }
    return &it->value;
}

// Returns false so a reader can fail in one statement. Callers may pass `error = "..."`, which
// assigns first and hands over the same string: "duplicate name" at "bone arm" becomes "bone arm:
// duplicate name".
bool Fail(std::string& error, const std::string& where) {
    error = where + ": " + error;
    return false;
}

// A parent is looked up among the bones already stored, so its index is below the child's and
// cycles cannot form. With root first and arm under it, arm gets parent 0; in the opposite order
// the record is refused.
bool ReadBones(const Value& root, SkeletonData& data, std::string& error) {
    const Value* bones = Array(root, "bones", error);
    if (!bones) return false;
    for (const Value& b : bones->GetArray()) {
        if (!b.IsObject()) return Fail(error = "not an object", "bone");
        BoneData bone;
        std::string parent;
        if (!ReadText(b, "name", bone.name, true, error) || !ReadText(b, "parent", parent, false, error) ||
            !ReadNumber(b, "x", bone.x, error) || !ReadNumber(b, "y", bone.y, error) ||
            !ReadNumber(b, "rotation", bone.rotation, error) ||
            !ReadNumber(b, "scaleX", bone.scaleX, error) || !ReadNumber(b, "scaleY", bone.scaleY, error))
            return Fail(error, "bone " + bone.name);
        if (data.FindBone(bone.name) >= 0) return Fail(error = "duplicate name", "bone " + bone.name);
        // An empty parent text counts like a missing one: the bone stays a root with parent -1.
        // Several roots are accepted.
        if (!parent.empty()) {
            bone.parent = data.FindBone(parent);
            if (bone.parent < 0)
                return Fail(error = "parent \"" + parent + "\" is not an earlier bone", "bone " + bone.name);
        }
        data.bones.push_back(std::move(bone));
    }
    return true;
}

// Needs the bones in place, since the bone's name is stored as an index into them.
bool ReadSlots(const Value& root, SkeletonData& data, std::string& error) {
    const Value* slots = Array(root, "slots", error);
    if (!slots) return false;
    for (const Value& s : slots->GetArray()) {
        if (!s.IsObject()) return Fail(error = "not an object", "slot");
        SlotData slot;
        std::string bone;
        if (!ReadText(s, "name", slot.name, true, error) || !ReadText(s, "bone", bone, true, error) ||
            !ReadText(s, "attachment", slot.attachment, false, error))
            return Fail(error, "slot " + slot.name);
        slot.bone = data.FindBone(bone);
        if (slot.bone < 0) return Fail(error = "unknown bone \"" + bone + "\"", "slot " + slot.name);
        if (data.FindSlot(slot.name) >= 0) return Fail(error = "duplicate name", "slot " + slot.name);
        data.slots.push_back(std::move(slot));
    }
    return true;
}

// Needs the slots in place to check the names, but keeps the slot's name as the key, not its
// index.
bool ReadSkins(const Value& root, SkeletonData& data, std::string& error) {
    const Value* skins = Array(root, "skins", error);
    if (!skins) return false;
    for (const Value& s : skins->GetArray()) {
        if (!s.IsObject()) return Fail(error = "not an object", "skin");
        SkinData skin;
        if (!ReadText(s, "name", skin.name, true, error)) return Fail(error, "skin");
        if (data.FindSkin(skin.name)) return Fail(error = "duplicate name", "skin " + skin.name);
        auto attachments = s.FindMember("attachments");
        if (attachments != s.MemberEnd()) {
            if (!attachments->value.IsObject())
                return Fail(error = "attachments are not an object", "skin " + skin.name);
            for (const auto& m : attachments->value.GetObject()) {
                std::string slot(Text(m.name));
                if (data.FindSlot(slot) < 0)
                    return Fail(error = "unknown slot \"" + slot + "\"", "skin " + skin.name);
                if (!m.value.IsString()) return Fail(error = "attachment is not a text", "skin " + skin.name);
                // If the JSON object repeats a slot name, the later attachment overwrites the
                // earlier one.
                skin.attachments[slot] = std::string(Text(m.value));
            }
        }
        data.skins.push_back(std::move(skin));
    }
    return true;
}

// Timelines store bone indices, so the bones must be read first. Two timelines for the same bone
// are both kept.
bool ReadAnimations(const Value& root, SkeletonData& data, std::string& error) {
    const Value* animations = Array(root, "animations", error);
    if (!animations) return false;
    for (const Value& a : animations->GetArray()) {
        if (!a.IsObject()) return Fail(error = "not an object", "animation");
        AnimationData animation;
        if (!ReadText(a, "name", animation.name, true, error) ||
            !ReadNumber(a, "duration", animation.duration, error))
            return Fail(error, "animation " + animation.name);
        if (animation.duration < 0) return Fail(error = "negative duration", "animation " + animation.name);
        if (data.FindAnimation(animation.name))
            return Fail(error = "duplicate name", "animation " + animation.name);
        const Value* timelines = Array(a, "timelines", error);
        if (!timelines) return Fail(error, "animation " + animation.name);
        for (const Value& t : timelines->GetArray()) {
            if (!t.IsObject())
                return Fail(error = "timeline is not an object", "animation " + animation.name);
            BoneTimeline timeline;
            std::string bone;
            if (!ReadText(t, "bone", bone, true, error)) return Fail(error, "animation " + animation.name);
            timeline.bone = data.FindBone(bone);
            if (timeline.bone < 0)
                return Fail(error = "unknown bone \"" + bone + "\"", "animation " + animation.name);
            const Value* keys = Array(t, "keys", error);
            if (!keys) return Fail(error, "animation " + animation.name);
            for (const Value& k : keys->GetArray()) {
                if (!k.IsObject()) return Fail(error = "key is not an object", "animation " + animation.name);
                BoneKey key;
                if (!ReadNumber(k, "time", key.time, error) || !ReadNumber(k, "x", key.x, error) ||
                    !ReadNumber(k, "y", key.y, error) || !ReadNumber(k, "rotation", key.rotation, error))
                    return Fail(error, "animation " + animation.name);
                // Equal times are allowed: 0, 0.5, 0.5 passes, while 0.4 after 0.5 is refused.
                // Code that divides by the gap between two keys must expect zero.
                if (!timeline.keys.empty() && key.time < timeline.keys.back().time)
                    return Fail(error = "keys out of time order", "animation " + animation.name);
                timeline.keys.push_back(key);
            }
            // Also catches a missing "keys" list, which reads as empty. Users can then take the
            // first and last key without checking.
            if (timeline.keys.empty())
                return Fail(error = "a timeline without keys", "animation " + animation.name);
            animation.timelines.push_back(std::move(timeline));
        }
        data.animations.push_back(std::move(animation));
    }
    return true;
}

} // namespace

SkeletonData::Ptr SkeletonData::Parse(std::string_view fieldsJson, std::string& error) {
    rapidjson::Document doc;
    // The iterative parser does not recurse, so deeply nested input does not use up the call
    // stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(fieldsJson.data(), fieldsJson.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        error = "skeleton data is not a JSON object";
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    // The chain stops at the first reader that fails, and the partly filled object is dropped with
    // `data`.
    if (!ReadText(doc, "name", data->name, false, error) || !ReadBones(doc, *data, error) ||
        !ReadSlots(doc, *data, error) || !ReadSkins(doc, *data, error) || !ReadAnimations(doc, *data, error))
        return nullptr;
    // A missing "bones" list passes ReadBones as empty and is refused here, unless a slot or
    // timeline has already failed on its unknown bone.
    if (data->bones.empty()) {
        error = "skeleton data has no bones";
        return nullptr;
    }
    return data;
}

// The pointer leads into the vector, so it holds only while this SkeletonData lives and its skins
// stay unchanged.
const SkinData* SkeletonData::FindSkin(std::string_view skinName) const {
    for (const auto& skin : skins)
        if (skin.name == skinName) return &skin;
    return nullptr;
}

const AnimationData* SkeletonData::FindAnimation(std::string_view animationName) const {
    for (const auto& animation : animations)
        if (animation.name == animationName) return &animation;
    return nullptr;
}

// Children, slots and timelines store this index, so the order of `bones` must not change after
// reading.
int SkeletonData::FindBone(std::string_view boneName) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName) return static_cast<int>(i);
    return -1;
}

int SkeletonData::FindSlot(std::string_view slotName) const {
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == slotName) return static_cast<int>(i);
    return -1;
}

} // namespace kx::skeleton
