/*
 * Checks what Lua scripts can see and do with the battle classes by running small chunks in the
 * Lua host and reading the results back in C++. The first two tests compare lists of names with
 * the bindings: one collects enumeration values whose number differs, the other collects members
 * that read nil. The last test plays a script that pools a hero, changes its skin, returns it and
 * reads a data asset. Results pass between chunks through Lua globals, because a chunk's locals
 * are gone when the next one runs. The base fixture must have bound the classes and added the
 * managers first.
 */
#include "tests/src/battle/BattleTestEnv.h"

#include "platform/engine/Camera.h"
#include "src/battle/BattleCameraManager.h"
#include "src/battle/LineEffects.h"

namespace kx {
namespace {

class BattleLuaTest : public test::BattleTest {
protected:
    // The names of `names` that `owner` (a Lua expression) does not have (nil).
    std::string Missing(const std::string& owner, const std::string& names) {
        // `owner` is pasted in as code and evaluated once, so it may hold calls and quotes.
        // `names` lands inside a single-quoted Lua string, so it must not contain a single quote
        // itself. kxMissing is a global because the next chunk reads it, and it is made anew on
        // every call so that names from an earlier check do not linger. Only nil counts as
        // missing: a field holding false, 0 or an empty string passes.
        Run("kxMissing = {} local o = " + owner + " for name in ('" + names +
            "'):gmatch('%S+') do if o[name] == nil then kxMissing[#kxMissing + 1] = name end end");
        // The names come back in the order of `names`, so a caller can compare the result with a
        // plain string. An empty table gives an empty string, which means nothing is missing.
        return Eval<std::string>("table.concat(kxMissing, ' ')");
    }
};

// The lists go one way: a renamed, removed or renumbered value fails, while a value that Lua has
// and the list lacks goes unnoticed.
TEST_F(BattleLuaTest, ScriptsSeeEveryEnumerationValue) {
    struct Enum {
        const char* name;
        const char* values; // name=value ...
    } enums[] = {
        {"AniEventType",
         "ENone=0 EEffect=1 EProjectile=2 EDamage=3 ECameraShake=4 ECameraCtrl=5 EPlayAnimator=6 "
         "ECommon=7 EAnimatorEnd=8"},
        {"ROLE_EFFECT_BIND",
         "Foot=0 Body=1 Head=2 WeaponRight=3 WeaponLeft=4 Hit=5 Mouth=6 HandRight=7 HandLeft=8 "
         "WeaponMid=9 FXweaponLeft=10 FXweaponRight=11 Blood=12 WeaponPoint=55 ParticleView=99"},
        {"CommonEffectType", "AtkMove=0 PlaySound=1 Other=999"},
        {"BattleCamp", "None=0 Self=1 Enemy=2"},
        {"FetterType", "unitCamp=0 profession=1 unitType=2"},
        {"AffectType", "MP=0 Speed=1 Atk=2"},
        {"EGuideType", "Tips=0 Formation=1 SelectGrid=2 Touch=3 ImgTip=4 SelectUnit=5 Draw=6"},
        {"EBattleSeqSkillType", "Normal=0 Initiative=1 BattleStart=2"},
        {"ESelectLimit", "Normal=0 Self=1 Friends=2 AllEnemy=3 FetterGroup=4"},
        {"EScopeType", "Normal=0 Line=1"},
        {"ESkillIconType", "Atk=0 Cure=1 Skill=2"},
        {"EBuffType", "ENormal=0 EShiled=1 MP=2 Speed=3 Atk=4 ConvertSkill=5"},
        {"SkillScopeType", "Single=0 Part=1 Full=2"},
        {"SkillCollectPoint", "ATK=0 TAG=1"},
        {"ImpactsType", "Harm=0 Assist=1"},
        {"EMoveType", "move=0 fly=1"},
        {"EMoveRangeType", "Range=0 Line=1"},
        {"EUnitCamp", "God=0 Fort=1 Stronghold=2 Dungeons=3"},
        {"Eprofession", "God=0 Soldier=1 Defense=2 SuddenStrike=3 Shooter=4 Archmage=5"},
        {"EQuality", "Normal=0 Rare=1 Epic=2 Legend=3"},
        {"LogColor", "BLACK=0 RED=1 GREEN=2 BLUE=3 YELLOW=4 PURPLE=5"},
    };
    for (const auto& e : enums) {
        // Each pair yields two strings, for example "Foot" and "0". The tonumber call is needed
        // because Lua treats a string and a number as unequal even when they show the same digits.
        // An absent name reads nil, which differs as well, so it is also collected. The pattern
        // takes letters and digits for the name and digits for the value, so a name with an
        // underscore or a negative value would need a wider pattern.
        Run(std::string("kxWrong = {} for name, value in ('") + e.values + "'):gmatch('(%w+)=(%d+)') do if " +
            e.name + "[name] ~= tonumber(value) then kxWrong[#kxWrong + 1] = name end end");
        EXPECT_EQ(Eval<std::string>("table.concat(kxWrong, ' ')"), "") << e.name;
    }
}

// The owner expression changes with where a member lives: the class table for constants and static
// functions, a New() value for records, the facade for the manager, and Of(...) for components on
// a game object.
TEST_F(BattleLuaTest, ScriptsSeeEveryMemberOfTheBattleClasses) {
    EXPECT_EQ(
        Missing(
            "TarnBattleConst",
            "GameName Map_GridWidth Map_GridHight Map_GridOffsetY Map_GridOffsetX Map_FirstRowOffset "
            "BattleFieldMaxActions WorldMapMaxTryTimes NavigationPassableMask BattlMapLayer OrderGapPerRow "
            "OrderIncrease_BattleUnit EnergyRecoverPerRound BattleBehaviourChipMaxPoint MaxRageLevel "
            "MaxActionValue Tag_BattleCamera Tag_UIViewRoot Tag_WorldRoot STR_Unused STR_BG STR_Grid "
            "STR_BattleUnit STR_SkillBtn STR_ItemBtn Other_Clone_prefix Effect_HexFrame Effect_DamageLabel "
            "WaitForOneSecond WaitForHalfSecond WaitForDotOneSecond WaitForTouchScreen Color_Transparent "
            "Color_Translucence Color_Yellow Color_Cyan Color_GreenApple Color_moveRange "
            "Color_skillReleaseRange Color_skillEffectRange Color_battleUnitSelectable "
            "Color_battleUnitAction Color_labelWhite Color_labelRed Color_GridBuff_Atk Color_GridBuff_Def "
            "Color_GridBuff_Range HashACKey_NormalDamage HashACKey_NormalMagicDamage HashACKey_CritDamage "
            "HashACKey_NormalHeal SortingLayer_Battle_Map SortingLayer_Battle_Bar "
            "SortingLayer_Battle_Effect SortingLayer_UI_Background SortingLayer_UI_Base "
            "SortingLayer_UI_Popup SortingLayer_UI_Top SortingLayer_UI_Debug"),
        "");
    EXPECT_EQ(
        Missing(
            "BindName",
            "Bip Particle_View Particle_View_Buff Particle_View_Foot Particle_View_Body Particle_View_Head "
            "Particle_View_Blood Particle_View_WeaponRight Particle_View_WeaponLeft Particle_View_WeaponMid "
            "Particle_View_WeaponPoint Particle_View_Hit Particle_View_Mouth Particle_View_HandLeft "
            "Particle_View_HandRight Particle_View_FXweaponLeft Particle_View_FXweaponRight"),
        "");
    EXPECT_EQ(
        Missing(
            "UtilityHelper",
            "changedThreshold timerStart GetColor Log LogError LogWarning ConvertToObsPath "
            "ConverToRelativePath CalcDistanceInXYAxis CheckVector3Changed GetPersistentDataPath AssetPath "
            "CopyFolder GetFileName RemoveSuffix RemoveNameClone TimerStart TimerEnd CalcMD5 GetFileSize "
            "CleanName Normalize RequestorSTR ResetPivot SetUnused ShiftOut SetAllLayer Shuffle"),
        "");
    EXPECT_EQ(Missing("BattlePrefabResInfo.New()",
                      "_modeName _modePath _count _maxCount _countFlag ModeName ModePath Count MaxCount"),
              "");
    // The quotes around the manager's name do no harm here, since the owner expression is pasted
    // as code outside the quoted list of names.
    EXPECT_EQ(
        Missing(
            "AppFacade.GetManager('BattleObjectManager')",
            "AddBattlePreloadData CreateAllBattlePool CreateBattlePool BattlePoolIsCompleted "
            "GetBattlePoolObject ReturnBattleObjectToPool DestroyBattleObjectToPool ReturnBattlePoolActiveGO "
            "DestroyAllBattleObjectToPool ClearAllChild SetSkeletonSkin CheckSkillLuaExists"),
        "");

    // One object carries all the components, so each Of lookup below can start from the same name,
    // "Rig". The LineRenderer goes on before the two line effects, whose _lineRender is expected
    // to be non-nil further down.
    auto* rig = engine::GameObject::Create("Rig");
    rig->AddComponent<engine::Camera>();
    rig->AddComponent<battle::BattleCameraManager>();
    rig->AddComponent<engine::LineRenderer>();
    rig->AddComponent<battle::UVChainLightning>();
    rig->AddComponent<battle::BeizerLine>();
    // The expected text lists the two nil members in the order they have in the list above it. The
    // other fields and the methods must already be visible.
    EXPECT_EQ(Missing("BattleCameraManager.Of(UtilityHelper.FindObject('Rig'))",
                      "ShakeTime ShakeAmount ShakeSpeed _HighestCamera camera SetCamaraFov "
                      "CameraShake Reset"),
              "_HighestCamera camera")
        << "the camera references read nil until the scene sets them";
    // The two sizes are read from the class table, not from the component on the rig.
    EXPECT_EQ(Missing("BattleCameraManager", "devWidth devHeight"), "");
    // The camera is assigned in one chunk and read in another, each with its own Of lookup. The
    // value therefore has to be kept by the component and not by a Lua local. 60 is the field of
    // view of a Camera whose settings this test leaves alone.
    Run("BattleCameraManager.Of(UtilityHelper.FindObject('Rig')).camera = "
        "Camera.Of(UtilityHelper.FindObject('Rig'))");
    EXPECT_TRUE(
        Eval<bool>("BattleCameraManager.Of(UtilityHelper.FindObject('Rig')).camera.fieldOfView == 60"));
    // No frame has run since the components were added, so these members, _lineRender and
    // _linePosList included, must be non-nil before the first update.
    EXPECT_EQ(Missing("UVChainLightning.Of(UtilityHelper.FindObject('Rig'))",
                      "detail displacement mStartPos mEndPos yOffset_End yOffset_Start mOffsetEndPos "
                      "mOffsetStartPos _lineRender _linePosList midPos"),
              "");
    EXPECT_EQ(
        Missing("BeizerLine.Of(UtilityHelper.FindObject('Rig'))",
                "_detail _uvSpeed _StartPos _EndPos _hight _lineRender _linePosList midPos meshOffsetVec "
                "offsetXSpeed offsetYSpeed loopDelay curMaxOffsetXTime curMaxOffsetYTime"),
        "");

    // Each entry pairs a class with its members. Where a class has CreateEvent it must stand last,
    // because the loop below cuts the string from that word to the end.
    const std::pair<const char*, const char*> records[] = {
        {"AniEffectEvent",
         "aniEventType _delayTime _effectPath _target _isInheritRotation _isBind _isBindAll _isLookAt "
         "_bind _tagBind _offset _duration _isRotation _isFxRotation CreateEvent"},
        {"AniProjectileEvent",
         "aniEventType _delayTime _projectilePath _startBind _startOffset _endBind _endOffset "
         "_boomEffectPath _speed _radian _boomDuration _damageTime _damageWeight CreateEvent"},
        {"AniDamageEvent",
         "_hitEffectPath isInheritRotation isBind bind _offset duration weight CreateEvent"},
        {"AniShakeEvent", "_shakeTime _shakeAmount _shakeSpeed _shakeType CreateEvent"},
        {"CameraCtlrEvent",
         "_isBlendMoveZ _blendMoveVlaue _blendMoveTime _moveCurve _isBlendMoveX CreateEvent"},
        {"PlayAnimatorEvent", "_aniName CreateEvent"},
        {"CommonEvent", "commonType keyValue CreateEvent"},
        {"AnimatorEndEvent", "_backTime CreateEvent"},
        {"SO_SkillInfo",
         "_skillid _aniName _aniTime _modePath _damageEvents _projectileEvents _effectEvents "
         "_shakeEvents _cameraCtlrEvents _playAnimatorEvents _commonEvents _animatorEndEventEvents"},
        {"SO_UnitAttribute",
         "ID atk atkDis moveDis actionValue hp initMp maxMp volume moveType moveRangeType skills "
         "type moveSpeed modePath iconPath bodyPath profession unitCamp quality suid"},
        {"SO_SkillsData",
         "skillID scopeType collectPoint scopeParam percent offset unitCampLimit battleCampLimit "
         "professionLimit modeIDLimit buffs impacts"},
        {"SO_SkillBuffData", "buffID duration buffType intParams floatParams stringParams intParamsGrowUp "
                             "floatParamsGrowUp stringParamsGrowUp"},
        {"SO_SequenceSkillsData",
         "skillID skillType releaseRadius skillRadiusMin skillRadiusMax costMP addMPATK "
         "addMPTAG priority sequenceUids skillRenderSO selectLimit tipsEffectPath isShowHp "
         "uiSkillEffect skillIconPath closeUp skillShowNew skillCartIn scopeType "
         "skillIconType lv"},
        {"CheckPointInfo", "id monsterFormationID tipsStr maxCount units guideID"},
        {"FetterInfo",
         "fetterType affectType unitCampLimit professionLimit unitTypeLimits conditions affects skillID"},
        {"GuideInfo", "guideID guideConfigDatas"},
        {"GuideConfigData", "index nextGuide guideType round stringParams intParams floatParams isForce"},
        {"MonsterFormations", "formationID monsterFormations"},
        {"MonsterFormation", "monsterID gridsPos liftCoefficient atkCoefficient actionValue initMp"},
        {"SO_CheckPointData", "_checkPointInfos _checkPointIDs GetCheckPoint AddCheckPointInfo"},
        {"SO_FetterData", "_fetterInfos _fetterIDs GetFetterInfo AddFetterInfos"},
        {"SO_GuideConfigData", "_guideInfos _guideIDs GetGuideInfos AddGuideInfos"},
        {"SO_MonsterFormation", "_monsterFormations _formationIDs GetMonsterFormations AddMonsterFormations"},
    };
    for (const auto& [cls, names] : records) {
        std::string fields = names;
        // CreateEvent is looked up on the class table and the other members on a value from New().
        // For CommonEvent, "commonType keyValue CreateEvent" is cut to "commonType keyValue", and
        // CreateEvent gets its own check.
        const auto create = fields.find(" CreateEvent");
        if (create != std::string::npos) {
            fields.erase(create);
            EXPECT_EQ(Missing(cls, "CreateEvent"), "") << cls;
        }
        // A field that starts out nil in Lua would be reported, so this also requires a new record
        // to give a non-nil initial value for each listed field. Methods such as GetCheckPoint are
        // reached through the instance in the same way.
        EXPECT_EQ(Missing(std::string(cls) + ".New()", fields), "") << cls;
    }
}

TEST_F(BattleLuaTest, AScriptRunsABattlesObjectsAndReadsItsData) {
    // Names without `local` stay global so that the checks below can read them. The empty path in
    // GetBattlePoolObject is enough because CreateAllBattlePool has already made the pool from the
    // record. The next line uses `hero` at once, so the callback has to run before
    // GetBattlePoolObject returns.
    Run(R"(
        objects = AppFacade.GetManager("BattleObjectManager")
        local info = BattlePrefabResInfo.New()
        info.ModeName = "Hero"; info.ModePath = "Assets/ResSource/Battle/Hero.prefab"; info.Count = 1; info.MaxCount = 3
        objects:AddBattlePreloadData(info)
        objects:CreateAllBattlePool()
        completed = objects:BattlePoolIsCompleted()
        objects:GetBattlePoolObject(function(go) hero = go end, "Hero", "", 1, 10)
        objects:SetSkeletonSkin(hero, "red")
        skin = SkeletonAnimation.Of(hero).skinName
        renderer = MeshRenderer.Of(hero)
        order = renderer and renderer.sortingOrder
        returned = objects:ReturnBattleObjectToPool(hero.name, hero, true)

        local points = BattleData.Load("Assets/ResSource/Battle/CheckPoints.asset")
        found, record = points:GetCheckPoint(12)
        missing, none = points:GetCheckPoint(99)
        tips = record.tipsStr
        local extra = CheckPointInfo.New(); extra.tipsStr = "five"
        points:AddCheckPointInfo(5, extra)
        ids = table.concat(points._checkPointIDs, ",")
        noData = BattleData.Load("Assets/ResSource/Battle/None.asset")
    )");
    EXPECT_TRUE(Eval<bool>("completed"));
    EXPECT_EQ(Eval<std::string>("skin"), "red");
    // The order 1 comes from SetSkeletonSkin. Without a renderer the script would leave `order`
    // nil instead of stopping at the field access.
    EXPECT_EQ(Eval<int>("order"), 1);
    EXPECT_TRUE(Eval<bool>("returned")) << "\"Hero(Clone)\" goes back to the pool \"Hero\"";
    // GetCheckPoint hands two values to Lua, a flag and the record: id 12 gives true and the
    // record "twelve", id 99 gives false and nil.
    EXPECT_TRUE(Eval<bool>("found"));
    EXPECT_EQ(Eval<std::string>("tips"), "twelve");
    EXPECT_FALSE(Eval<bool>("missing"));
    EXPECT_TRUE(Eval<bool>("none == nil"));
    // The asset lists the ids 30, 7, 12, 7. With 5 added, the script reads them in ascending order
    // and the repeated 7 appears once.
    EXPECT_EQ(Eval<std::string>("ids"), "5,7,12,30");
    // Loading a path that the bundle does not hold gives nil, so a script can test the result.
    EXPECT_TRUE(Eval<bool>("noData == nil"));
}

} // namespace
} // namespace kx
