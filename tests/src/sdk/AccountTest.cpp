/*
 * Tests the account service: calls from C++ into the SDK core, and callbacks from the core back to
 * the handlers set on Account. A CAccountDid... callback does not call its handler; it posts an
 * SDKSyncEvent to the Runloop, and a Frame takes the event off and lets Account.Operate pick the
 * handler by event type. Tests therefore set a handler, fire a callback, run Frame and then look
 * at the recorded calls and the log. A scripted core supplies answers and records each entry
 * called with its arguments.
 */
#include "src/sdk/Account.h"
#include "src/sdk/SDKSyncEvent.h"
#include "tests/src/sdk/SdkTestSupport.h"

#include "platform/engine/Exceptions.h"

#include <optional>

namespace kx {
namespace {

using sdktest::SdkFixture;
namespace fs = std::filesystem;
using engine::LogType;

class AccountTest : public SdkFixture {
protected:
    void SetUp() override {
        SdkFixture::SetUp();
        // The runloop is obtained on the test's own thread before a callback can queue an event on
        // it.
        Runloop::Instance();
    }
    // Goes through the center on each call, yet reaches the same Account, so a handler set by one
    // call is in place for the next.
    std::shared_ptr<Account> Hub() { return SDKCenter::GetInstance()->GetAccount(); }
};

TEST_F(AccountTest, HubCreatesItsServicesInOrderAndRegistersTheCallbacks) {
    SDKCenter* hub = SDKCenter::GetInstance();
    EXPECT_EQ(SDKCenter::GetInstance(), hub);
    ASSERT_TRUE(hub->GetAccount() && hub->GetShare() && hub->GetPush() && hub->GetGameAnalysis() &&
                hub->GetBugReport() && hub->GetGameVoice() && hub->GetDevice());
    std::vector<std::string> entries;
    // Takes the entry name, which runs from column 10 to the next quote, and drops the arguments
    // after it.
    for (const std::string& line : Calls())
        entries.push_back(line.substr(10, line.find('"', 10) - 10));
    // Seven services are present, but creating them makes just these four core calls: init and
    // then the callback registration, first for the account and then for the voice service.
    EXPECT_EQ(entries, (std::vector<std::string>{"CAccountInit", "CAccountSetCallback", "CGameVoiceInit",
                                                 "CGameVoiceSetCallback"}));
    EXPECT_EQ(hub->GetBugReport()->m_autoReportLogLevel, LogSeverity::LogError);
}

TEST_F(AccountTest, LoginEndsInTheHandlerOnTheMainThreadAtTheNextFrame) {
    // The callback registration is scripted to fire nothing, so the one event that WaitQueued
    // waits for is the login's own. The login text is a single blank, which counts as success by
    // the rule tested next.
    Script(R"({"operations": {"CAccountSetCallback": {"callbacks": []},
        "CAccountLogin": {"callbacks": [{"name": "DidLoginFinished", "args": [0, " "]}]}}})");
    std::vector<std::shared_ptr<Error>> calls;
    Hub()->m_didLoginFinished = [&](std::shared_ptr<Error> e) { calls.push_back(e); };
    Hub()->Login();
    ASSERT_TRUE(WaitQueued(1));
    EXPECT_TRUE(calls.empty()) << "handlers run only in a frame";
    Frame();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], nullptr);
    // The four lines follow one login along its path: the callback, the post, the dispatch to
    // Account and the handler. Event type 10 ties them together.
    EXPECT_TRUE(log.Contains("===-PELK.Account.cs CAccountDidLoginFinished errorCode=0 "));
    EXPECT_TRUE(log.Contains("===-PELK.SDKSyncEvent.cs Post logoutFrom = 0 eventType = 10"));
    EXPECT_TRUE(log.Contains("===-PELK.SDKSyncEvent.cs Operate-> Account.Operate logoutFrom = 0 eventType = 10"));
    EXPECT_TRUE(log.Contains("===-PELK.Account.cs Operate account.DidLoginFinishedCallback logoutFrom=0 eventType=10"));
    // The test account of a platform without a script is behind the login.
    EXPECT_EQ(Hub()->Name(), "Tester");
    // The session id is optional, so it is checked before it is dereferenced.
    ASSERT_TRUE(Hub()->SessionId());
    EXPECT_EQ(Hub()->SessionId()->size(), 32u);
}

TEST_F(AccountTest, LoginErrorRule) {
    struct Case {
        // The text decides, not the code, which is -7 throughout. A null text or one ending in a
        // blank means success; an empty text or one with a blank just in the middle is an error.
        const char* text;
        bool error;
    } cases[] = {{nullptr, false}, {" ", false}, {"failed ", false}, {"", true}, {"failed", true}, {"a b", true}};
    std::vector<std::shared_ptr<Error>> calls;
    Hub()->m_didLoginFinished = [&](std::shared_ptr<Error> e) { calls.push_back(e); };
    for (const Case& c : cases)
        Account::CAccountDidLoginFinished(-7, c.text);
    // One frame delivers the whole queue, and in posting order, so calls[i] belongs to cases[i].
    Frame();
    ASSERT_EQ(calls.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].text ? cases[i].text : "(null)");
        ASSERT_EQ(calls[i] != nullptr, cases[i].error);
        if (!calls[i]) continue;
        EXPECT_EQ(calls[i]->Domain(), -5000);
        EXPECT_EQ(calls[i]->Code(), -7);
        EXPECT_EQ(calls[i]->NativeCode(), -7);
        EXPECT_EQ(calls[i]->Description(), cases[i].text);
    }
}

TEST_F(AccountTest, BindingErrorOnlyForANonZeroCodeAndTheResultStaysOutOfTheLog) {
    std::vector<std::shared_ptr<Error>> calls;
    Hub()->m_didBindingFinished = [&](std::shared_ptr<Error> e) { calls.push_back(e); };
    // Unlike login, binding goes by the code: the same text gives no error with 0 and becomes the
    // error's description with 9.
    Account::CAccountDidBindingFinished("token=s3cr3t", 0);
    Account::CAccountDidBindingFinished("token=s3cr3t", 9);
    Frame();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], nullptr);
    ASSERT_NE(calls[1], nullptr);
    EXPECT_EQ(calls[1]->Code(), 9);
    EXPECT_EQ(calls[1]->Description(), "token=s3cr3t");
    // The log shows the length of the result instead of its content: token=s3cr3t has 12
    // characters.
    EXPECT_TRUE(log.Contains("===-PELK.Account.cs CAccountDidBindingFinished code=9<12 chars>"));
    EXPECT_FALSE(log.Contains("s3cr3t"));
}

// The event has one integer slot, called logoutFrom, and each callback puts its value there
// whatever it means. Thus init code 4 is logged as logoutFrom = 4 with event type 14 and still
// reaches the init handler as 4.
TEST_F(AccountTest, CodesTravelInTheLogoutFromSlot) {
    std::vector<std::pair<std::string, int>> calls;
    Account& a = *Hub();
    a.m_didLogoutFinished = [&](int v) { calls.emplace_back("logout", v); };
    a.m_didInitFinished = [&](int v) { calls.emplace_back("init", v); };
    a.m_didCommentFinished = [&](int v) { calls.emplace_back("comment", v); };
    a.m_didShareFinished = [&](int v) { calls.emplace_back("share", v); };
    // Cancel carries no value; the 0 is put in here to fit the list.
    a.m_didLoginCancel = [&] { calls.emplace_back("cancel", 0); };
    Account::CAccountDidLogoutFinished(3);
    Account::CAccountDidInitFinished(4);
    Account::CAccountDidCommentFinished(5);
    Account::CAccountDidShareFinished(6);
    Account::CAccountDidLoginCancel();
    Frame();
    EXPECT_EQ(calls, (std::vector<std::pair<std::string, int>>{
                         {"logout", 3}, {"init", 4}, {"comment", 5}, {"share", 6}, {"cancel", 0}}));
    for (const char* line : {"===-PELK.Account.cs CAccountDidLogoutFinished from=3",
                             "===-PELK.Account.cs CAccountDidInitFinished code=4",
                             "===-PELK.Account.cs CAccountDidCommentFinished code=5",
                             "===-PELK.Account.cs CAccountDidShareFinished code=6",
                             "===-PELK.Account.cs CAccountDidLoginCancel",
                             "===-PELK.SDKSyncEvent.cs Post logoutFrom = 4 eventType = 14"})
        EXPECT_TRUE(log.Contains(line)) << line;
}

TEST_F(AccountTest, UnsetHandlerLogsOnlyTheFirstOperateLine) {
    // With no handler set the event is still taken and logged once, but the line that announces a
    // handler call must not appear.
    Account::CAccountDidCommentFinished(1);
    Frame();
    EXPECT_TRUE(log.Contains("===-PELK.Account.cs Operate logoutFrom=1 eventType=15"));
    EXPECT_FALSE(log.Contains("Operate account."));
}

TEST_F(AccountTest, HandlerPresentAtOperateTimeIsUsed) {
    int first = 0, second = 0;
    Hub()->m_didLogoutFinished = [&](int) { ++first; };
    Account::CAccountDidLogoutFinished(1);
    // The handler is replaced while the event is still queued. It is looked up when the event
    // runs, so the second one is called and the first never is.
    Hub()->m_didLogoutFinished = [&](int) { ++second; };
    Frame();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(AccountTest, ThrowingHandlerIsLoggedWithItsPrefixAndTheNextEventStillRuns) {
    struct Case {
        std::function<void(Account&)> set;
        std::function<void()> fire;
        const char* prefix;
    };
    // Each handler throws the same exception, so a logged warning must be the case's prefix
    // followed by boom.
    const auto boom = [] { throw InvalidOperationException("boom"); };
    // One case for each of the seven handlers. The prefixes are not uniform: those for login and
    // logout end in Error before the colon and the rest do not, and they are compared whole.
    const std::vector<Case> cases = {
        {[&](Account& a) { a.m_didLoginFinished = [&](auto) { boom(); }; }, [] { Account::CAccountDidLoginFinished(0, nullptr); },
         "===-PELK.Account.cs Operate CAccountDidLoginFinishedError: "},
        {[&](Account& a) { a.m_didLoginCancel = [&] { boom(); }; }, [] { Account::CAccountDidLoginCancel(); },
         "===-=PELK.Account.cs Operate CAccountDidLoginCancel: "},
        {[&](Account& a) { a.m_didLogoutFinished = [&](int) { boom(); }; }, [] { Account::CAccountDidLogoutFinished(0); },
         "===-PELK.Account.cs Operate CAccountDidLogoutFinishedError: "},
        {[&](Account& a) { a.m_didBindingFinished = [&](auto) { boom(); }; }, [] { Account::CAccountDidBindingFinished("", 0); },
         "===-PELK.Account.cs Operate CAccountDidBindingFinished: "},
        {[&](Account& a) { a.m_didInitFinished = [&](int) { boom(); }; }, [] { Account::CAccountDidInitFinished(0); },
         "===-PELK.Account.cs Operate CAccountDidInitFinished: "},
        {[&](Account& a) { a.m_didCommentFinished = [&](int) { boom(); }; }, [] { Account::CAccountDidCommentFinished(0); },
         "===-PELK.Account.cs Operate CAccountDidCommentFinished: "},
        {[&](Account& a) { a.m_didShareFinished = [&](int) { boom(); }; }, [] { Account::CAccountDidShareFinished(0); },
         "===-PELK.Account.cs Operate CAccountDidShareFinished: "},
    };
    // A second queue entry, placed behind the failing event. It runs only if the exception is
    // caught for that event and does not end the frame's pass. The flag it points to must live
    // until the frame is over.
    struct Marker : RunloopObserver {
        bool* ran;
        explicit Marker(bool* r) : ran(r) {}
        void Operate() override { *ran = true; }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        // Clearing first makes the count of one warning below apply to this case alone.
        log.Clear();
        c.set(*Hub());
        bool nextRan = false;
        c.fire();
        Runloop::Add(std::make_shared<Marker>(&nextRan));
        Frame();
        EXPECT_TRUE(nextRan);
        const auto warnings = log.texts(LogType::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0], std::string(c.prefix) + "boom");
    }
}

TEST_F(AccountTest, EventKindsOutsideBothRangesAreTakenOffAndDoNothing) {
    int calls = 0;
    Hub()->m_didLoginFinished = [&](auto) { ++calls; };
    // The kinds seen in the other tests, 10, 14 and 15, lie between 9 and 17. The values here must
    // neither reach a handler nor stay in the queue.
    for (int kind : {-1, 0, 9, 17, 29, 39, 1000})
        SDKSyncEvent::Post(nullptr, 0, kind);
    Frame();
    EXPECT_EQ(Runloop::Instance()->queuedCount(), 0u);
    EXPECT_EQ(calls, 0);
    // Seven kinds with two lines each make 14; no dispatch line is written because Account is
    // never reached.
    EXPECT_EQ(log.texts(LogType::Log).size(), 7u * 2) << "a Post line and an Operate() line each";
    EXPECT_FALSE(log.Contains("Operate->"));
}

TEST_F(AccountTest, SyncParametersLiveInTheCore) {
    Account& a = *Hub();
    EXPECT_TRUE(a.GetAllSyncParam().empty());
    // A key that was never set gives nullopt, not an empty string.
    EXPECT_EQ(a.GetSyncParam("server"), std::nullopt);
    a.SetSyncParam("server", "s1");
    a.SetSyncParam("role", "r9");
    EXPECT_EQ(a.GetSyncParam("server"), "s1");
    EXPECT_EQ(a.GetAllSyncParam(), (SDKHelper::Map{{"server", "s1"}, {"role", "r9"}}));
    a.CleanSyncParam();
    EXPECT_TRUE(a.GetAllSyncParam().empty());
}

TEST_F(AccountTest, DictionaryWithARepeatedKeyKeepsTheLastValue) {
    // The core answers with a list of pairs, so a key can occur twice. Here k comes as 1 and then
    // as 3, and the map ends with two entries, k being 3.
    Script(R"({"operations": {"CAccountGetAllSyncParam": {"answer": [["k", "1"], ["x", "2"], ["k", "3"]]}}})");
    EXPECT_EQ(Hub()->GetAllSyncParam(), (SDKHelper::Map{{"k", "3"}, {"x", "2"}}));
}

TEST_F(AccountTest, OperationsForwardTheirArgumentsAndYesNoIsExactlyOne) {
    // The answers 2, 1 and -1 show that a yes/no result is true for exactly 1 and not for other
    // non-zero values. A null text answer becomes nullopt.
    Script(R"({"operations": {"CAccountIsDefault": {"answer": 2}, "CAccountHasUserCenter": {"answer": 1},
        "CAccountHasExitWindow": {"answer": -1}, "CAccountGetEmail": {"answer": null}}})");
    Account& a = *Hub();
    EXPECT_FALSE(a.IsDefault());
    EXPECT_TRUE(a.HasUserCenter());
    EXPECT_FALSE(a.HasExitWindow());
    EXPECT_EQ(a.Email(), std::nullopt);
    // The number of arguments selects the core entry: one goes to CAccountShowToolbar, two to
    // CAccountShowToolbarWithPlace. The flag travels as 1 or 0.
    a.ShowToolbar(true);
    a.ShowToolbar(false, 3);
    a.CallFuntionBegin();
    // A missing value is forwarded as null, which keeps it apart from an empty text.
    a.AddFunctionParam("k", std::nullopt);
    a.CallFunction("pay");
    a.CallFunctionEnd();
    a.SetOtherInfo("level", "12");
    EXPECT_EQ(a.GetOtherInfo("level"), "12");
    EXPECT_TRUE(Called("CAccountShowToolbar", "[1]"));
    EXPECT_TRUE(Called("CAccountShowToolbarWithPlace", "[0,3]"));
    EXPECT_TRUE(Called("CAccountAddFunctionParam", "[\"k\",null]"));
    EXPECT_TRUE(Called("CAccountCallFunction", "[\"pay\"]"));
    EXPECT_TRUE(Called("CAccountCallFunctionEnd"));
}

TEST_F(AccountTest, MissingEntryFailsThatCallNamingItAndIsLookedUpAgain) {
    // The library is switched before the Account is made. The test uses an Account of its own
    // because creating the hub would call the init entries listed in the first test.
    sdkcore::SetLibraryPath(KX_ZUZORUDA_PARTIAL_LIBRARY);
    Account a;
    // The second attempt must fail just like the first, with the entry's name in the message, so
    // one failed lookup does not change how the next call behaves.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            a.Name();
            ADD_FAILURE() << "a missing entry must fail the call";
        } catch (const InvalidOperationException& e) {
            EXPECT_NE(std::string(e.what()).find("CAccountGetName"), std::string::npos) << e.what();
        }
    }
    // The library does have CAccountGetId, so the failure above is limited to the one call; with
    // no id set the result is nullopt.
    EXPECT_EQ(a.Id(), std::nullopt) << "the other entries still work";
    EXPECT_TRUE(Called("CAccountGetId"));
}

} // namespace
} // namespace kx
