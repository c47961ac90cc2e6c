// kxserve's HTTP side under slow, many and malformed clients, over raw loopback sockets.
#include "tests/tools/kxserve/HttpLoad.h"
#include "tests/tools/kxserve/KxServeProcess.h"

#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kx {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kBundle = "/Bundles/Android/kx";
const std::string kBundleBytes = "bundle-bytes";

class KxServeLoadTest : public ::testing::Test {
protected:
    std::vector<std::string> Args(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--root", (dir / "root").string(), "--http", "127.0.0.1:0",
                                         "--game", "127.0.0.1:0", "--quiet"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    // One GET on a fresh connection: its status, or 0 with no reply in time.
    static int Fetch(int port, const std::string& path, std::string* body = nullptr) {
        int fd = test::ConnectLoopback(port);
        std::string buffer;
        auto reply = fd >= 0 && test::SendAll(fd, test::Get(path)) ? test::ReadReply(fd, buffer, 20s) : std::nullopt;
        if (fd >= 0) close(fd);
        if (reply && body) *body = reply->body;
        return reply ? reply->status : 0;
    }

    test::TempDir dir{"kx_serve_load"};
    void SetUp() override { test::WriteFile(dir / ("root" + kBundle), kBundleBytes); }
};

// Fifty clients sending a request a byte a second hold nothing up, and the deadline for a whole
// head (or body) drops them although each byte came well within it.
TEST_F(KxServeLoadTest, TricklingClientsWaitNobodyAndAreDroppedAtTheDeadline) {
    test::KxServeProcess serve(Args({"--read-timeout", "5"}));
    ASSERT_GT(serve.httpPort, 0);
    const std::string slowHead = test::Get(kBundle, "X-Padding: " + std::string(200, 'p') + "\r\n");
    const std::string slowBody = "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 300\r\n\r\n" + std::string(300, '{');
    // The body's head arrives at once, its bytes one a second.
    int bodyFd = test::ConnectLoopback(serve.httpPort);
    ASSERT_TRUE(test::SendAll(bodyFd, slowBody.substr(0, slowBody.find("\r\n\r\n") + 4)));
    test::Tricklers tricklers(serve.httpPort, 50, slowHead, 1000ms);
    std::thread bodySender([&] {
        for (int i = 0; i < 6; ++i, std::this_thread::sleep_for(1s))
            (void)send(bodyFd, "{", 1, MSG_NOSIGNAL);
    });

    for (int i = 0; i < 10; ++i) {
        std::string body;
        EXPECT_EQ(Fetch(serve.httpPort, kBundle, &body), 200) << i;
        EXPECT_EQ(body, kBundleBytes);
    }
    EXPECT_EQ(tricklers.Open(), 50); // still connected while the GETs were answered

    for (int fd : tricklers.fds()) {
        EXPECT_TRUE(test::ClosedByPeer(fd, 20s));
    }
    EXPECT_TRUE(test::ClosedByPeer(bodyFd, 20s));
    bodySender.join();
    close(bodyFd);
    // Each trickler sent only a few bytes of its head: a limit per byte would never have fired.
    EXPECT_LT(tricklers.sentBytes(), slowHead.size() / 2);
    EXPECT_EQ(Fetch(serve.httpPort, kBundle), 200);
}

TEST_F(KxServeLoadTest, AThousandConcurrentGetsAreAllAnswered) {
    test::KxServeProcess serve(Args());
    const test::LoadResult load = test::ConcurrentGets(serve.httpPort, 1000, kBundle, kBundleBytes, 60s);
    EXPECT_EQ(load.answered, 1000);
}

// Several requests on one connection, one after another and two sent in one go, and a body
// that waits for "100 Continue".
TEST_F(KxServeLoadTest, KeepsConnectionsAlive) {
    test::KxServeProcess serve(Args());
    int fd = test::ConnectLoopback(serve.httpPort);
    ASSERT_GE(fd, 0);
    std::string buffer;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(test::SendAll(fd, test::Get(kBundle)));
        auto reply = test::ReadReply(fd, buffer);
        ASSERT_TRUE(reply) << i;
        EXPECT_EQ(reply->status, 200);
        EXPECT_EQ(reply->body, kBundleBytes);
        EXPECT_EQ(reply->head.find("Connection: close"), std::string::npos);
    }
    ASSERT_TRUE(test::SendAll(fd, test::Get("/Bundles/Android/missing") + test::Get(kBundle)));
    auto missing = test::ReadReply(fd, buffer);
    auto second = test::ReadReply(fd, buffer);
    ASSERT_TRUE(missing && second);
    EXPECT_EQ(missing->status, 404);
    EXPECT_EQ(second->body, kBundleBytes);

    const std::string config = R"({"action":"9"})";
    ASSERT_TRUE(test::SendAll(fd, "POST / HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: " +
                                      std::to_string(config.size()) + "\r\n\r\n"));
    auto go = test::ReadReply(fd, buffer);
    ASSERT_TRUE(go);
    EXPECT_EQ(go->status, 100);
    ASSERT_TRUE(test::SendAll(fd, config));
    auto reply = test::ReadReply(fd, buffer);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->body.find("{\"code\":0,"), 0u) << reply->body;

    ASSERT_TRUE(test::SendAll(fd, test::Get(kBundle, "Connection: close\r\n")));
    reply = test::ReadReply(fd, buffer);
    ASSERT_TRUE(reply);
    EXPECT_NE(reply->head.find("Connection: close"), std::string::npos);
    EXPECT_TRUE(test::ClosedByPeer(fd, 10s));
    close(fd);
}

// Requests beyond the limits are refused with their status before anything is read or sent
// past the head, and the server goes on.
TEST_F(KxServeLoadTest, OversizeAndMalformedRequestsAreRefused) {
    test::KxServeProcess serve(Args());
    const std::pair<std::string, int> cases[] = {
        {test::Get(kBundle, "X-Big: " + std::string(20 * 1024, 'h') + "\r\n"), 431},
        {"GET " + kBundle + std::string(20 * 1024, 'a') + " HTTP/1.1\r\n", 431}, // no end of head yet
        {test::Get("/" + std::string(9 * 1024, 'a')), 414},
        {"POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 100000000\r\n\r\n", 413},
        {"POST / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n", 501},
        {"POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 12x\r\n\r\n", 400},
        {"GET " + kBundle + " HTTP/2.0\r\n\r\n", 505},
        {"BAD\r\n\r\n", 400},
    };
    for (const auto& [request, status] : cases) {
        int fd = test::ConnectLoopback(serve.httpPort);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(test::SendAll(fd, request));
        std::string buffer;
        auto reply = test::ReadReply(fd, buffer, 20s);
        ASSERT_TRUE(reply) << status;
        EXPECT_EQ(reply->status, status) << request.substr(0, 60);
        EXPECT_NE(reply->head.find("Connection: close"), std::string::npos);
        EXPECT_TRUE(test::ClosedByPeer(fd, 10s)) << status;
        close(fd);
    }
    EXPECT_EQ(Fetch(serve.httpPort, kBundle), 200);
}

// Only files under the root are served: no ".." and no symbolic link out of it, while a link
// inside the root is followed. A byte range is answered with 206.
TEST_F(KxServeLoadTest, ServesOnlyFilesUnderTheRoot) {
    test::WriteFile(dir / "outside.txt", "secret");
    fs::create_symlink(dir / "outside.txt", dir / "root/out.txt");
    fs::create_symlink("../outside.txt", dir / "root/Bundles/up.txt");
    fs::create_symlink("Android/kx", dir / "root/Bundles/in");
    test::WriteFile(dir / "root/site/index.html", "<p>");
    test::KxServeProcess serve(Args());
    const std::tuple<std::string, int, std::string> cases[] = {
        {"/out.txt", 404, ""},
        {"/Bundles/up.txt", 404, ""},
        {"/../outside.txt", 404, ""},
        {"/Bundles/%2e%2e/%2e%2e/outside.txt", 404, ""},
        {"/Bundles/in", 200, kBundleBytes},
        {"/site/", 200, "<p>"},
        {"/site", 404, ""},
    };
    for (const auto& [path, status, body] : cases) {
        std::string got;
        EXPECT_EQ(Fetch(serve.httpPort, path, &got), status) << path;
        EXPECT_EQ(got, body) << path;
    }
    int fd = test::ConnectLoopback(serve.httpPort);
    std::string buffer;
    ASSERT_TRUE(test::SendAll(fd, test::Get(kBundle, "Range: bytes=2-5\r\n")));
    auto part = test::ReadReply(fd, buffer);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->status, 206);
    EXPECT_EQ(part->body, "ndle");
    EXPECT_NE(part->head.find("Content-Range: bytes 2-5/12"), std::string::npos);
    close(fd);
}

} // namespace
} // namespace kx
