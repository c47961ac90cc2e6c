#include "src/sdk/BugReport.h"

#include "src/sdk/SdkCore.h"
#include "src/sdk/UnhandledException.h"

#include "platform/crashagent/CrashAgent.h"
#include "src/util/text/Text.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace kx {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string Trim(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsSpace(text[begin]))
        ++begin;
    while (end > begin && IsSpace(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}


bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// "^(?<type>\S+):\s*(?<rest>.*)" with the dot matching line breaks: the type runs to the last
// colon of the first run of non-blank characters.
bool MatchTypeAndRest(std::string_view text, std::string& type, std::string& rest) {
    std::size_t run = 0;
    while (run < text.size() && !IsSpace(text[run]))
        ++run;
    const std::size_t colon = text.substr(0, run).rfind(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    type = std::string(text.substr(0, colon));
    std::size_t restStart = colon + 1;
    while (restStart < text.size() && IsSpace(text[restStart]))
        ++restStart;
    rest = std::string(text.substr(restStart));
    return true;
}

// "^Unhandled\s+Exception:\s*(?<name>\S+):\s*(?<detail>.*)", the dot matching line breaks.
bool MatchUnhandled(std::string_view text, std::string& name, std::string& detail) {
    constexpr std::string_view kUnhandled = "Unhandled", kException = "Exception:";
    if (!StartsWith(text, kUnhandled)) return false;
    std::size_t at = kUnhandled.size();
    const std::size_t blanks = at;
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    if (at == blanks || !StartsWith(text.substr(at), kException)) return false;
    at += kException.size();
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    return MatchTypeAndRest(text.substr(at), name, detail);
}

std::string Demangled(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> out(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                    &std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(type.name());
}

// A failure of the core must never reach the code that logged the message.
template <class F> void Quietly(F&& call) {
    try {
        call();
    } catch (...) {
    }
}

} // namespace


BugReport::BugReport() {
    m_autoReportLogLevel = LogSeverity::LogError;
    RegisterExceptionHandler();
}

BugReport::~BugReport() {
    UnregisterExceptionHandler();
}

void BugReport::RegisterExceptionHandler() {
    Quietly([this] {
        if (!m_logListener)
            m_logListener = engine::Debug::AddThreadedLogListener(
                [this](const std::string& condition, const std::string& stackTrace, engine::LogType kind) {
                    OnLogCallbackHandler(condition, stackTrace, kind);
                });
    });
    Quietly([this] {
        if (!m_exceptionListener)
            m_exceptionListener =
                UnhandledException::Subscribe([this](std::exception_ptr e) { OnUncaughtExceptionHandler(e); });
    });
}

void BugReport::UnregisterExceptionHandler() {
    Quietly([this] {
        if (m_logListener) engine::Debug::RemoveLogListener(m_logListener);
        m_logListener = 0;
    });
    Quietly([this] {
        if (m_exceptionListener) UnhandledException::Unsubscribe(m_exceptionListener);
        m_exceptionListener = 0;
    });
}

void BugReport::Prepare() { KX_SDK(CBugReportPrepare)(); }
void BugReport::SetUserIdentifier(const Text& userId) { KX_SDK(CBugReportSetUserIdentifier)(sdkcore::Arg(userId)); }
void BugReport::SetUserValue(const Text& key, const Text& value) {
    KX_SDK(CBugReportSetUserValue)(sdkcore::Arg(key), sdkcore::Arg(value));
}
void BugReport::SetTag(int tag) { KX_SDK(CBugReportSetTag)(tag); }
void BugReport::ReportExceptionWithCategory(int category, const Text& name, const Text& reason, const Text& callStack,
                                            const Text& extraInfo, bool terminate) {
    KX_SDK(CBugReportReportExceptionWithCategory)(category, sdkcore::Arg(name), sdkcore::Arg(reason),
                                                  sdkcore::Arg(callStack), sdkcore::Arg(extraInfo), terminate ? 1 : 0);
}

std::optional<LogSeverity> BugReport::SeverityOf(engine::LogType kind) {
    switch (kind) {
    case engine::LogType::Error:
        return LogSeverity::LogError;
    case engine::LogType::Assert:
        return LogSeverity::LogAssert;
    case engine::LogType::Warning:
        return LogSeverity::LogWarning;
    case engine::LogType::Log:
        return LogSeverity::LogDebug;
    case engine::LogType::Exception:
        return LogSeverity::LogException;
    }
    return std::nullopt;
}

void BugReport::OnLogCallbackHandler(const std::string& condition, const std::string& stackTrace,
                                     engine::LogType kind) {
    const std::optional<LogSeverity> severity = SeverityOf(kind);
    if (!severity || *severity < m_autoReportLogLevel) return;
    if (!condition.empty() && condition.find(crashagent::CrashAgent::kLogMarker) != std::string::npos) return;
    HandleException(*severity, "", condition, stackTrace, true);
}

BugReport::Parsed BugReport::ParseMessage(LogSeverity logLevel, const std::string& message, std::string stackTrace) {
    Parsed parsed;
    parsed.stackTrace = std::move(stackTrace);
    try {
        std::string type, rest;
        if (logLevel == LogSeverity::LogException && message.find("Exception") != std::string::npos) {
            if (MatchTypeAndRest(message, type, rest)) {
                parsed.errorType = Trim(type);
                parsed.errorText = Trim(rest);
            }
        } else if (logLevel == LogSeverity::LogError && StartsWith(message, "Unhandled Exception:")) {
            if (MatchUnhandled(message, type, rest)) {
                std::string name = Trim(type);
                if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && name.find('.') > 0)
                    name = name.substr(dot + 1);
                parsed.errorType = name;
                const std::string detail = Trim(rest);
                const std::size_t p = detail.find(" at ");
                if (p == std::string::npos || p == 0) {
                    parsed.errorText = detail;
                } else {
                    parsed.errorText = detail.substr(0, p);
                    std::string frames = text::ReplaceAll(detail.substr(p + 3), " at ", "\n");
                    frames = text::ReplaceAll(frames, "in <filename unknown>:0", "");
                    frames = text::ReplaceAll(frames, "[0x00000]", "");
                    parsed.stackTrace += "\n" + Trim(frames);
                }
                constexpr std::string_view kTraceback = "stack traceback:";
                if (name == "LuaException" && detail.find(".lua") != std::string::npos) {
                    const std::size_t q = detail.find(kTraceback);
                    if (q != std::string::npos && q > 0) {
                        parsed.errorText = detail.substr(0, q);
                        parsed.stackTrace +=
                            "\n" + Trim(text::ReplaceAll(detail.substr(q + kTraceback.size()), " [", " \n["));
                    }
                }
            }
        }
    } catch (...) {
        // What was found so far stands.
    }
    return parsed;
}

void BugReport::HandleException(LogSeverity logLevel, const std::string& name, const std::string& message,
                                std::string stackTrace, bool uncaught) {
    if (logLevel == LogSeverity::Log || (uncaught && logLevel < m_autoReportLogLevel)) return;
    std::string reason;
    Text errorType;
    if (!message.empty()) {
        Parsed parsed = ParseMessage(logLevel, message, std::move(stackTrace));
        stackTrace = std::move(parsed.stackTrace);
        errorType = std::move(parsed.errorType);
        reason = parsed.errorText && !parsed.errorText->empty() ? *parsed.errorText : message;
    }
    std::string reportName = name;
    if (reportName.empty())
        reportName = errorType && !errorType->empty() ? *errorType : std::string(kFallbackNamePrefix) + ToString(logLevel);
    ReportException(uncaught, reportName, reason, std::move(stackTrace));
}

void BugReport::OnUncaughtExceptionHandler(std::exception_ptr exception) {
    if (!exception) return;
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        // Only an exception of exactly the base type; the crash-report agent reports the rest.
        if (typeid(e) != typeid(std::exception)) return;
        HandleException(e, sdkstack::CurrentFrames(1), "", true);
    } catch (...) {
#ifndef NDEBUG
        engine::Debug::Log("BugReport: an uncaught exception of an unknown type could not be reported");
#endif
    }
}

std::string BugReport::FramesText(const std::vector<sdkstack::Frame>& frames) {
    std::string text;
    for (const sdkstack::Frame& frame : frames) {
        text += frame.function;
        if (!frame.file.empty() && Lower(frame.file) != "unknown") {
            std::string file = text::ReplaceAll(frame.file, "\\", "/");
            const std::string lower = Lower(file);
            std::size_t at = lower.find("/assets/");
            if (at == std::string::npos) at = lower.find("assets/");
            if (at != std::string::npos && at > 0) file = file.substr(at);
            text += " (at " + file + ":" + std::to_string(frame.line) + ")";
        }
        text += '\n';
    }
    return text;
}

void BugReport::HandleException(const std::exception& exception, const std::vector<sdkstack::Frame>& frames,
                                const std::string& message, bool uncaught) {
    const std::string name = Demangled(typeid(exception));
    std::string reason = exception.what();
    if (!message.empty()) reason += "\n***" + message;
    ReportException(uncaught, name, reason, FramesText(frames));
}

std::string BugReport::CleanStackTrace(const std::string& stackTrace) {
    std::string cleaned;
    std::size_t start = 0;
    while (start <= stackTrace.size()) {
        std::size_t end = stackTrace.find('\n', start);
        if (end == std::string::npos) end = stackTrace.size();
        const std::string line = Trim(std::string_view(stackTrace).substr(start, end - start));
        start = end + 1;
        if (line.empty()) continue;
        if (StartsWith(line, "System.Collections.Generic.") || StartsWith(line, "ShimEnumerator") ||
            StartsWith(line, crashagent::CrashAgent::kClassNamePrefix) || line.find("..ctor") != std::string::npos)
            continue;
        const std::string lower = Lower(line);
        const std::size_t a = lower.find("(at"), b = lower.find("/assets/");
        if (a == std::string::npos || a == 0 || b == std::string::npos || b == 0)
            cleaned += text::ReplaceAll(line, ":", ".");
        else
            cleaned += text::ReplaceAll(line.substr(0, a), ":", ".") + "(at " + line.substr(b);
        cleaned += '\n';
    }
    return cleaned;
}

void BugReport::ReportException(bool, const std::string& name, const std::string& reason, std::string stackTrace) {
    if (name.empty()) return;
    if (stackTrace.empty()) stackTrace = engine::Debug::CurrentStackTrace(1);
    if (stackTrace.empty()) {
        stackTrace = "Empty";
    } else {
        try {
            stackTrace = CleanStackTrace(stackTrace);
        } catch (...) {
            // The uncleaned text is sent.
        }
    }
    Quietly([&] { ReportExceptionWithCategory(kReportCategory, name, reason, stackTrace, std::string(), false); });
}

} // namespace kx
