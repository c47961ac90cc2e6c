#pragma once

#include "src/sdk/CoreDLLName.h"
#include "src/sdk/Delegate.h"
#include "src/sdk/Error.h"
#include "src/sdk/SDKHelper.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kx {

// The account service: every operation forwards to one entry of the native core; results the
// core reports later arrive as callbacks, are queued for the main thread and handed there to the
// handler set at that moment (handlers may be replaced or cleared at any time).
class Account {
public:
    static constexpr const char* ZUZORudaDLL = CoreDLLName::ZUZORudaDLL;

    using DidLoginFinished = Delegate<void(std::shared_ptr<Error> error)>;
    using DidLoginCancel = Delegate<void()>;
    using DidLogoutFinished = Delegate<void(int from)>;
    using DidBindingFinished = Delegate<void(std::shared_ptr<Error> error)>;
    using DidInitFinished = Delegate<void(int code)>;
    using DidCommentFinished = Delegate<void(int code)>;
    using DidShareFinished = Delegate<void(int code)>;
    using Text = std::optional<std::string>;

    // Initialises the core's account part and registers the native callbacks with it.
    Account();

    DidLoginFinished m_didLoginFinished;
    DidLoginCancel m_didLoginCancel;
    DidLogoutFinished m_didLogoutFinished;
    DidBindingFinished m_didBindingFinished;
    DidInitFinished m_didInitFinished;
    DidCommentFinished m_didCommentFinished;
    DidShareFinished m_didShareFinished;

    void Prepare();
    void Clean();
    bool IsDefault();
    bool HasUserCenter();
    void GotoUserCenter();
    bool HasServiceCenter();
    void GotoServiceCenter();
    Text Name();
    Text Id();
    Text SessionId();
    Text Gender();
    Text Locale();
    Text Email();
    Text ProfileImage();
    Text ChannelId();
    Text ChannelName();
    Text AppId();
    Text AppKey();
    void Login();
    void Logout();
    void SwtichAccount();
    void GotoBBS();
    void GotoComment();
    void GotoEnterAPPCetner();
    void ShowToolbar(bool visible);
    void ShowToolbar(bool visible, int place);
    void ShowDealView();
    void BindingAccount();
    Text GetOtherInfo(const Text& key);
    void SetOtherInfo(const Text& key, const Text& value);
    void CallFuntionBegin();
    void AddFunctionParam(const Text& key, const Text& value);
    void CallFunction(const Text& name);
    void CallFunctionEnd();
    void SetSyncParam(const Text& key, const Text& value);
    Text GetSyncParam(const Text& key);
    SDKHelper::Map GetAllSyncParam();
    void CleanSyncParam();
    bool HasExitWindow();
    void UseSDKExitWindow();

    // Main thread: hands an event to the handler of the hub's account.
    static void Operate(std::shared_ptr<Error> error, int logoutFrom, int eventType);

    // The native callbacks; any thread. They only log and post.
    static void CAccountDidLoginFinished(int32_t errorCode, const char* error);
    static void CAccountDidLoginCancel();
    static void CAccountDidLogoutFinished(int32_t from);
    static void CAccountDidBindingFinished(const char* result, int32_t code);
    static void CAccountDidInitFinished(int32_t code);
    static void CAccountDidCommentFinished(int32_t code);
    static void CAccountDidShareFinished(int32_t code);

    // The error a login-finished callback passes on: none (success) when the text is null or
    // ends with a blank.
    static std::shared_ptr<Error> LoginError(int32_t errorCode, const char* error);
};

} // namespace kx
