#include "src/sdk/SDKCenter.h"

#include <mutex>

namespace kx {

SDKCenter* SDKCenter::GetInstance() {
    // Never destroyed: native callbacks and log messages may reach the services during exit.
    static std::once_flag once;
    std::call_once(once, [] { s_instance = new SDKCenter(); });
    return s_instance;
}

SDKCenter::SDKCenter() {
    m_account = std::make_shared<Account>();
    m_gameAnalysis = std::make_shared<GameAnalysis>();
    m_push = std::make_shared<Push>();
    m_share = std::make_shared<Share>();
    m_bugReport = std::make_shared<BugReport>();
    m_gameVoice = std::make_shared<GameVoice>();
    m_device = std::make_shared<Device>();
}

} // namespace kx
