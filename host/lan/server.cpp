#include "lan/server.hpp"

#include "lan/lan_address.hpp"
#include "lan/limits.hpp"
#include "lan/request.hpp"
#include "lan/router.hpp"
#include "lan/wifi_runtime.hpp"
#include "platform/socket.hpp"

#include <array>
#include <chrono>
#include <exception>

namespace dorven::lan {

namespace {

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

} // namespace

std::vector<std::uint16_t> candidate_ports(std::uint16_t requested) {
    std::uint32_t const first = requested == 0 ? limits::default_port : requested;
    std::vector<std::uint16_t> ports;
    for (std::uint32_t port = first;
         port <= first + limits::extra_ports_tried && port <= limits::highest_port_tried; ++port)
        ports.push_back(static_cast<std::uint16_t>(port));
    return ports;
}

LanServer::LanServer(WifiRuntime& runtime) : m_runtime(runtime) {}

LanServer::~LanServer() {
    wait_for_accept_loop();
    wait_for_connections();
}

Status LanServer::start(assets::AssetTable const* assets, std::optional<std::uint16_t> port) {
    std::lock_guard const guard{m_start_lock};
    if (m_runtime.running().load())
        return success();
    // A loop stopped moments ago may still hold the port; it lets go within one polling interval.
    if (m_accept_thread.joinable())
        m_accept_thread.join();

    auto listener = listen_on_candidates(port);
    if (!listener)
        return listener.failure();
    auto const endpoint = platform::local_endpoint(listener.value());
    if (!endpoint)
        return Failure{"Adresse locale indisponible : " + endpoint.error()};
    if (Status non_blocking = platform::set_non_blocking(listener.value()); !non_blocking)
        return Failure{"Configuration socket impossible : " + non_blocking.error()};

    std::string const address = detect_lan_address();
    m_runtime.with_api_context([&](ApiContext& context) {
        context.state.ip = address;
        context.state.port = endpoint.value().port;
        return 0;
    });
    m_runtime.running().store(true);
    PageSource pages{assets, m_runtime.options().dist_folder};
    try {
        m_accept_thread = std::thread(&LanServer::accept_loop, this, std::move(listener.value()),
                                      std::move(pages));
    } catch (std::exception const& error) {
        m_runtime.running().store(false);
        return Failure{std::string{"Impossible d'ouvrir le port Wi-Fi local : "} + error.what()};
    }
    return success();
}

void LanServer::wait_for_accept_loop() {
    std::lock_guard const guard{m_start_lock};
    if (m_accept_thread.joinable())
        m_accept_thread.join();
}

void LanServer::wait_for_connections() {
    std::unique_lock lock{m_connections_lock};
    m_connections_done.wait(lock, [this] { return m_open_connections == 0; });
}

std::size_t LanServer::open_connections() {
    std::lock_guard const guard{m_connections_lock};
    return m_open_connections;
}

void LanServer::accept_loop(platform::Socket listener, PageSource const& pages) {
    // Waiting on the socket rather than sleeping answers a connection as soon as it arrives, and
    // still notices a stop within one polling interval.
    while (m_runtime.running().load()) {
        if (!platform::wait_readable(listener, limits::accept_poll_ms))
            continue;
        platform::Accepted accepted = platform::accept_connection(listener);
        if (accepted.outcome == platform::AcceptOutcome::failed) {
            std::this_thread::sleep_for(std::chrono::milliseconds(limits::accept_failure_pause_ms));
            continue;
        }
        if (accepted.outcome == platform::AcceptOutcome::accepted)
            launch_connection(std::move(accepted.connection), std::move(accepted.peer_address),
                              pages);
    }
}

void LanServer::launch_connection(platform::Socket connection, std::string peer,
                                  PageSource const& pages) {
    {
        std::lock_guard const guard{m_connections_lock};
        ++m_open_connections;
    }
    auto serve = [this, pages](platform::Socket socket, std::string const& address) {
        try {
            serve_connection(std::move(socket), address, pages);
        } catch (...) {
            // Nothing may leave a connection thread; the peer just sees the connection close.
        }
        std::lock_guard const guard{m_connections_lock};
        if (--m_open_connections == 0)
            m_connections_done.notify_all();
    };
    try {
        std::thread(serve, std::move(connection), std::move(peer)).detach();
    } catch (std::exception const&) {
        // No thread for this connection: it is closed unanswered, as a busy server would.
        std::lock_guard const guard{m_connections_lock};
        if (--m_open_connections == 0)
            m_connections_done.notify_all();
    }
}

void LanServer::serve_connection(platform::Socket connection, std::string const& peer,
                                 PageSource const& pages) {
    RequestReader reader;
    std::array<char, limits::read_chunk_bytes> chunk{};
    RequestReader::Step step = RequestReader::Step::read_more;
    while (step == RequestReader::Step::read_more) {
        auto const got = platform::read_some(connection, chunk, limits::io_timeout_ms);
        if (!got || *got == 0)
            step = reader.peer_stopped();
        else
            step = reader.feed(std::string_view{chunk.data(), *got});
    }
    if (step == RequestReader::Step::abandon)
        return;
    HttpRequest request = reader.take_request();
    request.peer = peer;
    HttpResponse const response = answer_request(request, m_runtime, pages);
    if (platform::write_all(connection, response_head(response), limits::io_timeout_ms) &&
        request.method != "HEAD")
        (void)platform::write_all(connection, response.body, limits::io_timeout_ms);
}

} // namespace dorven::lan
