#pragma once

#include "src/sdk/Error.h"
#include "src/sdk/RunloopObserver.h"

#include <memory>
#include <optional>
#include <string>

namespace kx {

// A native SDK callback on its way to the main thread: posted from the core's thread, operated
// by the run-loop at the next frame, where it is handed to the account or the voice service.
class SDKSyncEvent : public RunloopObserver {
public:
    static inline int DidLoginFinished = 10;
    static inline int DidLoginCancel = 11;
    static inline int DidLogoutFinished = 12;
    static inline int DidBindingFinished = 13;
    static inline int DidInitFinished = 14;
    static inline int DidCommentFinished = 15;
    static inline int DidShareFinished = 16;
    static inline int DidJoinRoom = 30;
    static inline int DidStatusUpdate = 31;
    static inline int DidQuitRoom = 32;
    static inline int DidUpdloadFile = 33;
    static inline int DidDownloadFile = 34;
    static inline int DidPlayRecordedFile = 35;
    static inline int DidApplyMessageKey = 36;
    static inline int DidSpeechToText = 37;
    static inline int DidStreamSpeechToText = 38;

    // Any thread.
    static void Post(std::shared_ptr<Error> error, int logoutFrom, int eventType);
    static void PostGameVoice(int eventType, int compleCode, std::optional<std::string> roomName, int memberId,
                              std::optional<std::string> filePath, std::optional<std::string> fileID,
                              int erroCode, std::optional<std::string> result);

    void Operate() override;

    std::shared_ptr<Error> m_error;
    int m_eventType = 0;
    int m_logoutFrom = 0;
    int m_completeCode = 0;
    std::optional<std::string> m_roomName;
    int m_memberId = 0;
    std::optional<std::string> m_filePath;
    std::optional<std::string> m_fileID;
    int m_erroCode = 0;
    std::optional<std::string> m_result;
};

} // namespace kx
