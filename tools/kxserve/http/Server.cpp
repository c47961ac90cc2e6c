/*
 * Accepts connections, reads requests, calls the handler and sends replies, all on the loop thread
 * in Run. A connection moves from Head through Body to Writing, then back to Head when kept alive
 * or on to Lingering; Process drives the reading side and Flush the writing side. Each live
 * connection has one entry in m_deadlines, whose earliest time bounds the wait in epoll_wait.
 * Close destroys the Connection, so code that called something able to close it must return
 * without touching it again. Bind comes before Serve, and Stop joins the thread before it closes
 * the shared descriptors.
 */
#include "tools/kxserve/http/Server.h"

#include "tools/kxserve/http/Listen.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace kx::serve::http {
namespace {

constexpr auto kLinger = std::chrono::seconds(2);
constexpr size_t kReadChunk = 64 * 1024;
constexpr size_t kSendfileChunk = size_t{1} << 20;

bool IsForm(const Request& request) {
    const std::string* type = request.Header("Content-Type");
    return type && type->starts_with("application/x-www-form-urlencoded");
}

// Raises the soft open-file limit to the hard one; returns the soft limit now in force.
size_t RaiseFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    // An unlimited setting counts as 1048576, which keeps the connection limit derived from it
    // finite.
    return limit.rlim_cur == RLIM_INFINITY ? size_t{1} << 20 : static_cast<size_t>(limit.rlim_cur);
}

} // namespace

// What the loop knows of one socket. Epoll events and m_deadlines hold its raw address, so it
// lives behind a unique_ptr in m_connections and must not move until Close has removed it from all
// of them.
struct Server::Connection {
    enum class State { Head, Body, Writing, Lingering };

    int fd = -1;
    State state = State::Head;
    // The epoll events now asked for; 0 means the socket is not in the epoll set yet, which is how
    // Watch chooses between adding and modifying.
    uint32_t watching = 0;
    std::string in;
    size_t searched = 0; // how far the head's end was looked for
    Request request;
    size_t bodyLength = 0;
    // The reply being sent: its head (and a body held in memory), then a file range.
    std::string out;
    size_t outSent = 0;
    int file = -1;
    off_t fileOffset = 0;
    // Bytes of the file range still to send; while it is not zero, Flush also tells the kernel
    // that more follows the head.
    uint64_t fileLeft = 0;
    bool keepAlive = false;
    // The key of this connection's entry in m_deadlines; the zero time means there is none. The
    // two must change together, or the entry could not be found to erase it.
    Clock::time_point deadline{};
};

Server::Server(Handler handler, Log log, ServerLimits limits)
    : m_handler(std::move(handler)), m_log(std::move(log)), m_limits(limits) {}

Server::~Server() {
    Stop();
}

uint16_t Server::Bind(const std::string& host, uint16_t port, const std::string& what) {
    const size_t files = RaiseFileLimit();
    // Leaves descriptors for the rest of the process, such as files being sent: a limit of 1024
    // gives 960 connections, a limit of 100 gives 50.
    if (m_limits.maxConnections == 0) m_limits.maxConnections = files > 128 ? files - 64 : files / 2;
    Listener listener = Listen(host, port, what);
    m_listen = listener.fd;
    m_epoll = epoll_create1(EPOLL_CLOEXEC);
    m_wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    m_spare = open("/dev/null", O_RDONLY | O_CLOEXEC);
    // A throw leaves what was opened in the members, where Stop finds and closes it. A missing
    // spare is no failure, since Accept checks for it.
    if (m_epoll < 0 || m_wake < 0) throw std::runtime_error("cannot start the HTTP loop");
    epoll_event event{};
    event.events = EPOLLIN;
    // The addresses of m_listen and m_wake serve as tags: Run compares the event's pointer with
    // them before it treats it as a Connection.
    event.data.ptr = &m_listen;
    epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_listen, &event);
    event.data.ptr = &m_wake;
    epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wake, &event);
    return listener.port;
}

void Server::Serve() {
    m_thread = std::thread([this] { Run(); });
}

void Server::Stop() {
    if (m_thread.joinable()) {
        // Set before the write, so that the loop finds it true once the eventfd wakes it from a
        // wait that may have no timeout.
        m_stopping = true;
        uint64_t one = 1;
        (void)!write(m_wake, &one, sizeof one);
        m_thread.join();
    }
    // The loop has ended by now, so nothing uses these any more. Setting them to -1 lets Stop run
    // again, as it does when the destructor follows an explicit call.
    for (int* fd : {&m_listen, &m_epoll, &m_wake, &m_spare}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
}

void Server::Run() {
    epoll_event events[256];
    while (!m_stopping) {
        int timeout = -1;
        if (!m_deadlines.empty()) {
            // Rounded up, because 0.4 ms cut to 0 would spin the loop until the deadline passed. A
            // deadline already past gives 0, and one 90 s away gives 60000, after which the wait
            // is worked out anew.
            auto wait = m_deadlines.begin()->first - Clock::now();
            timeout = static_cast<int>(
                std::clamp<int64_t>(std::chrono::ceil<std::chrono::milliseconds>(wait).count(), 0, 60000));
        }
        int count = epoll_wait(m_epoll, events, 256, timeout);
        if (count < 0 && errno != EINTR) break;
        for (int i = 0; i < count; ++i) {
            void* source = events[i].data.ptr;
            if (source == &m_wake) continue;
            if (source == &m_listen) {
                Accept();
                continue;
            }
            OnEvent(*static_cast<Connection*>(source));
        }
        const auto now = Clock::now();
        // Expire ends in Close, which erases the entry at the front, so each pass shortens the
        // set. Running after the events lets input that arrived in this round be handled before
        // its connection is judged late.
        while (!m_deadlines.empty() && m_deadlines.begin()->first <= now)
            Expire(*m_deadlines.begin()->second);
    }
    while (!m_connections.empty())
        Close(*m_connections.begin()->second);
}

void Server::Accept() {
    // At most 256 per call, so that a flood of connections cannot keep the others waiting. The
    // listening socket is level-triggered, so what remains is reported again.
    for (int accepted = 0; accepted < 256; ++accepted) {
        int fd = accept4(m_listen, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if ((errno == EMFILE || errno == ENFILE) && m_spare >= 0) {
                // Out of descriptors: take the connection with the spare one and shed it, so it
                // does not wait in the backlog and wake the loop again and again.
                close(m_spare);
                fd = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd >= 0) close(fd);
                m_spare = open("/dev/null", O_RDONLY | O_CLOEXEC);
                continue;
            }
            return; // EAGAIN, or an aborted connection
        }
        if (m_connections.size() >= m_limits.maxConnections) {
            // One attempt on a non-blocking socket: the loop does not wait for a peer that is
            // being turned away.
            const std::string busy = Refusal(503);
            (void)!send(fd, busy.data(), busy.size(), MSG_NOSIGNAL);
            close(fd);
            continue;
        }
        int yes = 1;
        // Sends the last small piece of a reply without waiting for earlier data to be
        // acknowledged; joining the head with file data is left to MSG_MORE in Flush.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        auto owned = std::make_unique<Connection>();
        Connection& connection = *owned;
        connection.fd = fd;
        m_connections.emplace(&connection, std::move(owned));
        Watch(connection, EPOLLIN);
        SetDeadline(connection, m_limits.readTimeout);
    }
}

void Server::Watch(Connection& connection, uint32_t events) {
    if (connection.watching == events) return;
    epoll_event event{};
    event.events = events;
    event.data.ptr = &connection;
    epoll_ctl(m_epoll, connection.watching ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, connection.fd, &event);
    connection.watching = events;
}

void Server::SetDeadline(Connection& connection, Clock::duration after) {
    // The old entry has to go before the deadline changes, since the set finds it by that value.
    if (connection.deadline != Clock::time_point{}) m_deadlines.erase({connection.deadline, &connection});
    connection.deadline = Clock::now() + after;
    m_deadlines.emplace(connection.deadline, &connection);
}

void Server::OnEvent(Connection& connection) {
    // Level-triggered: a connection being written is watched for room to write (or its error),
    // any other for input (or its end).
    if (connection.state == Connection::State::Writing) {
        // True means the reply is out and the connection is back in Head. Pipelined requests may
        // already sit in `in`, and no event would announce them, so they are processed now.
        if (Flush(connection)) Process(connection);
        return;
    }
    // One read per event: level triggering reports what is left, and other connections get their
    // turn in between. Nothing is read in Writing, so a peer that pipelines faster than it takes
    // replies is held back by TCP.
    char buffer[kReadChunk];
    ssize_t n = recv(connection.fd, buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (n <= 0) {
        Close(connection); // the peer is gone, or done after a last reply
        return;
    }
    if (connection.state == Connection::State::Lingering) return; // read only to be discarded
    connection.in.append(buffer, static_cast<size_t>(n));
    Process(connection);
}

// Works through the requests that are complete in `in`, one per pass, and returns when more input
// is needed, the reply cannot be finished yet or the connection is on its way out.
void Server::Process(Connection& connection) {
    using State = Connection::State;
    while (true) {
        if (connection.state == State::Head) {
            // Blank lines between requests are skipped, as RFC 9112 allows.
            size_t skip = 0;
            while (skip < connection.in.size() && (connection.in[skip] == '\r' || connection.in[skip] == '\n'))
                ++skip;
            if (skip) {
                connection.in.erase(0, skip);
                // The erase shifted the buffer, so the old offset no longer fits it.
                connection.searched = 0;
            }
            const size_t end = FindHeadEnd(connection.in, connection.searched);
            if (end == std::string::npos) {
                if (connection.in.size() > m_limits.head.maxHead) return Refuse(connection, 431);
                connection.searched = connection.in.size();
                return;
            }
            HeadResult head = ParseHead(std::string_view(connection.in).substr(0, end), m_limits.head);
            if (!head.request) return Refuse(connection, head.status);
            if (head.contentLength > m_limits.maxBody) return Refuse(connection, 413);
            connection.request = std::move(*head.request);
            connection.bodyLength = head.contentLength;
            // Only after parsing, since the view given to ParseHead points into this buffer. What
            // follows the head stays as the start of the body or the next request.
            connection.in.erase(0, end);
            connection.searched = 0;
            connection.state = State::Body;
            SetDeadline(connection, m_limits.readTimeout);
            // Sent only if part of the body is still missing. It can bypass `out` because an
            // earlier reply has been sent in full before the state returns to Head.
            if (head.expectContinue && connection.in.size() < connection.bodyLength) {
                static constexpr char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
                (void)!send(connection.fd, kContinue, sizeof kContinue - 1, MSG_NOSIGNAL);
            }
        }
        if (connection.state != State::Body) return;
        if (connection.in.size() < connection.bodyLength) return;
        Dispatch(connection);
        if (!Flush(connection)) return;
    }
}

void Server::Dispatch(Connection& connection) {
    Request& request = connection.request;
    // Takes exactly the announced length: with 25 bytes buffered and a length of 10, the other 15
    // remain as the start of the next request.
    request.body = connection.in.substr(0, connection.bodyLength);
    connection.in.erase(0, connection.bodyLength);
    if (IsForm(request)) ParseParams(request.body, request.params);
    Response response;
    try {
        response = m_handler(request);
    } catch (const std::exception& error) {
        response = Response();
        response.status = 500;
        response.SetContent(error.what(), "text/plain");
    }
    // Logged first, as StartReply takes the response over.
    if (m_log) m_log(request.method, request.path, response.status, response.ContentLength());
    StartReply(connection, std::move(response), KeepsAlive(request) && !m_stopping);
    // Cleared once KeepsAlive has looked at it, so a large body is not held in memory during a
    // long transfer.
    connection.request = Request();
}

void Server::StartReply(Connection& connection, Response response, bool keepAlive) {
    connection.state = Connection::State::Writing;
    connection.keepAlive = keepAlive;
    // Must come before the file is closed below, because ContentLength looks at the descriptor:
    // HEAD for a file of 5000 bytes still announces 5000.
    connection.out = SerializeHead(response, keepAlive, static_cast<int>(std::chrono::ceil<std::chrono::seconds>(
                                                             m_limits.readTimeout).count()));
    connection.outSent = 0;
    if (!response.headOnly) connection.out += response.body;
    if (response.file >= 0 && (response.headOnly || response.fileLength == 0)) {
        close(response.file);
        response.file = -1;
    }
    // From here the connection owns the descriptor, and Flush or Close closes it.
    connection.file = response.file;
    connection.fileOffset = static_cast<off_t>(response.fileOffset);
    connection.fileLeft = response.file >= 0 ? response.fileLength : 0;
    SetDeadline(connection, m_limits.readTimeout);
}

// Sends as much as the socket takes. Returns true only when the reply is complete and the
// connection is ready for another request; on false it waits for room, lingers or no longer
// exists.
bool Server::Flush(Connection& connection) {
    while (connection.outSent < connection.out.size()) {
        const int more = connection.fileLeft ? MSG_MORE : 0;
        ssize_t n = send(connection.fd, connection.out.data() + connection.outSent,
                         connection.out.size() - connection.outSent, MSG_NOSIGNAL | more);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            Watch(connection, EPOLLOUT);
            return false;
        }
        if (n <= 0) return Close(connection), false;
        connection.outSent += static_cast<size_t>(n);
        SetDeadline(connection, m_limits.readTimeout); // a stall, not the whole transfer, is limited
    }
    while (connection.fileLeft) {
        // The call advances fileOffset itself, so a partial send resumes in the right place after
        // EPOLLOUT.
        ssize_t n = sendfile(connection.fd, connection.file, &connection.fileOffset,
                             std::min<uint64_t>(connection.fileLeft, kSendfileChunk));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            Watch(connection, EPOLLOUT);
            return false;
        }
        // The length has been announced already, so closing is the only way left to tell the peer
        // that the content is incomplete.
        if (n <= 0) return Close(connection), false; // an error, or the file shrank under us
        connection.fileLeft -= static_cast<uint64_t>(n);
        SetDeadline(connection, m_limits.readTimeout);
    }
    if (connection.file >= 0) close(connection.file);
    // Keeps Close from closing this number again after the system has given it to something else.
    connection.file = -1;
    connection.out.clear();
    if (!connection.keepAlive) {
        Linger(connection);
        return false;
    }
    connection.state = Connection::State::Head;
    Watch(connection, EPOLLIN);
    SetDeadline(connection, m_limits.readTimeout);
    return true;
}

// Drops the buffered input, since after a bad head there is no telling where the next request
// begins. The result of Flush can be ignored: without keep-alive it is never true.
void Server::Refuse(Connection& connection, int status) {
    if (m_log) m_log("-", "-", status, 0);
    connection.in.clear();
    Response response;
    response.status = status;
    StartReply(connection, std::move(response), false);
    Flush(connection);
}

// After a last reply the connection is closed for sending and what the peer still sends is read
// and dropped for a moment: closing with unread input would reset the connection and could lose
// the reply on its way.
void Server::Linger(Connection& connection) {
    connection.state = Connection::State::Lingering;
    connection.in.clear();
    shutdown(connection.fd, SHUT_WR);
    Watch(connection, EPOLLIN);
    // Input read while lingering does not renew this, so a peer that goes on sending is cut off
    // after two seconds as well.
    SetDeadline(connection, kLinger);
}

void Server::Expire(Connection& connection) {
    using State = Connection::State;
    // A 408 goes only to a peer that has begun a request; a kept-alive connection with nothing
    // buffered is closed without a word.
    if ((connection.state == State::Head && !connection.in.empty()) || connection.state == State::Body) {
        if (m_log) m_log("-", "-", 408, 0);
        const std::string late = Refusal(408);
        (void)!send(connection.fd, late.data(), late.size(), MSG_NOSIGNAL);
    }
    Close(connection); // idle, late, stalled or done lingering
}

void Server::Close(Connection& connection) {
    // Taken out of the set before the object is destroyed, or Run would later follow a dangling
    // pointer.
    if (connection.deadline != Clock::time_point{}) m_deadlines.erase({connection.deadline, &connection});
    if (connection.file >= 0) close(connection.file);
    close(connection.fd); // also leaves the epoll set
    // Destroys the connection, so the reference is invalid from here on.
    m_connections.erase(&connection);
}

} // namespace kx::serve::http
