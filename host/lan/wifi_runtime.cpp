/*
 * Builds the runtime's options and ties the server's lifetime to the runtime that owns it.
 */
#include "lan/wifi_runtime.hpp"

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
    // Calling an empty std::function throws, and with_api_context calls the clock each time, so
    // options without one get the system clock.
    if (!m_options.clock)
        m_options.clock = platform::system_clock_ms;
    if (!m_options.tokens)
        m_options.tokens = new_random_token;
}

WifiRuntime::~WifiRuntime() {
    // The server is stopped and destroyed while the lock and the state it uses still exist.
    m_server->stop();
    m_server.reset();
}

} // namespace dorven::lan
