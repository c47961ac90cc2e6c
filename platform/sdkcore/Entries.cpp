// The entries of the core. Each one is traced, takes the script's answer and callbacks when the
// script has them, and otherwise behaves as an always-online platform with a test account.
#include "platform/sdkcore/Core.h"

#include <fstream>
#include <random>
#include <string>

using namespace zuzoruda;

namespace {

constexpr double kLoginDelay = 0.2;
constexpr double kShortDelay = 0.05;

std::string NewSessionId() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device device;
    std::string id;
    for (int i = 0; i < 32; ++i)
        id += kHex[device() % 16];
    return id;
}

std::optional<std::string> AccountText(const char* key) {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    if (!s.loggedIn) return std::nullopt;
    if (std::string(key) == "session") return s.sessionId;
    return Find(s.accountInfo, key);
}

// The machine's id, as an Android id is: 16 hex digits that stay the same on this machine.
[[maybe_unused]] std::string MachineId() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(path);
        std::string id;
        if (in >> id && id.size() >= 16) return id.substr(0, 16);
    }
    return "";
}

void StartLogin() {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.loggedIn = true;
    ++s.logins;
    s.sessionId = NewSessionId();
    s.accountInfo = {{"name", "Tester"}, {"id", "10001"}, {"gender", "unknown"}, {"locale", "en_US"},
                     {"email", "tester@example.com"}, {"profileImage", ""}, {"channelId", "1"},
                     {"channelName", "zuzoruda"}, {"appId", "kx-demo"}, {"appKey", "kx-demo-key"}};
}

ScriptedCallback Callback(const char* name, std::vector<FireArg> args, double delay = kShortDelay) {
    return ScriptedCallback{name, std::move(args), delay, 1, 1};
}

} // namespace

extern "C" {

// Account

ZUZORUDA_API void CAccountInit(void) {
    LoadEnvironment();
    Trace("CAccountInit");
}

ZUZORUDA_API void CAccountSetCallback(CAccountDidLoginFinishedFn loginFinished, CAccountDidLoginCancelFn loginCancel,
                                      CAccountDidLogoutFinishedFn logoutFinished,
                                      CAccountDidBindingFinishedFn bindingFinished,
                                      CAccountDidInitFinishedFn initFinished,
                                      CAccountDidCommentFinishedFn commentFinished,
                                      CAccountDidShareFinishedFn shareFinished) {
    Trace("CAccountSetCallback");
    const void* functions[] = {reinterpret_cast<const void*>(loginFinished), reinterpret_cast<const void*>(loginCancel),
                               reinterpret_cast<const void*>(logoutFinished), reinterpret_cast<const void*>(bindingFinished),
                               reinterpret_cast<const void*>(initFinished), reinterpret_cast<const void*>(commentFinished),
                               reinterpret_cast<const void*>(shareFinished)};
    SetAccountCallbacks(functions);
    Fire("CAccountSetCallback", {Callback("DidInitFinished", {FI(0)})});
}

ZUZORUDA_API void CAccountPrepare(void) { Trace("CAccountPrepare"); }
ZUZORUDA_API void CAccountClean(void) { Trace("CAccountClean"); }
ZUZORUDA_API int32_t CAccountIsDefault(void) {
    Trace("CAccountIsDefault");
    return AnswerInt("CAccountIsDefault", 0);
}
ZUZORUDA_API int32_t CAccountHasUserCenter(void) {
    Trace("CAccountHasUserCenter");
    return AnswerInt("CAccountHasUserCenter", 1);
}
ZUZORUDA_API void CAccountGotoUserCenter(void) { Trace("CAccountGotoUserCenter"); }
ZUZORUDA_API int32_t CAccountHasServiceCenter(void) {
    Trace("CAccountHasServiceCenter");
    return AnswerInt("CAccountHasServiceCenter", 1);
}
ZUZORUDA_API void CAccountGotoServiceCenter(void) { Trace("CAccountGotoServiceCenter"); }

#define ZUZORUDA_ACCOUNT_TEXT(entry, key)                                                          \
    ZUZORUDA_API char* entry(void) {                                                               \
        Trace(#entry);                                                                             \
        return AnswerText(#entry, AccountText(key));                                               \
    }

// A second build of the library leaves a few entries out, so the shell's handling of a missing
// entry can be seen working.
#ifndef ZUZORUDA_PARTIAL
ZUZORUDA_ACCOUNT_TEXT(CAccountGetName, "name")
#endif
ZUZORUDA_ACCOUNT_TEXT(CAccountGetId, "id")
ZUZORUDA_ACCOUNT_TEXT(CAccountGetSessionId, "session")
ZUZORUDA_ACCOUNT_TEXT(CAccountGetGender, "gender")
ZUZORUDA_ACCOUNT_TEXT(CAccountGetLocale, "locale")
ZUZORUDA_ACCOUNT_TEXT(CAccountGetEmail, "email")
ZUZORUDA_ACCOUNT_TEXT(CAccountGetProfileImage, "profileImage")
ZUZORUDA_ACCOUNT_TEXT(CAccountGetChannelId, "channelId")
ZUZORUDA_ACCOUNT_TEXT(CAccountGetChannelName, "channelName")
ZUZORUDA_ACCOUNT_TEXT(CAccountGetAppId, "appId")
ZUZORUDA_ACCOUNT_TEXT(CAccountGetAppKey, "appKey")

ZUZORUDA_API void CAccountLogin(void) {
    Trace("CAccountLogin");
    StartLogin();
    Fire("CAccountLogin", {Callback("DidLoginFinished", {FI(0), FireArg{}}, kLoginDelay)});
}

ZUZORUDA_API void CAccountLogout(void) {
    Trace("CAccountLogout");
    {
        State& s = Shared();
        std::lock_guard lock(s.mutex);
        s.loggedIn = false;
        s.sessionId.clear();
    }
    Fire("CAccountLogout", {Callback("DidLogoutFinished", {FI(1)})});
}

ZUZORUDA_API void CAccountSwtichAccount(void) {
    Trace("CAccountSwtichAccount");
    StartLogin();
    Fire("CAccountSwtichAccount",
         {Callback("DidLogoutFinished", {FI(2)}), Callback("DidLoginFinished", {FI(0), FireArg{}}, kLoginDelay)});
}

ZUZORUDA_API void CAccountGotoBBS(void) { Trace("CAccountGotoBBS"); }
ZUZORUDA_API void CAccountGotoComment(void) {
    Trace("CAccountGotoComment");
    Fire("CAccountGotoComment", {Callback("DidCommentFinished", {FI(0)})});
}
ZUZORUDA_API void CAccountGotoEnterAPPCetner(void) { Trace("CAccountGotoEnterAPPCetner"); }
ZUZORUDA_API void CAccountShowToolbar(int32_t visible) { Trace("CAccountShowToolbar", {I(visible)}); }
ZUZORUDA_API void CAccountShowToolbarWithPlace(int32_t visible, int32_t place) {
    Trace("CAccountShowToolbarWithPlace", {I(visible), I(place)});
}
ZUZORUDA_API void CAccountShowDealView(void) { Trace("CAccountShowDealView"); }
ZUZORUDA_API void CAccountBindingAccount(void) {
    Trace("CAccountBindingAccount");
    Fire("CAccountBindingAccount", {Callback("DidBindingFinished", {FT("{\"bound\":\"guest\"}"), FI(0)})});
}

ZUZORUDA_API char* CAccountGetOtherInfo(const char* key) {
    Trace("CAccountGetOtherInfo", {T(key)});
    State& s = Shared();
    std::optional<std::string> value;
    {
        std::lock_guard lock(s.mutex);
        value = Find(s.accountInfo, key);
    }
    return AnswerText("CAccountGetOtherInfo", value);
}
ZUZORUDA_API void CAccountSetOtherInfo(const char* key, const char* value) {
    Trace("CAccountSetOtherInfo", {T(key), T(value)});
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    Put(s.accountInfo, key, value);
}

ZUZORUDA_API void CAccountCallFuntionBegin(void) {
    Trace("CAccountCallFuntionBegin");
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.callParams.clear();
}
ZUZORUDA_API void CAccountAddFunctionParam(const char* key, const char* value) {
    Trace("CAccountAddFunctionParam", {T(key), T(value)});
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    Put(s.callParams, key, value);
}
ZUZORUDA_API void CAccountCallFunction(const char* funname) {
    Trace("CAccountCallFunction", {T(funname)});
    Fire("CAccountCallFunction", {});
}
ZUZORUDA_API void CAccountCallFunctionEnd(void) {
    Trace("CAccountCallFunctionEnd");
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.callParams.clear();
}

ZUZORUDA_API void CAccountSetSyncParam(const char* key, const char* value) {
    Trace("CAccountSetSyncParam", {T(key), T(value)});
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    Put(s.syncParams, key, value);
}
ZUZORUDA_API char* CAccountGetSyncParam(const char* key) {
    Trace("CAccountGetSyncParam", {T(key)});
    State& s = Shared();
    std::optional<std::string> value;
    {
        std::lock_guard lock(s.mutex);
        value = Find(s.syncParams, key);
    }
    return AnswerText("CAccountGetSyncParam", value);
}
ZUZORUDA_API void* CAccountGetAllSyncParam(void) {
    Trace("CAccountGetAllSyncParam");
    State& s = Shared();
    std::vector<std::pair<std::string, std::string>> pairs;
    {
        std::lock_guard lock(s.mutex);
        pairs = s.syncParams;
    }
    return AnswerDictionary("CAccountGetAllSyncParam", std::move(pairs));
}
ZUZORUDA_API void CAccountCleanSyncParam(void) {
    Trace("CAccountCleanSyncParam");
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.syncParams.clear();
}
ZUZORUDA_API int32_t CAccountHasExitWindow(void) {
    Trace("CAccountHasExitWindow");
    return AnswerInt("CAccountHasExitWindow", 0);
}
ZUZORUDA_API void CAccountUseSDKExitWindow(void) { Trace("CAccountUseSDKExitWindow"); }

// Share: every share ends in the account's share callback.

ZUZORUDA_API void CSharePrepare(void) { Trace("CSharePrepare"); }
ZUZORUDA_API void CShareShareText(const char* text, int32_t scene) {
    Trace("CShareShareText", {T(text), I(scene)});
    Fire("CShareShareText", {Callback("DidShareFinished", {FI(0)})});
}
ZUZORUDA_API void CShareShareImage(const char* shareImage, const char* thumbImage, const char* tagName,
                                   const char* description, const char* title, const char* messageExt,
                                   const char* action, int32_t scene, int32_t shareType) {
    Trace("CShareShareImage", {T(shareImage), T(thumbImage), T(tagName), T(description), T(title), T(messageExt),
                               T(action), I(scene), I(shareType)});
    Fire("CShareShareImage", {Callback("DidShareFinished", {FI(0)})});
}
ZUZORUDA_API void CShareShareMusicURL(const char* musicURL, const char* dataURL, const char* description,
                                      const char* title, const char* thumbImage, int32_t scene) {
    Trace("CShareShareMusicURL", {T(musicURL), T(dataURL), T(description), T(title), T(thumbImage), I(scene)});
    Fire("CShareShareMusicURL", {Callback("DidShareFinished", {FI(0)})});
}
ZUZORUDA_API void CShareShareVideoURL(const char* videoURL, const char* description, const char* title,
                                      const char* thumbImage, int32_t scene) {
    Trace("CShareShareVideoURL", {T(videoURL), T(description), T(title), T(thumbImage), I(scene)});
    Fire("CShareShareVideoURL", {Callback("DidShareFinished", {FI(0)})});
}
ZUZORUDA_API void CShareShareLinkURL(const char* urlstring, const char* tagName, const char* description,
                                     const char* title, const char* thumbImage, int32_t scene) {
    Trace("CShareShareLinkURL", {T(urlstring), T(tagName), T(description), T(title), T(thumbImage), I(scene)});
    Fire("CShareShareLinkURL", {Callback("DidShareFinished", {FI(0)})});
}

// Push

ZUZORUDA_API void CPushPrepare(void) { Trace("CPushPrepare"); }
ZUZORUDA_API void CPushSetOtherInfo(const char* key, const char* value) {
    Trace("CPushSetOtherInfo", {T(key), T(value)});
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    Put(s.pushInfo, key, value);
}
ZUZORUDA_API void CPushCallFuntionBegin(void) {
    Trace("CPushCallFuntionBegin");
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.pushCallParams.clear();
}
ZUZORUDA_API void CPushAddFunctionParam(const char* key, const char* value) {
    Trace("CPushAddFunctionParam", {T(key), T(value)});
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    Put(s.pushCallParams, key, value);
}
ZUZORUDA_API void CPushCallFunction(const char* funname) { Trace("CPushCallFunction", {T(funname)}); }
ZUZORUDA_API void CPushCallFunctionEnd(void) {
    Trace("CPushCallFunctionEnd");
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.pushCallParams.clear();
}
ZUZORUDA_API void CPushCancelPush(const char* key) {
    Trace("CPushCancelPush", {T(key)});
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    std::erase(s.localPushes, std::string(key ? key : ""));
}
ZUZORUDA_API void CPushLocalPush(const char* key, const char* content, const char* time, int32_t pushType,
                                 int32_t repeatUnit) {
    Trace("CPushLocalPush", {T(key), T(content), T(time), I(pushType), I(repeatUnit)});
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.localPushes.emplace_back(key ? key : "");
}

// Game analysis

ZUZORUDA_API char* CGameAnalysisPrepare(void) {
    Trace("CGameAnalysisPrepare");
    return AnswerText("CGameAnalysisPrepare", std::string("ok"));
}
ZUZORUDA_API char* CGameAnalysisGetOtherInfo(const char* key) {
    Trace("CGameAnalysisGetOtherInfo", {T(key)});
    State& s = Shared();
    std::optional<std::string> value;
    {
        std::lock_guard lock(s.mutex);
        value = Find(s.analysisInfo, key);
    }
    return AnswerText("CGameAnalysisGetOtherInfo", value);
}
ZUZORUDA_API void CGameAnalysisSetOtherInfo(const char* key, const char* value) {
    Trace("CGameAnalysisSetOtherInfo", {T(key), T(value)});
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    Put(s.analysisInfo, key, value);
}
ZUZORUDA_API void CGameAnalysisCommit(void) { Trace("CGameAnalysisCommit"); }

// Voice: operations answer 0 (done) and report their outcome through the voice callbacks.

ZUZORUDA_API void CGameVoiceInit(void) { Trace("CGameVoiceInit"); }
ZUZORUDA_API void CGameVoiceSetCallback(CGameVoiceRoomFn joinRoom, CGameVoiceRoomFn statusUpdate,
                                        CGameVoiceQuitRoomFn quitRoom, CGameVoiceFileFn uploadFile,
                                        CGameVoiceFileFn downloadFile, CGameVoicePlayedFn playRecordedFile,
                                        CGameVoiceMessageKeyFn applyMessageKey,
                                        CGameVoiceSpeechToTextFn speechToText,
                                        CGameVoiceStreamSpeechToTextFn streamSpeechToText) {
    Trace("CGameVoiceSetCallback");
    const void* functions[] = {reinterpret_cast<const void*>(joinRoom), reinterpret_cast<const void*>(statusUpdate),
                               reinterpret_cast<const void*>(quitRoom), reinterpret_cast<const void*>(uploadFile),
                               reinterpret_cast<const void*>(downloadFile), reinterpret_cast<const void*>(playRecordedFile),
                               reinterpret_cast<const void*>(applyMessageKey), reinterpret_cast<const void*>(speechToText),
                               reinterpret_cast<const void*>(streamSpeechToText)};
    SetVoiceCallbacks(functions);
}
ZUZORUDA_API void CGameVoiceSetOpenId(const char* openId) { Trace("CGameVoiceSetOpenId", {T(openId)}); }
ZUZORUDA_API void CGameVoicePrepare(void) { Trace("CGameVoicePrepare"); }
ZUZORUDA_API void CGameVoiceApplyMessageKey(int32_t msTime) {
    Trace("CGameVoiceApplyMessageKey", {I(msTime)});
    Fire("CGameVoiceApplyMessageKey", {Callback("DidApplyMessageKey", {FI(0)})});
}
ZUZORUDA_API void CGameVoiceSetMode(int32_t mode) { Trace("CGameVoiceSetMode", {I(mode)}); }
ZUZORUDA_API int32_t CGameVoiceIsDefault(void) {
    Trace("CGameVoiceIsDefault");
    return AnswerInt("CGameVoiceIsDefault", 0);
}
ZUZORUDA_API int32_t CGameVoiceIsCompleteSuccess(int32_t code) {
    Trace("CGameVoiceIsCompleteSuccess", {I(code)});
    return AnswerInt("CGameVoiceIsCompleteSuccess", code == 0 ? 1 : 0);
}
ZUZORUDA_API int32_t CGameVoiceIsVoiceSuccess(int32_t code) {
    Trace("CGameVoiceIsVoiceSuccess", {I(code)});
    return AnswerInt("CGameVoiceIsVoiceSuccess", code == 0 ? 1 : 0);
}

#define ZUZORUDA_VOICE_INT(entry, ...)                                                              \
    Trace(#entry, {__VA_ARGS__});                                                                  \
    return AnswerInt(#entry, 0)

ZUZORUDA_API int32_t CGameVoiceSetMaxMessageLength(int32_t msTime) { ZUZORUDA_VOICE_INT(CGameVoiceSetMaxMessageLength, I(msTime)); }
ZUZORUDA_API int32_t CGameVoiceStartRecording(const char* savePath) { ZUZORUDA_VOICE_INT(CGameVoiceStartRecording, T(savePath)); }
ZUZORUDA_API int32_t CGameVoiceStopRecording(void) { ZUZORUDA_VOICE_INT(CGameVoiceStopRecording); }
ZUZORUDA_API int32_t CGameVoiceUploadRecordedFile(const char* savePath, int32_t timeout) {
    Fire("CGameVoiceUploadRecordedFile", {Callback("DidUpdloadFile", {FI(0), FT(savePath), FT("voice-file-1")})});
    ZUZORUDA_VOICE_INT(CGameVoiceUploadRecordedFile, T(savePath), I(timeout));
}
ZUZORUDA_API int32_t CGameVoiceDownloadRecordedFile(const char* fileID, const char* savePath, int32_t timeout) {
    Fire("CGameVoiceDownloadRecordedFile", {Callback("DidDownloadFile", {FI(0), FT(savePath), FT(fileID)})});
    ZUZORUDA_VOICE_INT(CGameVoiceDownloadRecordedFile, T(fileID), T(savePath), I(timeout));
}
ZUZORUDA_API int32_t CGameVoicePlayRecordedFile(const char* voiceFilePath) {
    Fire("CGameVoicePlayRecordedFile", {Callback("DidPlayRecordedFile", {FI(0), FT(voiceFilePath)})});
    ZUZORUDA_VOICE_INT(CGameVoicePlayRecordedFile, T(voiceFilePath));
}
ZUZORUDA_API int32_t CGameVoiceStopPlayFile(void) { ZUZORUDA_VOICE_INT(CGameVoiceStopPlayFile); }
ZUZORUDA_API int32_t CGameVoiceSpeechToText(const char* fileId, int32_t timeout, int32_t language) {
    Fire("CGameVoiceSpeechToText", {Callback("DidSpeechToText", {FI(0), FT(fileId), FT("")})});
    ZUZORUDA_VOICE_INT(CGameVoiceSpeechToText, T(fileId), I(timeout), I(language));
}
ZUZORUDA_API int32_t CGameVoiceJoinTeamRoom(const char* roomName, int32_t msTime) {
    Fire("CGameVoiceJoinTeamRoom", {Callback("DidJoinRoom", {FI(0), FT(roomName), FI(1)})});
    ZUZORUDA_VOICE_INT(CGameVoiceJoinTeamRoom, T(roomName), I(msTime));
}
ZUZORUDA_API int32_t CGameVoiceJoinNationalRoom(const char* roomName, int32_t msTime) {
    Fire("CGameVoiceJoinNationalRoom", {Callback("DidJoinRoom", {FI(0), FT(roomName), FI(1)})});
    ZUZORUDA_VOICE_INT(CGameVoiceJoinNationalRoom, T(roomName), I(msTime));
}
ZUZORUDA_API int32_t CGameVoiceJoinFMRoom(const char* roomName, int32_t msTime) {
    Fire("CGameVoiceJoinFMRoom", {Callback("DidJoinRoom", {FI(0), FT(roomName), FI(1)})});
    ZUZORUDA_VOICE_INT(CGameVoiceJoinFMRoom, T(roomName), I(msTime));
}
ZUZORUDA_API int32_t CGameVoiceQuitRoom(const char* roomName, int32_t msTime) {
    Fire("CGameVoiceQuitRoom", {Callback("DidQuitRoom", {FI(0), FT(roomName)})});
    ZUZORUDA_VOICE_INT(CGameVoiceQuitRoom, T(roomName), I(msTime));
}
ZUZORUDA_API int32_t CGameVoiceGetSpeakerLevel(void) {
    Trace("CGameVoiceGetSpeakerLevel");
    State& s = Shared();
    int32_t level;
    {
        std::lock_guard lock(s.mutex);
        level = s.speakerOpen ? s.speakerVolume : 0;
    }
    return AnswerInt("CGameVoiceGetSpeakerLevel", level);
}
ZUZORUDA_API int32_t CGameVoiceSetSpeakerVolume(int32_t vol) {
    {
        State& s = Shared();
        std::lock_guard lock(s.mutex);
        s.speakerVolume = vol;
    }
    ZUZORUDA_VOICE_INT(CGameVoiceSetSpeakerVolume, I(vol));
}
ZUZORUDA_API int32_t CGameVoiceTestMic(void) { ZUZORUDA_VOICE_INT(CGameVoiceTestMic); }
ZUZORUDA_API int32_t CGameVoiceOpenMic(void) {
    {
        State& s = Shared();
        std::lock_guard lock(s.mutex);
        s.micOpen = true;
    }
    ZUZORUDA_VOICE_INT(CGameVoiceOpenMic);
}
ZUZORUDA_API int32_t CGameVoiceCloseMic(void) {
    {
        State& s = Shared();
        std::lock_guard lock(s.mutex);
        s.micOpen = false;
    }
    ZUZORUDA_VOICE_INT(CGameVoiceCloseMic);
}
ZUZORUDA_API int32_t CGameVoiceOpenSpeaker(void) {
    {
        State& s = Shared();
        std::lock_guard lock(s.mutex);
        s.speakerOpen = true;
    }
    ZUZORUDA_VOICE_INT(CGameVoiceOpenSpeaker);
}
ZUZORUDA_API int32_t CGameVoiceCloseSpeaker(void) {
    {
        State& s = Shared();
        std::lock_guard lock(s.mutex);
        s.speakerOpen = false;
    }
    ZUZORUDA_VOICE_INT(CGameVoiceCloseSpeaker);
}
ZUZORUDA_API int32_t CGameVoiceGetMicLevel(int32_t fadeOut) { ZUZORUDA_VOICE_INT(CGameVoiceGetMicLevel, I(fadeOut)); }

// Device

ZUZORUDA_API int32_t CDeviceHasNotchInScreen(void) {
    Trace("CDeviceHasNotchInScreen");
    return AnswerInt("CDeviceHasNotchInScreen", 0);
}
ZUZORUDA_API int32_t CDeviceGetNotchWidth(void) {
    Trace("CDeviceGetNotchWidth");
    return AnswerInt("CDeviceGetNotchWidth", 0);
}
ZUZORUDA_API int32_t CDeviceGetNotchHeight(void) {
    Trace("CDeviceGetNotchHeight");
    return AnswerInt("CDeviceGetNotchHeight", 0);
}
ZUZORUDA_API char* CDeviceGetAppVersion(void) {
    Trace("CDeviceGetAppVersion");
    return AnswerText("CDeviceGetAppVersion", std::string("1.0.0"));
}
ZUZORUDA_API char* CDeviceGetAppBuild(void) {
    Trace("CDeviceGetAppBuild");
    return AnswerText("CDeviceGetAppBuild", std::string("1"));
}
ZUZORUDA_API char* CDeviceGetObbPath(void) {
    Trace("CDeviceGetObbPath");
    return AnswerText("CDeviceGetObbPath", std::string());
}
#ifndef ZUZORUDA_PARTIAL
ZUZORUDA_API char* CDeviceGetAndroidId(void) {
    Trace("CDeviceGetAndroidId");
    return AnswerText("CDeviceGetAndroidId", MachineId());
}
#endif

// Crash reports (the report itself is in Core.cpp)

ZUZORUDA_API void CBugReportPrepare(void) { Trace("CBugReportPrepare"); }
ZUZORUDA_API void CBugReportSetUserIdentifier(const char* userId) {
    Trace("CBugReportSetUserIdentifier", {T(userId)});
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.userId = userId ? userId : "";
}
ZUZORUDA_API void CBugReportSetUserValue(const char* key, const char* value) {
    Trace("CBugReportSetUserValue", {T(key), T(value)});
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    Put(s.userValues, key, value);
}
ZUZORUDA_API void CBugReportSetTag(int32_t tag) {
    Trace("CBugReportSetTag", {I(tag)});
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.tag = tag;
}

} // extern "C"
