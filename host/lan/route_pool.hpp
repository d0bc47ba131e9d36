#pragma once

#include "lan/request.hpp"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace dorven::platform {
class Waker;
}

// The few threads that run the routes of complete requests, so that the connection loop never
// waits on the state's lock, a state-file write or a page file.
namespace dorven::lan {

// What a connection sends for one request: `bytes` (the head, and the body unless it is shared),
// then `shared_body` when set. Empty `bytes`: close without answering.
struct Reply {
    std::string bytes;
    std::shared_ptr<std::string const> shared_body;
    // The connection waits for a next request after this answer.
    bool keep_open = false;
};

class RoutePool {
public:
    // The reply to a request. Must not throw.
    using Work = std::function<Reply(HttpRequest)>;

    // `waker` is notified each time an answer is ready.
    RoutePool(std::size_t threads, Work work, platform::Waker const& waker);
    // Drops the requests still waiting and waits for the ones being routed.
    ~RoutePool();
    RoutePool(RoutePool const&) = delete;
    RoutePool& operator=(RoutePool const&) = delete;

    void submit(std::uint64_t id, HttpRequest request);
    // The answers ready since the last call, each with the id it was submitted with.
    std::vector<std::pair<std::uint64_t, Reply>> take_finished();

private:
    void run();

    Work m_work;
    platform::Waker const& m_waker;
    std::mutex m_lock;
    std::condition_variable m_ready;
    std::deque<std::pair<std::uint64_t, HttpRequest>> m_waiting;
    std::vector<std::pair<std::uint64_t, Reply>> m_finished;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace dorven::lan
