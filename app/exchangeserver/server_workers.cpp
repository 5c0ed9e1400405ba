/*
 * Runs a fixed pool of threads. add queues a Job under m_mutex, up to m_queueBound, and wakes one
 * worker. work takes jobs in order, runs m_responder outside the lock, adds the Done and calls
 * m_notify, so the owner knows to collect answers through takeDone. The destructor sets
 * m_stopping, drops waiting jobs and joins every thread.
 */
#include "server_workers.h"

#include <utility>

namespace exchange {

RequestWorkers::RequestWorkers(int threads, std::size_t queueBound, Responder responder, std::function<void()> notify)
    : m_queueBound(queueBound), m_responder(std::move(responder)), m_notify(std::move(notify))
{
    // m_threads is declared last, so the mutex, queue and responder exist before any thread uses
    // them.
    for (int i = 0; i < threads; ++i)
        m_threads.emplace_back([this] { work(); });
}

RequestWorkers::~RequestWorkers()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        // Waiting jobs are dropped, so each worker stops after the job it is answering.
        m_waiting.clear();
    }
    m_wake.notify_all();
    for (std::thread &t : m_threads)
        t.join();
}

bool RequestWorkers::add(Job job)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_waiting.size() >= m_queueBound)
            return false;
        m_waiting.push_back(std::move(job));
    }
    m_wake.notify_one();
    return true;
}

std::vector<RequestWorkers::Done> RequestWorkers::takeDone()
{
    std::lock_guard lock(m_mutex);
    // Hands over every finished answer at once and leaves m_done empty.
    return std::exchange(m_done, {});
}

void RequestWorkers::work()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
            // Stopping is checked before taking a job, so no new job starts once the destructor
            // has begun.
            if (m_stopping)
                return;
            job = std::move(m_waiting.front());
            m_waiting.pop_front();
        }
        Done done;
        done.connection = job.connection;
        // The responder runs without the lock, so other workers and add go on meanwhile.
        done.response = m_responder(job.request, job.peer, job.last, done.keepOpen);
        {
            std::lock_guard lock(m_mutex);
            m_done.push_back(std::move(done));
        }
        m_notify();
    }
}

} // namespace exchange
