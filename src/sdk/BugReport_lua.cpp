#include "src/sdk/BugReport.h"
#include "src/sdk/SdkLuaParts.h"

namespace kx::sdk_lua {

void BindBugReport(lua_State* L) {
    using Text = BugReport::Text;
    lua::EnumBuilder(L, "LogSeverity")
        .Value("Log", LogSeverity::Log)
        .Value("LogDebug", LogSeverity::LogDebug)
        .Value("LogInfo", LogSeverity::LogInfo)
        .Value("LogWarning", LogSeverity::LogWarning)
        .Value("LogAssert", LogSeverity::LogAssert)
        .Value("LogError", LogSeverity::LogError)
        .Value("LogException", LogSeverity::LogException);
    lua::ClassBuilder<BugReport>(L, "BugReport")
        .Method("Prepare", &BugReport::Prepare)
        .Method("SetUserIdentifier", [](BugReport& b, Text id) { b.SetUserIdentifier(id); })
        .Method("SetUserValue", [](BugReport& b, Text key, Text value) { b.SetUserValue(key, value); })
        .Method("SetTag", &BugReport::SetTag)
        .Method("ReportExceptionWithCategory",
                [](BugReport& b, int category, Text name, Text reason, Text callStack, Text extraInfo,
                   bool terminate) { b.ReportExceptionWithCategory(category, name, reason, callStack, extraInfo, terminate); });
}

} // namespace kx::sdk_lua
