/* The entry points of the native SDK core "zuzoruda". Every entry uses the C calling convention.
 * Integers are 32-bit signed; text arguments are NUL-terminated UTF-8 borrowed for the call; text
 * results are allocated with malloc and released by the caller with free (a null result is a
 * null text). Yes/no results are 1 or 0. Dictionary, key-list and key handles are opaque and
 * owned by the core. Callbacks may come on any of the core's threads; their texts are borrowed
 * for the call.
 *
 * The shell never links this library: it opens it at run time and looks the entries up by name,
 * so this header only gives their types. */
#ifndef ZUZORUDA_H
#define ZUZORUDA_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(ZUZORUDA_BUILD)
#define ZUZORUDA_API __attribute__((visibility("default")))
#else
#define ZUZORUDA_API
#endif

/* Account callbacks, in the order CAccountSetCallback takes them. */
typedef void (*CAccountDidLoginFinishedFn)(int32_t errorCode, const char* error);
typedef void (*CAccountDidLoginCancelFn)(void);
typedef void (*CAccountDidLogoutFinishedFn)(int32_t from);
typedef void (*CAccountDidBindingFinishedFn)(const char* result, int32_t code);
typedef void (*CAccountDidInitFinishedFn)(int32_t code);
typedef void (*CAccountDidCommentFinishedFn)(int32_t code);
typedef void (*CAccountDidShareFinishedFn)(int32_t code);

/* Voice callbacks, in the order CGameVoiceSetCallback takes them. */
typedef void (*CGameVoiceRoomFn)(int32_t code, const char* roomName, int32_t memberId);
typedef void (*CGameVoiceQuitRoomFn)(int32_t code, const char* roomName);
typedef void (*CGameVoiceFileFn)(int32_t code, const char* filePath, const char* fileId);
typedef void (*CGameVoicePlayedFn)(int32_t code, const char* filePath);
typedef void (*CGameVoiceMessageKeyFn)(int32_t code);
typedef void (*CGameVoiceSpeechToTextFn)(int32_t code, const char* fileId, const char* result);
typedef void (*CGameVoiceStreamSpeechToTextFn)(int32_t code, int32_t errorCode, const char* result);

/* Account */
ZUZORUDA_API void CAccountInit(void);
ZUZORUDA_API void CAccountSetCallback(CAccountDidLoginFinishedFn loginFinished, CAccountDidLoginCancelFn loginCancel,
                                      CAccountDidLogoutFinishedFn logoutFinished,
                                      CAccountDidBindingFinishedFn bindingFinished,
                                      CAccountDidInitFinishedFn initFinished,
                                      CAccountDidCommentFinishedFn commentFinished,
                                      CAccountDidShareFinishedFn shareFinished);
ZUZORUDA_API void CAccountPrepare(void);
ZUZORUDA_API void CAccountClean(void);
ZUZORUDA_API int32_t CAccountIsDefault(void);
ZUZORUDA_API int32_t CAccountHasUserCenter(void);
ZUZORUDA_API void CAccountGotoUserCenter(void);
ZUZORUDA_API int32_t CAccountHasServiceCenter(void);
ZUZORUDA_API void CAccountGotoServiceCenter(void);
ZUZORUDA_API char* CAccountGetName(void);
ZUZORUDA_API char* CAccountGetId(void);
ZUZORUDA_API char* CAccountGetSessionId(void);
ZUZORUDA_API char* CAccountGetGender(void);
ZUZORUDA_API char* CAccountGetLocale(void);
ZUZORUDA_API char* CAccountGetEmail(void);
ZUZORUDA_API char* CAccountGetProfileImage(void);
ZUZORUDA_API char* CAccountGetChannelId(void);
ZUZORUDA_API char* CAccountGetChannelName(void);
ZUZORUDA_API char* CAccountGetAppId(void);
ZUZORUDA_API char* CAccountGetAppKey(void);
ZUZORUDA_API void CAccountLogin(void);
ZUZORUDA_API void CAccountLogout(void);
ZUZORUDA_API void CAccountSwtichAccount(void);
ZUZORUDA_API void CAccountGotoBBS(void);
ZUZORUDA_API void CAccountGotoComment(void);
ZUZORUDA_API void CAccountGotoEnterAPPCetner(void);
ZUZORUDA_API void CAccountShowToolbar(int32_t visible);
ZUZORUDA_API void CAccountShowToolbarWithPlace(int32_t visible, int32_t place);
ZUZORUDA_API void CAccountShowDealView(void);
ZUZORUDA_API void CAccountBindingAccount(void);
ZUZORUDA_API char* CAccountGetOtherInfo(const char* key);
ZUZORUDA_API void CAccountSetOtherInfo(const char* key, const char* value);
ZUZORUDA_API void CAccountCallFuntionBegin(void);
ZUZORUDA_API void CAccountAddFunctionParam(const char* key, const char* value);
ZUZORUDA_API void CAccountCallFunction(const char* funname);
ZUZORUDA_API void CAccountCallFunctionEnd(void);
ZUZORUDA_API void CAccountSetSyncParam(const char* key, const char* value);
ZUZORUDA_API char* CAccountGetSyncParam(const char* key);
ZUZORUDA_API void* CAccountGetAllSyncParam(void);
ZUZORUDA_API void CAccountCleanSyncParam(void);
ZUZORUDA_API int32_t CAccountHasExitWindow(void);
ZUZORUDA_API void CAccountUseSDKExitWindow(void);

/* Dictionaries */
ZUZORUDA_API void* CDictionayAllKeys(void* dictionary);
ZUZORUDA_API int32_t CDictionayHasNext(void* dictionary, void* keys);
ZUZORUDA_API void* CDictionayNextKey(void* dictionary, void* keys);
ZUZORUDA_API char* CDictionayNextStringValue(void* dictionary, void* keys, void* key);
ZUZORUDA_API char* Safe2String(void* text);

/* Share */
ZUZORUDA_API void CSharePrepare(void);
ZUZORUDA_API void CShareShareText(const char* text, int32_t scene);
ZUZORUDA_API void CShareShareImage(const char* shareImage, const char* thumbImage, const char* tagName,
                                   const char* description, const char* title, const char* messageExt,
                                   const char* action, int32_t scene, int32_t shareType);
ZUZORUDA_API void CShareShareMusicURL(const char* musicURL, const char* dataURL, const char* description,
                                      const char* title, const char* thumbImage, int32_t scene);
ZUZORUDA_API void CShareShareVideoURL(const char* videoURL, const char* description, const char* title,
                                      const char* thumbImage, int32_t scene);
ZUZORUDA_API void CShareShareLinkURL(const char* urlstring, const char* tagName, const char* description,
                                     const char* title, const char* thumbImage, int32_t scene);

/* Push */
ZUZORUDA_API void CPushPrepare(void);
ZUZORUDA_API void CPushSetOtherInfo(const char* key, const char* value);
ZUZORUDA_API void CPushCallFuntionBegin(void);
ZUZORUDA_API void CPushAddFunctionParam(const char* key, const char* value);
ZUZORUDA_API void CPushCallFunction(const char* funname);
ZUZORUDA_API void CPushCallFunctionEnd(void);
ZUZORUDA_API void CPushCancelPush(const char* key);
ZUZORUDA_API void CPushLocalPush(const char* key, const char* content, const char* time, int32_t pushType,
                                 int32_t repeatUnit);

/* Game analysis */
ZUZORUDA_API char* CGameAnalysisPrepare(void);
ZUZORUDA_API char* CGameAnalysisGetOtherInfo(const char* key);
ZUZORUDA_API void CGameAnalysisSetOtherInfo(const char* key, const char* value);
ZUZORUDA_API void CGameAnalysisCommit(void);

/* Voice */
ZUZORUDA_API void CGameVoiceInit(void);
ZUZORUDA_API void CGameVoiceSetCallback(CGameVoiceRoomFn joinRoom, CGameVoiceRoomFn statusUpdate,
                                        CGameVoiceQuitRoomFn quitRoom, CGameVoiceFileFn uploadFile,
                                        CGameVoiceFileFn downloadFile, CGameVoicePlayedFn playRecordedFile,
                                        CGameVoiceMessageKeyFn applyMessageKey,
                                        CGameVoiceSpeechToTextFn speechToText,
                                        CGameVoiceStreamSpeechToTextFn streamSpeechToText);
ZUZORUDA_API void CGameVoiceSetOpenId(const char* openId);
ZUZORUDA_API void CGameVoicePrepare(void);
ZUZORUDA_API void CGameVoiceApplyMessageKey(int32_t msTime);
ZUZORUDA_API void CGameVoiceSetMode(int32_t mode);
ZUZORUDA_API int32_t CGameVoiceIsDefault(void);
ZUZORUDA_API int32_t CGameVoiceIsCompleteSuccess(int32_t code);
ZUZORUDA_API int32_t CGameVoiceIsVoiceSuccess(int32_t code);
ZUZORUDA_API int32_t CGameVoiceSetMaxMessageLength(int32_t msTime);
ZUZORUDA_API int32_t CGameVoiceStartRecording(const char* savePath);
ZUZORUDA_API int32_t CGameVoiceStopRecording(void);
ZUZORUDA_API int32_t CGameVoiceUploadRecordedFile(const char* savePath, int32_t timeout);
ZUZORUDA_API int32_t CGameVoiceDownloadRecordedFile(const char* fileID, const char* savePath, int32_t timeout);
ZUZORUDA_API int32_t CGameVoicePlayRecordedFile(const char* voiceFilePath);
ZUZORUDA_API int32_t CGameVoiceStopPlayFile(void);
ZUZORUDA_API int32_t CGameVoiceSpeechToText(const char* fileId, int32_t timeout, int32_t language);
ZUZORUDA_API int32_t CGameVoiceJoinTeamRoom(const char* roomName, int32_t msTime);
ZUZORUDA_API int32_t CGameVoiceJoinNationalRoom(const char* roomName, int32_t msTime);
ZUZORUDA_API int32_t CGameVoiceJoinFMRoom(const char* roomName, int32_t msTime);
ZUZORUDA_API int32_t CGameVoiceQuitRoom(const char* roomName, int32_t msTime);
ZUZORUDA_API int32_t CGameVoiceGetSpeakerLevel(void);
ZUZORUDA_API int32_t CGameVoiceSetSpeakerVolume(int32_t vol);
ZUZORUDA_API int32_t CGameVoiceTestMic(void);
ZUZORUDA_API int32_t CGameVoiceOpenMic(void);
ZUZORUDA_API int32_t CGameVoiceCloseMic(void);
ZUZORUDA_API int32_t CGameVoiceOpenSpeaker(void);
ZUZORUDA_API int32_t CGameVoiceCloseSpeaker(void);
ZUZORUDA_API int32_t CGameVoiceGetMicLevel(int32_t fadeOut);

/* Device */
ZUZORUDA_API int32_t CDeviceHasNotchInScreen(void);
ZUZORUDA_API int32_t CDeviceGetNotchWidth(void);
ZUZORUDA_API int32_t CDeviceGetNotchHeight(void);
ZUZORUDA_API char* CDeviceGetAppVersion(void);
ZUZORUDA_API char* CDeviceGetAppBuild(void);
ZUZORUDA_API char* CDeviceGetObbPath(void);
ZUZORUDA_API char* CDeviceGetAndroidId(void);

/* Crash reports */
ZUZORUDA_API void CBugReportPrepare(void);
ZUZORUDA_API void CBugReportSetUserIdentifier(const char* userId);
ZUZORUDA_API void CBugReportSetUserValue(const char* key, const char* value);
ZUZORUDA_API void CBugReportSetTag(int32_t tag);
ZUZORUDA_API void CBugReportReportExceptionWithCategory(int32_t category, const char* name, const char* reason,
                                                         const char* callStack, const char* extraInfo,
                                                         int32_t terminate);

#ifdef __cplusplus
}
#endif

#endif
