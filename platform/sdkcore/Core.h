// The simulated platform SDK behind the entries of zuzoruda.h: a plausible always-online
// platform, whose answers and callbacks a JSON script can replace per entry (docs/formats.md,
// "SDK core script"). Callbacks are fired from the core's own threads, as a real SDK fires them.
#pragma once

#include "platform/sdkcore/zuzoruda.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zuzoruda {

// The environment the core reads when it starts (and again at CAccountInit).
inline constexpr const char* kScriptVariable = "ZUZORUDA_SCRIPT";
inline constexpr const char* kDataDirVariable = "ZUZORUDA_DATA_DIR";
inline constexpr const char* kCallLogVariable = "ZUZORUDA_CALL_LOG";
// Crash reports are appended, one JSON object a line, to this file in the data directory.
inline constexpr const char* kCrashReportFile = "sdk-crashreports.jsonl";

// One argument of a traced entry call.
struct TraceArg {
    enum Kind { Null, Int, Text } kind = Null;
    int64_t number = 0;
    std::string text;
};
TraceArg T(const char* text);
TraceArg I(int64_t number);

// A callback the core fires: its name (the callback's name without the family prefix, e.g.
// "DidLoginFinished") and its values; "$thread", "$index" and "$seq" stand for the firing
// thread's number, the repetition's number and thread * repeat + index.
struct FireArg {
    enum Kind { Null, Int, Text, Thread, Index, Seq } kind = Null;
    int64_t number = 0;
    std::string text;
};
struct ScriptedCallback {
    std::string name;
    std::vector<FireArg> args;
    double delay = 0;   // seconds before the first firing
    int threads = 1;    // threads firing at once
    int repeat = 1;     // firings per thread, in order
};
FireArg FI(int64_t number);
FireArg FT(const char* text);

// Called by every entry first: records the call when a call log is set.
void Trace(const char* entry, std::vector<TraceArg> args = {});

// The script's answer for an entry, or the fallback.
int32_t AnswerInt(const char* entry, int32_t fallback);
char* AnswerText(const char* entry, std::optional<std::string> fallback);
// The script's dictionary for an entry, or the fallback pairs (in order, keys may repeat).
void* AnswerDictionary(const char* entry, std::vector<std::pair<std::string, std::string>> fallback);

// Fires the script's callbacks for the entry, or the fallback ones, on a core thread.
void Fire(const char* entry, std::vector<ScriptedCallback> fallback);

void LoadEnvironment();
char* Copy(const std::string& text);
std::string DataDir();

void SetAccountCallbacks(const void* const* functions);
void SetVoiceCallbacks(const void* const* functions);

// Account and service state kept by the core. Guard every use with `mutex`.
struct State {
    std::mutex mutex;
    bool loggedIn = false;
    int logins = 0;
    std::string sessionId;
    std::vector<std::pair<std::string, std::string>> accountInfo, syncParams, pushInfo, analysisInfo,
        userValues, callParams, pushCallParams;
    std::vector<std::string> localPushes;
    std::string userId;
    int32_t tag = 0;
    int32_t speakerVolume = 100;
    bool micOpen = false, speakerOpen = false;
};
State& Shared();

// Sets key to value in an ordered list of pairs (replacing an earlier value).
void Put(std::vector<std::pair<std::string, std::string>>& pairs, const char* key, const char* value);
std::optional<std::string> Find(const std::vector<std::pair<std::string, std::string>>& pairs, const char* key);

} // namespace zuzoruda
