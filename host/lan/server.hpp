#pragma once

#include "core/result.hpp"
#include "lan/page_files.hpp"
#include "platform/socket.hpp"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// The network side of the LAN server: listening, and the thread running the connection loop.
namespace dorven::lan {

class WifiRuntime;

// The ports tried, in order, for a requested port (0 asks for the default one); never beyond the
// highest port tried. The system's choice comes after them.
std::vector<std::uint16_t> candidate_ports(std::uint16_t requested);

class LanServer {
public:
    explicit LanServer(WifiRuntime& runtime);
    // Stops, and waits for the loop, which gives connections in progress a short grace at most.
    ~LanServer();
    LanServer(LanServer const&) = delete;
    LanServer& operator=(LanServer const&) = delete;

    // Listens, records the address and port in the state, sets the running flag and starts the
    // accept loop. `port` nothing lets the system pick the port at once (tests). Nothing happens
    // when the server is already running.
    // Also raises the soft descriptor limit, which sets the connection cap.
    Status start(assets::AssetTable const* assets, std::optional<std::uint16_t> port);

    // Clears the running flag and wakes the loop: the listening socket closes at once, and the
    // connections in progress are closed after a short grace whatever their clients do.
    void stop();

    // Blocks until the listening socket of the last start is closed (after a stop).
    void wait_for_accept_loop();
    // Blocks until no connection is open.
    void wait_for_connections();
    // The number of connections accepted and not yet closed.
    std::size_t open_connections();

private:
    void run_loop(platform::Socket listener, PageSource pages, std::size_t cap);

    WifiRuntime& m_runtime;
    platform::Waker m_waker;
    std::mutex m_start_lock;
    std::thread m_loop_thread;
    std::mutex m_status_lock;
    std::condition_variable m_status_changed;
    bool m_listening = false;
    std::size_t m_open_connections = 0;
};

} // namespace dorven::lan
