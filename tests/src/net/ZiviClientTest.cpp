/*
 * Drives the TCP client over real loopback sockets, from connecting and sending to caching, loss
 * handling and the release of descriptors. TcpPeer plays the server with blocking calls, and
 * NetRecorder collects what the client reports; reports reach the recorder only when the test runs
 * the event queues, usually through PumpUntil. Most tests call the fixture's Connect first, then
 * exchange packets and compare what either side received. Only one client may exist at a time, so
 * the fixture makes one per test and destroys it afterwards. The global allocation operators are
 * replaced here so that large allocations can be counted.
 */
#include "src/net/ZiviClient.h"

#include "tests/src/net/NetTestSupport.h"

#include "platform/engine/Exceptions.h"
#include "platform/engine/LogCapture.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

// Counts allocations of a read buffer's size or more, so a test can tell whether connecting
// allocates one. (GCC takes the malloc/free pair of the replacements for a mismatch.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
// Atomic because the operators run on whichever thread allocates, the network threads included.
std::atomic<size_t> g_largeAllocations{0};
}

void* operator new(std::size_t size) {
    if (size >= static_cast<std::size_t>(kx::ZiviClient::MAX_READ)) ++g_largeAllocations;
    // malloc(0) may return null, which would pass for exhausted memory, so at least one byte is
    // requested.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Going through the single-object form keeps the counting in one place.
    return ::operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // An exception leaving a noexcept function would end the program, so the failure is turned
    // into the null that callers of this form expect.
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return ::operator new(size, std::nothrow);
}
// Every plain form frees what the forms above allocate (a sanitizer's own forms would not).
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace kx {
namespace {

using test::PumpUntil;

// The recorder and the peer are members, so they exist before SetUp creates the client and are
// still alive while TearDown destroys it.
class ZiviClientTest : public ::testing::Test {
protected:
    void SetUp() override { client = ZiviClient::Create(); }
    // The client goes first and the queues are emptied after it, so that events it left behind do
    // not reach the recorder of the next test. Create throws while an instance exists, so each
    // test has to give up its own.
    void TearDown() override {
        client->destroy();
        client.reset();
        Event::clear();
        Event::clearFiredEvents();
    }

    // Connects to the peer and waits for the status.
    void Connect() {
        // The count is compared, not just tested for being above zero, because a test may connect
        // several times with the same recorder. A failed assertion in here ends only this helper,
        // not the test that called it.
        size_t before = recorder.statuses.size();
        client->ConnectServer("127.0.0.1", peer.port());
        // Blocks until the client's attempt arrives, so ConnectServer has to come first.
        peer.Accept();
        ASSERT_TRUE(PumpUntil([&] { return recorder.statuses.size() > before; }));
        ASSERT_TRUE(recorder.statuses.back());
    }

    std::shared_ptr<ZiviClient> client;
    test::NetRecorder recorder;
    test::TcpPeer peer;
};

TEST_F(ZiviClientTest, OnlyOneInstance) {
    try {
        ZiviClient::Create();
        FAIL();
    } catch (const InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "Only one instance of ZiviClient!");
    }
    // The refused second Create must leave the first instance registered.
    EXPECT_EQ(ZiviClient::app, client);
}

TEST_F(ZiviClientTest, NumbersCallsAcrossReconnectionsAndOmitsEmptyParameters) {
    Connect();
    client->SendClientCall(5, {});
    EXPECT_EQ(peer.ReadBody(), R"({"e":5,"c":1})");
    client->SendClientCall(6, {std::string("name"), std::string("x"), std::string("n"), 2.5});
    EXPECT_EQ(peer.ReadBody(), R"({"e":6,"c":2,"p":{"name":"x","n":2}})");
    client->Close();
    Connect();
    // Numbers 1 and 2 went out on the previous connection. The count belongs to the client and not
    // to the connection, so this call is number 3.
    client->SendClientCall(7, {});
    EXPECT_EQ(peer.ReadBody(), R"({"e":7,"c":3})");

    // Requests sent back to back leave whole and in order.
    const RequestArgs large = {std::string("blob"), std::string(100000, 'x')};
    // Every tenth request carries a blob of 100000 letters, so small packets follow directly
    // behind large ones, where a partial write would show.
    for (int i = 0; i < 50; ++i)
        client->SendClientCall(8, i % 10 == 0 ? large : RequestArgs{});
    for (int i = 0; i < 50; ++i) {
        std::string body = peer.ReadBody();
        // Three calls came before the loop, so request i carries the number 4 + i.
        EXPECT_TRUE(body.starts_with(R"({"e":8,"c":)" + std::to_string(4 + i))) << i;
        EXPECT_EQ(body.size() > 100000, i % 10 == 0) << i;
    }
}

TEST_F(ZiviClientTest, InvalidArgumentsAreLoggedAndNeitherSentNorCached) {
    Connect();
    engine::LogCapture log;
    client->SendClientCall(8, {std::string("odd")});
    client->SendClientCall(8, {std::string("a"), std::monostate{}});
    client->SendClientCall(8, {std::string("a"), UnsupportedValue{"boolean"}});
    // This valid request serves as a marker. The peer reads in order, so finding event 9 first
    // proves that none of the three requests for event 8 was sent.
    client->SendClientCall(9, {});
    // Nine characters reach just past the event number, which leaves the call number out of the
    // comparison.
    EXPECT_EQ(peer.ReadBody().substr(0, 9), R"({"e":9,"c)");
    EXPECT_TRUE(log.Contains("ZiviClient: 参数个数不正确，应为2的整数倍", engine::LogType::Warning));
    // The position counts from zero and is that of the name, here "a", not of the nil after it.
    EXPECT_TRUE(log.Contains("8 param is null : 0", engine::LogType::Error));
    EXPECT_TRUE(log.Contains("=====----不支持的数据对象类型 boolean", engine::LogType::Error));
    EXPECT_TRUE(client->CachedRequests().empty());
}

TEST_F(ZiviClientTest, DeliversPacketsWhateverTheReadBoundaries) {
    Connect();
    peer.Send(FramePacket(R"({"e":10,"r":1,"p":{"a":1}})") + FramePacket(R"({"e":11,"r":2})"));
    ASSERT_TRUE(PumpUntil([&] { return recorder.packets.size() == 2; }));

    // A header alone, then the body in two pieces, each taken by a read of its own.
    std::string packet = FramePacket(R"({"e":12,"r":1,"p":[1,2,3]})");
    // The header takes 6 bytes, and the second cut, 5 bytes further on, falls inside the body.
    const std::string pieces[] = {packet.substr(0, 6), packet.substr(6, 5), packet.substr(11)};
    for (size_t i = 0; i < std::size(pieces); ++i) {
        ASSERT_TRUE(peer.SendAndWaitTaken(pieces[i])) << i;
        // After the last piece the packet is complete and may be delivered at any moment, so only
        // the earlier pieces are checked.
        if (i + 1 < std::size(pieces)) {
            Event::processOutEvents();
            EXPECT_EQ(recorder.packets.size(), 2u) << "delivered before it was complete";
        }
    }
    peer.SendReply(R"({"e":13,"r":1,"p":"zipped"})", true);
    ASSERT_TRUE(PumpUntil([&] { return recorder.packets.size() == 4; }));
    EXPECT_EQ(recorder.packets[0].e, 10);
    EXPECT_EQ(recorder.packets[0].payload, R"({"a":1})");
    EXPECT_EQ(recorder.packets[1].e, 11);
    EXPECT_EQ(recorder.packets[1].r, 2);
    // A reply without p arrives with a null payload, which the recorder writes as "nil".
    EXPECT_EQ(recorder.packets[1].payload, "nil");
    EXPECT_EQ(recorder.packets[2].payload, "[1,2,3]");
    EXPECT_EQ(recorder.packets[3].payload, R"("zipped")");
    EXPECT_TRUE(client->IsConnecting());
}

TEST_F(ZiviClientTest, EveryConnectionReadsIntoTheClientsOneBuffer) {
    const std::span<const char> buffer = client->ReadBuffer();
    EXPECT_EQ(buffer.size(), static_cast<size_t>(ZiviClient::MAX_READ));
    // Read after SetUp has created the client, so whatever creation allocated is left out and the
    // difference covers only the three connections.
    const size_t allocations = g_largeAllocations;
    for (int i = 0; i < 3; ++i) {
        Connect();
        size_t before = recorder.packets.size();
        peer.SendReply(R"({"e":40,"r":1})");
        ASSERT_TRUE(PumpUntil([&] { return recorder.packets.size() > before; })) << i;
        EXPECT_EQ(recorder.packets.back().e, 40);
        EXPECT_EQ(client->ReadBuffer().data(), buffer.data()) << i;
        client->Close();
    }
    // The counter covers the whole process, so any allocation of MAX_READ bytes or more inside the
    // loop, even by the test itself, would show up here.
    EXPECT_EQ(g_largeAllocations - allocations, 0u);
}

TEST_F(ZiviClientTest, LoginReplySetsTheFlag) {
    // Events 1 and 3 set the flag when r is 1. Event 1 with r 0 does not, and neither does event 2
    // with r 1.
    const struct {
        const char* reply;
        bool enterGame;
    } cases[] = {{R"({"e":1,"r":0})", false},
                 {R"({"e":2,"r":1})", false},
                 {R"({"e":1,"r":1})", true},
                 {R"({"e":3,"r":1})", true}};
    for (const auto& c : cases) {
        Connect();
        size_t before = recorder.packets.size();
        peer.SendReply(c.reply);
        ASSERT_TRUE(PumpUntil([&] { return recorder.packets.size() > before; }));
        EXPECT_EQ(client->IsEnterGame(), c.enterGame) << c.reply;
        client->Close();
        // Closing clears the flag, so each case starts from false.
        EXPECT_FALSE(client->IsEnterGame());
    }
}

TEST_F(ZiviClientTest, CachesOfflineRequestsNewestPerEventAndResendsThemInOrder) {
    // Events 0, 1, 15 and 9999 are not kept. Event 7 comes twice and only its later value remains,
    // still listed ahead of 8.
    const std::pair<int32_t, const char*> offline[] = {{7, "7a"},   {0, "x"},  {1, "x"}, {15, "x"},
                                                       {9999, "x"}, {8, "8a"}, {7, "7b"}};
    for (auto [event, value] : offline)
        client->SendClientCall(event, {std::string("v"), std::string(value)});
    auto cached = client->CachedRequests();
    ASSERT_EQ(cached.size(), 2u);
    EXPECT_EQ(cached[0].first, 7);
    // The arguments alternate between names and values, so index 1 is the value of "v".
    EXPECT_EQ(std::get<std::string>(cached[0].second[1]), "7b");
    EXPECT_EQ(cached[1].first, 8);

    Connect();
    client->SendRequestToCache();
    // Numbering starts at 1 although seven calls were made offline: a call gets its number when it
    // is sent, not when it is cached.
    EXPECT_EQ(peer.ReadBody(), R"({"e":7,"c":1,"p":{"v":"7b"}})");
    EXPECT_EQ(peer.ReadBody(), R"({"e":8,"c":2,"p":{"v":"8a"}})");
    EXPECT_TRUE(client->CachedRequests().empty());

    client->Close();
    // The client is offline again after Close, so this request takes the cache path and not the
    // socket.
    client->SendClientCall(20, {});
    client->ClearRequestCache();
    EXPECT_TRUE(client->CachedRequests().empty());
}

TEST_F(ZiviClientTest, ResendingWhileOfflineKeepsTheRequestsCached) {
    client->SendClientCall(7, {});
    // With no connection the request cannot leave. It must stay in the cache once, neither lost
    // nor doubled.
    client->SendRequestToCache();
    ASSERT_EQ(client->CachedRequests().size(), 1u);
    EXPECT_EQ(client->CachedRequests()[0].first, 7);
}

TEST_F(ZiviClientTest, LossFiresMinusOneOnceEvenWhenReadAndWriteFailTogether) {
    Connect();
    // A reset makes the pending read fail and later writes as well, so two paths can discover the
    // same loss.
    peer.Reset();
    // Writes race the read path's discovery of the reset.
    for (int i = 0; i < 200 && client->IsConnecting(); ++i)
        client->SendClientCall(30, {});
    ASSERT_TRUE(PumpUntil([&] { return recorder.LossCount() > 0; }));
    for (int i = 0; i < 20; ++i)
        client->SendClientCall(31, {});
    // A direct call after the loss must be ignored just like the failed sends before it.
    client->OnDisconnected("again");
    Event::processOutEvents(); // the state turned idle before -1 was fired, so nothing else can follow
    ASSERT_EQ(recorder.LossCount(), 1u);
    auto loss = recorder.packets.back();
    // A loss travels the same way as a reply, with e set to -1, r to 1 and an empty object, not a
    // null payload.
    EXPECT_EQ(loss.r, 1);
    EXPECT_EQ(loss.payload, "{}");
    EXPECT_FALSE(client->IsConnecting());
}

TEST_F(ZiviClientTest, OrderlyCloseByTheServerIsALoss) {
    engine::LogCapture log;
    Connect();
    peer.Close();
    ASSERT_TRUE(PumpUntil([&] { return recorder.LossCount() == 1; }));
    // An orderly close ends the stream. The client logs it as a read of fewer than one byte and
    // handles it as a lost connection.
    EXPECT_TRUE(log.Contains("====----ZiviClient: 包尺寸有问题,断线处理"));
    EXPECT_TRUE(log.Contains("===------ZiviClient: Connection was closed by the server:> bytesRead < 1"));
}

TEST_F(ZiviClientTest, UndecodableOrOversizedBodiesDropTheConnection) {
    // The limits are static and would carry over into later tests, so the defaults are put back at
    // the end. 1024 lets the small bodies pass the size check and stops the one of 2000 bytes.
    ZiviClient::packetLimits.maxBodyBytes = 1024;
    const struct {
        std::string bytes;
        const char* logged;
    } cases[] = {
        {FramePacket("{not json"), "=====--------- OnRead 断开连接 Error "},
        {FramePacket(R"({"r":1})"), "=====--------- OnRead 断开连接 Error "},
        {FramePacket("garbage", true), "=====--------- OnRead 断开连接 Error "},
        {FramePacket(std::string(2000, ' ')), "====----ZiviClient: 包尺寸有问题,断线处理"},
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        // The case before has dropped its connection, so each one needs a new one.
        Connect();
        // The recorder keeps the losses of earlier cases, so the wait is for exactly one more.
        size_t losses = recorder.LossCount();
        peer.Send(c.bytes);
        ASSERT_TRUE(PumpUntil([&] { return recorder.LossCount() == losses + 1; })) << c.logged;
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_FALSE(client->IsConnecting());
    }
    ZiviClient::packetLimits = PacketLimits{};
}

TEST_F(ZiviClientTest, UnresolvableHostLogsWithoutAStatus) {
    engine::LogCapture log;
    // The .invalid domain is reserved so that it does not resolve. The failure is already logged
    // when ConnectServer returns, and no status follows it.
    client->ConnectServer("no-such-host.invalid", 1);
    EXPECT_TRUE(log.Contains("===------ConnectServer Host invalid ", engine::LogType::Error));
    EXPECT_FALSE(client->IsPrepareConnect());
    Event::processOutEvents();
    EXPECT_TRUE(recorder.statuses.empty());
}

TEST_F(ZiviClientTest, RefusedPortReportsFalse) {
    uint16_t closedPort;
    {
        // Binding and closing a listener gives a port that was free a moment ago. With nobody
        // listening on it, the connect is refused at once.
        test::TcpPeer gone;
        closedPort = gone.port();
    }
    engine::LogCapture log;
    client->ConnectServer("127.0.0.1", closedPort);
    ASSERT_TRUE(PumpUntil([&] { return !recorder.statuses.empty(); }));
    EXPECT_FALSE(recorder.statuses[0]);
    EXPECT_TRUE(log.Contains("====----- ZiviClient: OnConnect  "));
    EXPECT_TRUE(log.Contains("===------ ZiviClient: OnConnectStatus bStatus False"));
    // A refusal must not go through the message that carries an error text.
    EXPECT_FALSE(log.Contains("OnConnect 连接服务器失败! err: "));
    EXPECT_FALSE(client->IsPrepareConnect());
}

// A listener whose accept queue is full leaves further connects pending.
class FullListener {
public:
    FullListener() {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed port lets the system choose one. getsockname then writes the choice back into
        // address, which the fillers use as their target.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_fd, 0);
        socklen_t length = sizeof address;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // On Linux a backlog of 0 still leaves room for one finished connection. The first filler
        // takes it and the second makes sure that nothing is left. They are non-blocking because a
        // blocking connect to a full queue would hang here.
        for (int i = 0; i < 2; ++i) {
            int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
            m_fillers.push_back(filler);
        }
    }
    ~FullListener() {
        for (int fd : m_fillers)
            ::close(fd);
        ::close(m_fd);
    }
    uint16_t port() const { return m_port; }

private:
    int m_fd;
    uint16_t m_port;
    std::vector<int> m_fillers;
};

TEST_F(ZiviClientTest, SecondConnectIsRefusedWhileTheFirstIsOpen) {
    FullListener listener;
    client->ConnectServer("127.0.0.1", listener.port());
    // The full queue keeps the first attempt pending, so the second call is certain to find it
    // open.
    ASSERT_TRUE(client->IsPrepareConnect());
    engine::LogCapture log;
    client->ConnectServer("127.0.0.1", listener.port());
    EXPECT_TRUE(log.Contains("===------is connecting server , please wait"));
    client->Close(); // gives up the attempt, which then reports false
    ASSERT_TRUE(PumpUntil([&] { return !recorder.statuses.empty(); }));
    EXPECT_FALSE(recorder.statuses[0]);
    EXPECT_FALSE(client->IsPrepareConnect());
}

TEST_F(ZiviClientTest, RequestsTheSocketCannotTakeAtOnceWaitAndFollowInOrder) {
    Connect();
    // Far more than the loopback socket buffers hold while the peer does not read: the rest waits
    // in the client and leaves as the peer catches up, behind what left at once and ahead of what
    // is sent after it, every packet whole.
    const RequestArgs large = {std::string("blob"), std::string(256 * 1024, 'x')};
    std::string expected;
    int32_t call = 0;
    // 96 blobs of 256 KiB make 24 MiB in total.
    for (int i = 0; i < 96; ++i) {
        client->SendClientCall(8, large);
        // The expected stream is built with the same encoder and framing, and call mirrors the
        // client's own numbering.
        expected += FramePacket(EncodeRequestBody(8, ++call, large));
    }
    for (int32_t i = 0; i < 20; ++i) {
        const RequestArgs small = {std::string("i"), i};
        client->SendClientCall(9, small);
        expected += FramePacket(EncodeRequestBody(9, ++call, small));
    }
    const std::string sent = peer.ReadBytes(expected.size());
    // Finds the offset of the first difference, so a failure prints a position and not megabytes
    // of text.
    const auto [mismatch, ignored] = std::mismatch(sent.begin(), sent.end(), expected.begin());
    ASSERT_EQ(mismatch - sent.begin(), static_cast<std::ptrdiff_t>(expected.size())) << "first difference";
    // The backlog is gone: the next request leaves at once again.
    client->SendClientCall(10, {});
    // The 96 large and 20 small requests took the numbers 1 to 116.
    EXPECT_EQ(peer.ReadBody(), R"({"e":10,"c":117})");
    EXPECT_TRUE(client->IsConnecting());
}

TEST_F(ZiviClientTest, RepliesOfManyReadsKeepTheirOrderWhileTheMainThreadDrains) {
    Connect();
    // One stream of replies cut at uneven places, written while the main thread runs the queue.
    constexpr int kReplies = 3000;
    std::string stream;
    for (int i = 0; i < kReplies; ++i)
        stream +=
            FramePacket(R"({"e":)" + std::to_string(i) + R"(,"r":1,"p":{"i":)" + std::to_string(i) + "}}");
    std::thread writer([&] {
        size_t offset = 0;
        // The piece sizes run 1, 8, 57, 400, 807 and so on, and stay between 1 and 997, so the
        // cuts fall in headers and bodies alike and some pieces hold many replies.
        for (size_t cut = 1; offset < stream.size(); cut = cut * 7 % 997 + 1) {
            size_t size = std::min(cut, stream.size() - offset);
            peer.Send(std::string_view(stream).substr(offset, size));
            offset += size;
        }
    });
    // The result is kept until the writer is joined. An assertion that returned earlier would
    // destroy a running thread object, which ends the program.
    const bool all = PumpUntil([&] { return recorder.packets.size() >= size_t{kReplies}; });
    writer.join();
    ASSERT_TRUE(all);
    // The wait accepts more packets than expected; this check rules out duplicates.
    ASSERT_EQ(recorder.packets.size(), size_t{kReplies});
    for (int i = 0; i < kReplies; ++i) {
        ASSERT_EQ(recorder.packets[i].e, i);
        ASSERT_EQ(recorder.packets[i].payload, R"({"i":)" + std::to_string(i) + "}");
    }
}

// Reconnects from the handler of one reply, as a script may.
class Reconnecter : public EventReceiver {
public:
    Reconnecter(ZiviClient& client, int32_t onEvent, uint16_t port)
        : m_client(client), m_onEvent(onEvent), m_port(port) {
        Event::registerOut("onEventBackFromServer", this, "onEventBackFromServer");
    }
    void onEventBackFromServer(int32_t e, int32_t, JsonPtr) {
        // Runs while the out-queue is being processed, so ConnectServer is entered in the middle
        // of a delivery.
        if (e == m_onEvent) m_client.ConnectServer("127.0.0.1", m_port);
    }
    const EventMethodTable& GetEventMethods() const override {
        static const EventMethodTable table =
            EventMethodTable().Add("onEventBackFromServer", &Reconnecter::onEventBackFromServer);
        return table;
    }

private:
    // Held by reference, so the client must outlive this object.
    ZiviClient& m_client;
    int32_t m_onEvent;
    uint16_t m_port;
};

TEST_F(ZiviClientTest, AReconnectFromAHandlerDropsTheRestOfItsBatch) {
    Connect();
    test::TcpPeer second;
    Reconnecter reconnecter(*client, 51, second.port());
    // Three replies of one read form one batch; the connect made by the second one's handler drops
    // the third, and nothing the old connection sends afterwards arrives.
    ASSERT_TRUE(peer.SendAndWaitTaken(FramePacket(R"({"e":50,"r":1})") + FramePacket(R"({"e":51,"r":1})") +
                                      FramePacket(R"({"e":52,"r":1})")));
    ASSERT_TRUE(PumpUntil([&] { return recorder.packets.size() >= 2; }));
    // ConnectServer only starts the attempt, so the accept can follow on the same thread.
    second.Accept();
    ASSERT_TRUE(PumpUntil([&] { return recorder.statuses.size() == 2; }));
    EXPECT_TRUE(recorder.statuses.back());
    try {
        peer.SendReply(R"({"e":53,"r":1})");
    } catch (const std::system_error&) { // the client's end may be gone already
    }
    second.SendReply(R"({"e":60,"r":1})");
    ASSERT_TRUE(PumpUntil([&] { return recorder.packets.size() >= 3; }));
    // One more run gives a stray packet of the old connection a chance to show up in the list.
    Event::processOutEvents();
    std::vector<int32_t> events;
    for (const auto& packet : recorder.packets)
        events.push_back(packet.e);
    EXPECT_EQ(events, (std::vector<int32_t>{50, 51, 60}));
    client->SendClientCall(5, {});
    // Nothing was sent before this in the test, so the call number is 1 even on the second
    // connection.
    EXPECT_EQ(second.ReadBody(), R"({"e":5,"c":1})");
}

// The count includes the entries "." and ".." and the descriptor of the listing itself. These are
// the same at each call, so only the difference between two counts means anything.
size_t OpenDescriptors() {
    size_t count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir))
            ++count;
        closedir(dir);
    }
    return count;
}

TEST_F(ZiviClientTest, ThousandConnectCloseCyclesLeaveNoDescriptorBehind) {
    // The peer accepts and drops each connection as soon as the client closes it.
    std::atomic<bool> stop{false};
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    uint16_t port = acceptor.local_endpoint().port();
    std::thread server([&] {
        while (!stop) {
            asio::ip::tcp::socket socket(io);
            std::error_code error;
            acceptor.accept(socket, error);
            // The flag is looked at again after accept, because that is where the thread waits
            // when the test ends.
            if (error || stop) break;
            char byte;
            // Waits for the client to close. The error this gives is ignored, and the socket
            // closes as it goes out of scope.
            socket.read_some(asio::buffer(&byte, 1), error);
        }
    });
    size_t before = 0;
    // Round 0 comes before the baseline is taken, which leaves 1000 rounds to be measured.
    for (int i = 0; i <= 1000; ++i) {
        if (i == 1)
            before = OpenDescriptors(); // after the first cycle has set up the network threads' poller
        size_t statuses = recorder.statuses.size();
        client->ConnectServer("127.0.0.1", port);
        ASSERT_TRUE(PumpUntil([&] { return recorder.statuses.size() > statuses; })) << i;
        ASSERT_TRUE(recorder.statuses.back()) << i;
        client->Close();
    }
    // Set before the connect below, which exists only to wake the accept. In the other order the
    // server could take that connection for a client and go back to waiting, and join would not
    // return.
    stop = true;
    asio::ip::tcp::socket wake(io);
    wake.connect(acceptor.local_endpoint());
    wake.close();
    server.join();
    // The peer may still have held the first cycle's socket when the count was taken.
    EXPECT_LE(OpenDescriptors(), before);
}

} // namespace
} // namespace kx
