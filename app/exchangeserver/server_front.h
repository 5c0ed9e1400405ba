#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "server_head.h"
#include "server_workers.h"

namespace exchange {

// What the front allows each client and all of them together.
struct FrontLimits {
    RequestBounds bounds;
    // A client has this long to send a request once it connected or had its last answer, and again
    // this long to take the answer.
    int requestTimeoutMs = 10000;
    int connections = 512;
    int connectionsPerAddress = 16;
    int requestsPerConnection = 100;
    int workers = 4;
    std::size_t waitingRequests = 256;
};

// The listening side of the server: one thread waits on every connection at once (epoll), reads
// each request within its bounds and time limit, and hands only complete requests to the workers;
// their answers go back out the same way. A slow or oversized client costs a connection slot and a
// small buffer, never a worker, and is refused or cut off by its limits. When every slot is taken,
// the connection that has waited longest for its request makes room for a new one.
class HttpFront
{
public:
    HttpFront(const FrontLimits &limits, RequestWorkers::Responder responder);
    ~HttpFront();
    HttpFront(const HttpFront &) = delete;
    HttpFront &operator=(const HttpFront &) = delete;

    // Listens on host and port (0: a free port); the port, or -1 with a reason in error.
    int listen(const std::string &host, int port, std::string &error);
    // Serves until stop(); false when the connections cannot be watched.
    bool run();
    // From any thread.
    void stop();

public:
    using Clock = std::chrono::steady_clock;
    struct Connection {
        enum class Phase { Reading, Working, Sending, Closing };
        explicit Connection(const RequestBounds &bounds) : head(bounds) {}
        std::uint64_t id = 0;
        int fd = -1;
        std::string peer;
        std::string client;
        Phase phase = Phase::Reading;
        std::uint32_t watched = 0;
        // What the client sent and is not answered yet; a request sent ahead stays for its turn.
        std::string received;
        HeadReader head;
        bool peerClosed = false;
        int served = 0;
        std::string outgoing;
        std::size_t sent = 0;
        bool closeAfterSending = false;
        std::size_t discarded = 0;
        // When the phase began, and when it has run out.
        Clock::time_point since;
        Clock::time_point deadline;
    };

private:
    void wake();
    void handle(std::uint64_t id, std::uint32_t events);
    void control(int operation, int fd, std::uint64_t id, std::uint32_t events);
    void watch(Connection &c, std::uint32_t events);
    void enter(Connection &c, Connection::Phase phase, Clock::duration limit);
    Clock::duration requestTime() const { return std::chrono::milliseconds(m_limits.requestTimeoutMs); }
    void acceptAll();
    void admit(int fd, const std::string &peer);
    bool evictSlowest();
    void readFrom(Connection &c);
    void advance(Connection &c);
    void dispatch(Connection &c, std::size_t length);
    void takeAnswers();
    void answer(Connection &c, std::string response, bool close);
    void send(Connection &c);
    void startClosing(Connection &c);
    void discard(Connection &c);
    void expire();
    void close(std::uint64_t id);

    const FrontLimits m_limits;
    int m_listener = -1;
    int m_epoll = -1;
    int m_wake = -1;
    std::atomic<bool> m_stopping = false;
    std::unique_ptr<RequestWorkers> m_workers;
    RequestWorkers::Responder m_responder;
    std::unordered_map<std::uint64_t, Connection> m_connections;
    std::unordered_map<std::string, int> m_perAddress;
    std::uint64_t m_nextId = 2;
    Clock::time_point m_acceptPausedUntil;
    Clock::time_point m_nextExpiry;
};

} // namespace exchange
