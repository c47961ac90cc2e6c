#include "src/sdk/GameVoice.h"
#include "src/sdk/SDKSyncEvent.h"
#include "tests/src/sdk/SdkTestSupport.h"

#include "platform/engine/SystemInfo.h"

#include <algorithm>
#include <optional>

namespace kx {
namespace {

using sdktest::SdkFixture;
namespace fs = std::filesystem;
using Text = std::optional<std::string>;

class ServicesTest : public SdkFixture {
protected:
    void SetUp() override {
        SdkFixture::SetUp();
        Runloop::Instance();
    }
};

TEST_F(ServicesTest, VoiceCallbacksReachTheirHandlersWithTheirSlots) {
    Script(R"({"operations": {"CAccountSetCallback": {"callbacks": []}, "CGameVoiceJoinTeamRoom": {"callbacks": [
        {"name": "DidJoinRoom", "args": [0, "team", 7]},
        {"name": "DidStatusUpdate", "args": [3, "team", 8]},
        {"name": "DidQuitRoom", "args": [1, "team"]},
        {"name": "DidUpdloadFile", "args": [2, "/a.amr", "f1"]},
        {"name": "DidDownloadFile", "args": [4, "/b.amr", "f2"]},
        {"name": "DidPlayRecordedFile", "args": [5, "/c.amr"]},
        {"name": "DidApplyMessageKey", "args": [6]},
        {"name": "DidSpeechToText", "args": [7, "f3", "hello"]},
        {"name": "DidStreamSpeechToText", "args": [8, -2, null]}]}}})");
    GameVoice& v = *SDKCenter::GetInstance()->GetGameVoice();
    std::vector<std::string> got;
    const auto s = [](const Text& t) { return t ? *t : std::string("nil"); };
    v.m_didJoinRoomCallback = [&](int c, Text r, int m) { got.push_back("join " + std::to_string(c) + s(r) + std::to_string(m)); };
    v.m_didStatusUpdateCallback = [&](int c, Text r, int m) { got.push_back("status " + std::to_string(c) + s(r) + std::to_string(m)); };
    v.m_didQuitRoomCallback = [&](int c, Text r) { got.push_back("quit " + std::to_string(c) + s(r)); };
    v.m_didUploadFileCallback = [&](int c, Text p, Text f) { got.push_back("up " + std::to_string(c) + s(p) + s(f)); };
    v.m_didDownloadFileCallback = [&](int c, Text p, Text f) { got.push_back("down " + std::to_string(c) + s(p) + s(f)); };
    v.m_didPlayRecordFileCallback = [&](int c, Text p) { got.push_back("play " + std::to_string(c) + s(p)); };
    v.m_didApplyMessageKeyCallback = [&](int c) { got.push_back("key " + std::to_string(c)); };
    v.m_didSpeechToTextCallback = [&](int c, Text f, Text r) { got.push_back("stt " + std::to_string(c) + s(f) + s(r)); };
    v.m_didStreamSpeechToTextCallback = [&](int c, int e, Text r) {
        got.push_back("stream " + std::to_string(c) + std::to_string(e) + s(r));
    };
    EXPECT_EQ(v.JoinTeamRoom("team", 100), 0);
    ASSERT_TRUE(WaitQueued(9));
    Frame();
    EXPECT_EQ(got, (std::vector<std::string>{"join 0team7", "status 3team8", "quit 1team", "up 2/a.amrf1",
                                             "down 4/b.amrf2", "play 5/c.amr", "key 6", "stt 7f3hello",
                                             "stream 8-2nil"}));
    EXPECT_TRUE(log.Contains("===-PELK.SDKSyncEvent.cs PostGameVoice"));
    EXPECT_TRUE(log.Contains("===-PELK.SDKSyncEvent.cs Operate-> GameVoice.Operate"));
    EXPECT_TRUE(Called("CGameVoiceJoinTeamRoom", "[\"team\",100]"));
}

TEST_F(ServicesTest, VoiceYesNoIsExactlyOne) {
    struct Case {
        int answer;
        bool yes;
    } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    GameVoice& v = *SDKCenter::GetInstance()->GetGameVoice();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // A fresh script per case: the core reads it again when an account is created.
        Script(R"({"operations": {"CAccountSetCallback": {"callbacks": []}, "CGameVoiceIsCompleteSuccess": {"answer": )" +
               std::to_string(c.answer) + R"(}, "CGameVoiceIsVoiceSuccess": {"answer": )" + std::to_string(c.answer) +
               R"(}, "CGameVoiceIsDefault": {"answer": )" + std::to_string(c.answer) + "}}}");
        Account reload;
        EXPECT_EQ(v.IsCompleteSuccess(0), c.yes);
        EXPECT_EQ(v.IsVoiceSuccess(0), c.yes);
        EXPECT_EQ(v.IsDefault(), c.yes);
    }
    v.GetMicLevel(true);
    EXPECT_TRUE(Called("CGameVoiceGetMicLevel", "[1]"));
}

TEST_F(ServicesTest, ShareAndPushForwardInOrderAndSetAliasNeverReachesTheCore) {
    SDKCenter* hub = SDKCenter::GetInstance();
    hub->GetShare()->ShareImage("img", "thumb", "tag", "desc", "title", std::nullopt, "act", 2, 3);
    hub->GetShare()->ShareLinkURL("http://x", "t", "d", "ti", "th", 1);
    hub->GetPush()->LocalPush("k", "hello", "2026-01-01 08:00", 1, 2);
    hub->GetPush()->SetAlias("alias-1");
    EXPECT_TRUE(Called("CShareShareImage", R"(["img","thumb","tag","desc","title",null,"act",2,3])"));
    EXPECT_TRUE(Called("CShareShareLinkURL", R"(["http://x","t","d","ti","th",1])"));
    EXPECT_TRUE(Called("CPushLocalPush", R"(["k","hello","2026-01-01 08:00",1,2])"));
    for (const std::string& line : Calls())
        EXPECT_EQ(line.find("alias-1"), std::string::npos) << line;
}

TEST_F(ServicesTest, AnalysisCanBeReplacedOnTheHub) {
    SDKCenter* hub = SDKCenter::GetInstance();
    auto analysis = std::make_shared<GameAnalysis>();
    hub->SetGameAnalysis(analysis);
    EXPECT_EQ(hub->GetGameAnalysis(), analysis);
    analysis->Prepare();
    analysis->SetOtherInfo(GAOtherInfo::RoleGold, "150");
    EXPECT_EQ(analysis->GetOtherInfo("gold"), "150");
    analysis->Commit();
    EXPECT_TRUE(Called("CGameAnalysisCommit"));
}

TEST_F(ServicesTest, DeviceAnswersFromTheEngineAndTheCore) {
    Script(R"({"operations": {"CDeviceHasNotchInScreen": {"answer": 2}, "CDeviceGetNotchHeight": {"answer": 80},
        "CDeviceGetAppVersion": {"answer": "2.3.4"}}})");
    Device& d = *SDKCenter::GetInstance()->GetDevice();
    EXPECT_EQ(d.GetDeviceType(), DeviceType::Android);
    EXPECT_TRUE(d.HasNotchInScreen()) << "any non-zero answer is a notch";
    EXPECT_EQ(d.GetNotchHeight(), 80);
    EXPECT_EQ(d.GetAppVersion(), "2.3.4");
    EXPECT_EQ(d.GetAppBuild(), "1");
    EXPECT_EQ(d.GetDeviceModel(), engine::SystemInfo::deviceModel());
    EXPECT_EQ(d.GetDeviceRam(), engine::SystemInfo::systemMemorySize());
    EXPECT_GT(d.GetDeviceRam(), 0);
    EXPECT_EQ(d.IsAndroid64bit(), sizeof(void*) == 8);
    const std::string ip = d.GetIP();
    EXPECT_TRUE(ip.empty() || std::count(ip.begin(), ip.end(), '.') == 3) << ip;
}

} // namespace
} // namespace kx
