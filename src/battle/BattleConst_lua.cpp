/*
 * Publishes the battle constants to Lua. BindBattleConst first registers the enumerations through
 * the Enum helper, then the touch wait class, and last the two constant structs with ClassBuilder.
 * Script names are string literals written beside the C++ values, so the compiler checks that a
 * value exists but not that its name matches. Values are read while binding runs, except for the
 * touch wait, which is fetched through a function.
 */
#include "platform/lua/ClassBuilder.h"
#include "src/battle/BattleConst.h"
#include "platform/framework/MathTypes_lua.h"
#include "src/battle/Battle_lua.h"
#include "src/battle/UtilityHelper.h"

#include <string>

namespace kx::battle {

namespace {

// Pairs the name scripts use with the C++ value. The name is a bare pointer, which suffices
// because the rows are built from string literals.
template <class E> struct EnumRow {
    const char* name;
    E value;
};

// The element type cannot be deduced from nested braces, so each call names E itself. In return, a
// row holding a value of another enumeration does not compile. A forgotten enumerator does compile
// and is simply absent in Lua, so check the list whenever the enumeration changes.
template <class E> void Enum(lua_State* L, const char* name, std::initializer_list<EnumRow<E>> rows) {
    lua::EnumBuilder builder(L, name);
    for (const auto& row : rows)
        builder.Value(row.name, row.value);
}

// Makes an owned string from a view, using the view's length. The temporary lives to the end of
// the whole builder chain it is passed in, so it outlasts the Constant call that takes it.
std::string S(std::string_view v) {
    return std::string(v);
}

} // namespace

// Everything is registered on the state passed in. The one-letter aliases only shorten the rows
// and do not reach Lua, where the quoted names count.
void BindBattleConst(lua_State* L) {
    using A = AniEventType;
    Enum<A>(L, "AniEventType",
            {{"ENone", A::ENone},
             {"EEffect", A::EEffect},
             {"EProjectile", A::EProjectile},
             {"EDamage", A::EDamage},
             {"ECameraShake", A::ECameraShake},
             {"ECameraCtrl", A::ECameraCtrl},
             {"EPlayAnimator", A::EPlayAnimator},
             {"ECommon", A::ECommon},
             {"EAnimatorEnd", A::EAnimatorEnd}});
    using R = ROLE_EFFECT_BIND;
    // The numbers come from the enumeration, so the gaps survive: WeaponPoint arrives as 55 and
    // ParticleView as 99, although they are the fourteenth and fifteenth rows. Reordering rows
    // does not renumber anything.
    Enum<R>(L, "ROLE_EFFECT_BIND",
            {{"Foot", R::Foot},
             {"Body", R::Body},
             {"Head", R::Head},
             {"WeaponRight", R::WeaponRight},
             {"WeaponLeft", R::WeaponLeft},
             {"Hit", R::Hit},
             {"Mouth", R::Mouth},
             {"HandRight", R::HandRight},
             {"HandLeft", R::HandLeft},
             {"WeaponMid", R::WeaponMid},
             {"FXweaponLeft", R::FXweaponLeft},
             {"FXweaponRight", R::FXweaponRight},
             {"Blood", R::Blood},
             {"WeaponPoint", R::WeaponPoint},
             {"ParticleView", R::ParticleView}});
    // Other keeps its value of 999, so scripts should compare with the named entry and not count
    // upwards from PlaySound.
    Enum<CommonEffectType>(L, "CommonEffectType",
                           {{"AtkMove", CommonEffectType::AtkMove},
                            {"PlaySound", CommonEffectType::PlaySound},
                            {"Other", CommonEffectType::Other}});
    Enum<BattleCamp>(L, "BattleCamp",
                     {{"None", BattleCamp::None}, {"Self", BattleCamp::Self}, {"Enemy", BattleCamp::Enemy}});
    Enum<FetterType>(L, "FetterType",
                     {{"unitCamp", FetterType::unitCamp},
                      {"profession", FetterType::profession},
                      {"unitType", FetterType::unitType}});
    // Scripts can mix these up with EBuffType, since both have MP, Speed and Atk. Plain numbers
    // carry no type in Lua: a 2 is Atk here but MP there.
    Enum<AffectType>(L, "AffectType",
                     {{"MP", AffectType::MP}, {"Speed", AffectType::Speed}, {"Atk", AffectType::Atk}});
    using G = EGuideType;
    Enum<G>(L, "EGuideType",
            {{"Tips", G::Tips},
             {"Formation", G::Formation},
             {"SelectGrid", G::SelectGrid},
             {"Touch", G::Touch},
             {"ImgTip", G::ImgTip},
             {"SelectUnit", G::SelectUnit},
             {"Draw", G::Draw}});
    // Normal is 0 in this table, and Lua treats 0 as true. A script must compare with Normal and
    // not test the value by itself.
    Enum<EBattleSeqSkillType>(L, "EBattleSeqSkillType",
                              {{"Normal", EBattleSeqSkillType::Normal},
                               {"Initiative", EBattleSeqSkillType::Initiative},
                               {"BattleStart", EBattleSeqSkillType::BattleStart}});
    // The rows must keep the enumeration's own spelling, as scripts look entries up by these exact
    // texts.
    Enum<ESelectLimit>(L, "ESelectLimit",
                       {{"Normal", ESelectLimit::Normal},
                        {"Self", ESelectLimit::Self},
                        {"Friends", ESelectLimit::Friends},
                        {"AllEnemy", ESelectLimit::AllEnemy},
                        {"FetterGroup", ESelectLimit::FetterGroup}});
    Enum<EScopeType>(L, "EScopeType", {{"Normal", EScopeType::Normal}, {"Line", EScopeType::Line}});
    Enum<ESkillIconType>(
        L, "ESkillIconType",
        {{"Atk", ESkillIconType::Atk}, {"Cure", ESkillIconType::Cure}, {"Skill", ESkillIconType::Skill}});
    using B = EBuffType;
    // Only ENormal and EShiled carry the leading E; MP, Speed, Atk and ConvertSkill do not.
    // Scripts have to use the names in this mixed form.
    Enum<B>(L, "EBuffType",
            {{"ENormal", B::ENormal},
             {"EShiled", B::EShiled},
             {"MP", B::MP},
             {"Speed", B::Speed},
             {"Atk", B::Atk},
             {"ConvertSkill", B::ConvertSkill}});
    Enum<SkillScopeType>(
        L, "SkillScopeType",
        {{"Single", SkillScopeType::Single}, {"Part", SkillScopeType::Part}, {"Full", SkillScopeType::Full}});
    // The keys are upper case here, while other tables have "Atk". Lua keys are case-sensitive, so
    // "ATK" and "Atk" are different entries.
    Enum<SkillCollectPoint>(L, "SkillCollectPoint",
                            {{"ATK", SkillCollectPoint::ATK}, {"TAG", SkillCollectPoint::TAG}});
    Enum<ImpactsType>(L, "ImpactsType", {{"Harm", ImpactsType::Harm}, {"Assist", ImpactsType::Assist}});
    Enum<EMoveType>(L, "EMoveType", {{"move", EMoveType::move}, {"fly", EMoveType::fly}});
    // Shares the name Line with EScopeType, and both are 1, but they are separate enumerations; a
    // change to one does not carry over to the other.
    Enum<EMoveRangeType>(L, "EMoveRangeType",
                         {{"Range", EMoveRangeType::Range}, {"Line", EMoveRangeType::Line}});
    Enum<EUnitCamp>(L, "EUnitCamp",
                    {{"God", EUnitCamp::God},
                     {"Fort", EUnitCamp::Fort},
                     {"Stronghold", EUnitCamp::Stronghold},
                     {"Dungeons", EUnitCamp::Dungeons}});
    using P = Eprofession;
    // God is 0 here and in EUnitCamp, while the later numbers mean different things: 1 is Soldier
    // here and Fort there.
    Enum<P>(L, "Eprofession",
            {{"God", P::God},
             {"Soldier", P::Soldier},
             {"Defense", P::Defense},
             {"SuddenStrike", P::SuddenStrike},
             {"Shooter", P::Shooter},
             {"Archmage", P::Archmage}});
    Enum<EQuality>(L, "EQuality",
                   {{"Normal", EQuality::Normal},
                    {"Rare", EQuality::Rare},
                    {"Epic", EQuality::Epic},
                    {"Legend", EQuality::Legend}});
    // The upper-case names are the script keys. Each value is passed as its enumerator, so
    // renumbering LogColor needs no edit here, but renaming an entry does.
    Enum<LogColor>(L, "LogColor",
                   {{"BLACK", LogColor::BLACK},
                    {"RED", LogColor::RED},
                    {"GREEN", LogColor::GREEN},
                    {"BLUE", LogColor::BLUE},
                    {"YELLOW", LogColor::YELLOW},
                    {"PURPLE", LogColor::PURPLE}});

    using T = TarnBattleConst;
    // Registers the type ahead of the table below, whose entry of the same name hands out a shared
    // object of it. KeepWaiting is the one method bound here.
    lua::ClassBuilder<WaitForTouchScreen>(L, "WaitForTouchScreen")
        .Method("KeepWaiting", &WaitForTouchScreen::KeepWaiting);
    // Constant takes a value that is worked out now, so the hash key and sorting layer functions
    // run once during binding and later changes do not reach scripts. StaticReadOnly takes a
    // function instead, so binding does not itself create the touch wait. The numbers are floats:
    // 2.75 is exact, but 1.86f widened to a double is about 1.860000014, so scripts should not
    // compare it with 1.86 for equality.
    lua::ClassBuilder<T>(L, "TarnBattleConst")
        .Constant("GameName", S(T::GameName))
        .Constant("Map_GridWidth", T::Map_GridWidth)
        .Constant("Map_GridHight", T::Map_GridHight)
        .Constant("Map_GridOffsetY", T::Map_GridOffsetY)
        .Constant("Map_GridOffsetX", T::Map_GridOffsetX)
        .Constant("Map_FirstRowOffset", T::Map_FirstRowOffset)
        .Constant("BattleFieldMaxActions", T::BattleFieldMaxActions)
        .Constant("WorldMapMaxTryTimes", T::WorldMapMaxTryTimes)
        .Constant("NavigationPassableMask", T::NavigationPassableMask)
        .Constant("BattlMapLayer", T::BattlMapLayer)
        .Constant("OrderGapPerRow", T::OrderGapPerRow)
        .Constant("OrderIncrease_BattleUnit", T::OrderIncrease_BattleUnit)
        .Constant("EnergyRecoverPerRound", T::EnergyRecoverPerRound)
        .Constant("BattleBehaviourChipMaxPoint", T::BattleBehaviourChipMaxPoint)
        .Constant("MaxRageLevel", T::MaxRageLevel)
        .Constant("MaxActionValue", T::MaxActionValue)
        .Constant("Tag_BattleCamera", S(T::Tag_BattleCamera))
        .Constant("Tag_UIViewRoot", S(T::Tag_UIViewRoot))
        .Constant("Tag_WorldRoot", S(T::Tag_WorldRoot))
        .Constant("STR_Unused", S(T::STR_Unused))
        .Constant("STR_BG", S(T::STR_BG))
        .Constant("STR_Grid", S(T::STR_Grid))
        .Constant("STR_BattleUnit", S(T::STR_BattleUnit))
        .Constant("STR_SkillBtn", S(T::STR_SkillBtn))
        .Constant("STR_ItemBtn", S(T::STR_ItemBtn))
        .Constant("Other_Clone_prefix", S(T::Other_Clone_prefix))
        .Constant("Effect_HexFrame", S(T::Effect_HexFrame))
        .Constant("Effect_DamageLabel", S(T::Effect_DamageLabel))
        .Constant("WaitForOneSecond", T::WaitForOneSecond)
        .Constant("WaitForHalfSecond", T::WaitForHalfSecond)
        .Constant("WaitForDotOneSecond", T::WaitForDotOneSecond)
        .StaticReadOnly("WaitForTouchScreen", [] { return T::WaitForTouchScreen(); })
        .Constant("Color_Transparent", T::Color_Transparent)
        .Constant("Color_Translucence", T::Color_Translucence)
        .Constant("Color_Yellow", T::Color_Yellow)
        .Constant("Color_Cyan", T::Color_Cyan)
        .Constant("Color_GreenApple", T::Color_GreenApple)
        .Constant("Color_moveRange", T::Color_moveRange)
        .Constant("Color_skillReleaseRange", T::Color_skillReleaseRange)
        .Constant("Color_skillEffectRange", T::Color_skillEffectRange)
        .Constant("Color_battleUnitSelectable", T::Color_battleUnitSelectable)
        .Constant("Color_battleUnitAction", T::Color_battleUnitAction)
        .Constant("Color_labelWhite", T::Color_labelWhite)
        .Constant("Color_labelRed", T::Color_labelRed)
        .Constant("Color_GridBuff_Atk", T::Color_GridBuff_Atk)
        .Constant("Color_GridBuff_Def", T::Color_GridBuff_Def)
        .Constant("Color_GridBuff_Range", T::Color_GridBuff_Range)
        .Constant("HashACKey_NormalDamage", T::HashACKey_NormalDamage())
        .Constant("HashACKey_NormalMagicDamage", T::HashACKey_NormalMagicDamage())
        .Constant("HashACKey_CritDamage", T::HashACKey_CritDamage())
        .Constant("HashACKey_NormalHeal", T::HashACKey_NormalHeal())
        .Constant("SortingLayer_Battle_Map", T::SortingLayer_Battle_Map())
        .Constant("SortingLayer_Battle_Bar", T::SortingLayer_Battle_Bar())
        .Constant("SortingLayer_Battle_Effect", T::SortingLayer_Battle_Effect())
        .Constant("SortingLayer_UI_Background", T::SortingLayer_UI_Background())
        .Constant("SortingLayer_UI_Base", T::SortingLayer_UI_Base())
        .Constant("SortingLayer_UI_Popup", T::SortingLayer_UI_Popup())
        .Constant("SortingLayer_UI_Top", T::SortingLayer_UI_Top())
        .Constant("SortingLayer_UI_Debug", T::SortingLayer_UI_Debug());

    using N = BindName;
    // Holds only path texts; nothing here looks up a node or checks that it exists. A path changed
    // in BindName follows by itself, but a new member needs its own line, and a mistyped key still
    // compiles and leaves scripts without the expected name.
    lua::ClassBuilder<N>(L, "BindName")
        .Constant("Bip", S(N::Bip))
        .Constant("Particle_View", S(N::Particle_View))
        .Constant("Particle_View_Buff", S(N::Particle_View_Buff))
        .Constant("Particle_View_Foot", S(N::Particle_View_Foot))
        .Constant("Particle_View_Body", S(N::Particle_View_Body))
        .Constant("Particle_View_Head", S(N::Particle_View_Head))
        .Constant("Particle_View_Blood", S(N::Particle_View_Blood))
        .Constant("Particle_View_WeaponRight", S(N::Particle_View_WeaponRight))
        .Constant("Particle_View_WeaponLeft", S(N::Particle_View_WeaponLeft))
        .Constant("Particle_View_WeaponMid", S(N::Particle_View_WeaponMid))
        .Constant("Particle_View_WeaponPoint", S(N::Particle_View_WeaponPoint))
        .Constant("Particle_View_Hit", S(N::Particle_View_Hit))
        .Constant("Particle_View_Mouth", S(N::Particle_View_Mouth))
        .Constant("Particle_View_HandLeft", S(N::Particle_View_HandLeft))
        .Constant("Particle_View_HandRight", S(N::Particle_View_HandRight))
        .Constant("Particle_View_FXweaponLeft", S(N::Particle_View_FXweaponLeft))
        .Constant("Particle_View_FXweaponRight", S(N::Particle_View_FXweaponRight));
}

} // namespace kx::battle
