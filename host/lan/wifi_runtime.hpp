#pragma once

#include "lan/api_context.hpp"
#include "lan/limits.hpp"
#include "lan/time_text.hpp"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace dorven::lan {

class LanServer;

// What a runtime depends on outside itself; tests replace the clock, the state folder and the
// fall-back page folder.
struct RuntimeOptions {
    Clock clock;
    // The user data folder under which DORVEN/<folder>/wifi_state.json lives; nothing: no state
    // file is read or written.
    std::optional<std::string> data_folder;
    TokenSource tokens;
    std::string dist_folder = "../dist";
    limits::ConnectionLimits connection_limits;

    // The system clock, the user's data folder, tokens from the system's random generator.
    static RuntimeOptions from_environment();
};

// The one LAN-server object of the process: the running flag and the state behind its single lock.
// Connection threads and host commands both go through `with_api_context`, so there is no second
// lock and no lock ordering to get wrong.
class WifiRuntime {
public:
    WifiRuntime();
    explicit WifiRuntime(RuntimeOptions options);
    // Stops the server; connections in progress get a short grace, then are closed.
    ~WifiRuntime();
    WifiRuntime(WifiRuntime const&) = delete;
    WifiRuntime& operator=(WifiRuntime const&) = delete;

    std::atomic<bool>& running() { return m_running; }
    RuntimeOptions const& options() const { return m_options; }
    LanServer& server() { return *m_server; }

    // Runs `work` with the lock held, with the time read once for the whole of it.
    template <typename Work> auto with_api_context(Work&& work) {
        std::lock_guard const guard{m_lock};
        ApiContext context{m_state, m_options.clock(), m_options.data_folder, m_options.tokens,
                           &m_running};
        return work(context);
    }

private:
    RuntimeOptions m_options;
    std::atomic<bool> m_running{false};
    std::mutex m_lock;
    WifiState m_state;
    // Declared last: its threads use everything above, so it goes first.
    std::unique_ptr<LanServer> m_server;
};

} // namespace dorven::lan
