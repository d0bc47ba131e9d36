/*
 * Takes in the snapshots of the owner's page and produces the texts and documents sent back.
 * Changes accepted meanwhile wait in `pending_mutations` and are replayed over each new set of
 * tables, while the dirty flags keep the server's own accounts and invitations from being
 * overwritten. `tables_generation` links the two directions: a snapshot raises it, and the cached
 * text is rebuilt when it no longer matches. Nothing here locks, so the caller must hold the
 * state's lock.
 */
#include "lan/wifi_state.hpp"

#include "lan/accounts.hpp"

namespace dorven::lan {

namespace {

void replace_text(std::string& target, Json const& snapshot, std::string_view name) {
    Json const* value = member(snapshot, name);
    if (value != nullptr && value->is_string())
        target = value->get<std::string>();
}

Json const* typed_member(Json const& snapshot, std::string_view name, Json::value_t type) {
    Json const* value = member(snapshot, name);
    return (value != nullptr && value->type() == type) ? value : nullptr;
}

// A session stays open only while an active account still carries its `compte_id`.
void revoke_sessions_without_active_account(WifiState& state) {
    // Revocation goes one way: a session already revoked stays so even if its account is active
    // again.
    for (SessionWifi& session : state.sessions) {
        auto const account = find_account_by_id(state.comptes, session.compte_id);
        if (!account || !is_active_account(state.comptes[*account]))
            session.revoquee = true;
    }
}

} // namespace

void enqueue(WifiState& state, MutationWifi mutation) {
    // The size is read before the move, and the total must stay in step with the queue.
    state.pending_record_bytes += mutation.record_bytes;
    state.pending_mutations.push_back(std::move(mutation));
}

void mark_comptes_changed(WifiState& state) {
    state.comptes_dirty = true;
    // The flag cannot show a second change made while it is already set; the counter can.
    ++state.comptes_changes;
}

void mark_invitations_changed(WifiState& state) {
    state.invitations_dirty = true;
    ++state.invitations_changes;
}

// A part that is absent or of the wrong type leaves the present value alone, so a partial snapshot
// is accepted.
void apply_snapshot(WifiState& state, Json const& snapshot) {
    replace_text(state.app_nom, snapshot, "app_nom");
    replace_text(state.app_version, snapshot, "app_version");
    replace_text(state.identifiant_paquet, snapshot, "identifiant_paquet");
    if (Json const* structure = typed_member(snapshot, "structure", Json::value_t::object))
        state.structure = *structure;
    if (!state.comptes_dirty) {
        if (Json const* comptes = typed_member(snapshot, "comptes", Json::value_t::array)) {
            state.comptes = *comptes;
            revoke_sessions_without_active_account(state);
        }
    }
    if (!state.invitations_dirty) {
        if (Json const* invitations = typed_member(snapshot, "invitations", Json::value_t::array))
            state.invitations = *invitations;
    }
    if (Json const* tables = typed_member(snapshot, "tables", Json::value_t::object)) {
        // The replay works on a copy, so `state.tables` is replaced only once every pending change
        // has been applied. Without it, a snapshot made before those changes would hide them.
        Json replayed = *tables;
        Replay replay{replayed};
        for (MutationWifi const& mutation : state.pending_mutations)
            replay.apply(mutation);
        state.tables = std::move(replayed);
    }
    if (Json const* tombstones = typed_member(snapshot, "tombstones", Json::value_t::array))
        state.tombstones = *tombstones;
    // Raised even when the snapshot held no tables, which costs at most one rebuild of the cached
    // text.
    ++state.tables_generation;
    ++state.revision;
}

// Gives a fragment starting with a comma, to follow another member of a JSON object. The pointer
// leads into `state`, so it must be used before a later call rebuilds the text. Code that changes
// the tables or tombstones has to raise `tables_generation`, or the old text is served.
std::string const* tables_and_tombstones_text(WifiState& state, std::atomic<bool> const& serving) {
    if (state.cached_tables_text.empty() || state.cached_generation != state.tables_generation) {
        auto tables = compact_while(state.tables, serving);
        // On null the cache and its generation are untouched, so the next call tries again.
        if (!tables)
            return nullptr;
        state.cached_tables_text =
            ",\"tables\":" + *tables + ",\"tombstones\":" + compact(state.tombstones);
        state.cached_generation = state.tables_generation;
    }
    return &state.cached_tables_text;
}

Json active_sessions(WifiState const& state, std::uint64_t now_ms) {
    Json sessions = Json::array();
    for (SessionWifi const& session : state.sessions) {
        if (is_active(session, now_ms))
            sessions.push_back(session_for_page(session));
    }
    return sessions;
}

Json status_json(WifiState const& state, bool running, std::uint64_t now_ms) {
    Json status{
        {"actif", running},
        {"ip", state.ip},
        {"port", state.port},
        {"url_base", running ? "http://" + state.ip + ":" + std::to_string(state.port) : ""},
        {"sessions", active_sessions(state, now_ms)},
        {"revision", state.revision},
    };
    // The member is left out when there is no warning, whereas `url_base` is always present and
    // empty while stopped.
    if (!state.state_file_warning.empty())
        status["avertissement"] = state.state_file_warning;
    return status;
}

} // namespace dorven::lan
