/*
 * Brings the owner's snapshots into the server state and produces the JSON views of it. A snapshot
 * replaces what it holds with the right type, then the pending mutations are replayed over its
 * tables so that changes still in the queue are not lost. Each snapshot raises tables_generation,
 * which tells the cached tables text that it is stale. Sessions follow the accounts: when the
 * accounts are replaced, sessions without an active one are revoked.
 */
#include "lan/wifi_state.hpp"

#include "lan/accounts.hpp"

namespace dorven::lan {

namespace {

// A missing or non-text member leaves the target as it was.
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
    // The flag is only ever set here, so a revoked session does not reopen when its account
    // returns.
    for (SessionWifi& session : state.sessions) {
        auto const account = find_account_by_id(state.comptes, session.compte_id);
        if (!account || !is_active_account(state.comptes[*account]))
            session.revoquee = true;
    }
}

} // namespace

void replay_mutation(Json& tables, Json const& mutation, RecordIndex& index) {
    std::string const table = text_member(mutation, "table");
    if (table.empty() || !tables.is_object())
        return;
    // A mutation may name a table the snapshot lacks; it is created empty, even if the mutation
    // then changes nothing.
    if (!tables.contains(table))
        tables[table] = Json::array();
    Json& entries = tables[table];
    if (!entries.is_array())
        return;
    std::string const type = text_member(mutation, "type");
    if (type == "upsert") {
        Json const* record = member(mutation, "record");
        if (record == nullptr)
            return;
        std::string const id = text_member(*record, "id");
        // A known id is overwritten in place, so the record keeps its position and the index stays
        // right. Otherwise the record is appended.
        if (auto const position = index.find(tables, replay_generation, table, id)) {
            entries[*position] = *record;
            return;
        }
        entries.push_back(*record);
        // Only a record whose "id" really equals this text enters the index, at the last position,
        // where it was just placed.
        if (text_member_equals(*record, "id", id))
            index.record_placed(table, id, entries.size() - 1);
    } else if (type == "delete") {
        remove_records_with_id(entries, text_member(mutation, "id"));
        // Removal can shift the records behind it, so positions remembered for this table no
        // longer hold.
        index.table_rewritten(table);
    }
}

void apply_snapshot(WifiState& state, Json const& snapshot) {
    replace_text(state.app_nom, snapshot, "app_nom");
    replace_text(state.app_version, snapshot, "app_version");
    replace_text(state.identifiant_paquet, snapshot, "identifiant_paquet");
    if (Json const* structure = typed_member(snapshot, "structure", Json::value_t::object))
        state.structure = *structure;
    // While this flag is set, the accounts in memory win over the snapshot's, and no session is
    // revoked here.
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
        // Replaying works on a copy that is moved into the state only once complete. The index
        // starts empty because positions in the former tables mean nothing in this one.
        Json replayed = *tables;
        RecordIndex index;
        for (Json const& mutation : state.pending_mutations)
            replay_mutation(replayed, mutation, index);
        state.tables = std::move(replayed);
    }
    if (Json const* tombstones = typed_member(snapshot, "tombstones", Json::value_t::array))
        state.tombstones = *tombstones;
    // Raised even when the snapshot has no tables, since the tombstones in the same cached text
    // may have changed.
    ++state.tables_generation;
    ++state.revision;
}

std::string const* tables_and_tombstones_text(WifiState& state, std::atomic<bool> const& serving) {
    // The text is rebuilt only when empty or made from another generation, so code that changes
    // tables or tombstones must raise the generation. The returned pointer refers to the state's
    // own string, whose content the next rebuild replaces.
    if (state.cached_tables_text.empty() || state.cached_generation != state.tables_generation) {
        auto tables = compact_while(state.tables, serving);
        // No result from compact_while means no text: the caller gets null, and the cache and its
        // generation stay as they were.
        if (!tables)
            return nullptr;
        // The leading comma makes this a fragment to follow other members of a JSON object, not a
        // document by itself.
        state.cached_tables_text =
            ",\"tables\":" + *tables + ",\"tombstones\":" + compact(state.tombstones);
        state.cached_generation = state.tables_generation;
    }
    return &state.cached_tables_text;
}

Json active_sessions(WifiState const& state, std::uint64_t now_ms) {
    Json sessions = Json::array();
    // Inactive sessions are left out of the result but stay in the state.
    for (SessionWifi const& session : state.sessions) {
        if (is_active(session, now_ms))
            sessions.push_back(session_for_page(session));
    }
    return sessions;
}

Json status_json(WifiState const& state, bool running, std::uint64_t now_ms) {
    // The address and port are given even when stopped, but url_base is then empty.
    return Json{
        {"actif", running},
        {"ip", state.ip},
        {"port", state.port},
        {"url_base", running ? "http://" + state.ip + ":" + std::to_string(state.port) : ""},
        {"sessions", active_sessions(state, now_ms)},
        {"revision", state.revision},
    };
}

} // namespace dorven::lan
