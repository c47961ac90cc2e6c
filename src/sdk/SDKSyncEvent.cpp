/*
 * Packs a native callback's data into an event, queues it on the run-loop, and hands it to the
 * right service when the main thread operates it. Both post functions fill the same class, and
 * fields that one of them does not set keep their defaults. The event type alone decides where the
 * event goes.
 */
#include "src/sdk/SDKSyncEvent.h"

#include "src/sdk/Account.h"
#include "src/sdk/GameVoice.h"
#include "src/sdk/Runloop.h"

#include "platform/engine/Debug.h"

namespace kx {

void SDKSyncEvent::Post(std::shared_ptr<Error> error, int logoutFrom, int eventType) {
    engine::Debug::Log("===-PELK.SDKSyncEvent.cs Post logoutFrom = " + std::to_string(logoutFrom) +
                       " eventType = " + std::to_string(eventType));
    auto event = std::make_shared<SDKSyncEvent>();
    event->m_error = std::move(error);
    event->m_logoutFrom = logoutFrom;
    event->m_eventType = eventType;
    // The event leaves recycle at false, so the run-loop drops it after its run and Post makes a
    // new one each time.
    Runloop::Add(std::move(event));
}

void SDKSyncEvent::PostGameVoice(int eventType, int compleCode, std::optional<std::string> roomName, int memberId,
                                 std::optional<std::string> filePath, std::optional<std::string> fileID,
                                 int erroCode, std::optional<std::string> result) {
    engine::Debug::Log("===-PELK.SDKSyncEvent.cs PostGameVoice");
    auto event = std::make_shared<SDKSyncEvent>();
    event->m_eventType = eventType;
    event->m_completeCode = compleCode;
    event->m_roomName = std::move(roomName);
    event->m_memberId = memberId;
    event->m_filePath = std::move(filePath);
    event->m_fileID = std::move(fileID);
    event->m_erroCode = erroCode;
    event->m_result = std::move(result);
    Runloop::Add(std::move(event));
}

void SDKSyncEvent::Operate() {
    engine::Debug::Log("===-PELK.SDKSyncEvent.cs Operate()");
    // Types 10 to 16 go to the account and 30 to 38 to the voice service. Type 33 fails the first
    // test, passes the second and reaches GameVoice::Operate; type 20 would pass neither and end
    // here after the log line. A new type must lie within its service's bounds, or the bounds must
    // move with it.
    if (m_eventType >= DidLoginFinished && m_eventType <= DidShareFinished) {
        engine::Debug::Log("===-PELK.SDKSyncEvent.cs Operate-> Account.Operate logoutFrom = " +
                           std::to_string(m_logoutFrom) + " eventType = " + std::to_string(m_eventType));
        Account::Operate(m_error, m_logoutFrom, m_eventType);
    } else if (m_eventType >= DidJoinRoom && m_eventType <= DidStreamSpeechToText) {
        engine::Debug::Log("===-PELK.SDKSyncEvent.cs Operate-> GameVoice.Operate");
        GameVoice::Operate(m_eventType, m_completeCode, m_roomName, m_memberId, m_filePath, m_fileID, m_erroCode,
                           m_result);
    }
}

} // namespace kx
