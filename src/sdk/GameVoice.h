/*
 * Declares the voice service: handler fields for the game to fill in, requests that go to the
 * native core, and the static functions by which results return. A caller sets a handler and then
 * makes a request; the int that many requests return is the core's immediate answer, while the
 * outcome arrives later as a separate event.
 */
#pragma once

#include "src/sdk/CoreDLLName.h"
#include "src/sdk/Delegate.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kx {

// The values have a gap: HighQuality is 4 and no mode is 3, so a range check from 0 to 4 would let
// 3 through.
struct GameVoiceMode {
    static constexpr int RealTime = 0;
    static constexpr int Messages = 1;
    static constexpr int Translation = 2;
    static constexpr int HighQuality = 4;
};

// Numbering starts at 1, so a role left at 0 is neither of the two.
struct GameVoiceMemberRole {
    static constexpr int Anchor = 1;
    static constexpr int Audience = 2;
};

// Voice chat: rooms, voice messages and speech to text. Results come back through the nine
// native callbacks, queued like the account's and handed to the handlers on the main thread.
class GameVoice {
public:
    // Resolve in SdkCore.cpp builds the file name from its own literal, so changing this constant
    // does not change which library is opened there.
    static constexpr const char* ZUZORudaDLL = CoreDLLName::ZUZORudaDLL;
    using Text = std::optional<std::string>;

    using DidJoinRoom = Delegate<void(int compleCode, Text roomName, int memberID)>;
    using DidStatusUpdate = Delegate<void(int status, Text roomName, int memberID)>;
    using DidQuitRoom = Delegate<void(int compleCode, Text roomName)>;
    using DidUploadFile = Delegate<void(int compleCode, Text filePath, Text fileID)>;
    using DidDownloadFile = Delegate<void(int compleCode, Text filePath, Text fileID)>;
    using DidPlayRecordFile = Delegate<void(int compleCode, Text filePath)>;
    using DidApplyMessageKey = Delegate<void(int compleCode)>;
    using DidSpeechToText = Delegate<void(int compleCode, Text fileID, Text result)>;
    using DidStreamSpeechToText = Delegate<void(int compleCode, int erroCode, Text result)>;

    // Initialises the core's voice part and registers the native callbacks with it.
    GameVoice();

    // Handlers may stay unset: Operate tests the field and drops the event when it is empty. It
    // reads these fields on the main thread without a lock, so they must be assigned there too.
    DidJoinRoom m_didJoinRoomCallback;
    // The status travels in the event's compleCode slot.
    DidStatusUpdate m_didStatusUpdateCallback;
    DidQuitRoom m_didQuitRoomCallback;
    // Receives the path first and the file id second, as the download handler does.
    DidUploadFile m_didUploadFileCallback;
    DidDownloadFile m_didDownloadFileCallback;
    DidPlayRecordFile m_didPlayRecordFileCallback;
    DidApplyMessageKey m_didApplyMessageKeyCallback;
    DidSpeechToText m_didSpeechToTextCallback;
    // Receives compleCode and then erroCode, two ints that a handler can easily mix up.
    DidStreamSpeechToText m_didStreamSpeechToTextCallback;

    void SetOpenId(const Text& openId);
    void Prepare();
    void ApplyMessageKey(int msTime);
    void SetMode(int mode);
    bool IsDefault();
    bool IsCompleteSuccess(int code);
    bool IsVoiceSuccess(int code);
    int SetMaxMessageLength(int msTime);
    int StartRecording(const Text& savePath);
    int StopRecording();
    int UploadRecordedFile(const Text& savePath, int timeout);
    // Takes the file id before the path, the reverse of the handler's order. Both are Text, so the
    // compiler does not catch a swap.
    int DownloadRecordedFile(const Text& fileID, const Text& savePath, int timeout);
    int PlayRecordedFile(const Text& voiceFilePath);
    int StopPlayFile();
    int SpeechToText(const Text& fileId, int timeout, int language);
    int JoinTeamRoom(const Text& roomName, int msTime);
    int JoinNationalRoom(const Text& roomName, int msTime);
    int JoinFMRoom(const Text& roomName, int msTime);
    int QuitRoom(const Text& roomName, int msTime);
    int GetSpeakerLevel();
    int SetSpeakerVolume(int vol);
    int TestMic();
    int OpenMic();
    int CloseMic();
    int OpenSpeaker();
    int CloseSpeaker();
    int GetMicLevel(bool fadeOut);

    // Main thread: hands an event to the handler of the hub's voice service. A handler's
    // exception is not caught here.
    static void Operate(int kind, int compleCode, const Text& roomName, int memberID, const Text& filePath,
                        const Text& fileID, int erroCode, const Text& result);

    // The native callbacks; any thread. They only post.
    static void CGameVoiceDidJoinRoom(int32_t compleCode, const char* roomName, int32_t memberID);
    // A null string from the core reaches the handler as nullopt, not as an empty text.
    static void CGameVoiceDidStatusUpdate(int32_t compleCode, const char* roomName, int32_t memberID);
    static void CGameVoiceDidQuitRoom(int32_t compleCode, const char* roomName);
    static void CGameVoiceDidUpdloadFile(int32_t compleCode, const char* filePath, const char* fileID);
    static void CGameVoiceDidDownloadFile(int32_t compleCode, const char* filePath, const char* fileID);
    static void CGameVoiceDidPlayRecordedFile(int32_t compleCode, const char* filePath);
    static void CGameVoiceDidApplyMessageKey(int32_t compleCode);
    static void CGameVoiceDidSpeechToText(int32_t compleCode, const char* fileID, const char* result);
    static void CGameVoiceDidStreamSpeechToText(int32_t compleCode, int32_t erroCode, const char* result);
};

} // namespace kx
