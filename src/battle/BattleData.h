#pragma once
// The battle's data assets (records authored with the battle and skill editors) and the
// animation events of a skill's timeline. Each asset is an engine data record ("kx.data/1")
// whose type is the class name; ReadBattleData fills one from a loaded DataAsset.
//
// Keyed list assets keep their ids sorted ascending, the records in the same order: a loaded
// asset is sorted (a repeated id keeps its first record), and an addition is inserted at its
// sorted place, so the binary search of the lookups finds every id.
//
// Each struct's fields are listed once in a KX_FIELDS_* list (type, name, default), which gives
// the members, their file and script names.
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Math.h"
#include "platform/engine/content/DataAsset.h"
#include "platform/kelp/EaseType.h"
#include "src/battle/BattleConst.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kx::battle {

#define KX_DECLARE_FIELD(type, name, init) type name = init;
#define KX_VISIT_FIELD(type, name, init) visitor.Field(#name, name);
#define KX_DATA_STRUCT(Name, Base, FIELDS)                                                                   \
    struct Name : Base {                                                                                     \
        FIELDS(KX_DECLARE_FIELD)                                                                             \
        void VisitFields(engine::FieldVisitor& visitor) {                                                    \
            Base::VisitFields(visitor);                                                                      \
            FIELDS(KX_VISIT_FIELD)                                                                           \
        }

struct NoFields {
    void VisitFields(engine::FieldVisitor&) {}
};

using IntList = std::vector<int>;
using FloatList = std::vector<float>;
using TextList = std::vector<std::string>;
using V2List = std::vector<engine::Vector2>;
using engine::Vector3;

// ---- animation events ----

#define KX_FIELDS_AniEvent(F) F(AniEventType, aniEventType, AniEventType::ENone) F(float, _delayTime, 0)
KX_DATA_STRUCT(AniEvent, NoFields, KX_FIELDS_AniEvent)
};

#define KX_FIELDS_AniEffectEvent(F)                                                                          \
    F(std::string, _effectPath, {})                                                                          \
    F(std::string, _target, {}) F(bool, _isInheritRotation, false) F(bool, _isBind, false)                   \
        F(bool, _isBindAll, false) F(bool, _isLookAt, false)                                                 \
            F(ROLE_EFFECT_BIND, _bind, ROLE_EFFECT_BIND::Foot)                                               \
                F(ROLE_EFFECT_BIND, _tagBind, ROLE_EFFECT_BIND::Foot) F(Vector3, _offset, {})                \
                    F(float, _duration, 0) F(bool, _isRotation, false) F(bool, _isFxRotation, false)
KX_DATA_STRUCT(AniEffectEvent, AniEvent, KX_FIELDS_AniEffectEvent)
static AniEffectEvent CreateEvent() {
    AniEffectEvent e;
    e.aniEventType = AniEventType::EEffect;
    return e;
}
}
;

#define KX_FIELDS_AniProjectileEvent(F)                                                                      \
    F(std::string, _projectilePath, {})                                                                      \
    F(ROLE_EFFECT_BIND, _startBind, ROLE_EFFECT_BIND::Foot) F(Vector3, _startOffset, {})                     \
        F(ROLE_EFFECT_BIND, _endBind, ROLE_EFFECT_BIND::Foot) F(Vector3, _endOffset, {})                     \
            F(std::string, _boomEffectPath, {}) F(float, _speed, 0) F(float, _radian, 0)                     \
                F(float, _boomDuration, 0) F(float, _damageTime, 0) F(std::string, _damageWeight, {})
KX_DATA_STRUCT(AniProjectileEvent, AniEvent, KX_FIELDS_AniProjectileEvent)
static AniProjectileEvent CreateEvent() {
    AniProjectileEvent e;
    e.aniEventType = AniEventType::EProjectile;
    return e;
}
}
;

#define KX_FIELDS_AniDamageEvent(F)                                                                          \
    F(std::string, _hitEffectPath, {})                                                                       \
    F(bool, isInheritRotation, false) F(bool, isBind, false)                                                 \
        F(ROLE_EFFECT_BIND, bind, ROLE_EFFECT_BIND::Foot) F(Vector3, _offset, {}) F(float, duration, 0)      \
            F(int, weight, 0)
KX_DATA_STRUCT(AniDamageEvent, AniEvent, KX_FIELDS_AniDamageEvent)
static AniDamageEvent CreateEvent() {
    AniDamageEvent e;
    e.aniEventType = AniEventType::EDamage;
    return e;
}
}
;

#define KX_FIELDS_AniShakeEvent(F)                                                                           \
    F(float, _shakeTime, 0) F(float, _shakeAmount, 0) F(float, _shakeSpeed, 0) F(int, _shakeType, 0)
KX_DATA_STRUCT(AniShakeEvent, AniEvent, KX_FIELDS_AniShakeEvent)
static AniShakeEvent CreateEvent() {
    AniShakeEvent e;
    e.aniEventType = AniEventType::ECameraShake;
    e._shakeType = 1;
    return e;
}
}
;

#define KX_FIELDS_CameraCtlrEvent(F)                                                                         \
    F(bool, _isBlendMoveZ, false)                                                                            \
    F(float, _blendMoveVlaue, 0) F(float, _blendMoveTime, 0)                                                 \
        F(kelp::EaseType, _moveCurve, kelp::EaseType::Linear) F(bool, _isBlendMoveX, false)
KX_DATA_STRUCT(CameraCtlrEvent, AniEvent, KX_FIELDS_CameraCtlrEvent)
static CameraCtlrEvent CreateEvent() {
    CameraCtlrEvent e;
    e.aniEventType = AniEventType::ECameraCtrl;
    return e;
}
}
;

#define KX_FIELDS_PlayAnimatorEvent(F) F(std::string, _aniName, {})
KX_DATA_STRUCT(PlayAnimatorEvent, AniEvent, KX_FIELDS_PlayAnimatorEvent)
static PlayAnimatorEvent CreateEvent() {
    PlayAnimatorEvent e;
    e.aniEventType = AniEventType::EPlayAnimator;
    return e;
}
}
;

#define KX_FIELDS_CommonEvent(F)                                                                             \
    F(CommonEffectType, commonType, CommonEffectType::AtkMove) F(std::string, keyValue, {})
KX_DATA_STRUCT(CommonEvent, AniEvent, KX_FIELDS_CommonEvent)
static CommonEvent CreateEvent() {
    CommonEvent e;
    e.aniEventType = AniEventType::ECommon;
    return e;
}
}
;

#define KX_FIELDS_AnimatorEndEvent(F) F(float, _backTime, 0)
KX_DATA_STRUCT(AnimatorEndEvent, AniEvent, KX_FIELDS_AnimatorEndEvent)
static AnimatorEndEvent CreateEvent() {
    AnimatorEndEvent e;
    e.aniEventType = AniEventType::EAnimatorEnd;
    return e;
}
}
;

// ---- assets ----

#define KX_FIELDS_SO_SkillInfo(F)                                                                            \
    F(int, _skillid, 0)                                                                                      \
    F(std::string, _aniName, {}) F(float, _aniTime, 0) F(std::string, _modePath, {})                         \
        F(std::vector<AniDamageEvent>, _damageEvents, {})                                                    \
            F(std::vector<AniProjectileEvent>, _projectileEvents, {})                                        \
                F(std::vector<AniEffectEvent>, _effectEvents, {})                                            \
                    F(std::vector<AniShakeEvent>, _shakeEvents, {})                                          \
                        F(std::vector<CameraCtlrEvent>, _cameraCtlrEvents, {})                               \
                            F(std::vector<PlayAnimatorEvent>, _playAnimatorEvents, {})                       \
                                F(std::vector<CommonEvent>, _commonEvents, {})                               \
                                    F(std::vector<AnimatorEndEvent>, _animatorEndEventEvents, {})
KX_DATA_STRUCT(SO_SkillInfo, NoFields, KX_FIELDS_SO_SkillInfo)
static constexpr std::string_view kTypeName = "SO_SkillInfo";
}
;

#define KX_FIELDS_SO_UnitAttribute(F)                                                                        \
    F(int, ID, 0)                                                                                            \
    F(int, atk, 0) F(int, atkDis, 0) F(int, moveDis, 0) F(int, actionValue, 0) F(int, hp, 0)                 \
        F(int, initMp, 0) F(int, maxMp, 0) F(int, volume, 0) F(EMoveType, moveType, EMoveType::move)         \
            F(EMoveRangeType, moveRangeType, EMoveRangeType::Range) F(IntList, skills, {}) F(int, type, 0)   \
                F(float, moveSpeed, 0) F(std::string, modePath, {}) F(std::string, iconPath, {})             \
                    F(std::string, bodyPath, {}) F(Eprofession, profession, Eprofession::God)                \
                        F(EUnitCamp, unitCamp, EUnitCamp::God) F(EQuality, quality, EQuality::Normal)        \
                            F(int, suid, 0)
KX_DATA_STRUCT(SO_UnitAttribute, NoFields, KX_FIELDS_SO_UnitAttribute)
static constexpr std::string_view kTypeName = "SO_UnitAttribute";
}
;

#define KX_FIELDS_SO_SkillsData(F)                                                                           \
    F(int, skillID, 0)                                                                                       \
    F(SkillScopeType, scopeType, SkillScopeType::Single)                                                     \
        F(SkillCollectPoint, collectPoint, SkillCollectPoint::ATK) F(int, scopeParam, 0) F(int, percent, 0)  \
            F(int, offset, 0) F(int, unitCampLimit, 0) F(int, battleCampLimit, 0) F(int, professionLimit, 0) \
                F(IntList, modeIDLimit, {}) F(IntList, buffs, {}) F(ImpactsType, impacts, ImpactsType::Harm)
KX_DATA_STRUCT(SO_SkillsData, NoFields, KX_FIELDS_SO_SkillsData)
static constexpr std::string_view kTypeName = "SO_SkillsData";
}
;

#define KX_FIELDS_SO_SkillBuffData(F)                                                                        \
    F(int, buffID, 0)                                                                                        \
    F(float, duration, 0) F(EBuffType, buffType, EBuffType::ENormal) F(IntList, intParams, {})               \
        F(FloatList, floatParams, {}) F(TextList, stringParams, {}) F(IntList, intParamsGrowUp, {})          \
            F(FloatList, floatParamsGrowUp, {}) F(TextList, stringParamsGrowUp, {})
KX_DATA_STRUCT(SO_SkillBuffData, NoFields, KX_FIELDS_SO_SkillBuffData)
static constexpr std::string_view kTypeName = "SO_SkillBuffData";
}
;

#define KX_FIELDS_SO_SequenceSkillsData(F)                                                                   \
    F(int, skillID, 0)                                                                                       \
    F(EBattleSeqSkillType, skillType, EBattleSeqSkillType::Normal) F(int, releaseRadius, 0)                  \
        F(int, skillRadiusMin, 0) F(int, skillRadiusMax, 0) F(int, costMP, 0) F(int, addMPATK, 0)            \
            F(int, addMPTAG, 0) F(int, priority, 0) F(IntList, sequenceUids, {})                             \
                F(std::string, skillRenderSO, {}) F(ESelectLimit, selectLimit, ESelectLimit::Normal)         \
                    F(std::string, tipsEffectPath, {}) F(bool, isShowHp, false)                              \
                        F(std::string, uiSkillEffect, {}) F(std::string, skillIconPath, {})                  \
                            F(bool, closeUp, false) F(std::string, skillShowNew, {})                         \
                                F(std::string, skillCartIn, {}) F(EScopeType, scopeType, EScopeType::Normal) \
                                    F(ESkillIconType, skillIconType, ESkillIconType::Atk) F(int, lv, 0)
KX_DATA_STRUCT(SO_SequenceSkillsData, NoFields, KX_FIELDS_SO_SequenceSkillsData)
static constexpr std::string_view kTypeName = "SO_SequenceSkillsData";
}
;

#define KX_FIELDS_CheckPointInfo(F)                                                                          \
    F(int, id, 0)                                                                                            \
    F(int, monsterFormationID, 0) F(std::string, tipsStr, {}) F(int, maxCount, 0) F(int, units, 0)           \
        F(int, guideID, 0)
KX_DATA_STRUCT(CheckPointInfo, NoFields, KX_FIELDS_CheckPointInfo)
}
;

#define KX_FIELDS_FetterInfo(F)                                                                              \
    F(FetterType, fetterType, FetterType::unitCamp)                                                          \
    F(AffectType, affectType, AffectType::MP) F(int, unitCampLimit, 0) F(int, professionLimit, 0)            \
        F(IntList, unitTypeLimits, {}) F(IntList, conditions, {}) F(IntList, affects, {}) F(int, skillID, 0)
KX_DATA_STRUCT(FetterInfo, NoFields, KX_FIELDS_FetterInfo)
}
;

#define KX_FIELDS_GuideConfigData(F)                                                                         \
    F(int, index, 0)                                                                                         \
    F(int, nextGuide, 0) F(EGuideType, guideType, EGuideType::Tips) F(int, round, 0)                         \
        F(TextList, stringParams, {}) F(IntList, intParams, {}) F(FloatList, floatParams, {})                \
            F(bool, isForce, false)
KX_DATA_STRUCT(GuideConfigData, NoFields, KX_FIELDS_GuideConfigData)
}
;

#define KX_FIELDS_GuideInfo(F) F(int, guideID, 0) F(std::vector<GuideConfigData>, guideConfigDatas, {})
KX_DATA_STRUCT(GuideInfo, NoFields, KX_FIELDS_GuideInfo)
}
;

#define KX_FIELDS_MonsterFormation(F)                                                                        \
    F(int, monsterID, 0)                                                                                     \
    F(V2List, gridsPos, {}) F(float, liftCoefficient, 0) F(float, atkCoefficient, 0) F(int, actionValue, 0)  \
        F(int, initMp, 0)
KX_DATA_STRUCT(MonsterFormation, NoFields, KX_FIELDS_MonsterFormation)
}
;

#define KX_FIELDS_MonsterFormations(F)                                                                       \
    F(int, formationID, 0) F(std::vector<MonsterFormation>, monsterFormations, {})
KX_DATA_STRUCT(MonsterFormations, NoFields, KX_FIELDS_MonsterFormations)
}
;

// A list asset keyed by int ids: records and ids in parallel, ids ascending.
template <class Record> class KeyedList {
public:
    // Null unless the id is present; otherwise the record at the id's position.
    const Record* Find(int id) const {
        auto it = std::lower_bound(ids().begin(), ids().end(), id);
        if (it == ids().end() || *it != id) return nullptr;
        const auto at = static_cast<std::size_t>(it - ids().begin());
        return at < records().size() ? &records()[at] : nullptr;
    }
    // False (first record kept) for an id already present.
    bool Add(int id, Record record) {
        auto it = std::lower_bound(ids().begin(), ids().end(), id);
        if (it != ids().end() && *it == id) return false;
        const auto at = it - ids().begin();
        ids().insert(it, id);
        auto& list = records();
        list.insert(list.begin() + std::min<std::ptrdiff_t>(at, static_cast<std::ptrdiff_t>(list.size())),
                    std::move(record));
        return true;
    }
    // After reading: ids ascending with their records; a repeated id keeps its first record and
    // an id without a record (or a record without an id) is dropped.
    void SortById() {
        const std::size_t n = std::min(ids().size(), records().size());
        std::vector<std::size_t> order(n);
        for (std::size_t i = 0; i < n; ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return ids()[a] < ids()[b]; });
        std::vector<int> sortedIds;
        std::vector<Record> sortedRecords;
        for (std::size_t i : order) {
            if (!sortedIds.empty() && sortedIds.back() == ids()[i]) continue;
            sortedIds.push_back(ids()[i]);
            sortedRecords.push_back(std::move(records()[i]));
        }
        ids() = std::move(sortedIds);
        records() = std::move(sortedRecords);
    }

protected:
    virtual ~KeyedList() = default;
    virtual std::vector<int>& ids() = 0;
    virtual std::vector<Record>& records() = 0;
    const std::vector<int>& ids() const { return const_cast<KeyedList*>(this)->ids(); }
    const std::vector<Record>& records() const { return const_cast<KeyedList*>(this)->records(); }
};

#define KX_KEYED_ASSET(Name, Record, recordsField, idsField, Get, AddName)                                   \
    struct Name : KeyedList<Record> {                                                                        \
        static constexpr std::string_view kTypeName = #Name;                                                 \
        std::vector<Record> recordsField;                                                                    \
        std::vector<int> idsField;                                                                           \
        void VisitFields(engine::FieldVisitor& visitor) {                                                    \
            visitor.Field(#recordsField, recordsField);                                                      \
            visitor.Field(#idsField, idsField);                                                              \
        }                                                                                                    \
        bool Get(int id, const Record*& info) const {                                                        \
            info = Find(id);                                                                                 \
            return info != nullptr;                                                                          \
        }                                                                                                    \
        bool AddName(int id, Record info) { return Add(id, std::move(info)); }                               \
        void Loaded() { SortById(); }                                                                        \
                                                                                                             \
    protected:                                                                                               \
        std::vector<int>& ids() override { return idsField; }                                                \
        std::vector<Record>& records() override { return recordsField; }                                     \
    };

KX_KEYED_ASSET(SO_CheckPointData, CheckPointInfo, _checkPointInfos, _checkPointIDs, GetCheckPoint,
               AddCheckPointInfo)
KX_KEYED_ASSET(SO_FetterData, FetterInfo, _fetterInfos, _fetterIDs, GetFetterInfo, AddFetterInfos)
KX_KEYED_ASSET(SO_GuideConfigData, GuideInfo, _guideInfos, _guideIDs, GetGuideInfos, AddGuideInfos)
KX_KEYED_ASSET(SO_MonsterFormation, MonsterFormations, _monsterFormations, _formationIDs,
               GetMonsterFormations, AddMonsterFormations)

// Reads the record's fields into target; false with the first complaint (a field of the wrong
// type included: an authored file that does not match its type is refused).
template <class T> bool ReadBattleFields(const engine::DataAsset& asset, T& target, std::string& error);

// Fills a T from a data asset of T's type; null with the reason otherwise.
template <class T> std::shared_ptr<T> ReadBattleData(const engine::DataAsset& asset, std::string& error) {
    if (asset.typeName() != T::kTypeName) {
        error = "data asset " + asset.name() + " is a " + asset.typeName() + ", not a " +
                std::string(T::kTypeName);
        return nullptr;
    }
    auto data = std::make_shared<T>();
    if (!ReadBattleFields(asset, *data, error)) return nullptr;
    if constexpr (requires { data->Loaded(); }) data->Loaded();
    return data;
}

// The type names of the battle data assets.
const std::vector<std::string_view>& BattleDataTypeNames();

} // namespace kx::battle

#include "src/battle/BattleData.inl"
