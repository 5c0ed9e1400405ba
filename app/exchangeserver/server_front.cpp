/*
 * Runs HttpFront's single-threaded epoll loop. The listener and an eventfd are registered under
 * the fixed ids 0 and 1, and each accepted connection gets its own id, which handle uses to route
 * every event. A connection moves from Reading to Working to Sending, then back to Reading or on
 * to Closing. enter stamps each phase with a deadline, and expire checks those deadlines every
 * tick. Complete requests go to RequestWorkers, whose callback writes the eventfd so that
 * takeAnswers collects the responses on this thread. Connection counts per client key live in
 * m_perAddress and are released only by close.
 */
#include "server_front.h"

#include <netdb.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "server_address.h"

namespace exchange {
namespace {
using Phase = HttpFront::Connection::Phase;

// m_nextId starts at 2, so no connection id can equal these two.
constexpr std::uint64_t ListenerId = 0;
constexpr std::uint64_t WakeId = 1;
// A closing connection's client gets this long, and this much of what it still sends is read and
// dropped, so that the answer reaches it before the connection goes.
constexpr auto LingerTime = std::chrono::seconds(2);
constexpr std::size_t LingerBytes = 64 * 1024;
// Accepting pauses this long when the process has no file descriptor left.
constexpr auto AcceptPause = std::chrono::milliseconds(100);
// epoll_wait waits at most this long, so expire runs at least this often even with no traffic, and
// a deadline is acted on within about one tick.
constexpr int TickMs = 50;
// Sent as Retry-After, only with 503.
constexpr int BusyRetrySeconds = 10;

const char *reason(int status)
{
    switch (status) {
    case 400:
        return "Bad Request";
    case 408:
        return "Request Timeout";
    case 413:
        return "Content Too Large";
    case 414:
        return "URI Too Long";
    case 431:
        return "Request Header Fields Too Large";
    case 501:
        return "Not Implemented";
    // Every status not listed above falls here; of the statuses this file passes, that is only
    // 503.
    default:
        return "Service Unavailable";
    }
}

// The front's own answers: plain text, and the connection closes after them.
std::string refusal(int status)
{
    // For example, 408 gives the body "Request Timeout\n", which is 16 bytes, and that is the
    // Content-Length sent.
    const std::string body = std::string(reason(status)) + "\n";
    std::string text = "HTTP/1.1 " + std::to_string(status) + ' ' + reason(status) +
                       "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " + std::to_string(body.size()) +
                       "\r\nConnection: close\r\n";
    if (status == 503)
        text += "Retry-After: " + std::to_string(BusyRetrySeconds) + "\r\n";
    return text + "\r\n" + body;
}

// Tries each address getaddrinfo returns, in order, and keeps the first that can be bound and
// listened on. On failure error holds the getaddrinfo message or the strerror text of the last
// failed setsockopt, bind or listen.
int openListener(const std::string &host, int port, std::string &error)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo *found = nullptr;
    if (const int rc = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found); rc != 0) {
        error = gai_strerror(rc);
        return -1;
    }
    int fd = -1;
    for (addrinfo *a = found; a && fd < 0; a = a->ai_next) {
        fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        const int on = 1;
        // SO_REUSEADDR lets a restarted server bind a port that is still held by connections in
        // TIME_WAIT.
        if (fd >= 0 && (setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
                        bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, SOMAXCONN) != 0)) {
            error = std::strerror(errno);
            ::close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    return fd;
}

// Reads back the port the socket is actually bound to, which is how listen reports the port chosen
// for port 0.
int boundPort(int fd)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return -1;
    return ntohs(address.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6 &>(address).sin6_port
                                               : reinterpret_cast<sockaddr_in &>(address).sin_port);
}
} // namespace

// A failed epoll_create1 or eventfd leaves -1 here; run checks for it and returns false, and the
// constructor does not.
HttpFront::HttpFront(const FrontLimits &limits, RequestWorkers::Responder responder)
    : m_limits(limits), m_epoll(epoll_create1(EPOLL_CLOEXEC)), m_wake(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      m_responder(std::move(responder))
{}

HttpFront::~HttpFront()
{
    for (auto &[id, c] : m_connections)
        ::close(c.fd);
    for (int fd : {m_listener, m_epoll, m_wake})
        if (fd >= 0)
            ::close(fd);
}

int HttpFront::listen(const std::string &host, int port, std::string &error)
{
    m_listener = openListener(host, port, error);
    return m_listener < 0 ? -1 : boundPort(m_listener);
}

void HttpFront::stop()
{
    m_stopping = true;
    wake();
}

void HttpFront::wake()
{
    const std::uint64_t one = 1;
    // The counter only has to become nonzero to wake epoll_wait; even when this write fails
    // because the counter is saturated, the eventfd is still readable.
    [[maybe_unused]] const ssize_t written = ::write(m_wake, &one, sizeof one);
}

bool HttpFront::run()
{
    if (m_listener < 0 || m_epoll < 0 || m_wake < 0)
        return false;
    // These two are registered only when run starts, so the loop watches them only while it
    // serves.
    for (const auto &[fd, id] : {std::pair{m_listener, ListenerId}, std::pair{m_wake, WakeId}})
        control(EPOLL_CTL_ADD, fd, id, EPOLLIN);
    // The workers exist only while run loops. Their completion callback writes the eventfd, so
    // that answers are taken on this thread.
    m_workers =
        std::make_unique<RequestWorkers>(m_limits.workers, m_limits.waitingRequests, m_responder, [this] { wake(); });
    epoll_event events[256];
    while (!m_stopping) {
        const int n = epoll_wait(m_epoll, events, 256, TickMs);
        if (n < 0 && errno != EINTR)
            return false;
        // m_stopping is checked before each event, so stop() takes effect without handling the
        // rest of the batch.
        for (int i = 0; i < n && !m_stopping; ++i)
            handle(events[i].data.u64, events[i].events);
        expire();
    }
    m_workers.reset();
    return true;
}

void HttpFront::handle(std::uint64_t id, std::uint32_t events)
{
    if (id == ListenerId)
        return acceptAll();
    if (id == WakeId) {
        std::uint64_t count = 0;
        // The read resets the counter, so epoll stops reporting the eventfd until the next wake.
        // One read covers any number of finished answers.
        [[maybe_unused]] const ssize_t read = ::read(m_wake, &count, sizeof count);
        return takeAnswers();
    }
    const auto found = m_connections.find(id);
    if (found == m_connections.end())
        return;
    Connection &c = found->second;
    switch (c.phase) {
    case Phase::Reading:
        return readFrom(c);
    case Phase::Working:
        // Only a broken connection reports anything while its answer is being made.
        return close(id);
    case Phase::Sending:
        // In Sending, EPOLLOUT means the socket has room again. A hangup or error reported on its
        // own ends the connection.
        return events & EPOLLOUT ? send(c) : close(id);
    case Phase::Closing:
        return discard(c);
    }
}

void HttpFront::control(int operation, int fd, std::uint64_t id, std::uint32_t events)
{
    epoll_event event{};
    event.events = events;
    event.data.u64 = id;
    epoll_ctl(m_epoll, operation, fd, &event);
}

// Skips epoll_ctl when the interest set is unchanged; c.watched must always match what epoll holds
// for c.fd.
void HttpFront::watch(Connection &c, std::uint32_t events)
{
    if (c.watched == events)
        return;
    c.watched = events;
    control(EPOLL_CTL_MOD, c.fd, c.id, events);
}

// Working passes max()/2, so that since + limit cannot overflow the time_point.
void HttpFront::enter(Connection &c, Phase phase, Clock::duration limit)
{
    c.phase = phase;
    c.since = Clock::now();
    c.deadline = c.since + limit;
}

// The listener is non-blocking, so accepting loops until the backlog is empty (EAGAIN) or an error
// other than EINTR or ECONNABORTED stops it.
void HttpFront::acceptAll()
{
    for (;;) {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        const int fd =
            accept4(m_listener, reinterpret_cast<sockaddr *>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            admit(fd, PeerAddress(address));
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        // Out of descriptors: the waiting clients stay in the backlog until connections have gone.
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            // Clearing the listener's events stops level-triggered epoll from reporting the
            // waiting backlog on every wait; expire restores EPOLLIN once the pause ends.
            m_acceptPausedUntil = Clock::now() + AcceptPause;
            control(EPOLL_CTL_MOD, m_listener, ListenerId, 0);
        }
        return;
    }
}

// A refused client is closed without any answer. That happens when its key already holds
// connectionsPerAddress connections, or when the total is at connections and no connection can be
// evicted.
void HttpFront::admit(int fd, const std::string &peer)
{
    const std::string client = ClientKey(peer);
    const auto same = m_perAddress.find(client);
    const bool addressFull = same != m_perAddress.end() && same->second >= m_limits.connectionsPerAddress;
    if (addressFull || (int(m_connections.size()) >= m_limits.connections && !evictSlowest())) {
        ::close(fd);
        return;
    }
    // The count rises only after admission and falls in close, so each m_perAddress entry matches
    // the live connections of its key.
    ++m_perAddress[client];
    const std::uint64_t id = m_nextId++;
    Connection &c = m_connections.emplace(id, Connection(m_limits.bounds)).first->second;
    c.id = id;
    c.fd = fd;
    c.peer = peer;
    c.client = client;
    c.watched = EPOLLIN | EPOLLRDHUP;
    enter(c, Phase::Reading, requestTime());
    control(EPOLL_CTL_ADD, fd, id, c.watched);
}

// Chooses only among Reading and Closing connections, because Working and Sending ones have a
// request underway. Any Closing connection comes before any Reading one; within the same phase,
// the one whose phase began earliest is chosen. Returns false when there is no candidate.
bool HttpFront::evictSlowest()
{
    const Connection *slowest = nullptr;
    for (const auto &[id, c] : m_connections) {
        if (c.phase != Phase::Reading && c.phase != Phase::Closing)
            continue;
        // A connection that is closing anyway goes first.
        const bool before = !slowest || (c.phase == Phase::Closing && slowest->phase != Phase::Closing) ||
                            (c.phase == slowest->phase && c.since < slowest->since);
        if (before)
            slowest = &c;
    }
    if (!slowest)
        return false;
    close(slowest->id);
    return true;
}

void HttpFront::readFrom(Connection &c)
{
    // Room for the largest request within its bounds, and a byte to see one beyond them.
    const std::size_t room = m_limits.bounds.headBytes + m_limits.bounds.bodyBytes + 1;
    char buffer[16 * 1024];
    // EINTR retries the read. A zero-length read only marks peerClosed, and advance then decides
    // whether the connection goes.
    while (c.received.size() < room && !c.peerClosed) {
        const ssize_t n = ::recv(c.fd, buffer, std::min(sizeof buffer, room - c.received.size()), 0);
        if (n > 0)
            c.received.append(buffer, std::size_t(n));
        else if (n == 0)
            c.peerClosed = true;
        else if (errno == EAGAIN || errno == EWOULDBLOCK)
            break;
        else if (errno != EINTR)
            return close(c.id);
    }
    advance(c);
}

void HttpFront::advance(Connection &c)
{
    // HeadReader resumes where its last call stopped, so received must keep growing from the same
    // request start; dispatch erases a served request and resets the reader together.
    const HeadScan scan = c.head.read(c.received);
    if (scan.state == HeadScan::State::Refused)
        return answer(c, refusal(scan.status), true);
    // For example, a 300-byte head announcing Content-Length 20 is dispatched only once 320 bytes
    // are held; any bytes past that belong to the next request.
    const std::size_t length = scan.headBytes + scan.bodyBytes;
    if (scan.state == HeadScan::State::Complete && c.received.size() >= length)
        return dispatch(c, length);
    // A client that stopped sending before its request was whole gets no answer.
    if (c.peerClosed)
        close(c.id);
}

// Working gets an effectively unlimited deadline and no epoll events, so neither a timeout nor new
// client data interrupts the worker. Only a hangup or error, which epoll reports even when no
// events are asked for, ends it early.
void HttpFront::dispatch(Connection &c, std::size_t length)
{
    RequestWorkers::Job job;
    job.connection = c.id;
    job.request = c.received.substr(0, length);
    job.peer = c.peer;
    // With requestsPerConnection 100, the 100th request is marked last. A request that arrives
    // after the client has closed its side is marked last too.
    job.last = ++c.served >= m_limits.requestsPerConnection || c.peerClosed;
    c.received.erase(0, length);
    c.head.reset();
    enter(c, Phase::Working, Clock::duration::max() / 2);
    watch(c, 0);
    // A full worker queue is answered with 503 at once, and the connection closes after sending.
    if (!m_workers->add(std::move(job)))
        answer(c, refusal(503), true);
}

// An answer for a connection that was closed or evicted meanwhile, or that is no longer Working,
// is dropped.
void HttpFront::takeAnswers()
{
    for (RequestWorkers::Done &done : m_workers->takeDone()) {
        const auto found = m_connections.find(done.connection);
        if (found != m_connections.end() && found->second.phase == Phase::Working)
            answer(found->second, std::move(done.response), !done.keepOpen);
    }
}

void HttpFront::answer(Connection &c, std::string response, bool close)
{
    c.outgoing = std::move(response);
    c.sent = 0;
    // A peer that has already closed its side gets its answer, and then the connection closes
    // whatever the worker decided.
    c.closeAfterSending = close || c.peerClosed;
    enter(c, Phase::Sending, requestTime());
    // Sending starts at once; only a full socket buffer makes the connection wait for EPOLLOUT.
    send(c);
}

void HttpFront::send(Connection &c)
{
    while (c.sent < c.outgoing.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of SIGPIPE, and
        // that error closes the connection.
        const ssize_t n = ::send(c.fd, c.outgoing.data() + c.sent, c.outgoing.size() - c.sent, MSG_NOSIGNAL);
        if (n > 0) {
            c.sent += std::size_t(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return watch(c, EPOLLOUT);
        } else if (n == 0 || errno != EINTR) {
            return close(c.id);
        }
    }
    c.outgoing.clear();
    if (c.closeAfterSending)
        return startClosing(c);
    // A connection kept open returns to Reading with a fresh requestTimeoutMs.
    enter(c, Phase::Reading, requestTime());
    watch(c, EPOLLIN | EPOLLRDHUP);
    // A request sent ahead may be here already.
    if (!c.received.empty())
        advance(c);
}

// Half-closes the write side so that the client sees the end of the answer, then reads and drops
// what the client still sends for up to LingerTime or LingerBytes. Closing at once with unread
// data could make the kernel send a reset that destroys the answer before the client reads it.
void HttpFront::startClosing(Connection &c)
{
    if (c.peerClosed)
        return close(c.id);
    ::shutdown(c.fd, SHUT_WR);
    c.discarded = 0;
    enter(c, Phase::Closing, LingerTime);
    watch(c, EPOLLIN | EPOLLRDHUP);
    discard(c);
}

void HttpFront::discard(Connection &c)
{
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
        // For example, four full 16 KiB reads make exactly 65536 and reading goes on; one byte
        // more, or the peer ending or failing, closes the connection.
        if (n > 0 && (c.discarded += std::size_t(n)) <= LingerBytes)
            continue;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        return close(c.id);
    }
}

// Deadlines are scanned at most once per TickMs, even when busy traffic makes epoll_wait return
// early.
void HttpFront::expire()
{
    const Clock::time_point now = Clock::now();
    // A default time_point means accepting is not paused.
    if (m_acceptPausedUntil != Clock::time_point() && now >= m_acceptPausedUntil) {
        m_acceptPausedUntil = {};
        control(EPOLL_CTL_MOD, m_listener, ListenerId, EPOLLIN);
    }
    if (now < m_nextExpiry)
        return;
    m_nextExpiry = now + std::chrono::milliseconds(TickMs);
    // Late ids are collected first, because answer and close change m_connections while the loop
    // runs.
    std::vector<std::uint64_t> late;
    for (const auto &[id, c] : m_connections)
        if (c.deadline <= now)
            late.push_back(id);
    for (std::uint64_t id : late) {
        Connection &c = m_connections.find(id)->second;
        // A client that began a request and did not finish it in time is told so; an idle one is not.
        if (c.phase == Phase::Reading && !c.received.empty())
            answer(c, refusal(408), true);
        else
            close(id);
    }
}

// Closing the descriptor also drops it from epoll. The client key's count falls, and the key is
// erased when it reaches zero.
void HttpFront::close(std::uint64_t id)
{
    const auto found = m_connections.find(id);
    if (found == m_connections.end())
        return;
    ::close(found->second.fd);
    const auto same = m_perAddress.find(found->second.client);
    if (same != m_perAddress.end() && --same->second <= 0)
        m_perAddress.erase(same);
    m_connections.erase(found);
}

} // namespace exchange
