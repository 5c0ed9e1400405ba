/*
 * Implements HourlyLimit as a per-client credit counted in microseconds. A new client starts with
 * an hour's credit. Each take first refills the credit by the time since the client's last
 * request, up to an hour, then spends m_cost on the request. forgetFull drops clients whose credit
 * is full again, since they would be recreated full anyway. All state is guarded by m_mutex.
 */
#include "server_ratelimit.h"

#include <algorithm>

namespace exchange {
namespace {
constexpr std::int64_t HourMicros = 3600LL * 1000 * 1000;
}

// The price of one request: 60 per hour gives 60,000,000 µs, one minute. max() keeps zero or
// negative rates from dividing by zero.
HourlyLimit::HourlyLimit(int perHour) : m_cost(HourMicros / std::max(perHour, 1))
{}

HourlyLimit::Micros HourlyLimit::creditAt(const Share &s, Clock::time_point now) const
{
    // If the clock reads earlier than s.at, no time counts as passed, so the credit never shrinks
    // here.
    const Micros passed = std::chrono::duration_cast<std::chrono::microseconds>(now - s.at).count();
    return std::min(HourMicros, s.credit + std::max<Micros>(passed, 0));
}

int HourlyLimit::secondsUntil(Micros missing) const
{
    // Rounds up to whole seconds, never below one: 1,500,000 µs missing gives 2.
    return int(std::max<Micros>(1, (missing + 999999) / 1000000));
}

int HourlyLimit::take(const std::string &client, Clock::time_point now)
{
    std::lock_guard lock(m_mutex);
    auto found = m_clients.find(client);
    if (found == m_clients.end()) {
        // m_nextForget starts at the clock's epoch, so the first pruning may run at once.
        if (m_clients.size() >= std::min(m_forgetAt, MaxClients) && now >= m_nextForget)
            forgetFull(now);
        // The map is still full, because pruning was skipped within the second or freed nothing,
        // so the new client is refused for one request's price.
        if (m_clients.size() >= MaxClients)
            return secondsUntil(m_cost);
        found = m_clients.emplace(client, Share{HourMicros, now}).first;
    }
    Share &s = found->second;
    s.credit = creditAt(s, now);
    s.at = now;
    if (s.credit < m_cost)
        return secondsUntil(m_cost - s.credit);
    s.credit -= m_cost;
    return 0;
}

// Pruning runs when the number of clients has doubled since the last time, and at most once a
// second, so its cost spreads thinly over the requests.
void HourlyLimit::forgetFull(Clock::time_point now)
{
    for (auto it = m_clients.begin(); it != m_clients.end();)
        it = creditAt(it->second, now) >= HourMicros ? m_clients.erase(it) : std::next(it);
    // The next threshold is twice the survivors, never below 1024.
    m_forgetAt = std::max<std::size_t>(1024, 2 * m_clients.size());
    m_nextForget = now + std::chrono::seconds(1);
}

} // namespace exchange
