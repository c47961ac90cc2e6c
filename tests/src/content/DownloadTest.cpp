/*
 * Exercises the download layer against real HTTP servers on the loopback interface and checks
 * status, error text, saved bytes and batch counters. A test queues transfers with DownloadAsync,
 * ticks the environment until the static Progressing and Prepared lists are empty, and then reads
 * the results. Server handlers run on their own threads, so whatever they record for a test is
 * guarded by a mutex, while completion callbacks run in the download pass on the test's thread.
 * Settings such as MaxDownloads, StallLimit and MaxBandwidth are static too, so a test sets them
 * before the transfers they should affect begin.
 */
#include "src/content/Download.h"
#include "platform/engine/LogCapture.h"
#include "src/content/Crc32.h"
#include "src/content/Manifest.h"
#include "src/content/TransportPolicy.h"
#include "src/content/VersionOperations.h"
#include "src/content/Versions.h"
#include "tests/src/content/support/ContentTestEnv.h"
#include "tests/support/HttpServers.h"
#include "tests/support/Wait.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <numeric>
#include <thread>

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

// Repeats a run of 23 consecutive byte values: with the default start, index 22 is 'w' and index
// 23 is 'a' again. Since 23 divides neither 1000 nor 1024, a block of such a size that is lost,
// doubled or misplaced changes the content and not just the length. High starts such as 'x' run
// past the ASCII range, so treat the result as bytes, not text.
std::string Bytes(size_t n, char start = 'a') {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>(start + i % 23);
    return s;
}

class DownloadTest : public ::testing::Test {
protected:
    test::ContentTestEnv env;
    engine::LogCapture log;

    // Both lists have to be empty: Prepared holds transfers that no pass has handed over yet,
    // Progressing those handed over but not yet reported. Idle does not mean the batch is closed,
    // because finished transfers and totals stay readable until one more tick. A false result
    // means the wait ran out, so callers assert on it before looking at results.
    bool RunUntilIdle() {
        return env.TickUntil([] { return Download::Progressing.empty() && Download::Prepared.empty(); });
    }
};

TEST_F(DownloadTest, SameUrlTwiceSharesOneTransferAndCallsBothSubscribers) {
    auto served = test::MakeTempDir("kx-served");
    WriteFile(served / "a.bin", Bytes(3000));
    test::PythonHttpServer server(served);
    auto save = (env.downloadData() / "a.bin").string();
    int first = 0, second = 0;
    bool listedWhileCompleting = false;

    // The callback looks itself up in Progressing while it runs. If a transfer were removed from
    // the list before its subscribers are called, listedWhileCompleting would stay false.
    auto a = Download::DownloadAsync(server.url() + "a.bin", save, [&](Download& d) {
        ++first;
        listedWhileCompleting =
            std::ranges::any_of(Download::Progressing, [&](const Download::Ptr& p) { return p.get() == &d; });
    });
    // The same URL and save path give back the object already queued, so the pointers are equal
    // and the second callback joins the first one's transfer. The repeated request is logged as a
    // warning but is not an error.
    auto b = Download::DownloadAsync(server.url() + "a.bin", save, [&](Download&) { ++second; });
    EXPECT_EQ(a, b);
    EXPECT_TRUE(
        log.Contains("Download url " + server.url() + "a.bin already exist.", engine::LogType::Warning));
    // Before the response declares a length the progress reads 0, not NaN.
    EXPECT_EQ(a->progress(), 0.0f);

    // The counters and flags captured by reference are locals of this test, so the callbacks have
    // to be finished before it returns.
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(a->status, DownloadStatus::Success) << a->error();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(listedWhileCompleting); // reported, completed, then removed
    EXPECT_EQ(a->info.size, 3000u);     // size 0 takes the declared length
    EXPECT_EQ(ReadFile(save), Bytes(3000));
    EXPECT_TRUE(log.Contains("Success to download " + server.url() + "a.bin"));

    // Asked for again before the batch closes: the finished transfer still calls the new subscriber.
    int late = 0;
    // The lists are empty but the batch is still open, so the request returns the finished object
    // `a`. Its new callback does not run inside the call; the following tick delivers it, and
    // `first` staying at 1 shows that earlier subscribers are not called again.
    EXPECT_EQ(Download::DownloadAsync(server.url() + "a.bin", save, [&](Download&) { ++late; }), a);
    env.Tick();
    EXPECT_EQ(late, 1);
    EXPECT_EQ(first, 1);
    fs::remove_all(served);
}

TEST_F(DownloadTest, BatchTotalsResetAfterTheLastReport) {
    auto served = test::MakeTempDir("kx-served");
    WriteFile(served / "x", Bytes(1000));
    WriteFile(served / "y", Bytes(2000));
    test::PythonHttpServer server(served);
    // Size and CRC are both given here, so this transfer passes through the full check, while `y`
    // below passes 0 as its CRC and is judged by length alone.
    auto x = Download::DownloadAsync(server.url() + "x", (env.downloadData() / "x").string(), {}, 1000,
                                     ComputeCRC32(Bytes(1000)));
    auto y = Download::DownloadAsync(server.url() + "y", (env.downloadData() / "y").string(), {}, 2000, 0);
    // The total comes from the expected sizes, 1000 + 2000 = 3000, and is available before any
    // pass has run or any byte has arrived.
    EXPECT_EQ(Download::TotalSize(), 3000u);
    ASSERT_TRUE(env.TickUntil([] { return Download::Progressing.empty() && Download::Prepared.empty(); }));
    EXPECT_EQ(x->status, DownloadStatus::Success) << x->error();
    EXPECT_EQ(y->status, DownloadStatus::Success) << y->error(); // crc 0: length alone
    // Going idle leaves the totals in place, so a progress display can still show 3000 of 3000 in
    // the frame of the last report.
    EXPECT_EQ(Download::TotalDownloadedBytes(), 3000u);
    EXPECT_FALSE(Download::Working());
    // This extra tick closes the batch: it empties Cache and sets both totals back to 0. Until
    // then a request for one of these URLs would return the finished transfer.
    env.Tick();
    EXPECT_TRUE(Download::Cache.empty());
    EXPECT_EQ(Download::TotalSize(), 0u);
    EXPECT_EQ(Download::TotalDownloadedBytes(), 0u);
    fs::remove_all(served);
}

TEST_F(DownloadTest, UndeclaredLengthWithoutExpectedSizeFailsTheLengthCheck) {
    test::TestHttpServer server([](httplib::Server& s) {
        // The reply body is the path itself, so "/12345" yields five bytes and "/" yields none.
        // Chunked replies carry no Content-Length, and the transfers below give no expected size,
        // which leaves nothing to replace the expected 0.
        s.Get(R"(/(\w*))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [body = req.matches[1].str()](size_t, httplib::DataSink& sink) {
                                                 // In chunked coding a chunk of length zero marks the
                                                 // end of the body, so an empty body is ended by
                                                 // done() alone.
                                                 if (!body.empty()) sink.write(body.data(), body.size());
                                                 sink.done();
                                                 return true;
                                             });
        });
    });
    // One at a time: cpp-httplib 0.11 races inside itself when two chunked replies run at once.
    for (std::string body : {"", "12345"}) {
        // The body is part of the file name as well, giving "f" and "f12345", so the two transfers
        // do not write to the same path.
        auto transfer =
            Download::DownloadAsync(server.url() + body, (env.downloadData() / ("f" + body)).string());
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_EQ(transfer->status, DownloadStatus::Failed);
        // The empty reply has to fail too, although its message then compares 0 with 0: without a
        // declared or expected length, a complete reply can't be told from one that was cut off.
        EXPECT_EQ(transfer->error(), fmt::format("长度 {0} 不符合期望 0", body.size()));
    }
}

// A bare HTTP/1.0 server on 127.0.0.1, a thread per connection, that counts the requests it holds
// at once and holds each until released. (cpp-httplib races inside itself under many parallel
// requests.)
class CountingServer {
public:
    // The socket is bound and listening before the accepting thread starts, so Url() is usable as
    // soon as the constructor returns; early connections wait in the backlog of 64, more than the
    // 30 transfers of the test.
    CountingServer() {
        m_listener = test::BindLoopback(m_port);
        listen(m_listener, 64);
        m_accepting = std::thread([this] {
            for (;;) {
                int connection = accept(m_listener, nullptr, nullptr);
                // Accept fails once the destructor has shut the listener down, and that is how
                // this endless loop ends.
                if (connection < 0) return;
                // The lock is held while the thread is added, and Serve takes the same lock before
                // it counts, so a new connection can't be counted until its thread is stored.
                std::lock_guard guard(m_lock);
                m_threads.emplace_back([this, connection] { Serve(connection); });
            }
        });
    }
    // Release comes first, since handlers still holding a request would otherwise keep the joins
    // waiting for up to 20 seconds. Shutting the listener down wakes the blocked accept, and
    // joining the accepting thread before the loop means m_threads no longer changes while it is
    // walked.
    ~CountingServer() {
        Release();
        shutdown(m_listener, SHUT_RDWR);
        close(m_listener);
        m_accepting.join(); // no thread is added from here on
        for (auto& thread : m_threads)
            thread.join();
    }
    std::string Url(int i) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + "/" + std::to_string(i);
    }
    // Releasing is permanent. Requests that arrive later find m_released set and pass through the
    // wait without blocking, which lets the remaining 20 transfers of the test run through.
    void Release() {
        std::lock_guard guard(m_lock);
        m_released = true;
        m_wake.notify_all();
    }
    int inFlight() {
        std::lock_guard guard(m_lock);
        return m_inFlight;
    }
    // The highest number of requests held at once. Polling inFlight() could miss a short overlap;
    // this mark can't, because it is updated under the lock at the moment a request is counted in.
    int most() {
        std::lock_guard guard(m_lock);
        return m_most;
    }
    // Counts requests that are past the hold, which happens before their reply is sent. A client
    // may therefore still be receiving when this reaches its final value.
    int served() {
        std::lock_guard guard(m_lock);
        return m_served;
    }

private:
    void Serve(int connection) {
        std::string request;
        char buffer[1024];
        // The blank line that ends the headers may be split over two receives, so the search runs
        // over all the text gathered so far. A client that hangs up early ends the loop as well
        // and is still counted.
        while (request.find("\r\n\r\n") == std::string::npos) {
            ssize_t got = recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            request.append(buffer, static_cast<size_t>(got));
        }
        {
            std::unique_lock guard(m_lock);
            // The increment happens inside the call, so the new count takes part in the maximum:
            // going from 9 to 10 requests raises m_most to 10 at once.
            m_most = std::max(m_most, ++m_inFlight);
            // Waiting gives up the lock, so other connections can count themselves in meanwhile.
            // The 20-second limit keeps a failing test from hanging for good.
            m_wake.wait_for(guard, std::chrono::seconds(20), [this] { return m_released; });
            --m_inFlight;
            ++m_served;
        }
        const std::string reply =
            "HTTP/1.0 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n" + Bytes(100);
        // MSG_NOSIGNAL turns a send to a client that has gone into an error return; without it
        // SIGPIPE would end the whole test process.
        send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
        close(connection);
    }

    int m_listener = -1;
    int m_port = 0;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_released = false;
    int m_inFlight = 0, m_most = 0, m_served = 0;
    std::thread m_accepting;
    std::vector<std::thread> m_threads;
};

TEST_F(DownloadTest, AtMostMaxDownloadsRunAtOnceAndAFreedSlotIsRefilledWithoutAFrame) {
    constexpr int kTransfers = 30;
    CountingServer server;
    std::vector<int> reported;
    for (int i = 0; i < kTransfers; ++i)
        Download::DownloadAsync(server.Url(i), (env.downloadData() / std::to_string(i)).string(),
                                [&reported, i](Download& d) {
                                    // No lock is needed for this vector: callbacks are delivered
                                    // by the pass, not by the workers, which the check for an
                                    // empty `reported` further down confirms.
                                    if (d.status == DownloadStatus::Success) reported.push_back(i);
                                });
    // One pass hands every transfer to the slots; ten start.
    Download::UpdateDownloads();
    // All 30 transfers leave Prepared in one pass and are listed in Progressing, but Running
    // counts just the 10 that hold a slot. The other 20 wait for a slot, not for another pass.
    EXPECT_TRUE(Download::Prepared.empty());
    EXPECT_EQ(Download::Progressing.size(), size_t{kTransfers});
    EXPECT_EQ(Download::Running(), 10u);
    // Running counts on the client's side, so the server may see the connections a little later.
    // Waiting for all 10 to be held at once proves that they really overlap.
    ASSERT_TRUE(test::WaitUntil([&] { return server.inFlight() == 10; }));
    server.Release();
    // No pass runs meanwhile: the workers start the waiting transfers themselves.
    ASSERT_TRUE(test::WaitUntil([&] { return server.served() == kTransfers; }));
    // The server counts a request before it replies, so 30 served does not yet mean 30 received.
    // This second wait covers the workers that are still finishing.
    ASSERT_TRUE(test::WaitUntil([] { return Download::Running() == 0; }));
    // Ten requests were held at once above, so the mark is at least 10; together with this upper
    // bound it is exactly 10, also while the freed slots were being refilled.
    EXPECT_LE(server.most(), 10);
    EXPECT_TRUE(reported.empty()); // reports wait for the pass
    ASSERT_TRUE(RunUntilIdle());
    std::vector<int> inOrder(kTransfers);
    // Expected are 0 to 29 in the order of the requests. Workers may finish in another order, but
    // the pass reports in list order.
    std::iota(inOrder.begin(), inOrder.end(), 0);
    EXPECT_EQ(reported, inOrder);
}

// A bare HTTP/1.1 server on 127.0.0.1 that keeps connections open and numbers them, so a test can
// see which requests shared one. "/ok<n>" sends 3000 bytes of its own; "/missing" a 404 with a
// body; "/long" 6000 bytes; "/stall" 1000 of 3000 bytes, then nothing; "/closing" 3000 bytes, then
// closes the connection without a word although it offered to keep it.
class KeepAliveServer {
public:
    // Connections are numbered from 0 in the order they are accepted. The descriptor is stored
    // along with the thread because Serve does not close it; the destructor does.
    KeepAliveServer() {
        m_listener = test::BindLoopback(m_port);
        listen(m_listener, 16);
        m_accepting = std::thread([this] {
            for (int id = 0;; ++id) {
                int connection = accept(m_listener, nullptr, nullptr);
                if (connection < 0) return;
                std::lock_guard guard(m_lock);
                m_connections.push_back(connection);
                m_threads.emplace_back([this, connection, id] { Serve(connection, id); });
            }
        });
    }
    // The order matters. With the accepting thread joined, neither vector changes any more, so no
    // lock is taken. Shutting the connections down wakes threads blocked in recv, and the
    // descriptors are closed after the joins so that a number can't be reused while a thread still
    // holds it.
    ~KeepAliveServer() {
        shutdown(m_listener, SHUT_RDWR);
        close(m_listener);
        m_accepting.join(); // no thread is added from here on
        for (int connection : m_connections)
            shutdown(connection, SHUT_RDWR);
        for (auto& thread : m_threads)
            thread.join();
        for (int connection : m_connections)
            close(connection);
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    // Neighbouring /ok paths start at different letters: Body(0) begins with 'a', Body(1) with
    // 'b'. Bytes left over from one transfer would therefore show up in the next one's file.
    static std::string Body(int n) { return Bytes(3000, static_cast<char>('a' + n)); }
    // The connection each path was asked for on.
    std::map<std::string, int> connectionOf() {
        std::lock_guard guard(m_lock);
        return m_connectionOf;
    }

private:
    void Serve(int connection, int id) {
        // Lives as long as the connection, not one request: a receive may bring bytes beyond the
        // end of the headers, and they belong to the next request.
        std::string pending;
        char buffer[1024];
        for (;;) {
            size_t end;
            while ((end = pending.find("\r\n\r\n")) == std::string::npos) {
                ssize_t got = recv(connection, buffer, sizeof buffer, 0);
                if (got <= 0) return;
                pending.append(buffer, static_cast<size_t>(got));
            }
            // Takes the text between the first two spaces. For "GET /ok0 HTTP/1.1" start is 4 and
            // the next space is at 8, which gives "/ok0".
            const auto start = pending.find(' ') + 1;
            const std::string path = pending.substr(start, pending.find(' ', start) - start);
            // Drops the handled request including its four-byte terminator; otherwise the same
            // headers would be found again and answered twice.
            pending.erase(0, end + 4);
            {
                std::lock_guard guard(m_lock);
                // Noted before the reply goes out, so once a transfer has completed its entry is
                // sure to be there.
                m_connectionOf[path] = id;
            }
            // The declared length is passed separately from the body so that a reply can promise
            // more than it sends, as /stall does with 3000 against 1000.
            auto reply = [&](const char* status, size_t declared, const std::string& body) {
                const std::string head = fmt::format(
                    "HTTP/1.1 {}\r\nContent-Length: {}\r\nConnection: keep-alive\r\n\r\n", status, declared);
                const std::string all = head + body;
                send(connection, all.data(), all.size(), MSG_NOSIGNAL);
            };
            if (path.rfind("/ok", 0) == 0) {
                reply("200 OK", 3000, Body(std::stoi(path.substr(3))));
            } else if (path == "/missing") {
                // The nine bytes of this error body are sent on a connection that stays open.
                // Unless the client reads them or drops the connection, they would run into the
                // next reply.
                reply("404 Not Found", 9, "not here.");
            } else if (path == "/long") {
                reply("200 OK", 6000, Bytes(6000, 'x'));
            } else if (path == "/closing") {
                reply("200 OK", 3000, Bytes(3000, 'c'));
                // The reply is complete and offered to keep the connection, so this transfer
                // succeeds; the next one is the first that can notice the connection is gone.
                shutdown(connection, SHUT_RDWR);
                return;
            } else {
                reply("200 OK", 3000, Bytes(1000, 's'));
                while (recv(connection, buffer, sizeof buffer, 0) > 0) {
                } // until the client gives up
                return;
            }
        }
    }

    int m_listener = -1;
    int m_port = 0;
    std::mutex m_lock;
    std::map<std::string, int> m_connectionOf;
    std::vector<int> m_connections;
    std::thread m_accepting;
    std::vector<std::thread> m_threads;
};

// One slot carries out every transfer in turn over the connections it keeps: a transfer after one
// that failed, was stopped, stalled or lost its connection gets only its own bytes.
TEST_F(DownloadTest, AKeptConnectionCarriesNothingOverFromOneTransferToTheNext) {
    KeepAliveServer server;
    // A single slot makes the transfers run one after another, so each fault below has a definite
    // successor.
    Download::MaxDownloads = 1;
    Download::StallLimit = 0.3;
    struct Step {
        std::string path;
        const char* errorPart; // nullptr: succeeds with the path's bytes
    };
    // Each fault is followed by an /ok path whose content would reveal leftovers. /long sends 6000
    // bytes against the 3000 expected, and /stall goes quiet after 1000, beyond the 0.3 s limit.
    // /closing counts as a success because all its bytes arrive before the connection ends.
    const std::vector<Step> steps = {{"/ok0", nullptr}, {"/missing", "404"},
                                     {"/ok1", nullptr}, {"/long", "不符合期望 3000"},
                                     {"/ok2", nullptr}, {"/stall", "No data received for 0.3 s"},
                                     {"/ok3", nullptr}, {"/closing", nullptr},
                                     {"/ok4", nullptr}, {"/ok5", nullptr}};
    std::vector<Download::Ptr> transfers;
    for (const auto& step : steps)
        transfers.push_back(Download::DownloadAsync(
            server.Url(step.path), (env.downloadData() / step.path.substr(1)).string(), {}, 3000));
    ASSERT_TRUE(RunUntilIdle());
    for (size_t i = 0; i < steps.size(); ++i) {
        const auto& transfer = *transfers[i];
        const auto& step = steps[i];
        if (!step.errorPart) {
            EXPECT_EQ(transfer.status, DownloadStatus::Success) << step.path << ": " << transfer.error();
            const std::string expected = step.path == "/closing"
                                             ? Bytes(3000, 'c')
                                             : KeepAliveServer::Body(std::stoi(step.path.substr(3)));
            EXPECT_EQ(ReadFile(env.downloadData() / step.path.substr(1)), expected) << step.path;
        } else {
            EXPECT_EQ(transfer.status, DownloadStatus::Failed) << step.path;
            EXPECT_NE(transfer.error().find(step.errorPart), std::string::npos)
                << step.path << ": " << transfer.error();
        }
    }
    // The connection is kept from one good transfer to the next.
    auto connectionOf = server.connectionOf();
    // The subscript would yield 0 for a path that was never asked for, but both transfers are
    // already known to have succeeded, so the equal numbers are real.
    EXPECT_EQ(connectionOf["/ok5"], connectionOf["/ok4"]);
    // The connection used for /closing was shut down by the server, so /ok4 had to come over
    // another one and still succeed.
    EXPECT_NE(connectionOf["/ok4"], connectionOf["/closing"]);
}

// One misbehaving server answers every failure case; each case ends Failed with a clear error, fails
// the download pass, changes nothing outside the download directory, and the next size query asks
// for the file again.
struct FailureCase {
    const char* name;
    std::string path; // on the test server; empty: a refused port
    uint64_t size;    // expected by the manifest
    // 0 leaves the CRC out of the check, so the length alone decides.
    uint32_t crc;
    const char* errorPart; // in the transfer's error text
    // Serves the file over HTTPS with a self-signed certificate, which the client has to reject.
    bool tls = false;
    // Puts a plain file where the save path needs a folder, so the target can't be created.
    bool blockedSavePath = false;
    double stallLimit = 0; // seconds; 0 keeps the default
};

// GoogleTest finds this by argument lookup and prints the case name; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class DownloadFailureTest : public DownloadTest, public ::testing::WithParamInterface<FailureCase> {};

void Routes(httplib::Server& server) {
    // Static, so the handlers and providers below can use it without capturing it, and it outlives
    // the server threads that read it.
    static const std::string body = Bytes(4000);
    server.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "application/octet-stream");
    });
    server.Get("/drop", [](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(4000, "application/octet-stream",
                                 [](size_t offset, size_t, httplib::DataSink& sink) {
                                     // The provider is called again until the declared length is
                                     // reached. The first call sends 1000 bytes at offset 0, the
                                     // second sees offset 1000 and gives up, which leaves 3000 of
                                     // the declared 4000 outstanding.
                                     if (offset >= 1000) return false; // cuts the connection mid-body
                                     sink.write(body.data(), 1000);
                                     return true;
                                 });
    });
    // Declares more than it sends: the expected 4000 bytes arrive, then the connection closes.
    server.Get("/short", [](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(5000, "application/octet-stream",
                                 [](size_t offset, size_t, httplib::DataSink& sink) {
                                     // The second call comes at offset 4000 and stops there, so
                                     // 1000 of the declared 5000 bytes are missing even though the
                                     // manifest's 4000 have arrived.
                                     if (offset >= 4000) return false;
                                     sink.write(body.data(), 4000);
                                     return true;
                                 });
    });
    // Half the body, then silence for as long as the client stays.
    server.Get("/stall", [](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(4000, "application/octet-stream",
                                 [](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset == 0) return sink.write(body.data(), 2000);
                                     // Waits at most 500 × 10 ms, about 5 seconds, and ends sooner
                                     // once the client has gone. That is well beyond the 0.3 s
                                     // stall limit of the case, yet the server can still shut
                                     // down.
                                     for (int i = 0; i < 500 && sink.is_writable(); ++i)
                                         std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                     return false;
                                 });
    });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server.Get("/fail", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
}

TEST_P(DownloadFailureTest, EndsFailedAndIsAskedForAgain) {
    const auto& c = GetParam();
    auto certDir = test::MakeTempDir("kx-cert");
    std::string cert, key;
    if (c.tls) test::MakeSelfSignedCertificate(certDir, cert, key);
    std::unique_ptr<test::TestHttpServer> server;
    test::RefusingPort refused;
    // Stays in use when the case has no path: the port refuses connections, so the failure comes
    // before any HTTP exchange.
    std::string base = "http://127.0.0.1:" + std::to_string(refused.port()) + "/";
    if (!c.path.empty()) {
        server = std::make_unique<test::TestHttpServer>(Routes, cert, key);
        base = server->url();
    }
    // A downloaded manifest that lists the one bundle, fetched from the server's platform folder.
    Versions::DownloadURL = base;
    // The base ends with a slash and the case's path begins with one, so the first character is
    // dropped: "/drop" becomes base + "drop". The bundle name is ignored, which lets one bundle
    // stand for all the routes.
    Versions::getDownloadURL = [&](const std::string&) {
        return c.path.empty() ? base + "x" : base + c.path.substr(1);
    };
    auto manifest = std::make_shared<Manifest>();
    auto bundle = std::make_shared<BundleInfo>();
    bundle->name = c.blockedSavePath ? "blocker/b.bundle" : "b.bundle";
    bundle->size = c.size;
    bundle->crc = c.crc;
    manifest->bundles = {bundle};
    manifest->nameWithBundles[bundle->name] = bundle;
    Versions::Load((env.downloadData() / "server").string(), manifest);
    // The bundle is named "blocker/b.bundle" in this case, so "blocker" would have to be a
    // directory.
    if (c.blockedSavePath) WriteFile(env.downloadData() / "blocker", "a file where a folder should be");
    WriteFile(env.root() / "outside" / "keep.txt", "untouched");
    // Taken after all the setup files are written, so a later difference can come only from the
    // download. The file outside the download directory gives the comparison something that has to
    // survive.
    auto before = test::SnapshotTree(env.root(), env.downloadData());
    if (c.stallLimit > 0) Download::StallLimit = c.stallLimit;

    auto size = Versions::GetDownloadSizeAsync();
    ASSERT_TRUE(env.TickUntil([&] { return size->isDone(); }));
    // The bundle isn't on disk yet, so the size query has to list it; its result is then passed on
    // unchanged to the download.
    ASSERT_EQ(size->result.size(), 1u);
    auto download = Versions::DownloadAsync(size->result);
    ASSERT_TRUE(env.TickUntil([&] { return download->isDone(); }));

    ASSERT_EQ(download->downloads.size(), 1u);
    const auto& transfer = download->downloads[0];
    EXPECT_EQ(transfer->status, DownloadStatus::Failed);
    EXPECT_NE(transfer->error().find(c.errorPart), std::string::npos) << transfer->error();
    EXPECT_EQ(download->status, OperationStatus::Failed);
    // The operation's error combines the transfer's URL and error text, and must match them
    // exactly.
    EXPECT_EQ(download->error,
              "Unable to download " + transfer->info.url + " with error " + transfer->error());
    EXPECT_FALSE(download->storageFull);
    // The operation may see the worker's verdict before the download pass of the next frame reports it.
    env.Tick();
    EXPECT_TRUE(
        log.Contains("Unable to download " + transfer->info.url + " with error", engine::LogType::Error));
    // A failed download keeps the share it reached instead of jumping to 1. With 1000 of 4000
    // bytes counted, that is 0.25.
    EXPECT_FLOAT_EQ(download->progress,
                    static_cast<float>(transfer->downloadedBytes) / static_cast<float>(c.size));
    EXPECT_EQ(test::SnapshotTree(env.root(), env.downloadData()), before);

    // A partial or rejected file must not pass for the finished bundle, so a fresh query has to
    // list the bundle once more.
    auto again = Versions::GetDownloadSizeAsync();
    ASSERT_TRUE(env.TickUntil([&] { return again->isDone(); }));
    EXPECT_EQ(again->result.size(), 1u);
    fs::remove_all(certDir);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DownloadFailureTest,
    ::testing::Values(
        FailureCase{"DroppedMidBody", "/drop", 4000, 0, "3000 bytes remaining"},
        FailureCase{"ShortOfDeclaredLengthWithTheExpectedBytes", "/short", 4000, 0, "1000 bytes remaining"},
        FailureCase{"LongerThanExpected", "/ok", 3900, 0, "不符合期望 3900"},
        FailureCase{"Stalled", "/stall", 4000, 0, "No data received for 0.3 s", false, false, 0.3},
        FailureCase{"LengthNotAsExpected", "/ok", 5000, 0, "长度 4000 不符合期望 5000"},
        FailureCase{"NotFound", "/missing", 10, 0, "404"}, FailureCase{"ServerError", "/fail", 10, 0, "500"},
        FailureCase{"WrongCrc", "/ok", 4000, 1, "不符合期望 1"}, FailureCase{"Refused", "", 10, 0, "onnect"},
        FailureCase{"SelfSignedCertificate", "/ok", 4000, 0, "certificate", true},
        FailureCase{"SavePathUnwritable", "/ok", 4000, 0, "Unable to create", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownloadTest, CancelStopsATricklingTransferPromptly) {
    std::mutex mutex;
    std::condition_variable changed;
    bool disconnected = false;
    // The handlers refer to the mutex, the condition and the flag, which are declared before the
    // server and so are destroyed after it.
    test::TestHttpServer server([&](httplib::Server& s) {
        s.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [&](size_t, httplib::DataSink& sink) {
                                                 // One byte every 20 ms keeps the transfer alive
                                                 // without ever completing it, so it can't end by
                                                 // itself before the cancel.
                                                 std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                                 if (sink.is_writable() && sink.write("x", 1)) return true;
                                                 std::lock_guard lock(mutex);
                                                 disconnected = true;
                                                 changed.notify_all();
                                                 return false;
                                             });
        });
    });
    auto transfer = Download::DownloadAsync(server.url() + "slow", (env.downloadData() / "slow").string());
    // Waiting for the first byte makes sure the cancel hits a transfer that is receiving, not one
    // still in the queue.
    ASSERT_TRUE(env.TickUntil([&] { return transfer->downloadedBytes > 0; }));
    transfer->Cancel();
    // Status and error are settled by Cancel itself, before another tick. The later check shows
    // that the worker's own ending does not replace the text.
    EXPECT_EQ(transfer->status, DownloadStatus::Failed);
    EXPECT_EQ(transfer->error(), "User Cancel.");
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(transfer->error(), "User Cancel."); // no length or CRC check after a cancel
    std::unique_lock lock(mutex);
    // Proves that the connection was really given up and not just marked as failed: the server's
    // next write fails and sets the flag. The flag is tested first, so a disconnect noticed before
    // this line counts too.
    EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return disconnected; }));
}

TEST_F(DownloadTest, BandwidthCapIsSharedByRunningTransfers) {
    auto served = test::MakeTempDir("kx-served");
    WriteFile(served / "one", Bytes(48 * 1024));
    WriteFile(served / "two", Bytes(48 * 1024, 'b'));
    test::PythonHttpServer server(served);
    // 64 KiB/s for both: each gets 32 KiB per one-second window, so 48 KiB each needs a second
    // window. Alone under the full cap either would be done within the first.
    std::mutex mutex;
    std::map<const Download*, std::vector<uint64_t>> windows; // bytes of each closed window
    Download::BandwidthWindowClosed = [&](const Download& download, uint64_t bytes) {
        // Windows of both transfers are recorded in one map, and they may close on different
        // threads.
        std::lock_guard lock(mutex);
        windows[&download].push_back(bytes);
    };
    Download::MaxBandwidth = 64 * 1024;
    auto one = Download::DownloadAsync(server.url() + "one", (env.downloadData() / "one").string());
    auto two = Download::DownloadAsync(server.url() + "two", (env.downloadData() / "two").string());
    ASSERT_TRUE(RunUntilIdle());
    // The hook refers to locals of this test, so it is removed once no transfer is running and
    // before they go out of scope.
    Download::BandwidthWindowClosed = nullptr;
    EXPECT_EQ(one->status, DownloadStatus::Success) << one->error();
    EXPECT_EQ(two->status, DownloadStatus::Success) << two->error();
    // A window stops taking bytes once it has the share; the step that reaches it may go over by
    // less than one 256-byte step.
    const uint64_t share = 32 * 1024;
    std::lock_guard lock(mutex);
    for (const auto& transfer : {one, two}) {
        const auto& closed = windows[transfer.get()];
        ASSERT_FALSE(closed.empty()) << transfer->info.url << " finished within one window";
        for (uint64_t bytes : closed)
            EXPECT_LT(bytes, share + 256) << transfer->info.url;
    }
    fs::remove_all(served);
}

TEST(TransportPolicy, PlainHttpOnlyFromThisMachineUnlessAllowed) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://cdn.example.com/Android/a.bundle", true},
        {"http://127.0.0.1:8000/a", true},
        {"http://127.9.8.7/a", true},
        {"HTTP://LocalHost:80/a", true},
        {"http://[::1]:8000/a", true},
        {"/data/app/Bundles/a.bundle", true},
        {"file:///data/app/Bundles/a.bundle", true},
        {"jar:file:///data/app.apk!/assets/Bundles/a.bundle", true},
        {"http://cdn.example.com/Android/a.bundle", false},
        {"Http://cdn.example.com/a", false},
        {"http://127.0.0.1@cdn.example.com/a", false},
        {"http://127.0.0.1.example.com/a", false},
        {"http://localhost.example.com/a", false},
        {"http://192.0.2.2:8000/a", false},
        {"http://[2001:db8::1]/a", false},
    };
    for (const auto& c : cases) {
        auto refusal = TransportPolicy::Refusal(c.url);
        EXPECT_EQ(refusal.empty(), c.allowed) << c.url;
        if (!c.allowed) {
            // The refusal has to quote the URL, so the log shows which address was turned down.
            EXPECT_NE(refusal.find(c.url), std::string::npos) << refusal;
        }
    }
    // With the flag set the same list is run again and nothing is refused, neither the remote
    // hosts nor the entries that were allowed before.
    TransportPolicy::AllowInsecureHttp = true;
    for (const auto& c : cases)
        EXPECT_EQ(TransportPolicy::Refusal(c.url), "") << c.url;
}

// ".invalid" never resolves, so a resolver error instead of the refusal would show that a connection
// was attempted.
TEST_F(DownloadTest, PlainHttpFromAnotherHostIsRefusedBeforeConnectingAlsoAfterARedirect) {
    const std::string target = "http://content.invalid/Android/a.bundle";
    test::TestHttpServer server([&](httplib::Server& s) {
        s.Get("/moved", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(target); });
        // A redirect that stays on this server has to succeed, which shows that the refusal of
        // /moved is due to its target and not to redirects as such.
        s.Get("/here", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
        s.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("local", "application/octet-stream");
        });
    });
    // Shared by the two transfers that are refused, so a single check at the end shows that
    // neither left a file.
    const auto save = env.downloadData() / "a.bundle";
    auto direct = Download::DownloadAsync(target, save.string(), {}, 10);
    auto redirected = Download::DownloadAsync(server.url() + "moved", save.string(), {}, 10);
    auto local = Download::DownloadAsync(server.url() + "here", (env.downloadData() / "local").string());
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(local->status, DownloadStatus::Success) << local->error();
    EXPECT_EQ(ReadFile(env.downloadData() / "local"), "local");
    for (const auto& transfer : {direct, redirected}) {
        EXPECT_EQ(transfer->status, DownloadStatus::Failed);
        // The error names the address that was refused. For the redirected transfer that is the
        // target, while the log line below begins with the URL originally asked for.
        EXPECT_TRUE(transfer->error().starts_with("Refused to fetch " + target)) << transfer->error();
        EXPECT_TRUE(log.Contains("Unable to download " + transfer->info.url + " with error Refused",
                                 engine::LogType::Error));
    }
    EXPECT_FALSE(fs::exists(save));

    // 0.0.0.0 is not a loopback name to the rule, yet connecting to it reaches this machine.
    std::string anyAddress = server.url() + "ok";
    anyAddress.replace(anyAddress.find("127.0.0.1"), 9, "0.0.0.0");
    env.Tick(); // the batch is over
    auto refused = Download::DownloadAsync(anyAddress, save.string());
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(refused->status, DownloadStatus::Failed);
    // Closes the batch, so the same URL starts a new transfer; otherwise the request below would
    // get the refused one back.
    env.Tick();
    TransportPolicy::AllowInsecureHttp = true;
    auto allowed = Download::DownloadAsync(anyAddress, save.string());
    ASSERT_TRUE(RunUntilIdle());
    // The same address now works, so the earlier failure came from the policy and not from a
    // connection that could not be made.
    EXPECT_EQ(allowed->status, DownloadStatus::Success) << allowed->error();
    EXPECT_EQ(ReadFile(save), "local");
}

} // namespace
} // namespace kx
