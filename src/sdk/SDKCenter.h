#pragma once

#include "src/sdk/Account.h"
#include "src/sdk/BugReport.h"
#include "src/sdk/Device.h"
#include "src/sdk/GameVoice.h"
#include "src/sdk/Services.h"

#include <memory>

namespace kx {

// The SDK hub: one per process, created at its first use with its services, which then live
// until the process ends.
class SDKCenter {
public:
    // The hub, created on first use (main thread), with its services in this order: account,
    // analysis, push, share, crash reports, voice, device.
    static SDKCenter* GetInstance();

    std::shared_ptr<Account> GetAccount() const { return m_account; }
    std::shared_ptr<Share> GetShare() const { return m_share; }
    std::shared_ptr<Push> GetPush() const { return m_push; }
    std::shared_ptr<GameAnalysis> GetGameAnalysis() const { return m_gameAnalysis; }
    std::shared_ptr<BugReport> GetBugReport() const { return m_bugReport; }
    std::shared_ptr<GameVoice> GetGameVoice() const { return m_gameVoice; }
    std::shared_ptr<Device> GetDevice() const { return m_device; }
    void SetGameAnalysis(std::shared_ptr<GameAnalysis> gameAnalysis) { m_gameAnalysis = std::move(gameAnalysis); }

private:
    friend class Account;
    friend class GameVoice;
    SDKCenter();

    static inline SDKCenter* s_instance = nullptr;
    std::shared_ptr<Account> m_account;
    std::shared_ptr<Share> m_share;
    std::shared_ptr<GameAnalysis> m_gameAnalysis;
    std::shared_ptr<Push> m_push;
    std::shared_ptr<BugReport> m_bugReport;
    std::shared_ptr<GameVoice> m_gameVoice;
    std::shared_ptr<Device> m_device;
};

} // namespace kx
