#pragma once

#include "lan/request.hpp"
#include "lan/response.hpp"
#include "lan/sessions.hpp"
#include "lan/state_file.hpp"
#include "lan/wifi_state.hpp"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace dorven::lan {

// What an API route works with, all under the lock of `WifiRuntime`: the state, the time of the
// request, where the state file goes and where tokens come from.
struct ApiContext {
    WifiState& state;
    std::uint64_t now_ms;
    std::optional<std::string> const& data_folder;
    TokenSource const& tokens;
    // Turns false when the server stops; long writes give up then. Never, when not given.
    std::atomic<bool> const* serving = nullptr;

    Status save() const { return save_state(state, data_folder, now_ms); }
    Status journal(MutationWifi const& change) const {
        return journal_change(state, data_folder, change);
    }
    Status journal_login(SessionWifi const& session) const {
        return journal_session(state, data_folder, session, now_ms);
    }
    Status journal_closing(std::vector<std::string> const& token_digests) const {
        return journal_closed(state, data_folder, token_digests, now_ms);
    }
};

} // namespace dorven::lan
