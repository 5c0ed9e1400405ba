#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace exchange {

// How many requests of one kind each client may make per hour, kept in memory only. Each client's
// share refills evenly over the hour, so the whole hour's share may come at once and then one
// request each hour/perHour. Clients whose share is full again are forgotten; while MaxClients
// others are being counted, a new client is refused. Safe to use from several threads.
class HourlyLimit
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t MaxClients = 100000;

    explicit HourlyLimit(int perHour);

    // Takes one request from the client's share: 0 when it had one, otherwise the seconds until it
    // will have one again.
    int take(const std::string &client, Clock::time_point now = Clock::now());

private:
    using Micros = std::int64_t;
    // A client's unused time: each request costs m_cost of it, and it grows with the clock up to an
    // hour.
    struct Share {
        Micros credit = 0;
        Clock::time_point at;
    };
    Micros creditAt(const Share &s, Clock::time_point now) const;
    int secondsUntil(Micros missing) const;
    void forgetFull(Clock::time_point now);

    const Micros m_cost;
    std::mutex m_mutex;
    std::unordered_map<std::string, Share> m_clients;
    std::size_t m_forgetAt = 1024;
    Clock::time_point m_nextForget;
};

} // namespace exchange
