/*
 * Exposes the HTTP classes to Lua. A script fills an HttpData, passes it with a function to
 * HTTPRequest.New and calls Start; the function later receives an HTTPResponse. Lua functions are
 * wrapped in C++ callbacks that own them, so they stay referenced for as long as the request keeps
 * the callback.
 */
#include "src/net/HTTPRequest.h"
#include "src/net/NetLua.h"

#include "platform/lua/Lua.h"

namespace kx::net_lua {

HTTPRequest::DoneCall DoneCallback(lua::LuaFunction callback) {
    // An absent function must become an empty DoneCall: OnDoneEvent tests the callback before
    // calling it, and a lambda around nothing would pass that test.
    if (!callback) return nullptr;
    return
        [callback = std::move(callback)](const HTTPResponse& response) { callback.CallOrReport(response); };
}

void RegisterHttp(lua_State* L) {
    lua::ClassBuilder<HTTPResponse>(L, "HTTPResponse")
        .Constructor<>()
        .Method("GetResponseText", &HTTPResponse::GetResponseText)
        .Property("Response", &HTTPResponse::responseStr)
        .Property("Error", &HTTPResponse::error)
        .Property("Url", &HTTPResponse::Url);

    // The method goes through SetMethod, so a script that writes "post" reads back "POST".
    // AddPostData takes two, three or four strings, the last being the value and the others the
    // path of keys. CheckRetryUrl is not a mere query: a script calling it uses up a retry or
    // moves on to the next candidate URL.
    lua::ClassBuilder<HttpData>(L, "HttpData")
        .Constructor<std::string>()
        .Property(
            "method", [](const HttpData& data) { return data.method(); },
            [](HttpData& data, const std::string& method) { data.SetMethod(method); })
        .ReadOnly("IsPost", &HttpData::IsPost)
        .Property("timeout", &HttpData::timeout)
        .Property("contentType", &HttpData::contentType)
        .WriteOnly("retryCount", &HttpData::SetRetryCount)
        .Method("AddPostData",
                lua::Overloads([](HttpData& data, const std::string& key,
                                  const std::string& value) { data.AddPostData(key, value); },
                               [](HttpData& data, const std::string& key1, const std::string& key2,
                                  const std::string& value) { data.AddPostData(key1, key2, value); },
                               [](HttpData& data, const std::string& key1, const std::string& key2,
                                  const std::string& key3,
                                  const std::string& value) { data.AddPostData(key1, key2, key3, value); }))
        .Method("AddGetData", [](HttpData& data, const std::string& key,
                                 const std::string& value) { data.AddGetData(key, value); })
        .Method("AddCandidateUrl", &HttpData::AddCandidateUrl)
        .ReadOnly("body", &HttpData::body)
        .Method("GetSB", &HttpData::GetSB)
        .Method("GetCurUrl", &HttpData::GetCurUrl)
        .Method("CheckRetryUrl", &HttpData::CheckRetryUrl);

    // Objects come from New rather than a constructor because Start calls shared_from_this and
    // needs a shared_ptr owner. The HttpData is shared, not copied, and each Start reads it again,
    // so later changes by the script show up in the next attempt. isZip has to be set before
    // Start, which copies it for the attempt.
    lua::ClassBuilder<HTTPRequest>(L, "HTTPRequest")
        .Static("New",
                [](std::shared_ptr<HttpData> data, lua::LuaFunction callback) {
                    return std::make_shared<HTTPRequest>(std::move(data), DoneCallback(std::move(callback)));
                })
        .Method("SetDownloadEvent",
                [](HTTPRequest& request, lua::LuaFunction callback) {
                    // Passing no function removes the progress callback; OnDownloadEvent then
                    // returns early.
                    if (!callback) return request.SetDownloadEvent(nullptr);
                    request.SetDownloadEvent(
                        [callback = std::move(callback)](int64_t bytes) { callback.CallOrReport(bytes); });
                })
        .Method("Start", &HTTPRequest::Start)
        .Method("Retry", &HTTPRequest::Retry)
        .Method("Clear", &HTTPRequest::Clear)
        .Property("isZip", &HTTPRequest::isZip)
        .Method("OnWriteTimeOut", &HTTPRequest::OnWriteTimeOut)
        .Method("OnDownloadEvent", &HTTPRequest::OnDownloadEvent)
        .Method("OnWebException", &HTTPRequest::OnWebException)
        .Method("OnDoneEvent", &HTTPRequest::OnDoneEvent);
}

} // namespace kx::net_lua
