/*
 * Ties the LAN server to its state and keeps a ready-made public answer beside it. Each pass
 * through `with_api_context` ends in `refresh_info`, which rebuilds that answer only when its key
 * differs; readers then take it under `m_info_lock` alone.
 */
#include "lan/wifi_runtime.hpp"

#include "lan/router.hpp"
#include "lan/server.hpp"
#include "platform/environment.hpp"
#include "platform/system_clock.hpp"

namespace dorven::lan {

RuntimeOptions RuntimeOptions::from_environment() {
    RuntimeOptions options;
    options.clock = platform::system_clock_ms;
    options.data_folder = platform::user_data_directory();
    options.tokens = new_random_token;
    return options;
}

WifiRuntime::WifiRuntime() : WifiRuntime(RuntimeOptions::from_environment()) {}

WifiRuntime::WifiRuntime(RuntimeOptions options)
    : m_options(std::move(options)), m_server(std::make_unique<LanServer>(*this)) {
    if (!m_options.clock)
        m_options.clock = platform::system_clock_ms;
    if (!m_options.tokens)
        m_options.tokens = new_random_token;
    std::lock_guard const guard{m_lock};
    refresh_info();
}

WifiRuntime::InfoAnswer WifiRuntime::info_answer() const {
    std::lock_guard const guard{m_info_lock};
    return {m_info, m_info_generation.load(std::memory_order_relaxed)};
}

void WifiRuntime::refresh_info() noexcept {
    try {
        std::string key = info_answer_key(m_state);
        // `m_info` is written only in this method, under the state's lock, so reading it here
        // needs no `m_info_lock`.
        if (m_info && key == m_info_key)
            return;
        auto response = std::make_shared<HttpResponse const>(info_route(m_state));
        m_info_key = std::move(key);
        std::lock_guard const guard{m_info_lock};
        m_info = std::move(response);
        // Raised under the same lock as the answer is replaced, so `info_answer` returns a
        // matching pair.
        m_info_generation.fetch_add(1, std::memory_order_release);
    } catch (...) {
        // Out of memory: the answer is dropped, and the route threads build it under the lock.
        m_info_key.clear();
        std::lock_guard const guard{m_info_lock};
        m_info.reset();
        m_info_generation.fetch_add(1, std::memory_order_release);
    }
}

WifiRuntime::~WifiRuntime() {
    // Stopped before the reset, so that `server()` still finds the object while it stops.
    m_server->stop();
    m_server.reset();
}

} // namespace dorven::lan
