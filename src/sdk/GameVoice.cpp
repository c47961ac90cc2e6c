/*
 * Forwards voice requests to the native core and brings the core's callbacks back to the game's
 * handlers. A request calls its core entry directly and, where it returns something, returns that
 * entry's answer. A callback goes the other way: the static function packs its arguments into an
 * SDKSyncEvent, the run-loop later operates that event on the main thread, and the event ends in
 * Operate here, which picks the handler. An event whose handler is unset at that moment is
 * dropped, so a handler must be in place before its event is operated.
 */
#include "src/sdk/GameVoice.h"

#include "src/sdk/SDKCenter.h"
#include "src/sdk/SDKSyncEvent.h"
#include "src/sdk/SdkCore.h"

namespace kx {

namespace {

using sdkcore::Arg;

// Makes an owned copy of a native string and turns null into nullopt. The event is read after the
// callback has returned, so it must not depend on the core's buffer.
GameVoice::Text Borrowed(const char* text) {
    return text ? GameVoice::Text(text) : std::nullopt;
}

} // namespace

// SDKCenter's constructor creates this object, so the hub is not complete when the callbacks are
// registered. A callback that called SDKCenter::GetInstance on this thread now would re-enter the
// call_once that is still running; posting an event avoids that.
GameVoice::GameVoice() {
    KX_SDK(CGameVoiceInit)();
    // The functions are passed by position, in the order of the kinds DidJoinRoom (30) to
    // DidStreamSpeechToText (38). Upload and download have the same signature, so swapping them
    // would still compile.
    KX_SDK(CGameVoiceSetCallback)(&CGameVoiceDidJoinRoom, &CGameVoiceDidStatusUpdate, &CGameVoiceDidQuitRoom,
                                  &CGameVoiceDidUpdloadFile, &CGameVoiceDidDownloadFile,
                                  &CGameVoiceDidPlayRecordedFile, &CGameVoiceDidApplyMessageKey,
                                  &CGameVoiceDidSpeechToText, &CGameVoiceDidStreamSpeechToText);
}

void GameVoice::SetOpenId(const Text& openId) { KX_SDK(CGameVoiceSetOpenId)(Arg(openId)); }
void GameVoice::Prepare() { KX_SDK(CGameVoicePrepare)(); }
void GameVoice::ApplyMessageKey(int msTime) { KX_SDK(CGameVoiceApplyMessageKey)(msTime); }
void GameVoice::SetMode(int mode) { KX_SDK(CGameVoiceSetMode)(mode); }
// The core answers with a number, and 1 alone counts as true; 0, 2 or -1 give false. The next two
// queries follow the same rule.
bool GameVoice::IsDefault() { return KX_SDK(CGameVoiceIsDefault)() == 1; }
bool GameVoice::IsCompleteSuccess(int code) { return KX_SDK(CGameVoiceIsCompleteSuccess)(code) == 1; }
bool GameVoice::IsVoiceSuccess(int code) { return KX_SDK(CGameVoiceIsVoiceSuccess)(code) == 1; }
int GameVoice::SetMaxMessageLength(int msTime) { return KX_SDK(CGameVoiceSetMaxMessageLength)(msTime); }
int GameVoice::StartRecording(const Text& savePath) { return KX_SDK(CGameVoiceStartRecording)(Arg(savePath)); }
int GameVoice::StopRecording() { return KX_SDK(CGameVoiceStopRecording)(); }
int GameVoice::UploadRecordedFile(const Text& savePath, int timeout) {
    return KX_SDK(CGameVoiceUploadRecordedFile)(Arg(savePath), timeout);
}
int GameVoice::DownloadRecordedFile(const Text& fileID, const Text& savePath, int timeout) {
    return KX_SDK(CGameVoiceDownloadRecordedFile)(Arg(fileID), Arg(savePath), timeout);
}
int GameVoice::PlayRecordedFile(const Text& voiceFilePath) {
    return KX_SDK(CGameVoicePlayRecordedFile)(Arg(voiceFilePath));
}
int GameVoice::StopPlayFile() { return KX_SDK(CGameVoiceStopPlayFile)(); }
int GameVoice::SpeechToText(const Text& fileId, int timeout, int language) {
    return KX_SDK(CGameVoiceSpeechToText)(Arg(fileId), timeout, language);
}
int GameVoice::JoinTeamRoom(const Text& roomName, int msTime) {
    return KX_SDK(CGameVoiceJoinTeamRoom)(Arg(roomName), msTime);
}
int GameVoice::JoinNationalRoom(const Text& roomName, int msTime) {
    return KX_SDK(CGameVoiceJoinNationalRoom)(Arg(roomName), msTime);
}
int GameVoice::JoinFMRoom(const Text& roomName, int msTime) { return KX_SDK(CGameVoiceJoinFMRoom)(Arg(roomName), msTime); }
int GameVoice::QuitRoom(const Text& roomName, int msTime) { return KX_SDK(CGameVoiceQuitRoom)(Arg(roomName), msTime); }
int GameVoice::GetSpeakerLevel() { return KX_SDK(CGameVoiceGetSpeakerLevel)(); }
int GameVoice::SetSpeakerVolume(int vol) { return KX_SDK(CGameVoiceSetSpeakerVolume)(vol); }
int GameVoice::TestMic() { return KX_SDK(CGameVoiceTestMic)(); }
int GameVoice::OpenMic() { return KX_SDK(CGameVoiceOpenMic)(); }
int GameVoice::CloseMic() { return KX_SDK(CGameVoiceCloseMic)(); }
int GameVoice::OpenSpeaker() { return KX_SDK(CGameVoiceOpenSpeaker)(); }
int GameVoice::CloseSpeaker() { return KX_SDK(CGameVoiceCloseSpeaker)(); }
// The core takes the flag as a number: true goes over as 1, false as 0.
int GameVoice::GetMicLevel(bool fadeOut) { return KX_SDK(CGameVoiceGetMicLevel)(fadeOut ? 1 : 0); }

// The parameters cover what all nine kinds carry, and each branch passes on just what its handler
// takes. For kind 33 (DidUpdloadFile) the handler gets compleCode, filePath and fileID, while
// roomName, memberID, erroCode and result are ignored. The kinds are non-const ints, so they
// cannot be case labels in a switch.
void GameVoice::Operate(int kind, int compleCode, const Text& roomName, int memberID, const Text& filePath,
                        const Text& fileID, int erroCode, const Text& result) {
    GameVoice* voice = SDKCenter::GetInstance()->m_gameVoice.get();
    if (!voice) return;
    GameVoice& v = *voice;
    if (kind == SDKSyncEvent::DidJoinRoom) {
        // The call goes through a local copy of the delegate, so a handler can assign the member
        // while it runs without replacing the object being called. The other branches do the same.
        if (auto h = v.m_didJoinRoomCallback) h(compleCode, roomName, memberID);
    } else if (kind == SDKSyncEvent::DidStatusUpdate) {
        if (auto h = v.m_didStatusUpdateCallback) h(compleCode, roomName, memberID);
    } else if (kind == SDKSyncEvent::DidQuitRoom) {
        if (auto h = v.m_didQuitRoomCallback) h(compleCode, roomName);
    } else if (kind == SDKSyncEvent::DidUpdloadFile) {
        if (auto h = v.m_didUploadFileCallback) h(compleCode, filePath, fileID);
    } else if (kind == SDKSyncEvent::DidDownloadFile) {
        if (auto h = v.m_didDownloadFileCallback) h(compleCode, filePath, fileID);
    } else if (kind == SDKSyncEvent::DidPlayRecordedFile) {
        if (auto h = v.m_didPlayRecordFileCallback) h(compleCode, filePath);
    } else if (kind == SDKSyncEvent::DidApplyMessageKey) {
        if (auto h = v.m_didApplyMessageKeyCallback) h(compleCode);
    } else if (kind == SDKSyncEvent::DidSpeechToText) {
        if (auto h = v.m_didSpeechToTextCallback) h(compleCode, fileID, result);
    } else if (kind == SDKSyncEvent::DidStreamSpeechToText) {
        if (auto h = v.m_didStreamSpeechToTextCallback) h(compleCode, erroCode, result);
    }
}

// Slots that a callback has no value for get 0 or nullopt. The order for PostGameVoice is kind,
// code, room, member, path, file id, error code, result.
void GameVoice::CGameVoiceDidJoinRoom(int32_t compleCode, const char* roomName, int32_t memberID) {
    SDKSyncEvent::PostGameVoice(SDKSyncEvent::DidJoinRoom, compleCode, Borrowed(roomName), memberID, {}, {}, 0, {});
}
void GameVoice::CGameVoiceDidStatusUpdate(int32_t compleCode, const char* roomName, int32_t memberID) {
    SDKSyncEvent::PostGameVoice(SDKSyncEvent::DidStatusUpdate, compleCode, Borrowed(roomName), memberID, {}, {}, 0,
                                {});
}
void GameVoice::CGameVoiceDidQuitRoom(int32_t compleCode, const char* roomName) {
    SDKSyncEvent::PostGameVoice(SDKSyncEvent::DidQuitRoom, compleCode, Borrowed(roomName), 0, {}, {}, 0, {});
}
void GameVoice::CGameVoiceDidUpdloadFile(int32_t compleCode, const char* filePath, const char* fileID) {
    SDKSyncEvent::PostGameVoice(SDKSyncEvent::DidUpdloadFile, compleCode, {}, 0, Borrowed(filePath), Borrowed(fileID),
                                0, {});
}
void GameVoice::CGameVoiceDidDownloadFile(int32_t compleCode, const char* filePath, const char* fileID) {
    SDKSyncEvent::PostGameVoice(SDKSyncEvent::DidDownloadFile, compleCode, {}, 0, Borrowed(filePath),
                                Borrowed(fileID), 0, {});
}
void GameVoice::CGameVoiceDidPlayRecordedFile(int32_t compleCode, const char* filePath) {
    SDKSyncEvent::PostGameVoice(SDKSyncEvent::DidPlayRecordedFile, compleCode, {}, 0, Borrowed(filePath), {}, 0, {});
}
void GameVoice::CGameVoiceDidApplyMessageKey(int32_t compleCode) {
    SDKSyncEvent::PostGameVoice(SDKSyncEvent::DidApplyMessageKey, compleCode, {}, 0, {}, {}, 0, {});
}
void GameVoice::CGameVoiceDidSpeechToText(int32_t compleCode, const char* fileID, const char* result) {
    SDKSyncEvent::PostGameVoice(SDKSyncEvent::DidSpeechToText, compleCode, {}, 0, {}, Borrowed(fileID), 0,
                                Borrowed(result));
}
// This callback brings two codes, and erroCode travels in its own slot, which the other eight
// callbacks fill with 0.
void GameVoice::CGameVoiceDidStreamSpeechToText(int32_t compleCode, int32_t erroCode, const char* result) {
    SDKSyncEvent::PostGameVoice(SDKSyncEvent::DidStreamSpeechToText, compleCode, {}, 0, {}, {}, erroCode,
                                Borrowed(result));
}

} // namespace kx
