/*
 * Runs the real kxserve binary against a small temporary root and checks what comes back over
 * HTTP, over the game protocol and on its output. Tests that need a running server hold a
 * KxServeProcess and talk to the ports it reports; tests of a refused start run the binary to its
 * end and compare exit status and text. The game tests add a client whose events are pumped in the
 * test's own thread until the awaited packets or statuses are recorded. Log lines are awaited in
 * the order the server prints them, because WaitForLine does not go back.
 */
#include "tests/tools/kxserve/KxServeProcess.h"

#include "src/net/PacketCodec.h"
#include "src/net/ZiviClient.h"
#include "tests/src/net/NetTestSupport.h"
#include "tests/support/Files.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace kx {
namespace {

namespace fs = std::filesystem;

// Gives each test a fresh directory whose root holds a single bundle file. Files from WriteFile
// land beside root, not in it, so the server has no reason to serve them.
class KxServeTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = kx::test::MakeTempDir("kx_serve");
        // Whatever stands at the path is cleared first, so the tree holds nothing but what is
        // created here.
        fs::remove_all(dir);
        fs::create_directories(dir / "root/Bundles/Android");
        // These are 12 bytes, the number the tests expect in Content-Length and in the log line.
        std::ofstream(dir / "root/Bundles/Android/kx", std::ios::binary) << "bundle-bytes";
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string WriteFile(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    // Port 0 lets the system choose free ports, so tests do not collide; the chosen ones are known
    // only from the server's output.
    std::vector<std::string> Args(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {
            "--root", (dir / "root").string(), "--http", "127.0.0.1:0", "--game", "127.0.0.1:0"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }

    fs::path dir;
};

TEST_F(KxServeTest, ServesFilesAndTheConfigurationRequest) {
    // The two placeholders are filled in differently: ${HTTP} becomes a URL with its scheme,
    // ${GAME} a bare host and port, as the expected text below shows.
    std::string config =
        WriteFile("config.json", R"({"code":0,"updateUrl":"${HTTP}/Bundles/","game":"${GAME}"})");
    test::KxServeProcess serve(Args({"--config", config}));
    ASSERT_GT(serve.httpPort, 0);
    httplib::Client http("127.0.0.1", serve.httpPort);

    auto bundle = http.Get("/Bundles/Android/kx");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->status, 200);
    EXPECT_EQ(bundle->body, "bundle-bytes");
    EXPECT_EQ(bundle->get_header_value("Content-Length"), "12");
    EXPECT_EQ(http.Get("/Bundles/Android/missing")->status, 404);
    // config.json does exist one level above root, so a 404 shows that the path was not followed
    // out of root.
    EXPECT_EQ(http.Get("/../config.json")->status, 404);
    EXPECT_TRUE(serve.WaitForLine("http GET /Bundles/Android/kx 200 12"));

    std::string expected = "{\"code\":0,\"updateUrl\":\"http://127.0.0.1:" + std::to_string(serve.httpPort) +
                           "/Bundles/\",\"game\":\"127.0.0.1:" + std::to_string(serve.gamePort) + "\"}";
    // The same configuration must come back for a JSON body on "/" and for a form body on
    // "/config".
    auto json = http.Post("/", R"({"action":"9","game_key":"47_312_5_6"})", "application/json;charset=UTF-8");
    ASSERT_TRUE(json);
    EXPECT_EQ(json->body, expected);
    auto form = http.Post("/config", "action=9&game_key=1", "application/x-www-form-urlencoded");
    EXPECT_EQ(form->body, expected);
    // Position 1 is right behind the opening brace, so "code" has to be the first key of the
    // answer to any other action.
    EXPECT_EQ(http.Post("/", R"({"action":"3"})", "application/json")->body.find("\"code\":1"), 1u);
    // Stop returns -1 for a process killed by the signal, so 0 means the server caught SIGINT and
    // exited by itself.
    EXPECT_EQ(serve.Stop(SIGINT), 0);
}

TEST_F(KxServeTest, DefaultConfigurationPointsAtItsOwnBundles) {
    test::KxServeProcess serve(Args());
    httplib::Client http("127.0.0.1", serve.httpPort);
    auto reply = http.Post("/", R"({"action":"9","game_key":"47_312_5_6"})", "application/json");
    ASSERT_TRUE(reply);
    // Without --config the answer has no "game" entry, only the server's own bundle address.
    EXPECT_EQ(reply->body, "{\"code\":0,\"updateUrl\":\"" + serve.HttpUrl("/Bundles/") + "\"}");
}

// Adds a game client and a recorder of what it receives. The client exists only after Connect, so
// TearDown has to cope with a null one.
class KxServeGameTest : public KxServeTest {
protected:
    void TearDown() override {
        if (client) {
            client->destroy();
            client.reset();
        }
        // Event is called without an object, so its state would outlast the fixture; it is cleared
        // once the client is gone.
        Event::clear();
        Event::clearFiredEvents();
        KxServeTest::TearDown();
    }
    // Pumps until the first status is recorded, which must report success. A failed ASSERT leaves
    // only this method, not the test that called it.
    void Connect(int port) {
        client = ZiviClient::Create();
        client->ConnectServer("127.0.0.1", port);
        ASSERT_TRUE(test::PumpUntil([&] { return !recorder.statuses.empty(); }));
        ASSERT_TRUE(recorder.statuses[0]);
    }
    bool WaitForPackets(size_t count) {
        // One pump may deliver several packets at once, hence at least count rather than exactly
        // count.
        return test::PumpUntil([&] { return recorder.packets.size() >= count; });
    }

    std::shared_ptr<ZiviClient> client;
    test::NetRecorder recorder;
};

TEST_F(KxServeGameTest, AnswersAsScripted) {
    // Event 7 has a list, used up one entry per call: the first call gets r=5, the second r=6. An
    // entry without "p" sends the call's own parameters back, and an event that is not scripted,
    // such as 9, is echoed with r=1. The "onLogin" packets follow the answer to event 1.
    std::string replies = WriteFile("replies.json", R"({
        "events": {
            "7": [{"r": 5, "p": {"first": true}, "gzip": true}, {"r": 6, "delayMs": 20}],
            "8": {"silent": true, "close": true}
        },
        "login": {"r": 1, "p": {"uid": 42}},
        "onLogin": [{"e": 9998, "p": {"101": {"a": 1}, "102": {"b": 2}}}]
    })");
    test::KxServeProcess serve(Args({"--replies", replies}));
    Connect(serve.gamePort);

    client->SendClientCall(7, {});
    // Parameters are a flat list of keys and values in turn: "k", "v" travels as {"k":"v"}.
    client->SendClientCall(7, {std::string("k"), std::string("v")});
    client->SendClientCall(9, {std::string("echo"), 3.0});
    client->SendClientCall(1, {});
    // Four calls give five packets, because the login also brings the 9998 push.
    ASSERT_TRUE(WaitForPackets(5));
    // The reply delayed by 20 ms still stands ahead of the answers to the later calls, so the
    // order of the calls is kept. The number 3.0 comes back written as 3.
    const std::vector<std::tuple<int32_t, int32_t, std::string>> expected = {
        {7, 5, R"({"first":true})"},
        {7, 6, R"({"k":"v"})"},
        {9, 1, R"({"echo":3})"},
        {1, 1, R"({"uid":42})"},
        {9998, 1, R"({"101":{"a":1},"102":{"b":2}})"}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(recorder.packets[i].e, std::get<0>(expected[i])) << i;
        EXPECT_EQ(recorder.packets[i].r, std::get<1>(expected[i])) << i;
        EXPECT_EQ(recorder.packets[i].payload, std::get<2>(expected[i])) << i;
    }
    EXPECT_TRUE(client->IsEnterGame());
    EXPECT_TRUE(serve.WaitForLine("e=7 c=1 -> r=5"));

    // A silent reply sends no packet, so the lost connection is the only thing the client can wait
    // for.
    client->SendClientCall(8, {});
    ASSERT_TRUE(test::PumpUntil([&] { return recorder.LossCount() == 1; }));
    EXPECT_TRUE(serve.WaitForLine("game close"));
}

TEST_F(KxServeGameTest, PushesReachEveryClient) {
    test::KxServeProcess serve(Args());
    Connect(serve.gamePort);
    // The client may see its connection before the server has taken it in; pushing before this
    // line could reach no clients and break the count of 1 below.
    ASSERT_TRUE(serve.WaitForLine("game connect"));
    httplib::Client http("127.0.0.1", serve.httpPort);
    auto reply =
        http.Post("/__push", R"({"e":500,"r":1,"p":{"notice":"hi"},"gzip":true})", "application/json");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->body, R"({"code":0,"clients":1})");
    ASSERT_TRUE(WaitForPackets(1));
    EXPECT_EQ(recorder.packets[0].e, 500);
    EXPECT_EQ(recorder.packets[0].payload, R"({"notice":"hi"})");
    // A push without "e" names no event to send and is refused.
    EXPECT_EQ(http.Post("/__push", R"({"r":1})", "application/json")->status, 400);
}

// Sends one framed game packet over a plain socket and closes it.
void SendRawPacket(int port, const std::string& body) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    // The ASSERT macros return from the function with no value, which is why this helper must be
    // void.
    ASSERT_GE(fd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string packet = FramePacket(body);
    // send may take only part of the packet, so the loop goes on from the first unsent byte. With
    // MSG_NOSIGNAL a connection closed by the server shows up as a failed send, not as a SIGPIPE
    // that ends the test process.
    for (size_t sent = 0; sent < packet.size();) {
        ssize_t n = send(fd, packet.data() + sent, packet.size() - sent, MSG_NOSIGNAL);
        ASSERT_GT(n, 0);
        sent += static_cast<size_t>(n);
    }
    close(fd);
}

// Input any client or file may hold: nested far deeper than a recursive parser or writer
// survives, or a path with an encoded NUL. Each is answered or refused and the server goes on.
TEST_F(KxServeTest, HostileInputIsRefusedOrAnsweredAndTheServerGoesOn) {
    // The brackets balance, so the text is well-formed JSON and only its depth of 100,000 can be
    // the reason to refuse it.
    const std::string brackets = std::string(100000, '[') + std::string(100000, ']');
    test::KxServeProcess serve(Args());
    httplib::Client http("127.0.0.1", serve.httpPort);
    // Fetches the bundle after each hostile input; a crashed or stuck server would fail here,
    // close to the input that caused it.
    auto alive = [&] {
        auto bundle = http.Get("/Bundles/Android/kx");
        return bundle && bundle->status == 200 && bundle->body == "bundle-bytes";
    };

    // This one is 1,048,576 opening brackets that are never closed, so it is both deep and
    // malformed.
    auto config = http.Post("/", std::string(1 << 20, '['), "application/json");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->body.find("\"code\":1"), 1u) << config->body;
    EXPECT_TRUE(alive());

    auto push = http.Post("/__push", R"({"e":500,"p":)" + brackets + "}", "application/json");
    ASSERT_TRUE(push);
    EXPECT_EQ(push->status, 400);
    EXPECT_NE(push->body.find("nests deeper than"), std::string::npos) << push->body;
    EXPECT_TRUE(alive());

    SendRawPacket(serve.gamePort, R"({"e":7,"c":1,"p":)" + brackets + "}");
    // The socket is closed without reading an answer, so the log line is the proof that the packet
    // was taken in.
    EXPECT_TRUE(serve.WaitForLine("e=7 c=1"));
    EXPECT_TRUE(alive());

    // Cut at the NUL, both paths would name the existing file kx. The body is compared as well, to
    // show that the bundle was not sent under an error status.
    for (const char* path : {"/Bundles/Android/kx%00.png", "/Bundles/Android/kx%00"}) {
        auto cut = http.Get(path);
        ASSERT_TRUE(cut) << path;
        EXPECT_EQ(cut->status, 400) << path;
        EXPECT_NE(cut->body, "bundle-bytes") << path;
    }
    EXPECT_EQ(serve.Stop(SIGINT), 0);

    // The same depth in a file given at the start must stop the server from starting at all.
    std::string deepReplies = WriteFile("replies.json", R"({"login": {"p": )" + brackets + "}}");
    std::string binary = std::string(KX_BINARY_DIR) + "/tools/kxserve/kxserve";
    std::string command = "timeout 20 " + binary + " --root " + (dir / "root").string() +
                          " --http 127.0.0.1:0 --game 127.0.0.1:0 --replies " + deepReplies + " > " +
                          (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << "killed by a signal";
    // A nonzero status would also fit the 124 that timeout returns for a server that kept running,
    // so the output has to name the depth limit too.
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(test::ReadFile(dir / "out.txt").find("nests deeper than 512 levels"), std::string::npos)
        << test::ReadFile(dir / "out.txt");
}

// How a run ended: status is the exit code, or -1 when the command could not be started or did not
// exit normally.
struct Refusal {
    int status;
    std::string output;
};

// Runs kxserve to its end (it refuses to start), stdout and stderr together; one that starts
// after all is stopped after a while (status 124).
Refusal RunRefused(const std::vector<std::string>& args) {
    std::string command = "timeout 10 " + std::string(KX_BINARY_DIR) + "/tools/kxserve/kxserve";
    // Single quotes keep each argument whole in the shell; an argument must therefore hold no
    // single quote itself.
    for (const auto& arg : args)
        command += " '" + arg + "'";
    Refusal result{-1, ""};
    // popen passes on stdout alone, so stderr is joined to it, and the empty stdin keeps the
    // command from waiting for input.
    if (FILE* pipe = popen((command + " 2>&1 </dev/null").c_str(), "r")) {
        char buffer[4096];
        size_t n;
        // The output is read to its end before pclose, so the command cannot block on a full pipe
        // while it is being waited for.
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            result.output.append(buffer, n);
        const int status = pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return result;
}

// A second server on a port in use fails, naming the address; the first keeps every request.
TEST_F(KxServeTest, ASecondServerOnTheSamePortIsRefused) {
    test::KxServeProcess first(Args());
    ASSERT_GT(first.httpPort, 0);
    const std::string http = "127.0.0.1:" + std::to_string(first.httpPort);
    const std::string game = "127.0.0.1:" + std::to_string(first.gamePort);
    // Each case takes one port of the first server and leaves the other to the system, so only the
    // port in use can cause the failure and the message must name that address.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--http", http, "--game", "127.0.0.1:0"}, "kxserve: cannot listen on " + http + " (HTTP): "},
        {{"--http", "127.0.0.1:0", "--game", game}, "kxserve: cannot listen on " + game + " (game server): "},
    };
    for (const auto& [ports, message] : cases) {
        std::vector<std::string> args = {"--root", (dir / "root").string()};
        args.insert(args.end(), ports.begin(), ports.end());
        Refusal second = RunRefused(args);
        EXPECT_EQ(second.status, 1);
        EXPECT_NE(second.output.find(message), std::string::npos) << second.output;
        EXPECT_NE(second.output.find("in use"), std::string::npos) << second.output;
    }
    httplib::Client client("127.0.0.1", first.httpPort);
    // Were the port shared, one request could still reach the first server by chance; several in a
    // row make that less likely.
    for (int i = 0; i < 4; ++i) {
        auto reply = client.Get("/Bundles/Android/kx");
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->body, "bundle-bytes");
    }
}

TEST_F(KxServeTest, RefusesABrokenConfigurationAndAMissingRoot) {
    // The closing brace is missing here, while the list below is valid JSON of the wrong kind, so
    // the two reach different messages.
    const std::string broken = WriteFile("broken.json", R"({"code": 0, "updateUrl": "${HTTP}/Bundles/")");
    const std::string list = WriteFile("list.json", R"([1])");
    // The last two cases leave out Args because --root itself is under test. The broken file
    // serves again there as a path that exists but is not a directory.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {Args({"--config", broken}), "kxserve: --config " + broken + " is not valid JSON: "},
        {Args({"--config", list}), "kxserve: --config " + list + " must hold a JSON object"},
        {{"--root", (dir / "none").string()}, "kxserve: --root " + (dir / "none").string() + " does not exist"},
        {{"--root", broken}, " is not a directory"},
    };
    for (const auto& [args, message] : cases) {
        Refusal run = RunRefused(args);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(message), std::string::npos) << run.output;
        // The refusal must come before the ready line, on which a caller such as KxServeProcess
        // relies.
        EXPECT_EQ(run.output.find("kxserve: ready"), std::string::npos) << run.output;
    }
}

TEST(KxServeOptions, HelpAndBadArguments) {
    std::string binary = std::string(KX_BINARY_DIR) + "/tools/kxserve/kxserve";
    EXPECT_EQ(std::system((binary + " --help >/dev/null").c_str()), 0);
    // Fails because --root is not given.
    EXPECT_NE(std::system((binary + " --http 127.0.0.1:0 >/dev/null 2>&1").c_str()), 0);
    EXPECT_NE(std::system((binary + " --root . --game nope >/dev/null 2>&1").c_str()), 0);
    for (const char* timeout : {"0", "x", "-1"}) {
        // std::system returns a wait status, not an exit code, so the code is taken out with
        // WEXITSTATUS. A bad timeout value ends with 2, unlike the 1 expected where a
        // configuration, root or port is refused.
        const int status = std::system((binary + " --root . --read-timeout " + timeout + " >/dev/null 2>&1").c_str());
        EXPECT_EQ(WEXITSTATUS(status), 2) << timeout;
    }
}

} // namespace
} // namespace kx
