#pragma once

#include "lan/limits.hpp"
#include "lan/request.hpp"
#include "lan/route_pool.hpp"

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace dorven::platform {
class Socket;
class Waker;
} // namespace dorven::platform

// The server's network loop: one thread watches the listening socket and every connection with
// poll(), reads heads and bodies, hands complete requests to a few route threads and writes the
// answers, each step bounded by a deadline. An idle connection costs a descriptor and a small
// buffer, not a thread. Connections are persistent (HTTP/1.1): after an answer a connection waits
// for its next request for a while, up to a number of requests; one peer address holds only a
// share of the connections.
namespace dorven::lan {

struct LoopSettings {
    std::atomic<bool> const& running;
    platform::Waker const& waker;
    limits::ConnectionLimits connection_limits;
    // Simultaneous connections kept; further ones are closed at once.
    std::size_t connection_cap = 0;
    // The reply to a request (run on a route thread; empty bytes: close unanswered). The request's
    // `close_requested` is set when the loop will close the connection after this answer anyway
    // (its last allowed request, or a stop), so that the reply says so.
    std::function<Reply(HttpRequest)> answer;
    // Optional: the reply to a request that can be answered at once on the loop's own thread,
    // without waiting on anything (must not throw); nothing sends the request to `answer`.
    std::function<std::optional<Reply>(HttpRequest const&)> quick_answer;
    // Called once the listening socket is closed after a stop.
    std::function<void()> listening_stopped;
    // Called whenever the number of open connections changed.
    std::function<void(std::size_t)> connections_changed;
};

// Runs until a stop (the running flag cleared, then the waker notified) and the end of the
// connections in progress, which are given `connection_limits.stop_grace_ms` at most.
void run_connection_loop(platform::Socket listener, LoopSettings const& settings);

} // namespace dorven::lan
