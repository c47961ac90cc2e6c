/*
 * Exposes the Error and Account classes to Lua scripts. Account's operations are bound mostly as
 * direct member pointers, while its callback fields become properties built by a getter and setter
 * pair of small templates. A script function assigned to such a property is wrapped as a typed
 * handler and stored in the C++ field, which is the field Account::Operate reads when an event
 * arrives. The login and binding handlers receive an Error, whose fields scripts read through the
 * first binding.
 */
#include "src/sdk/Account.h"
#include "src/sdk/SdkLuaParts.h"

namespace kx::sdk_lua {

// Every property has both a getter and a setter, and the constructor takes no arguments, so a
// script can create an Error, fill it in and pass it on, for instance to Account.Operate.
void BindError(lua_State* L) {
    lua::ClassBuilder<Error>(L, "Error")
        .Constructor<>()
        .Property("Domain", &Error::Domain, &Error::SetDomain)
        .Property("Code", &Error::Code, &Error::SetCode)
        .Property("NativeCode", &Error::NativeCode, &Error::SetNativeCode)
        .Property("Description", &Error::Description, &Error::SetDescription);
}

namespace {

// A handler property: reads the handler (a function, or nil), writes a script function.
template <class H> auto HandlerGetter(H Account::*field) {
    // The member pointer is captured by value because the returned lambda outlives this call. One
    // template thus serves fields of different delegate types, each needing only a function()
    // accessor.
    return [field](const Account& account) { return (account.*field).function(); };
}
// H is the delegate type of the field and A lists the handler's parameter types. A cannot be
// deduced from the field, so each use spells it out, and it has to agree with the delegate's
// signature: DidLogoutFinished takes an int, so its setter names int, while DidLoginCancel names
// none. Assigning replaces the previous handler, so a field holds one handler at a time.
template <class H, class... A> auto HandlerSetter(H Account::*field) {
    return [field](Account& account, lua::LuaFunction function) { account.*field = Handler<A...>(std::move(function)); };
}

} // namespace

// The property names carry a Callback suffix that the C++ fields lack; they match the names
// Operate writes to its log, so a log line can be traced to the script property. Constructing an
// Account from a script runs the native initialisation and callback registration again.
// ShowToolbar needs lambdas because a plain member pointer would be ambiguous between its two
// overloads. Operate is bound as a static, so scripts can also dispatch an event directly, and it
// then reaches the hub's account and not one the script created.
void BindAccount(lua_State* L) {
    using Text = Account::Text;
    lua::ClassBuilder<Account>(L, "Account")
        .Constructor<>()
        .Constant("ZUZORudaDLL", std::string(Account::ZUZORudaDLL))
        .Property("DidLoginFinishedCallback", HandlerGetter(&Account::m_didLoginFinished),
                  HandlerSetter<Account::DidLoginFinished, std::shared_ptr<Error>>(&Account::m_didLoginFinished))
        .Property("DidLoginCancelCallback", HandlerGetter(&Account::m_didLoginCancel),
                  HandlerSetter<Account::DidLoginCancel>(&Account::m_didLoginCancel))
        .Property("DidLogoutFinishedCallback", HandlerGetter(&Account::m_didLogoutFinished),
                  HandlerSetter<Account::DidLogoutFinished, int>(&Account::m_didLogoutFinished))
        .Property("DidBindingFinishedCallback", HandlerGetter(&Account::m_didBindingFinished),
                  HandlerSetter<Account::DidBindingFinished, std::shared_ptr<Error>>(&Account::m_didBindingFinished))
        .Property("DidInitFinishedCallback", HandlerGetter(&Account::m_didInitFinished),
                  HandlerSetter<Account::DidInitFinished, int>(&Account::m_didInitFinished))
        .Property("DidCommentFinishedCallback", HandlerGetter(&Account::m_didCommentFinished),
                  HandlerSetter<Account::DidCommentFinished, int>(&Account::m_didCommentFinished))
        .Property("DidShareFinishedCallback", HandlerGetter(&Account::m_didShareFinished),
                  HandlerSetter<Account::DidShareFinished, int>(&Account::m_didShareFinished))
        .Static("Operate", &Account::Operate)
        .Method("Prepare", &Account::Prepare)
        .Method("Clean", &Account::Clean)
        .Method("IsDefault", &Account::IsDefault)
        .Method("HasUserCenter", &Account::HasUserCenter)
        .Method("GotoUserCenter", &Account::GotoUserCenter)
        .Method("HasServiceCenter", &Account::HasServiceCenter)
        .Method("GotoServiceCenter", &Account::GotoServiceCenter)
        .Method("Name", &Account::Name)
        .Method("Id", &Account::Id)
        .Method("SessionId", &Account::SessionId)
        .Method("Gender", &Account::Gender)
        .Method("Locale", &Account::Locale)
        .Method("Email", &Account::Email)
        .Method("ProfileImage", &Account::ProfileImage)
        .Method("ChannelId", &Account::ChannelId)
        .Method("ChannelName", &Account::ChannelName)
        .Method("AppId", &Account::AppId)
        .Method("AppKey", &Account::AppKey)
        .Method("Login", &Account::Login)
        .Method("Logout", &Account::Logout)
        .Method("SwtichAccount", &Account::SwtichAccount)
        .Method("GotoBBS", &Account::GotoBBS)
        .Method("GotoComment", &Account::GotoComment)
        .Method("GotoEnterAPPCetner", &Account::GotoEnterAPPCetner)
        .Method("ShowToolbar", lua::Overloads([](Account& a, bool visible, int place) { a.ShowToolbar(visible, place); },
                                              [](Account& a, bool visible) { a.ShowToolbar(visible); }))
        .Method("ShowDealView", &Account::ShowDealView)
        .Method("BindingAccount", &Account::BindingAccount)
        .Method("GetOtherInfo", [](Account& a, Text key) { return a.GetOtherInfo(key); })
        .Method("SetOtherInfo", [](Account& a, Text key, Text value) { a.SetOtherInfo(key, value); })
        .Method("CallFuntionBegin", &Account::CallFuntionBegin)
        .Method("AddFunctionParam", [](Account& a, Text key, Text value) { a.AddFunctionParam(key, value); })
        .Method("CallFunction", [](Account& a, Text name) { a.CallFunction(name); })
        .Method("CallFunctionEnd", &Account::CallFunctionEnd)
        .Method("SetSyncParam", [](Account& a, Text key, Text value) { a.SetSyncParam(key, value); })
        .Method("GetSyncParam", [](Account& a, Text key) { return a.GetSyncParam(key); })
        .Method("GetAllSyncParam", &Account::GetAllSyncParam)
        .Method("CleanSyncParam", &Account::CleanSyncParam)
        .Method("HasExitWindow", &Account::HasExitWindow)
        .Method("UseSDKExitWindow", &Account::UseSDKExitWindow);
}

} // namespace kx::sdk_lua
