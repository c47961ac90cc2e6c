/*
 * Forwards account calls to the native core and brings the core's callbacks back to the handlers
 * stored on an account. A static callback logs, packs its result into an event made of an optional
 * error, one integer and an event type, and posts it through SDKSyncEvent. Operate takes those
 * same three values and picks the handler by event type. Because the callbacks carry no instance,
 * delivery goes to the account held by SDKCenter, whichever Account object made the request.
 */
#include "src/sdk/Account.h"

#include "src/sdk/SDKCenter.h"
#include "src/sdk/SDKSyncEvent.h"
#include "src/sdk/SdkCore.h"

#include "platform/engine/Debug.h"

#include <exception>

namespace kx {

namespace {

using sdkcore::Arg;
using sdkcore::TakeText;

std::string Num(int value) {
    return std::to_string(value);
}

std::string TextOf(const char* text) {
    // Building a std::string from a null pointer is undefined, so null becomes empty text here.
    return text ? text : "";
}

// A binding result may carry account credentials: only its length goes to the log.
std::string Masked(const char* text) {
    // A five-character text logs as "<5 chars>"; null gets its own marker, so it can be told from
    // a text of length zero, "<0 chars>".
    return text ? "<" + std::to_string(std::char_traits<char>::length(text)) + " chars>" : "<null>";
}

} // namespace

Account::Account() {
    // Initialisation runs before registration, and each constructed Account repeats both calls.
    // The callbacks are static, so constructing another object does not change which account
    // receives the events.
    KX_SDK(CAccountInit)();
    // The order is positional. The logout, init, comment and share callbacks share one signature,
    // so swapping two of them would still compile and report the wrong event.
    KX_SDK(CAccountSetCallback)(&CAccountDidLoginFinished, &CAccountDidLoginCancel, &CAccountDidLogoutFinished,
                                &CAccountDidBindingFinished, &CAccountDidInitFinished,
                                &CAccountDidCommentFinished, &CAccountDidShareFinished);
}

void Account::Prepare() { KX_SDK(CAccountPrepare)(); }
void Account::Clean() { KX_SDK(CAccountClean)(); }
// The core answers with an integer, and exactly 1 means true; any other value reads as false. The
// other yes/no queries here follow the same rule.
bool Account::IsDefault() { return KX_SDK(CAccountIsDefault)() == 1; }
bool Account::HasUserCenter() { return KX_SDK(CAccountHasUserCenter)() == 1; }
void Account::GotoUserCenter() { KX_SDK(CAccountGotoUserCenter)(); }
bool Account::HasServiceCenter() { return KX_SDK(CAccountHasServiceCenter)() == 1; }
void Account::GotoServiceCenter() { KX_SDK(CAccountGotoServiceCenter)(); }
Account::Text Account::Name() { return TakeText(KX_SDK(CAccountGetName)()); }
Account::Text Account::Id() { return TakeText(KX_SDK(CAccountGetId)()); }
Account::Text Account::SessionId() { return TakeText(KX_SDK(CAccountGetSessionId)()); }
Account::Text Account::Gender() { return TakeText(KX_SDK(CAccountGetGender)()); }
Account::Text Account::Locale() { return TakeText(KX_SDK(CAccountGetLocale)()); }
Account::Text Account::Email() { return TakeText(KX_SDK(CAccountGetEmail)()); }
Account::Text Account::ProfileImage() { return TakeText(KX_SDK(CAccountGetProfileImage)()); }
Account::Text Account::ChannelId() { return TakeText(KX_SDK(CAccountGetChannelId)()); }
Account::Text Account::ChannelName() { return TakeText(KX_SDK(CAccountGetChannelName)()); }
Account::Text Account::AppId() { return TakeText(KX_SDK(CAccountGetAppId)()); }
Account::Text Account::AppKey() { return TakeText(KX_SDK(CAccountGetAppKey)()); }
void Account::Login() { KX_SDK(CAccountLogin)(); }
void Account::Logout() { KX_SDK(CAccountLogout)(); }
void Account::SwtichAccount() { KX_SDK(CAccountSwtichAccount)(); }
void Account::GotoBBS() { KX_SDK(CAccountGotoBBS)(); }
void Account::GotoComment() { KX_SDK(CAccountGotoComment)(); }
void Account::GotoEnterAPPCetner() { KX_SDK(CAccountGotoEnterAPPCetner)(); }
void Account::ShowToolbar(bool visible) { KX_SDK(CAccountShowToolbar)(visible ? 1 : 0); }
void Account::ShowToolbar(bool visible, int place) { KX_SDK(CAccountShowToolbarWithPlace)(visible ? 1 : 0, place); }
void Account::ShowDealView() { KX_SDK(CAccountShowDealView)(); }
void Account::BindingAccount() { KX_SDK(CAccountBindingAccount)(); }
Account::Text Account::GetOtherInfo(const Text& key) { return TakeText(KX_SDK(CAccountGetOtherInfo)(Arg(key))); }
void Account::SetOtherInfo(const Text& key, const Text& value) { KX_SDK(CAccountSetOtherInfo)(Arg(key), Arg(value)); }
// This call and the next three each go straight to the core. Nothing about the call being
// assembled is kept in this object, so the order in which a caller issues them is the order the
// core sees.
void Account::CallFuntionBegin() { KX_SDK(CAccountCallFuntionBegin)(); }
void Account::AddFunctionParam(const Text& key, const Text& value) {
    KX_SDK(CAccountAddFunctionParam)(Arg(key), Arg(value));
}
void Account::CallFunction(const Text& name) { KX_SDK(CAccountCallFunction)(Arg(name)); }
void Account::CallFunctionEnd() { KX_SDK(CAccountCallFunctionEnd)(); }
void Account::SetSyncParam(const Text& key, const Text& value) { KX_SDK(CAccountSetSyncParam)(Arg(key), Arg(value)); }
Account::Text Account::GetSyncParam(const Text& key) { return TakeText(KX_SDK(CAccountGetSyncParam)(Arg(key))); }
SDKHelper::Map Account::GetAllSyncParam() { return SDKHelper::ParseDictionary(KX_SDK(CAccountGetAllSyncParam)()); }
void Account::CleanSyncParam() { KX_SDK(CAccountCleanSyncParam)(); }
bool Account::HasExitWindow() { return KX_SDK(CAccountHasExitWindow)() == 1; }
void Account::UseSDKExitWindow() { KX_SDK(CAccountUseSDKExitWindow)(); }

std::shared_ptr<Error> Account::LoginError(int32_t errorCode, const char* error) {
    // A null text is success whatever the code says, so the code is not looked at first.
    if (!error) return nullptr;
    const std::size_t length = std::char_traits<char>::length(error);
    // The length test keeps the index from running below zero. "done " gives no error even with
    // code 7, while "denied" with code 7 becomes an Error; a zero-length text also becomes one.
    if (length > 0 && error[length - 1] == ' ') return nullptr;
    return Error::FromNative(errorCode, error);
}

void Account::CAccountDidLoginFinished(int32_t errorCode, const char* error) {
    engine::Debug::Log("===-PELK.Account.cs CAccountDidLoginFinished errorCode=" + Num(errorCode) + TextOf(error));
    // The text is judged and turned into an Error here, during the callback, so the event carries
    // that object and not the raw native pointer. The 0 fills the integer slot, which the login
    // handler does not receive.
    SDKSyncEvent::Post(LoginError(errorCode, error), 0, SDKSyncEvent::DidLoginFinished);
}

void Account::CAccountDidLoginCancel() {
    engine::Debug::Log("===-PELK.Account.cs CAccountDidLoginCancel");
    SDKSyncEvent::Post(nullptr, 0, SDKSyncEvent::DidLoginCancel);
}

void Account::CAccountDidLogoutFinished(int32_t from) {
    engine::Debug::Log("===-PELK.Account.cs CAccountDidLogoutFinished from=" + Num(from));
    // The logout source travels in the integer slot and comes back as the logoutFrom argument of
    // Operate.
    SDKSyncEvent::Post(nullptr, from, SDKSyncEvent::DidLogoutFinished);
}

void Account::CAccountDidBindingFinished(const char* result, int32_t code) {
    engine::Debug::Log("===-PELK.Account.cs CAccountDidBindingFinished code=" + Num(code) + Masked(result));
    // Here the code decides, unlike login, where the text does: 0 is success and posts no error,
    // and the result text is then dropped. A null result with a nonzero code still yields an
    // Error, with empty text.
    SDKSyncEvent::Post(code != 0 ? Error::FromNative(code, TextOf(result)) : nullptr, 0,
                       SDKSyncEvent::DidBindingFinished);
}

void Account::CAccountDidInitFinished(int32_t code) {
    engine::Debug::Log("===-PELK.Account.cs CAccountDidInitFinished code=" + Num(code));
    // The code reuses the integer slot that logout uses for its source. No Error is built even for
    // a nonzero code, so the handler has to interpret the number itself. The comment and share
    // callbacks do the same.
    SDKSyncEvent::Post(nullptr, code, SDKSyncEvent::DidInitFinished);
}

void Account::CAccountDidCommentFinished(int32_t code) {
    engine::Debug::Log("===-PELK.Account.cs CAccountDidCommentFinished code=" + Num(code));
    SDKSyncEvent::Post(nullptr, code, SDKSyncEvent::DidCommentFinished);
}

void Account::CAccountDidShareFinished(int32_t code) {
    engine::Debug::Log("===-PELK.Account.cs CAccountDidShareFinished code=" + Num(code));
    SDKSyncEvent::Post(nullptr, code, SDKSyncEvent::DidShareFinished);
}

namespace {

// Calls the handler if it is set; a throwing handler is logged as a warning with its prefix.
template <class H, class... A>
void Deliver(const H& handler, const char* property, const char* warningPrefix, int logoutFrom, int eventType,
             A&&... args) {
    // An event without a handler is dropped here, before the delivery log line, and is not kept
    // for a handler set later.
    if (!handler) return;
    engine::Debug::Log(std::string("===-PELK.Account.cs Operate account.") + property + " logoutFrom=" +
                       Num(logoutFrom) + " eventType=" + Num(eventType));
    // Exceptions stop here, so a failing handler does not unwind into the code that dispatches
    // events. The second catch covers thrown values not derived from std::exception, which have no
    // message to log.
    try {
        handler(std::forward<A>(args)...);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string(warningPrefix) + e.what());
    } catch (...) {
        engine::Debug::LogWarning(std::string(warningPrefix) + "unknown exception");
    }
}

} // namespace

void Account::Operate(std::shared_ptr<Error> error, int logoutFrom, int eventType) {
    engine::Debug::Log("===-PELK.Account.cs Operate logoutFrom=" + Num(logoutFrom) + " eventType=" + Num(eventType));
    Account* account = SDKCenter::GetInstance()->m_account.get();
    // Without an account on the hub the event is lost after the log line above.
    if (!account) return;
    // Copies: a handler may replace itself (or another) while it runs.
    if (eventType == SDKSyncEvent::DidLoginFinished) {
        // The temporary copy lives until the whole Deliver call has ended, so the running function
        // object survives even if the handler overwrites the field it came from.
        Deliver(DidLoginFinished(account->m_didLoginFinished), "DidLoginFinishedCallback",
                "===-PELK.Account.cs Operate CAccountDidLoginFinishedError: ", logoutFrom, eventType, error);
    } else if (eventType == SDKSyncEvent::DidLoginCancel) {
        Deliver(DidLoginCancel(account->m_didLoginCancel), "DidLoginCancelCallback",
                "===-=PELK.Account.cs Operate CAccountDidLoginCancel: ", logoutFrom, eventType);
    } else if (eventType == SDKSyncEvent::DidLogoutFinished) {
        Deliver(DidLogoutFinished(account->m_didLogoutFinished), "DidLogoutFinishedCallback",
                "===-PELK.Account.cs Operate CAccountDidLogoutFinishedError: ", logoutFrom, eventType, logoutFrom);
    } else if (eventType == SDKSyncEvent::DidBindingFinished) {
        Deliver(DidBindingFinished(account->m_didBindingFinished), "DidBindingFinishedCallback",
                "===-PELK.Account.cs Operate CAccountDidBindingFinished: ", logoutFrom, eventType, error);
    } else if (eventType == SDKSyncEvent::DidInitFinished) {
        // logoutFrom is passed twice: first for the log line, then as the handler's own argument,
        // where it means the init code. An init callback with code 3 therefore ends as handler(3).
        // An event type matching no branch is logged at the top of Operate and otherwise ignored.
        Deliver(DidInitFinished(account->m_didInitFinished), "DidInitFinishedCallback",
                "===-PELK.Account.cs Operate CAccountDidInitFinished: ", logoutFrom, eventType, logoutFrom);
    } else if (eventType == SDKSyncEvent::DidCommentFinished) {
        Deliver(DidCommentFinished(account->m_didCommentFinished), "DidCommentFinishedCallback",
                "===-PELK.Account.cs Operate CAccountDidCommentFinished: ", logoutFrom, eventType, logoutFrom);
    } else if (eventType == SDKSyncEvent::DidShareFinished) {
        Deliver(DidShareFinished(account->m_didShareFinished), "DidShareFinishedCallback",
                "===-PELK.Account.cs Operate CAccountDidShareFinished: ", logoutFrom, eventType, logoutFrom);
    }
}

} // namespace kx
