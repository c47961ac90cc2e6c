/*
 * Exercises HttpData's query, body and retry bookkeeping on plain objects, then drives HTTPRequest
 * against a loopback server. A fixture test adds its handlers, starts the server and only then
 * builds a URL, starts the request and pumps the main thread until the done callback stores a
 * response. Handlers note what arrived through Record, and the test compares that with the
 * response. The main-thread dispatcher and the timers are process-wide, so the fixture clears both
 * after a test. Timer time moves only by the amounts passed to Update, which lets the timeout
 * tests place their steps exactly.
 */
#include "src/net/HTTPRequest.h"
#include "src/util/zip/ZipUtility.h"

#include "tests/support/Files.h"
#include "tests/support/HttpServers.h"
#include "tests/support/Wait.h"

#include <httplib.h>

#include "platform/engine/LogCapture.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/kelp/Timers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace kx {
namespace {

class HTTPRequestTest : public ::testing::Test {
protected:
    // Release comes first so that a handler still parked in the server can return before the
    // server member is destroyed. Clearing the timers and the dispatcher drops leftover callbacks,
    // which may refer to locals of the finished test and would otherwise run in the next one.
    void TearDown() override {
        server.Release();
        kelp::Timers::inst().Clear();
        engine::MainThreadDispatcher::Clear();
    }

    // Starts the request and runs the main thread's side (dispatcher, timers at a standstill)
    // until the done callback ran.
    HTTPResponse Run(const std::shared_ptr<HttpData>& data, bool zipped = false) {
        // Stays empty until the callback runs, which is how the pump below tells "not done yet"
        // from a response with an empty error and empty text.
        std::optional<HTTPResponse> result;
        auto request = std::make_shared<HTTPRequest>(data, [&](const HTTPResponse& r) { result = r; });
        // Has to be set before Start, since the flag decides how the reply is turned into text.
        request->isZip = zipped;
        request->Start();
        EXPECT_TRUE(PumpUntil([&] { return result.has_value(); }));
        // After a timed-out pump the test has already failed through EXPECT_TRUE, and the empty
        // response lets the caller's checks run on without reading an empty optional.
        return result.value_or(HTTPResponse{});
    }

    // Polls for at most ten seconds of real time. Update(0) gives the timers a turn without moving
    // their time, so waiting here can't bring a request closer to its timeout.
    static bool PumpUntil(const std::function<bool()>& done) {
        return test::WaitUntil(
            [&] {
                engine::MainThreadDispatcher::RunPending();
                kelp::Timers::inst().Update(0);
                return done();
            },
            {}, std::chrono::seconds(10));
    }

    std::shared_ptr<HttpData> Data(const std::string& path, const char* method) {
        auto data = std::make_shared<HttpData>(server.Url(path));
        data->SetMethod(method);
        return data;
    }

    test::TestHttpServer server;
};

TEST(HttpData, EncodesEveryByteOfAQueryValue) {
    HttpData data("http://h/x");
    data.AddGetData("a", "1");
    data.AddGetData("b", "x y");
    // Values are escaped byte by byte even where a URL wouldn't need it: '1' is 0x31 and gives
    // %31, and "x y" gives %78%20%79. The keys a and b stay as written.
    EXPECT_EQ(data.GetSB(), "?a=%31&b=%78%20%79");
    // One character can give several escapes: é is the two UTF-8 bytes C3 A9, written in
    // lower-case hex, followed by 2F for the slash.
    EXPECT_EQ(HttpData::UrlEncode("é/"), "%c3%a9%2f");
}

TEST(HttpData, BuildsNestedPostBodies) {
    HttpData data("http://h/x");
    EXPECT_EQ(data.body(), "");
    data.AddPostData("action", "9");
    data.AddPostData("user", "name", "n");
    data.AddPostData("user", "pos", "x", "1");
    // Adding an existing key replaces its value in place: "9" becomes "10", and action still
    // stands before user in the body.
    data.AddPostData("action", "10");
    EXPECT_EQ(data.body(), R"({"action":"10","user":{"name":"n","pos":{"x":"1"}}})");
    data.SetMethod("post");
    EXPECT_TRUE(data.IsPost());
    EXPECT_EQ(data.method(), "POST");
}

TEST(HttpData, RetriesEachCandidateUrl) {
    HttpData data("u1");
    data.AddCandidateUrl("u2");
    std::vector<std::string> tried = {data.GetCurUrl()};
    // CheckRetryUrl moves to the next attempt and returns false once none is left. The first
    // attempt is already in the list, so five true results make six entries, three for u1 and
    // three for u2.
    while (data.CheckRetryUrl())
        tried.push_back(data.GetCurUrl());
    EXPECT_EQ(tried, (std::vector<std::string>{"u1", "u1", "u1", "u2", "u2", "u2"}));

    HttpData once("u1");
    once.AddCandidateUrl("u2");
    // With a count of zero the first check goes straight to u2 and the second one ends the
    // sequence.
    once.SetRetryCount(0);
    EXPECT_TRUE(once.CheckRetryUrl());
    EXPECT_EQ(once.GetCurUrl(), "u2");
    EXPECT_FALSE(once.CheckRetryUrl());
}

TEST_F(HTTPRequestTest, GetAppendsTheEncodedQuery) {
    server.server.Get("/q", [&](const httplib::Request& req, httplib::Response& res) {
        server.Record(req);
        res.set_content("答复", "text/plain");
    });
    server.Start();
    auto data = Data("/q", "get");
    data->AddGetData("a", "1");
    data->AddGetData("b", "x y");
    HTTPResponse response = Run(data);
    EXPECT_EQ(response.error, "");
    EXPECT_EQ(response.GetResponseText(), "答复");
    // The response reports the URL as it was given, without the query that the server saw in its
    // target.
    EXPECT_EQ(response.Url, server.Url("/q"));
    ASSERT_EQ(server.Hits(), 1u);
    EXPECT_EQ(server.targets[0], "/q?a=%31&b=%78%20%79");
}

TEST_F(HTTPRequestTest, PostSendsTheJsonBodyOrNoBodyAtAll) {
    server.server.Post("/p", [&](const httplib::Request& req, httplib::Response& res) {
        server.Record(req);
        res.set_content("ok", "text/plain");
    });
    server.Start();
    auto empty = Data("/p", "POST");
    // Query data belongs to GET here: the recorded target of this POST is expected to be plain /p.
    empty->AddGetData("ignored", "1");
    EXPECT_EQ(Run(empty).error, "");
    auto full = Data("/p", "POST");
    full->AddPostData("action", "9");
    EXPECT_EQ(Run(full).GetResponseText(), "ok");
    ASSERT_EQ(server.Hits(), 2u);
    EXPECT_EQ(server.targets[0], "/p");
    EXPECT_EQ(server.bodies[0], "");
    EXPECT_EQ(server.bodies[1], R"({"action":"9"})");
    EXPECT_EQ(server.contentTypes[1], "application/json;charset=UTF-8");
}

TEST_F(HTTPRequestTest, FailingUrlIsTriedThreeTimesThenReported) {
    server.server.Get("/fail", [&](const httplib::Request& req, httplib::Response& res) {
        server.Record(req);
        res.status = 500;
    });
    server.Start();
    HTTPResponse response = Run(Data("/fail", "GET"));
    EXPECT_EQ(server.Hits(), 3u);
    // The status appears by name, so 500 reads InternalServerError. The callback gets this text
    // after the third attempt.
    EXPECT_EQ(response.error, "error: StatusCode : InternalServerError");
    EXPECT_EQ(response.GetResponseText(), "");
}

TEST_F(HTTPRequestTest, AnyStatusButOkIsAnErrorNamedByTheStatus) {
    server.server.Get(R"(/status/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
        res.status = std::stoi(req.matches[1]);
        res.set_content("ignored", "text/plain");
    });
    server.Start();
    const std::pair<int, const char*> cases[] = {
        {404, "NotFound"}, {304, "NotModified"}, {302, "Found"}, {204, "NoContent"}};
    for (auto [status, name] : cases) {
        auto data = Data("/status/" + std::to_string(status), "GET");
        // Without this a status would be requested three times before its error is reported.
        data->SetRetryCount(0);
        HTTPResponse response = Run(data);
        // The 302 reply carries no Location header, so there is nowhere to follow it to, and even
        // 204, a success code in HTTP, counts as an error because it isn't 200.
        EXPECT_EQ(response.error, std::string("error: StatusCode : ") + name) << status;
        EXPECT_EQ(response.GetResponseText(), "") << status;
    }
}

TEST_F(HTTPRequestTest, WithRetryZeroEachCandidateIsTriedOnce) {
    server.server.Get("/a", [&](const httplib::Request& req, httplib::Response& res) {
        server.Record(req);
        res.status = 404;
    });
    server.Start();
    auto data = Data("/a", "GET");
    test::RefusingPort refusing;
    std::string unreachable = "http://127.0.0.1:" + std::to_string(refusing.port()) + "/b";
    data->AddCandidateUrl(unreachable);
    data->SetRetryCount(0);
    HTTPResponse response = Run(data);
    EXPECT_EQ(server.Hits(), 1u);
    // The response describes the last candidate tried, so the 404 from the first one doesn't show
    // up in it.
    EXPECT_EQ(response.Url, unreachable);
    EXPECT_TRUE(response.error.starts_with("error: ")) << response.error;
    // Leaves out the first letter so that both "Connect" and "connect" match.
    EXPECT_NE(response.error.find("onnect"), std::string::npos) << response.error;
}

TEST_F(HTTPRequestTest, TimeoutAbortsARequestStillWaitingForTheResponse) {
    server.server.Get("/hang", [&](const httplib::Request& req, httplib::Response& res) {
        server.Record(req);
        server.Park();
        res.set_content("late", "text/plain");
    });
    server.Start();
    auto data = Data("/hang", "GET");
    data->timeout = 1500; // whole seconds: one
    data->SetRetryCount(0);
    std::optional<HTTPResponse> result;
    auto request = std::make_shared<HTTPRequest>(data, [&](const HTTPResponse& r) { result = r; });
    request->Start();
    // The request must have reached the handler before time moves, otherwise the timeout would hit
    // a request that is still connecting instead of one waiting for its response.
    ASSERT_TRUE(PumpUntil([&] { return server.Hits() == 1; }));
    engine::LogCapture log;
    // The steps add up to 0.99 s without a timeout, and the last 0.01 s reaches the one-second
    // limit that 1500 ms is cut down to.
    kelp::Timers::inst().Update(0.9);
    kelp::Timers::inst().Update(0.09);
    EXPECT_FALSE(log.Contains("time out"));
    kelp::Timers::inst().Update(0.01);
    EXPECT_TRUE(log.Contains("time out"));
    ASSERT_TRUE(PumpUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result->error, "error: time out");
}

TEST_F(HTTPRequestTest, SlowBodyAfterTheHeadersIsNotAborted) {
    server.server.Get("/slow", [&](const httplib::Request& req, httplib::Response& res) {
        server.Record(req);
        // Sending the body in chunks gets the headers and the first six bytes out before the
        // handler parks, which brings the request into the Reading state.
        res.set_chunked_content_provider("text/plain", [&](size_t, httplib::DataSink& sink) {
            sink.write("part1,", 6);
            server.Park();
            sink.write("part2", 5);
            sink.done();
            return true;
        });
    });
    server.Start();
    auto data = Data("/slow", "GET");
    data->timeout = 1000;
    std::optional<HTTPResponse> result;
    std::vector<int64_t> progress;
    auto request = std::make_shared<HTTPRequest>(data, [&](const HTTPResponse& r) { result = r; });
    request->SetDownloadEvent([&](int64_t bytes) { progress.push_back(bytes); });
    request->Start();
    ASSERT_TRUE(PumpUntil([&] { return request->status() == RequestStatus::Reading; }));
    ASSERT_TRUE(PumpUntil([&] {
        // Moves timer time in small steps, unlike the standstill in PumpUntil, until the six bytes
        // of "part1," have been reported as progress.
        kelp::Timers::inst().Update(0.01);
        return !progress.empty() && progress.back() == 6;
    }));
    engine::LogCapture log;
    // Goes well past the one-second limit. The timeout is still logged, but a request that is
    // already reading its body carries on.
    kelp::Timers::inst().Update(2.0);
    EXPECT_TRUE(log.Contains("time out"));
    server.Release();
    ASSERT_TRUE(PumpUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result->error, "");
    EXPECT_EQ(result->GetResponseText(), "part1,part2");
    // A single hit shows that the logged timeout didn't set off a retry either.
    EXPECT_EQ(server.Hits(), 1u);
}

// Builds the archive with the zip command, which must be installed. Changing into the directory
// first stores the bare file name without a path. The name goes into the shell command unquoted,
// so it may not contain spaces or shell characters.
std::string ZipOf(const std::string& name, const std::string& content) {
    test::TempDir dir("kx-http-zip");
    test::WriteFile(dir / name, content);
    std::string command = "cd '" + dir.string() + "' && zip -q out.zip " + name;
    EXPECT_EQ(std::system(command.c_str()), 0);
    return test::ReadFile(dir / "out.zip");
}

TEST_F(HTTPRequestTest, ZippedRepliesAreUnpackedAndUnreadableOnesGiveEmptyText) {
    std::string archive = ZipOf("reply.json", R"({"code":0})");
    server.server.Get("/zip", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(archive, "application/zip");
    });
    server.server.Get("/notzip", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content("plain text", "text/plain");
    });
    server.Start();
    EXPECT_EQ(Run(Data("/zip", "GET"), true).GetResponseText(), R"({"code":0})");
    HTTPResponse broken = Run(Data("/notzip", "GET"), true);
    // A reply that can't be read as an archive is not reported as an error: the caller sees an
    // empty error together with an empty text.
    EXPECT_EQ(broken.error, "");
    EXPECT_EQ(broken.GetResponseText(), "");
}

TEST_F(HTTPRequestTest, ZippedReplyCutOffByTheOutputBoundArrivesAsAnError) {
    // 64 KiB of archive that inflates past the bound: the cut-off text is not the reply.
    test::TempDir dir("kx-http-zipbomb");
    // One byte more than the bound is the smallest content that goes over it, and zeros compress
    // so well that the archive stays small.
    std::string command = "cd '" + dir.string() + "' && head -c " + std::to_string(ZipUtility::MAX_OUTPUT + 1) +
                          " /dev/zero > reply.json && zip -q out.zip reply.json";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string archive = test::ReadFile(dir / "out.zip");
    server.server.Get("/bomb", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(archive, "application/zip");
    });
    server.Start();
    auto data = Data("/bomb", "GET");
    data->SetRetryCount(0);
    HTTPResponse response = Run(data, true);
    EXPECT_TRUE(response.error.starts_with("error: ")) << response.error;
    // The message names the bound, which tells this error apart from a failed connection or a bad
    // status.
    EXPECT_NE(response.error.find(std::to_string(ZipUtility::MAX_OUTPUT)), std::string::npos) << response.error;
    EXPECT_EQ(response.GetResponseText(), "");
}

TEST_F(HTTPRequestTest, MissingMethodFailsThroughTheErrorPath) {
    server.Start();
    // Built by hand because the Data helper would set a method, and the lack of one is what this
    // test needs.
    auto data = std::make_shared<HttpData>(server.Url("/x"));
    data->SetRetryCount(0);
    HTTPResponse response = Run(data);
    EXPECT_TRUE(response.error.starts_with("error: ")) << response.error;
    EXPECT_EQ(server.Hits(), 0u);
}

} // namespace
} // namespace kx
