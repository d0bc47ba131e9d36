/*
 * Runs `m_work` on worker threads fed from a queue. `submit` queues a request and wakes one
 * thread; `run` computes the reply, stores it and notifies the waker, and `take_finished` collects
 * it. m_lock guards both queues and the stop flag. Replies are stored in order of completion, so
 * callers match them by id.
 */
#include "lan/route_pool.hpp"

#include "platform/socket.hpp"

#include <exception>

namespace dorven::lan {

RoutePool::RoutePool(std::size_t threads, Work work, platform::Waker const& waker)
    : m_work(std::move(work)), m_waker(waker) {
    for (std::size_t i = 0; i < threads; ++i) {
        try {
            // The thread may start before the constructor returns. m_threads is declared last, so
            // the members `run` uses already exist.
            m_threads.emplace_back(&RoutePool::run, this);
        } catch (std::exception const&) {
            // Fewer threads than asked; with none at all, `submit` routes on the caller's thread.
            break;
        }
    }
}

RoutePool::~RoutePool() {
    {
        std::lock_guard const guard{m_lock};
        m_stopping = true;
        m_waiting.clear();
    }
    m_ready.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void RoutePool::submit(std::uint64_t id, HttpRequest request) {
    if (m_threads.empty()) {
        Reply answer = m_work(std::move(request));
        std::lock_guard const guard{m_lock};
        m_finished.emplace_back(id, std::move(answer));
        return;
    }
    {
        std::lock_guard const guard{m_lock};
        m_waiting.emplace_back(id, std::move(request));
    }
    m_ready.notify_one();
}

std::vector<std::pair<std::uint64_t, Reply>> RoutePool::take_finished() {
    std::lock_guard const guard{m_lock};
    return std::exchange(m_finished, {});
}

void RoutePool::run() {
    while (true) {
        std::pair<std::uint64_t, HttpRequest> job;
        {
            std::unique_lock lock{m_lock};
            // The condition also covers spurious wake-ups and a notification sent before this
            // thread began to wait.
            m_ready.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
            if (m_stopping)
                return;
            job = std::move(m_waiting.front());
            m_waiting.pop_front();
        }
        // Runs without the lock, so other threads can take jobs and `submit` is not held up.
        Reply answer = m_work(std::move(job.second));
        {
            std::lock_guard const guard{m_lock};
            m_finished.emplace_back(job.first, std::move(answer));
        }
        m_waker.notify();
    }
}

} // namespace dorven::lan
