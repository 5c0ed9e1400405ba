#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace exchange {

// A fixed number of threads that answer complete requests, with a bounded queue of the requests
// waiting for one. Only whole requests get here, so a slow client never holds a thread.
class RequestWorkers
{
public:
    struct Job {
        std::uint64_t connection = 0;
        std::string request;
        std::string peer;
        // The connection closes after this answer whatever the client asks.
        bool last = false;
    };
    struct Done {
        std::uint64_t connection = 0;
        std::string response;
        bool keepOpen = false;
    };
    // The answer to a request from peer, and whether the connection may serve another.
    using Responder =
        std::function<std::string(const std::string &request, const std::string &peer, bool last, bool &keepOpen)>;

    // notify is called on a worker's thread after each answer it has put in the done list.
    RequestWorkers(int threads, std::size_t queueBound, Responder responder, std::function<void()> notify);
    // Finishes the answers being made; the waiting requests are dropped.
    ~RequestWorkers();
    RequestWorkers(const RequestWorkers &) = delete;
    RequestWorkers &operator=(const RequestWorkers &) = delete;

    // False when queueBound requests already wait.
    bool add(Job job);
    std::vector<Done> takeDone();

private:
    void work();

    const std::size_t m_queueBound;
    const Responder m_responder;
    const std::function<void()> m_notify;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_waiting;
    std::vector<Done> m_done;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace exchange
