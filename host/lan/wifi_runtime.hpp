#pragma once

#include "lan/api_context.hpp"
#include "lan/limits.hpp"
#include "lan/response.hpp"
#include "lan/time_text.hpp"

#include <atomic>
#include <cstdint>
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

    // Runs `work` with the lock held, with the time read once for the whole of it. The public
    // answer below is brought up to date before the lock is released, whatever `work` changed.
    template <typename Work> auto with_api_context(Work&& work) {
        std::lock_guard const guard{m_lock};
        InfoRefresh const refresh{*this};
        ApiContext context{m_state, m_options.clock(), m_options.data_folder, m_options.tokens,
                           &m_running};
        return work(context);
    }

    // The answer of GET /api/wifi/info as the state stands, read without the state's lock so that
    // the network loop answers it itself; nothing when it could not be built. `generation`
    // changes whenever the answer does: a reader that kept the answer of the same generation may
    // go on using it without calling this.
    struct InfoAnswer {
        std::shared_ptr<HttpResponse const> response;
        std::uint64_t generation = 0;
    };
    InfoAnswer info_answer() const;
    std::uint64_t info_generation() const {
        return m_info_generation.load(std::memory_order_acquire);
    }

private:
    struct InfoRefresh {
        WifiRuntime& runtime;
        ~InfoRefresh() { runtime.refresh_info(); }
    };
    // With the state's lock held: rebuilds the public answer when what it says changed.
    void refresh_info() noexcept;

    RuntimeOptions m_options;
    std::atomic<bool> m_running{false};
    std::mutex m_lock;
    WifiState m_state;
    // What the public answer was built from, and the answer itself behind its own short lock.
    std::string m_info_key;
    mutable std::mutex m_info_lock;
    std::shared_ptr<HttpResponse const> m_info;
    std::atomic<std::uint64_t> m_info_generation{0};
    // Declared last: its threads use everything above, so it goes first.
    std::unique_ptr<LanServer> m_server;
};

} // namespace dorven::lan
