#pragma once

#include "core/result.hpp"
#include "lan/page_files.hpp"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace dorven::platform {
class Socket;
}

// The network side of the LAN server: listening, the accept loop and one thread per connection.
namespace dorven::lan {

class WifiRuntime;

// The ports tried, in order, for a requested port (0 asks for the default one); never beyond the
// highest port tried. The system's choice comes after them.
std::vector<std::uint16_t> candidate_ports(std::uint16_t requested);

class LanServer {
public:
    explicit LanServer(WifiRuntime& runtime);
    // Waits for the accept loop (the owner clears the running flag first) and every connection.
    ~LanServer();
    LanServer(LanServer const&) = delete;
    LanServer& operator=(LanServer const&) = delete;

    // Listens, records the address and port in the state, sets the running flag and starts the
    // accept loop. `port` nothing lets the system pick the port at once (tests). Nothing happens
    // when the server is already running.
    Status start(assets::AssetTable const* assets, std::optional<std::uint16_t> port);

    // Blocks until the accept loop of the last start has ended (after the running flag cleared).
    void wait_for_accept_loop();
    // Blocks until no connection is being served.
    void wait_for_connections();
    // The number of connections accepted and not yet closed.
    std::size_t open_connections();

private:
    void accept_loop(platform::Socket listener, PageSource const& pages);
    void serve_connection(platform::Socket connection, std::string const& peer,
                          PageSource const& pages);
    void launch_connection(platform::Socket connection, std::string peer, PageSource const& pages);

    WifiRuntime& m_runtime;
    std::mutex m_start_lock;
    std::thread m_accept_thread;
    std::mutex m_connections_lock;
    std::condition_variable m_connections_done;
    std::size_t m_open_connections = 0;
};

} // namespace dorven::lan
