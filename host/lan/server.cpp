/*
 * Opens the listening socket of the LAN server and runs the connection loop on a thread of its
 * own. start() goes from the port to the connection cap to the thread, and run_loop() gives the
 * loop the callbacks that answer requests and report its state. The running flag belongs to the
 * runtime, and stop() clears it. m_listening and m_open_connections are guarded by m_status_lock
 * and release the two wait functions. m_start_lock guards the thread handle, so that start() and
 * the destructor do not join or replace it at the same time.
 */
#include "lan/server.hpp"

#include "lan/connection_loop.hpp"
#include "lan/lan_address.hpp"
#include "lan/limits.hpp"
#include "lan/router.hpp"
#include "lan/wifi_runtime.hpp"

#include <algorithm>
#include <exception>
#include <optional>

namespace dorven::lan {

namespace {

// A candidate that cannot be opened is passed over silently; only a failure of the last attempt,
// on port 0 where the system picks, is reported.
Result<platform::Socket> listen_on_candidates(std::optional<std::uint16_t> port) {
    if (port) {
        for (std::uint16_t const candidate : candidate_ports(*port)) {
            if (auto listener = platform::listen_tcp(candidate))
                return listener;
        }
    }
    auto fallback = platform::listen_tcp(0);
    if (!fallback)
        return Failure{"Impossible d'ouvrir le port Wi-Fi local : " + fallback.error()};
    return fallback;
}

// The bytes sent for `response`, and whether the connection then waits for a next request.
Reply reply_to(HttpRequest const& request, HttpResponse const& response) {
    bool const keep_open = !request.close_requested;
    ConnectionPolicy const connection =
        keep_open ? ConnectionPolicy::keep_alive : ConnectionPolicy::close;
    BodyPolicy const body = request.method == "HEAD" ? BodyPolicy::omit : BodyPolicy::include;
    Reply reply;
    reply.keep_open = keep_open;
    // The shared body travels as a pointer beside its head, so the reply holds no copy of it. HEAD
    // and 304 replies carry no body in HTTP and take the other branch.
    if (response.shared_body && body == BodyPolicy::include && response.status != 304) {
        reply.bytes = response_head(response, connection);
        reply.shared_body = response.shared_body;
    } else {
        reply.bytes = serialize_response(response, body, connection);
    }
    return reply;
}

} // namespace

std::vector<std::uint16_t> candidate_ports(std::uint16_t requested) {
    std::uint32_t const first = requested == 0 ? limits::default_port : requested;
    std::vector<std::uint16_t> ports;
    // The 32-bit counter can go past 65535, where a 16-bit one would wrap to 0 and stay under the
    // bounds. A request above highest_port_tried gives an empty list, and listening then falls
    // back to port 0.
    for (std::uint32_t port = first;
         port <= first + limits::extra_ports_tried && port <= limits::highest_port_tried; ++port)
        ports.push_back(static_cast<std::uint16_t>(port));
    return ports;
}

LanServer::LanServer(WifiRuntime& runtime) : m_runtime(runtime) {}

LanServer::~LanServer() {
    // The flag has to be cleared before the join, which would otherwise wait on a loop that nobody
    // has told to end.
    stop();
    std::lock_guard const guard{m_start_lock};
    if (m_loop_thread.joinable())
        m_loop_thread.join();
}

Status LanServer::start(assets::AssetTable const* assets, std::optional<std::uint16_t> port) {
    std::lock_guard const guard{m_start_lock};
    if (m_runtime.running().load())
        return success();
    // A loop stopped moments ago may still be finishing its connections (a short grace at most).
    if (m_loop_thread.joinable())
        m_loop_thread.join();
    // stop() needs the waker to rouse the loop, so without one nothing is opened.
    if (!m_waker.is_open())
        return Failure{std::string{"Configuration socket impossible : "} +
                       "réveil de la boucle réseau indisponible."};

    auto listener = listen_on_candidates(port);
    if (!listener)
        return listener.failure();
    // The port is read back from the socket, since it may be a later candidate or the system's
    // choice.
    auto const endpoint = platform::local_endpoint(listener.value());
    if (!endpoint)
        return Failure{"Adresse locale indisponible : " + endpoint.error()};
    if (Status non_blocking = platform::set_non_blocking(listener.value()); !non_blocking)
        return Failure{"Configuration socket impossible : " + non_blocking.error()};

    std::size_t const descriptors = platform::raise_descriptor_limit();
    // The test before the subtraction keeps the unsigned result from wrapping: with no more
    // descriptors than the reserve, the cap is 1. Ten above the reserve give 10, or
    // max_connections if that is lower. clamp needs max_connections to be at least 1.
    std::size_t const cap = std::clamp<std::size_t>(
        descriptors > limits::reserved_descriptors ? descriptors - limits::reserved_descriptors : 1,
        1, m_runtime.options().connection_limits.max_connections);

    std::string const address = detect_lan_address();
    // Recorded before the thread exists, so the first request already finds the address and port.
    m_runtime.with_api_context([&](ApiContext& context) {
        context.state.ip = address;
        context.state.port = endpoint.value().port;
        return 0;
    });
    // Removes a wake-up left by an earlier stop(). It comes before the flag is set, so that a
    // stop() aimed at this new run keeps its own wake-up.
    m_waker.drain();
    m_runtime.running().store(true);
    {
        // Set before the thread starts: set later, it could overwrite the loop's own report that
        // listening has ended, and wait_for_accept_loop() would never return.
        std::lock_guard const status{m_status_lock};
        m_listening = true;
    }
    PageSource pages{assets, m_runtime.options().dist_folder};
    try {
        m_loop_thread = std::thread(&LanServer::run_loop, this, std::move(listener.value()),
                                    std::move(pages), cap);
    } catch (std::exception const& error) {
        // No loop will run to report its end, so the flag and m_listening are put back here.
        m_runtime.running().store(false);
        std::lock_guard const status{m_status_lock};
        m_listening = false;
        return Failure{std::string{"Impossible d'ouvrir le port Wi-Fi local : "} + error.what()};
    }
    return success();
}

void LanServer::stop() {
    // The flag goes first, so that the woken loop finds it cleared. m_start_lock is not taken, so
    // a stop() never waits behind a start() that is joining the old thread.
    m_runtime.running().store(false);
    m_waker.notify();
}

void LanServer::wait_for_accept_loop() {
    std::unique_lock lock{m_status_lock};
    // The condition is checked before sleeping, so a loop that has already closed its socket, or
    // was never started, does not block the caller.
    m_status_changed.wait(lock, [this] { return !m_listening; });
}

void LanServer::wait_for_connections() {
    std::unique_lock lock{m_status_lock};
    m_status_changed.wait(lock, [this] { return m_open_connections == 0; });
}

std::size_t LanServer::open_connections() {
    std::lock_guard const guard{m_status_lock};
    return m_open_connections;
}

void LanServer::run_loop(platform::Socket listener, PageSource pages, std::size_t cap) {
    // The answer callback refers to `pages`, a parameter of this function, so it must not be
    // called once run_loop() has returned.
    LoopSettings const settings{
        .running = m_runtime.running(),
        .waker = m_waker,
        .connection_limits = m_runtime.options().connection_limits,
        .connection_cap = cap,
        .answer =
            [this, &pages](HttpRequest const& request) {
                try {
                    return reply_to(request, answer_request(request, m_runtime, pages));
                } catch (...) {
                    // Nothing may leave a route thread; the peer just sees the connection close.
                    return Reply{};
                }
            },
        // GET /api/wifi/info is answered from the runtime's copy, rebuilt only when it changes:
        // the commonest poll costs no trip through the route threads and no wait on the lock.
        .quick_answer = [this, info = WifiRuntime::InfoAnswer{}](
                            HttpRequest const& request) mutable -> std::optional<Reply> {
            if (resolve_route(request.method, request.path) != Route::info)
                return std::nullopt;
            try {
                // `info` is kept between calls and changed without a lock, so this callback must
                // not run on two threads at once.
                if (!info.response || info.generation != m_runtime.info_generation())
                    info = m_runtime.info_answer();
                if (!info.response)
                    return std::nullopt;
                return reply_to(request, *info.response);
            } catch (...) {
                return std::nullopt;
            }
        },
        .listening_stopped =
            [this] {
                std::lock_guard const guard{m_status_lock};
                m_listening = false;
                m_status_changed.notify_all();
            },
        .connections_changed =
            [this](std::size_t count) {
                std::lock_guard const guard{m_status_lock};
                m_open_connections = count;
                m_status_changed.notify_all();
            },
    };
    try {
        run_connection_loop(std::move(listener), settings);
    } catch (...) {
        // Out of memory in the loop itself: every connection closes with it.
        settings.listening_stopped();
        // Reported by hand because the loop can no longer do it, and waiters would stay blocked.
        // Clearing the flag lets a later start() open a new loop.
        settings.connections_changed(0);
        m_runtime.running().store(false);
    }
}

} // namespace dorven::lan
