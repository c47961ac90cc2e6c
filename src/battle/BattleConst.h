/*
 * Holds the fixed numbers, names, colours and node paths shared by the battle code and its
 * scripts. The enumerations carry explicit values, and BattleConst_lua.cpp copies them and both
 * constant structs into Lua by hand, so an addition or a rename here needs the matching row there.
 * Most constants are fixed at compile time, while the hash keys, sorting layers and touch wait are
 * obtained through functions.
 */
#pragma once
// The battle presentation's shared constants, enumerations and bind-point paths.
#include "platform/engine/Math.h"

#include <memory>
#include <string_view>

namespace kx::battle {

enum class AniEventType {
    ENone = 0,
    EEffect = 1,
    EProjectile = 2,
    EDamage = 3,
    ECameraShake = 4,
    ECameraCtrl = 5,
    EPlayAnimator = 6,
    ECommon = 7,
    EAnimatorEnd = 8
};
// The values are not contiguous: they run from 0 to 12, then jump to 55 and 99. Do not loop over
// them or size an array by their count.
enum class ROLE_EFFECT_BIND {
    Foot = 0,
    Body = 1,
    Head = 2,
    WeaponRight = 3,
    WeaponLeft = 4,
    Hit = 5,
    Mouth = 6,
    HandRight = 7,
    HandLeft = 8,
    WeaponMid = 9,
    FXweaponLeft = 10,
    FXweaponRight = 11,
    Blood = 12,
    WeaponPoint = 55,
    ParticleView = 99
};
// Other lies far outside the run of 0 and 1, so the values cannot serve as array indices.
enum class CommonEffectType { AtkMove = 0, PlaySound = 1, Other = 999 };
enum class BattleCamp { None = 0, Self = 1, Enemy = 2 };
enum class FetterType { unitCamp = 0, profession = 1, unitType = 2 };
// EBuffType has the same three names with other numbers: MP is 0 here and 2 there, Speed 1 and 3,
// Atk 2 and 4. Convert by name, not by a cast.
enum class AffectType { MP = 0, Speed = 1, Atk = 2 };
enum class EGuideType {
    Tips = 0,
    Formation = 1,
    SelectGrid = 2,
    Touch = 3,
    ImgTip = 4,
    SelectUnit = 5,
    Draw = 6
};
enum class EBattleSeqSkillType { Normal = 0, Initiative = 1, BattleStart = 2 };
// Not interchangeable with BattleCamp: Self is 1 in both, but 2 means Friends here and Enemy
// there.
enum class ESelectLimit { Normal = 0, Self = 1, Friends = 2, AllEnemy = 3, FetterGroup = 4 };
enum class EScopeType { Normal = 0, Line = 1 };
enum class ESkillIconType { Atk = 0, Cure = 1, Skill = 2 };
// Scripts see these spellings as they stand, EShiled included, so a corrected name would have to
// change in the binding and the scripts together.
enum class EBuffType { ENormal = 0, EShiled = 1, MP = 2, Speed = 3, Atk = 4, ConvertSkill = 5 };
enum class SkillScopeType { Single = 0, Part = 1, Full = 2 };
enum class SkillCollectPoint { ATK = 0, TAG = 1 };
enum class ImpactsType { Harm = 0, Assist = 1 };
enum class EMoveType { move = 0, fly = 1 };
enum class EMoveRangeType { Range = 0, Line = 1 };
enum class EUnitCamp { God = 0, Fort = 1, Stronghold = 2, Dungeons = 3 };
enum class Eprofession { God = 0, Soldier = 1, Defense = 2, SuddenStrike = 3, Shooter = 4, Archmage = 5 };
enum class EQuality { Normal = 0, Rare = 1, Epic = 2, Legend = 3 };
enum class LogColor { BLACK = 0, RED = 1, GREEN = 2, BLUE = 3, YELLOW = 4, PURPLE = 5 };

// Declared ahead because TarnBattleConst has a static function of the same name. Inside the struct
// that function hides the class, so the type has to be written as battle::WaitForTouchScreen.
class WaitForTouchScreen;

// Used through its static members, without an instance. The string views point at literals and
// stay valid for the whole run.
struct TarnBattleConst {
    static constexpr std::string_view GameName = "TarnGame";
    static constexpr float Map_GridWidth = 2.75f;
    static constexpr float Map_GridHight = 2.75f;
    static constexpr float Map_GridOffsetY = 1.86f;
    static constexpr float Map_GridOffsetX = 0;
    static constexpr bool Map_FirstRowOffset = false;
    static constexpr int BattleFieldMaxActions = 999;
    static constexpr int WorldMapMaxTryTimes = 99;
    static constexpr int NavigationPassableMask = 16;
    static constexpr int BattlMapLayer = 9;
    static constexpr int OrderGapPerRow = 10;
    // Smaller than OrderGapPerRow, so an order raised by it stays below one a full gap higher: 20
    // + 5 = 25 is under 30. Keep that relation when changing either number.
    static constexpr int OrderIncrease_BattleUnit = 5;
    static constexpr int EnergyRecoverPerRound = 10;
    static constexpr int BattleBehaviourChipMaxPoint = 100;
    static constexpr int MaxRageLevel = 100;
    static constexpr int MaxActionValue = 100;

    static constexpr std::string_view Tag_BattleCamera = "BattleCamera";
    static constexpr std::string_view Tag_UIViewRoot = "UIViewRoot";
    static constexpr std::string_view Tag_WorldRoot = "WorldRoot";
    static constexpr std::string_view STR_Unused = "UNUSED";
    static constexpr std::string_view STR_BG = "BG";
    static constexpr std::string_view STR_Grid = "Grid";
    static constexpr std::string_view STR_BattleUnit = "BattleUnit";
    // The trailing underscore of this text and the next is part of the value; code that appends to
    // them must not add another.
    static constexpr std::string_view STR_SkillBtn = "SkillBtn_";
    static constexpr std::string_view STR_ItemBtn = "ItemBtn_";
    static constexpr std::string_view Other_Clone_prefix = "(Clone)";
    static constexpr std::string_view Effect_HexFrame = "Effect_HexFrame";
    static constexpr std::string_view Effect_DamageLabel = "Effect_DamageLabel";

    // Seconds of the shared waits.
    static constexpr float WaitForOneSecond = 1.0f;
    // A plain number of seconds, not a wait object; only the touch wait below is an object.
    static constexpr float WaitForHalfSecond = 0.5f;
    static constexpr float WaitForDotOneSecond = 0.1f;
    // The shared touch wait (made on first use).
    static const std::shared_ptr<battle::WaitForTouchScreen>& WaitForTouchScreen();

    // Components run from 0 to 1. Byte values are written as n / 255.0f, and the float divisor
    // matters: 213 / 255.0f is about 0.835, while the integer division 213 / 255 would give 0.
    static constexpr engine::Color Color_Transparent{0, 0, 0, 0};
    static constexpr engine::Color Color_Translucence{1, 1, 1, 0.5f};
    static constexpr engine::Color Color_Yellow{1, 1, 0, 1};
    static constexpr engine::Color Color_Cyan{0, 1, 213 / 255.0f, 1};
    static constexpr engine::Color Color_GreenApple{144 / 255.0f, 1, 1 / 255.0f, 1};
    static constexpr engine::Color Color_moveRange{146 / 255.0f, 1, 1, 1};
    static constexpr engine::Color Color_skillReleaseRange{1, 201 / 255.0f, 245 / 255.0f, 1};
    static constexpr engine::Color Color_skillEffectRange{1, 92 / 255.0f, 91 / 255.0f, 1};
    static constexpr engine::Color Color_battleUnitSelectable{0, 1, 105 / 255.0f, 1};
    static constexpr engine::Color Color_battleUnitAction{1, 155 / 255.0f, 0, 1};
    static constexpr engine::Color Color_labelWhite{1, 1, 1, 1};
    static constexpr engine::Color Color_labelRed{1, 53 / 255.0f, 26 / 255.0f, 1};
    // Equal to Color_labelRed but a constant of its own, so changing one leaves the other as it
    // is.
    static constexpr engine::Color Color_GridBuff_Atk{1, 53 / 255.0f, 26 / 255.0f, 1};
    static constexpr engine::Color Color_GridBuff_Def{0, 245 / 255.0f, 10 / 255.0f, 1};
    static constexpr engine::Color Color_GridBuff_Range{245 / 255.0f, 245 / 255.0f, 10 / 255.0f, 1};

    // These are functions, so their values cannot be used in constant expressions. The Lua binding
    // calls each once and stores the number.
    static int HashACKey_NormalDamage();
    static int HashACKey_NormalMagicDamage();
    static int HashACKey_CritDamage();
    static int HashACKey_NormalHeal();

    // Read like the hash keys: scripts get the numbers as they were at binding time, whereas C++
    // callers ask again with each call.
    static int SortingLayer_Battle_Map();
    static int SortingLayer_Battle_Bar();
    static int SortingLayer_Battle_Effect();
    static int SortingLayer_UI_Background();
    static int SortingLayer_UI_Base();
    static int SortingLayer_UI_Popup();
    static int SortingLayer_UI_Top();
    static int SortingLayer_UI_Debug();
};

// Slash-separated paths that begin at the Bip node. Each one spells out its parents in full, so
// renaming a node means editing every path that passes through it.
struct BindName {
    static constexpr std::string_view Bip = "Bip";
    static constexpr std::string_view Particle_View = "Bip/Particle_View";
    // A sibling of Particle_View, not a child, so a search below Particle_View does not reach it.
    static constexpr std::string_view Particle_View_Buff = "Bip/Particle_View_Buff";
    static constexpr std::string_view Particle_View_Foot = "Bip/Particle_View/Foot_Bind";
    static constexpr std::string_view Particle_View_Body = "Bip/Particle_View/Body_Bind";
    static constexpr std::string_view Particle_View_Head = "Bip/Particle_View/Head_Bind";
    static constexpr std::string_view Particle_View_Blood = "Bip/Particle_View/Blood_Bind";
    static constexpr std::string_view Particle_View_WeaponRight = "Bip/Particle_View/WeaponRight_Bind";
    static constexpr std::string_view Particle_View_WeaponLeft = "Bip/Particle_View/WeaponLeft_Bind";
    static constexpr std::string_view Particle_View_WeaponMid = "Bip/Particle_View/WeaponMid_Bind";
    // Has no "_Bind" ending, unlike its neighbours, so the paths cannot be built from a bind
    // point's name by one rule.
    static constexpr std::string_view Particle_View_WeaponPoint = "Bip/Particle_View/WeaponPoint";
    static constexpr std::string_view Particle_View_Hit = "Bip/Particle_View/Hit_Bind";
    static constexpr std::string_view Particle_View_Mouth = "Bip/Particle_View/Mouth_Bind";
    static constexpr std::string_view Particle_View_HandLeft = "Bip/Particle_View/HandLeft_Bind";
    static constexpr std::string_view Particle_View_HandRight = "Bip/Particle_View/HandRight_Bind";
    static constexpr std::string_view Particle_View_FXweaponLeft = "Bip/Particle_View/FXweaponLeft_Bind";
    static constexpr std::string_view Particle_View_FXweaponRight = "Bip/Particle_View/FXweaponRight_Bind";
};

} // namespace kx::battle
