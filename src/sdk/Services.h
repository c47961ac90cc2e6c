/*
 * Gives callers typed methods over the core's share, push and analysis entries, with text passed
 * as optional strings so that a missing value can be told from an empty one. Objects hold no data,
 * so separate instances of a class behave alike. The string constants at the end are meant as
 * arguments of GameAnalysis::SetOtherInfo, whose values GetOtherInfo asks the core for by key.
 */
#pragma once
// The thin services of the hub: share, push and game analysis forward each operation to the
// native core and keep no state of their own.
#include "src/sdk/CoreDLLName.h"

#include <optional>
#include <string>

namespace kx {

// Share's text parameters are optionals: leave one empty to send null for it. The scene and
// shareType numbers go to the core unchecked and unchanged.
class Share {
public:
    // Refers to the shared constant instead of repeating the literal, so the services cannot drift
    // apart.
    static constexpr const char* ZUZORudaDLL = CoreDLLName::ZUZORudaDLL;
    using Text = std::optional<std::string>;

    void Prepare();
    void ShareText(const Text& text, int scene);
    void ShareImage(const Text& shareImage, const Text& thumbImage, const Text& tagName, const Text& description,
                    const Text& title, const Text& messageExt, const Text& action, int scene, int shareType);
    void ShareMusicURL(const Text& musicURL, const Text& dataURL, const Text& description, const Text& title,
                       const Text& thumbImage, int scene);
    void ShareVideoURL(const Text& videoURL, const Text& description, const Text& title, const Text& thumbImage,
                       int scene);
    void ShareLinkURL(const Text& urlstring, const Text& tagName, const Text& description, const Text& title,
                      const Text& thumbImage, int scene);
};

// Push's calls each go straight to the core, and nothing is collected on this side between them,
// so whatever links one call to the next lives in the core.
class Push {
public:
    static constexpr const char* ZUZORudaDLL = CoreDLLName::ZUZORudaDLL;
    using Text = std::optional<std::string>;

    void Prepare();
    void SetOtherInfo(const Text& key, const Text& value);
    void CallFuntionBegin();
    void AddFunctionParam(const Text& key, const Text& value);
    void CallFunction(const Text& name);
    void CallFunctionEnd();
    void CancelPush(const Text& key);
    void LocalPush(const Text& key, const Text& content, const Text& time, int pushType, int repeatUnit);
    // The core has no alias: nothing is done.
    void SetAlias(const Text& alias);
};

class GameAnalysis {
public:
    static constexpr const char* ZUZORudaDLL = CoreDLLName::ZUZORudaDLL;
    using Text = std::optional<std::string>;

    void Prepare();
    // Empty when the core answers null for the key; otherwise an own copy of the text that stays
    // valid after later calls.
    Text GetOtherInfo(const Text& key);
    void SetOtherInfo(const Text& key, const Text& value);
    void Commit();
};

// Values and keys for GameAnalysis::SetOtherInfo.
struct GALoginType {
    static constexpr const char* Login = "login";
    static constexpr const char* Logout = "logout";
    static constexpr const char* Register = "register";
};

// The core receives the string, not the constant's name, and the two can differ: LoginType sends
// "analysisType" and RoleGold sends "gold". Letter case varies between the strings as well, so
// pass the constants rather than retyping the text.
struct GAOtherInfo {
    static constexpr const char* RoleDiamond = "diamond";
    static constexpr const char* RoleGold = "gold";
    static constexpr const char* RoleVipExp = "vipExp";
    static constexpr const char* RoleVipLevel = "vipLevel";
    static constexpr const char* RoleJob = "job";
    static constexpr const char* RoleSex = "sex";
    static constexpr const char* GameCoinActionID = "ActionID";
    static constexpr const char* RoleCurPower = "curPower";
    static constexpr const char* GameCoinActionIDDes = "ActionIDDes";
    static constexpr const char* LoginType = "analysisType";
    static constexpr const char* GameCoinChangeNum = "ChangeNum";
    static constexpr const char* LoginTime = "loginTime";
    static constexpr const char* GameCoinChangeType = "ChangeType";
    static constexpr const char* LogoutTime = "logoutTime";
    static constexpr const char* MissionId = "MissionId";
    static constexpr const char* MissionType = "MissionType";
    static constexpr const char* MisstionStatus = "MisstionStatu";
    static constexpr const char* MisstionStar = "MisstionStar";
    static constexpr const char* MisstionCostTime = "MisstionCostTime";
};

} // namespace kx
